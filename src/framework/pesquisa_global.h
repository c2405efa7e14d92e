#pragma once

#include "framework/global_form5.h"

#include "platform/db/query.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/menu.h"

#include <QPointer>
#include <QRadioButton>

#include <string>
#include <vector>

namespace framework {

// The oldest search dialog: the caller prepares Query, whose SQL holds the LIKE parameter
// :WordSearch, and the dialog only fills that parameter from the typed word.
class TF_PesquisaGlobal : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *owner = nullptr, std::string name = "F_PesquisaGlobal");
    ~TF_PesquisaGlobal() override;

    BarraFerramentas Barra;
    ui::Panel *Panel1 = nullptr;
    ui::SpeedButton *B_Pesquisa = nullptr;
    ui::Label *Label1 = nullptr;
    ui::Edit *Word_Search = nullptr;
    QRadioButton *RadioConteudo = nullptr;
    QRadioButton *RadioIniciado = nullptr;
    QRadioButton *RadioFinalizado = nullptr;
    ui::DBGrid *DBGrid1 = nullptr;
    ui::SpeedButton *B_OK = nullptr;
    ui::SpeedButton *B_Cancela = nullptr;
    ui::SpeedButton *B_Tabela = nullptr;
    ui::PopupMenu *PopupMenu1 = nullptr;
    ui::MenuItem *Pesquisar1 = nullptr; // F3
    ui::MenuItem *OK1 = nullptr;
    ui::MenuItem *Cancela1 = nullptr;
    ui::PopupMenu *PopupMenu2 = nullptr;
    ui::MenuItem *Localizar1 = nullptr; // Enter in the search row

    db::Query &Query;
    db::DataSource &DS_Query;
    int ResultField = 1;
    bool WordSearch = true;
    std::vector<db::Value> Results;

    // Field ResultField of the chosen row, Null when cancelled; Results holds the whole row.
    db::Value Open();
    // Field `index` (1-based) of the chosen row.
    db::Value GetResults(int index) const;
    // Title-click sorting of a grid over a query: ascending, then descending on the same title.
    void OrdenaGrid(ui::DBGrid &grid, ui::GridColumn &column);

    virtual void FormShow();
    virtual void B_PesquisaClick();
    virtual void Localizar1Click();

private:
    std::string Padrao() const;
};

extern QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;

// The statement OrdenaGrid writes: `sql` resorted by `campo` (exposed for its tests).
std::string ReordenaSql(const std::string &sql, const std::string &campo);

} // namespace framework
