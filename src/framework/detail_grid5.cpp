#include "framework/detail_grid5.h"

#include "common/rotinas_banco.h"
#include "framework/ordenacao.h"

#include "platform/db/database.h"
#include "ui/application.h"
#include "ui/dbcontrols.h"
#include "ui/keys.h"

#include <typeinfo>

namespace framework {

namespace {

bool editando(const db::Query *q) {
    return q && (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

// The class library's roles the read-only mode touches, and the kit classes that play them;
// only the exact class counts, as in the original.
const char *const kSpeedButton = "TSpeedButton";
const char *const kMenuItem = "TMenuItem";
const char *const kDBGrid = "TDBGrid";

const char *papelDe(const QObject &o) {
    if (typeid(o) == typeid(ui::SpeedButton))
        return kSpeedButton;
    if (typeid(o) == typeid(ui::MenuItem))
        return kMenuItem;
    if (typeid(o) == typeid(ui::DBGrid))
        return kDBGrid;
    return nullptr;
}

} // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget *owner, std::string name)
    : TF_Global_Form5(owner, std::move(name)),
      siLang_F_DetailGrid5(own<ui::Translator>("siLang_F_DetailGrid5")) {
    setBorderStyle(ui::BorderStyle::Single);
    setKeyPreview(true);
    B_Novo = Barra.botao("B_Novo", "&Novo", "Gravar e inserir um registro");
    B_Grava = Barra.botao("B_Grava", "&Grava", "Gravar e fechar a tela");
    B_Sair = Barra.botao("B_Sair", "&Sair", "Fechar a janela");
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };

    PopupMenu1 = new ui::PopupMenu(this, "PopupMenu1");
    Novo1 = &PopupMenu1->addItem("Novo1", "&Novo", QKeySequence(Qt::Key_Insert),
                                 [this] { Novo1Click(); });
    Grava1 = &PopupMenu1->addItem("Grava1", "&Grava", QKeySequence(Qt::CTRL | Qt::Key_S),
                                  [this] { Grava1Click(); });
    PopupMenu1->addSeparatorItem();
    Sair1 = &PopupMenu1->addItem("Sair1", "&Sair", QKeySequence(Qt::Key_Escape),
                                 [this] { Sair1Click(); });
    setPopupMenu(PopupMenu1);
    PopupMenu2 = new ui::PopupMenu(this, "PopupMenu2");
    Adiciona1 = &PopupMenu2->addItem("Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert));
    Modifica1 = &PopupMenu2->addItem("Modifica1", "&Modifica", QKeySequence(Qt::Key_Return));
    Exclui1 = &PopupMenu2->addItem("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete));

    ui::Translator &t = siLang_F_DetailGrid5;
    for (const char *n : {"B_Novo", "Novo1"})
        t.setCaption(n, "&Novo", "&Nuevo", "&New");
    for (const char *n : {"B_Grava", "Grava1"})
        t.setCaption(n, "&Grava");
    for (const char *n : {"B_Sair", "Sair1"})
        t.setCaption(n, "&Sair", "&Salir", "E&xit");
    t.setCaption("Adiciona1", "&Adiciona", "&Añade", "&Adds");
    t.setCaption("Modifica1", "&Modifica");
    t.setCaption("Exclui1", "&Exclui", "&Borra", "&Delete");
    t.setText("IDS_0", "Deseja excluir registro?", "Desea borrar el registro?",
              "Do you delete record?");
    t.setText("IDS_1", "Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?",
              "Do you save record?");
    t.attach(this);

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
    onClose = [this](ui::CloseAction &a) { FormClose(a); };
    onKeyPress = [this](QChar &k) { FormKeyPress(k); };
    OnCommit = [](bool) {};
    OnCancel = [] {};
}

void TF_DetailGrid5::LeDireitosDoUsuario() {
    const Direitos d = LeDireitos();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

void TF_DetailGrid5::RestauraObjetos() {
    for (int i = 1; i < SavedObjectsCount; ++i) {
        TSavedObject &s = SavedObjects[static_cast<size_t>(i)];
        if (!s.SavedObject)
            continue;
        if (s.SavedClass == kSpeedButton)
            static_cast<ui::SpeedButton *>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == kMenuItem)
            static_cast<ui::MenuItem *>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == kDBGrid)
            static_cast<ui::DBGrid *>(s.SavedObject.data())->setReadOnly(s.ReadOnly);
    }
}

void TF_DetailGrid5::CancelaEdicaoPendente() {
    if (editando(MainTable))
        MainTable->cancel();
}

void TF_DetailGrid5::NovoRegistro(db::Query &MTable) {
    MainTable = &MTable;
    LeDireitosDoUsuario();
    if (SavedObjectsCount > 0)
        onShow = SavedObjects[0].OnShow;
    RestauraObjetos();
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
    Novo();
    showModal();
    CancelaEdicaoPendente();
}

void TF_DetailGrid5::AlteraRegistro(db::Query &MTable) {
    MainTable = &MTable;
    LeDireitosDoUsuario();
    if (!onShow)
        onShow = SavedObjects[0].OnShow;
    SaveObjectsNow = NO_Update;
    Altera();
    showModal();
    CancelaEdicaoPendente();
}

void TF_DetailGrid5::FormActivate() {
    if (!SaveObjectsNow)
        return;
    // Still read-only from an earlier opening: the slots keep the states from before it, or a
    // later NovoRegistro would give the controls back disabled.
    RestauraObjetos();
    SavedObjects[0].OnShow = onShow;
    onShow = nullptr;
    SavedObjectsCount = 1;
    for (QObject *o : ownedObjects()) {
        if (SavedObjectsCount >= static_cast<int>(SavedObjects.size()))
            break;
        const char *papel = papelDe(*o);
        if (!papel || o == B_Sair || o == Sair1)
            continue;
        TSavedObject &s = SavedObjects[static_cast<size_t>(SavedObjectsCount++)];
        s.SavedObject = o;
        s.SavedClass = papel;
        if (papel == kDBGrid) {
            auto *g = static_cast<ui::DBGrid *>(o);
            s.ReadOnly = g->readOnly();
            g->setReadOnly(true);
        } else if (papel == kSpeedButton) {
            auto *b = static_cast<ui::SpeedButton *>(o);
            s.Enabled = b->isEnabled();
            b->setEnabled(false);
        } else {
            auto *m = static_cast<ui::MenuItem *>(o);
            s.Enabled = m->isEnabled();
            m->setEnabled(false);
        }
    }
    SaveObjectsNow = false;
}

void TF_DetailGrid5::ConsultaRegistro(db::Query &MTable) {
    MainTable = &MTable;
    const bool grava = Grava1->isEnabled();
    const bool novo = Novo1->isEnabled();
    for (QObject *o : std::initializer_list<QObject *>{B_Grava, B_Novo})
        static_cast<QWidget *>(o)->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    struct Restaura {
        TF_DetailGrid5 &f;
        bool grava, novo;
        ~Restaura() {
            f.B_Grava->setEnabled(grava);
            f.Grava1->setEnabled(grava);
            f.B_Novo->setEnabled(novo);
            f.Novo1->setEnabled(novo);
        }
    } restaura{*this, grava, novo};
    showModal();
}

void TF_DetailGrid5::Novo() {
    MainTable->insert();
}

void TF_DetailGrid5::Altera() {
    MainTable->edit();
}

void TF_DetailGrid5::Grava() {
    db::Database &banco = MainTable->database();
    if (!banco.inTransaction())
        banco.startTransaction();
    try {
        GravaSemCommit();
        if (banco.inTransaction())
            banco.commit();
    } catch (...) {
        if (banco.inTransaction())
            banco.rollback();
        try {
            Altera();
        } catch (...) {
            // The save's own error is the one to report.
        }
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::GravaSemCommit() {
    if (editando(MainTable))
        MainTable->post();
    MainTable->applyUpdates();
    OnCommit(false);
}

void TF_DetailGrid5::Cancela() {
    MainTable->cancelUpdates();
}

bool TF_DetailGrid5::DadosAlterados() {
    return MainTable->updatesPending() || common::RegistroAlterado(MainTable);
}

void TF_DetailGrid5::ExcluiRegistro(db::Query &MTable, bool Pergunta, int Retorno) {
    if (Pergunta)
        Retorno = static_cast<int>(ui::messageBox(
            siLang_F_DetailGrid5.text("IDS_0"), ui::MessageKind::Confirmation, ui::Buttons::YesNo));
    if (Retorno != static_cast<int>(ui::ModalResult::Yes))
        return;
    MainTable = &MTable;
    db::Database &banco = MainTable->database();
    if (!banco.inTransaction())
        banco.startTransaction();
    try {
        MainTable->deleteRecord();
        MainTable->applyUpdates();
        OnCommit(true);
        if (banco.inTransaction())
            banco.commit();
    } catch (...) {
        if (banco.inTransaction())
            banco.rollback();
        Cancela();
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::ExecutaOnExit() {
    QPointer<QWidget> ativo = activeControl();
    QPointer<ui::DBEdit> edit = qobject_cast<ui::DBEdit *>(ativo.data());
    ui::Event onExit;
    if (edit)
        onExit = std::exchange(edit->onExit, nullptr);
    struct Restaura {
        TF_DetailGrid5 &f;
        QPointer<QWidget> &ativo;
        QPointer<ui::DBEdit> &edit;
        ui::Event &onExit;
        ~Restaura() {
            if (edit)
                edit->onExit = onExit;
            if (ativo && ativo->isEnabled() && ativo->isVisible() &&
                ativo->focusPolicy() != Qt::NoFocus)
                f.setActiveControl(ativo);
        }
    } restaura{*this, ativo, edit, onExit};
    setActiveControl(nullptr);
    // The save waits for a refused text to be corrected.
    if (ui::DBEdit *recusado = TextoRecusado()) {
        ativo = recusado;
        ui::silentAbort();
    }
    if (onExit)
        onExit();
}

ui::DBEdit *TF_DetailGrid5::TextoRecusado() const {
    for (ui::DBEdit *e : findChildren<ui::DBEdit *>())
        if (e->refusedTextPending() && e->isVisible())
            return e;
    return nullptr;
}

void TF_DetailGrid5::CliqueTitulo(ui::GridColumn &Column) {
    ui::WaitCursor ampulheta;
    db::Query *q = Column.grid().dataset();
    if (!q)
        return;
    const bool temOrderBy = q->sql().findLast(kMarcaOrderBy) >= 0;
    ReescreveOrdenacao(*q, Column.fieldName(), "", !temOrderBy);
    q->open();
}

void TF_DetailGrid5::B_NovoClick() {
    ExecutaOnExit();
    Grava();
    Novo();
    if (onShow)
        onShow();
}

void TF_DetailGrid5::B_GravaClick() {
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick() {
    close();
}

void TF_DetailGrid5::Novo1Click() {
    B_Novo->click();
}

void TF_DetailGrid5::Grava1Click() {
    B_Grava->click();
}

void TF_DetailGrid5::Sair1Click() {
    B_Sair->click();
}

void TF_DetailGrid5::FormCreate() {
    OnCommit = [](bool) {};
    OnCancel = [] {};
    FirstTabField = activeControl();
}

void TF_DetailGrid5::FormShow() {
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible() &&
        FirstTabField->focusPolicy() != Qt::NoFocus)
        setActiveControl(FirstTabField);
}

void TF_DetailGrid5::FormClose(ui::CloseAction &Action) {
    if (!MainTable || NO_Update)
        return;
    if (editando(MainTable)) {
        try {
            ExecutaOnExit();
        } catch (const ui::Abort &) {
            if (!TextoRecusado()) // a refused text is typing like any other: asked below
                throw;
        }
    }
    if (!MainTable->cachedUpdates() || (!DadosAlterados() && !TextoRecusado()))
        return;
    const ui::ModalResult r =
        ui::messageBox(siLang_F_DetailGrid5.text("IDS_1"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNoCancel);
    if (r == ui::ModalResult::Yes) {
        const ui::CloseAction pedida = Action;
        Action = ui::CloseAction::None; // a failing save keeps the form open
        if (ui::DBEdit *recusado = TextoRecusado()) {
            setActiveControl(recusado);
            ui::silentAbort();
        }
        Grava();
        Action = pedida;
    } else if (r == ui::ModalResult::No) {
        Cancela();
    } else {
        Action = ui::CloseAction::None;
    }
}

void TF_DetailGrid5::FormKeyPress(QChar &Key) {
    EnterAvanca(*this, Key, ui::MemoRule::EnterStaysInMemo);
}

} // namespace framework
