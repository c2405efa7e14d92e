#pragma once

#include "framework/global_form5.h"
#include "framework/ordenacao.h"

#include "platform/db/query.h"
#include "ui/dbgrid.h"
#include "ui/translator.h"

namespace framework {

class TF_FiltroGlobal2;

// Copies every row of one criteria query into another, which starts empty.
void CopiaCriterios(db::Query &Destino, db::Query &Origem);

// The SQL of the remembered criteria: one row shape, no rows; shared with the filter dialog.
extern const char *const kSqlCriterio[];
// Update statements that keep the criteria rows in the cache only.
void PreparaCriterios(db::Query &q, db::UpdateSql &upd);

// The list form: a query in a grid, the user's rights on the buttons, the filter, the listing
// print and sorting by column title. A descendant gives MainTable its SQL, UPD_MainTable its
// statements, puts its grid into Corpo and calls created() at the end of its constructor.
class TF_EntryGrid5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget *owner = nullptr, std::string name = {});
    ~TF_EntryGrid5() override;

    BarraFerramentas Barra;
    ui::Panel *Template_Panel1 = nullptr;
    QWidget *Corpo = nullptr;

    ui::SpeedButton *B_Novo = nullptr;
    ui::SpeedButton *B_Altera = nullptr;
    ui::SpeedButton *B_Exclui = nullptr;
    ui::SpeedButton *B_Localiza = nullptr;
    ui::SpeedButton *B_Pesquisa_Principal = nullptr;
    ui::SpeedButton *B_Filtro = nullptr;
    ui::SpeedButton *B_Print = nullptr;
    ui::SpeedButton *B_Sair = nullptr;

    ui::PopupMenu *PopupMenu1 = nullptr;
    ui::MenuItem *Novo1 = nullptr;
    ui::MenuItem *Altera1 = nullptr;
    ui::MenuItem *Exclui1 = nullptr;
    ui::MenuItem *Filtro1 = nullptr;
    ui::MenuItem *Imprime1 = nullptr;
    ui::MenuItem *Sair1 = nullptr;

    db::Query &MainTable;
    db::UpdateSql &UPD_MainTable;
    db::Query &Q_Criterio_Filtro2;
    db::UpdateSql &Upd_Criterio;
    db::DataSource &DS_MainTable;
    ui::Translator &siLang_F_EntryGrid5;

    // The grid the listing reproduces; a descendant assigns at most one.
    ui::DBGrid *Grid = nullptr;
    ui::DBGrid *cxGridTV = nullptr;
    ui::DBGrid *cxGridBandTV = nullptr;

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose(ui::CloseAction &Action);
    virtual void FormDestroy();
    virtual void FormKeyPress(QChar &Key);
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_SairClick();
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();

    void Ativa_Desativa_Botoes();
    // Sorts the grid's query by the clicked column, ascending.
    void CliqueTitulo(ui::GridColumn &Column);
    // The same for a view that keeps a sort state: a column sorted ascending goes descending.
    void CliqueTituloCxGrid(ui::DBGrid &pGrid, ui::GridColumn &Column);

    bool NO_Insert() const { return Direitos_.NO_Insert; }
    bool NO_Update() const { return Direitos_.NO_Update; }
    bool NO_Delete() const { return Direitos_.NO_Delete; }

private:
    TF_FiltroGlobal2 *F_FiltroGlobal2 = nullptr;
    Direitos Direitos_;
};

} // namespace framework
