#pragma once

#include "framework/global_form5.h"

#include "platform/db/query.h"
#include "ui/dbgrid.h"
#include "ui/translator.h"

#include <QPointer>

#include <array>
#include <functional>

namespace ui {
class DBEdit;
}

namespace framework {

// The saved state of one control while the edit form is read-only.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    std::string SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    ui::Event OnShow;
    ui::Event OnEnter;
    ui::Event OnExit;
    ui::KeyDownEvent OnKeyDown;
};
// Slot 0 keeps the form's OnShow; 1 to 512 one control each.
using TSavedObjects = std::array<TSavedObject, 513>;

// The record-edit form: edits the current row of the caller's cached-update query, saves it in
// one transaction, opens read-only without the update right, and asks before closing with
// unsaved changes. A descendant adds its controls to Corpo and calls created() at the end of
// its constructor.
class TF_DetailGrid5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *owner = nullptr, std::string name = {});
    ~TF_DetailGrid5() override { DesligaEventos(*this); }

    ui::SpeedButton *B_Novo = nullptr;
    ui::SpeedButton *B_Grava = nullptr;
    ui::SpeedButton *B_Sair = nullptr;
    ui::PopupMenu *PopupMenu1 = nullptr;
    ui::MenuItem *Novo1 = nullptr;
    ui::MenuItem *Grava1 = nullptr;
    ui::MenuItem *Sair1 = nullptr;
    // For the descendants' grids.
    ui::PopupMenu *PopupMenu2 = nullptr;
    ui::MenuItem *Adiciona1 = nullptr;
    ui::MenuItem *Modifica1 = nullptr;
    ui::MenuItem *Exclui1 = nullptr;
    ui::Translator &siLang_F_DetailGrid5;

    db::Query *MainTable = nullptr;
    QPointer<QWidget> FirstTabField;
    // Called inside the save (false) and delete (true) transactions before the commit.
    std::function<void(bool)> OnCommit;
    std::function<void()> OnCancel;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    void NovoRegistro(db::Query &MTable);
    void AlteraRegistro(db::Query &MTable);
    void ExcluiRegistro(db::Query &MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(db::Query &MTable);
    void Novo();
    void Altera();
    void Grava();
    // The save without its transaction: posts, applies the cached updates and calls OnCommit
    // inside the caller's transaction, which the caller commits (then clears the cache with
    // MainTable->commitUpdates()) or rolls back.
    void GravaSemCommit();
    void Cancela();
    // Whether closing now would drop what the user typed: the record's changes, and what a
    // descendant edits beside it.
    virtual bool DadosAlterados();
    void ExecutaOnExit();
    // The data control whose typed text was refused on leaving and is still there to correct.
    ui::DBEdit *TextoRecusado() const;
    void CliqueTitulo(ui::GridColumn &Column);

    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    virtual void Novo1Click();
    virtual void Grava1Click();
    virtual void Sair1Click();
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormActivate();
    virtual void FormClose(ui::CloseAction &Action);
    virtual void FormKeyPress(QChar &Key);

private:
    void LeDireitosDoUsuario();
    void RestauraObjetos();
    void CancelaEdicaoPendente();

    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
};

} // namespace framework
