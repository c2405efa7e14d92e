#include "kit_fixture.h"

#include "platform/ui/controls.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"

#include "db/query.h"

#include <QTimer>
#include <QVBoxLayout>

using ui::DialogSeam;
using ui::ModalResult;

namespace {

// A single form as the base forms build it: Esc through the menu item Sair1 clicks B_Sair,
// which closes the form; the close question asks Yes/No/Cancel.
class CloseForm : public ui::Form {
public:
    CloseForm() : ui::Form(nullptr, "F_Single") {
        auto *layout = new QVBoxLayout(this);
        sair = new ui::SpeedButton(this, "B_Sair", "&Sair", "Fechar a tela");
        edit = new ui::Edit(this, "Edit1");
        layout->addWidget(sair);
        layout->addWidget(edit);
        auto *menu = new ui::PopupMenu(this, "PopupMenu3");
        menu->addItem("Sair1", "&Sair", QKeySequence(Qt::Key_Escape), [this] { sair->click(); });
        setPopupMenu(menu);
        sair->onClick = [this] { close(); };
        onCloseQuery = [this](bool &canClose) {
            ++questions;
            auto answer = ui::messageBox("Dados alterados. Deseja gravar o registro?",
                                         ui::MessageKind::Confirmation, ui::Buttons::YesNoCancel);
            canClose = answer != ModalResult::Cancel;
        };
        onClose = [this](ui::CloseAction &) { ++closes; };
    }
    ui::SpeedButton *sair;
    ui::Edit *edit;
    int questions = 0, closes = 0;
};

struct CloseCase {
    const char *how;
    ModalResult answer;
    bool closes;
};

const CloseCase kCloses[] = {
    {"esc", ModalResult::Yes, true},     {"esc", ModalResult::No, true},
    {"esc", ModalResult::Cancel, false}, {"window", ModalResult::Yes, true},
    {"window", ModalResult::No, true},   {"window", ModalResult::Cancel, false},
};

} // namespace

class FormTest : public KitFixture {};

TEST_F(FormTest, EscAndTheWindowButtonRunTheSameCloseQuestion) {
    for (const CloseCase &c : kCloses) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(static_cast<int>(c.answer)));
        CloseForm form;
        showActive(form);
        focus(form.edit);
        answers = {c.answer};
        next = 0;
        DialogSeam::clearRecorded();
        if (std::string(c.how) == "esc")
            QTest::keyClick(form.edit, Qt::Key_Escape);
        else
            form.close(); // what the window manager's close button asks for
        EXPECT_EQ(form.questions, 1);
        EXPECT_EQ(form.closes, c.closes ? 1 : 0);
        EXPECT_EQ(form.isVisible(), !c.closes);
        ASSERT_EQ(DialogSeam::recorded().size(), 1u);
        EXPECT_EQ(DialogSeam::recorded()[0].buttons, ui::Buttons::YesNoCancel);
    }
}

TEST_F(FormTest, ACancelledCloseInAModalShowKeepsTheFormOpen) {
    CloseForm form;
    onForm = [&](ui::Form &) {
        answers = {ModalResult::Cancel, ModalResult::No};
        QTest::keyClick(form.sair, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.modalResult(), ModalResult::None);
        QTest::keyClick(form.sair, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        return ModalResult::None;
    };
    EXPECT_EQ(form.showModal(), ModalResult::Cancel);
    EXPECT_EQ(form.questions, 2);
}

TEST_F(FormTest, AFailingCloseQuestionKeepsTheFormOpenAndReportsTheError) {
    CloseForm form;
    form.onCloseQuery = [](bool &) { throw std::runtime_error("ORA-00001: unique constraint"); };
    showActive(form);
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(errors, std::vector<std::string>{"ORA-00001: unique constraint"});
}

TEST_F(FormTest, KeyPreviewSeesTheKeyBeforeTheControlAndMayConsumeIt) {
    CloseForm form;
    form.onCloseQuery = nullptr;
    std::string seen;
    form.onKeyPress = [&](QChar &key) {
        seen += QString(key).toStdString();
        if (key == 'x')
            key = QChar();
    };
    showActive(form);
    focus(form.edit);
    QTest::keyClicks(form.edit, "axb");
    EXPECT_EQ(form.edit->value(), "axb"); // preview off: the edit took every key first
    EXPECT_EQ(seen, "");
    form.setKeyPreview(true);
    QTest::keyClicks(form.edit, "axb");
    EXPECT_EQ(form.edit->value(), "axbab");
    EXPECT_EQ(seen, "axb");
}

TEST_F(FormTest, AMenuShortcutWorksOnlyWhileItsItemIsEnabledAndInItsScope) {
    ui::Form form(nullptr, "F_Lista");
    auto *layout = new QVBoxLayout(&form);
    auto *inside = new ui::Edit(&form, "Grade");
    auto *outside = new ui::Edit(&form, "Outro");
    layout->addWidget(inside);
    layout->addWidget(outside);
    auto *menu = new ui::PopupMenu(&form, "PopupMenu2");
    int adds = 0;
    auto &item =
        menu->addItem("Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert), [&] { ++adds; });
    menu->attachTo(inside);
    showActive(form);

    focus(outside);
    QTest::keyClick(outside, Qt::Key_Insert);
    EXPECT_EQ(adds, 0);
    focus(inside);
    QTest::keyClick(inside, Qt::Key_Insert);
    EXPECT_EQ(adds, 1);
    item.setEnabled(false);
    QTest::keyClick(inside, Qt::Key_Insert);
    EXPECT_EQ(adds, 1);
}

TEST_F(FormTest, ShortcutsWorkForKeysComingFromTheWindowSystem) {
    // A real key reaches the form's window before its focused control, unlike a key sent to
    // the control itself.
    ui::Form form(nullptr, "F_Lista");
    auto *layout = new QVBoxLayout(&form);
    auto *grade = new ui::Edit(&form, "Grade");
    layout->addWidget(grade);
    auto *menu = new ui::PopupMenu(&form, "PopupMenu1");
    std::string clicados;
    struct Atalho {
        const char *nome;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
    } atalhos[] = {{"Novo1", Qt::Key_Insert, Qt::NoModifier},
                   {"Altera1", Qt::Key_Return, Qt::AltModifier},
                   {"Exclui1", Qt::Key_Delete, Qt::ControlModifier},
                   {"Sair1", Qt::Key_Escape, Qt::NoModifier}};
    for (const Atalho &a : atalhos)
        menu->addItem(a.nome, a.nome, QKeySequence(a.mods | a.tecla),
                      [&clicados, n = std::string(a.nome)] { clicados += n + " "; });
    form.setPopupMenu(menu);
    showActive(form);
    focus(grade);
    for (const Atalho &a : atalhos) {
        QTest::keyClick(form.windowHandle(), a.tecla, a.mods);
        QApplication::processEvents();
    }
    EXPECT_EQ(clicados, "Novo1 Altera1 Exclui1 Sair1 ");
}

TEST_F(FormTest, ADisabledToolBarButtonLooksDisabledWhateverItsColour) {
    ui::Form form(nullptr, "F_Lista");
    auto *layout = new QVBoxLayout(&form);
    auto *exclui = new ui::SpeedButton(&form, "B_Exclui", "&Exclui");
    exclui->setTextColor(QColor(0, 0, 128));
    layout->addWidget(exclui);
    showActive(form);
    const QImage habilitado = exclui->grab().toImage();
    exclui->setEnabled(false);
    const QImage desabilitado = exclui->grab().toImage();
    EXPECT_NE(habilitado, desabilitado);
    EXPECT_EQ(exclui->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 128));
    EXPECT_NE(exclui->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(0, 0, 128));
}

TEST_F(FormTest, ControlsAndComponentsAreFoundByName) {
    ui::Form form(nullptr, "F_Lista");
    auto *panel = new ui::Panel(&form, "Panel_ToolBar");
    auto *novo = new ui::SpeedButton(panel, "B_Novo", "&Novo", "Cria um novo registro");
    auto *menu = new ui::PopupMenu(&form, "PopupMenu1");
    auto &item = menu->addItem("Novo1", "&Novo", QKeySequence(Qt::Key_Insert));
    auto &query = form.own<db::Query>("MainTable");
    form.own<db::DataSource>("DS_MainTable", &query);
    ui::Form owned(&form, "F_Detalhe");
    new ui::SpeedButton(&owned, "B_Grava", "&Grava");

    EXPECT_EQ(ui::find<ui::SpeedButton>(form, "B_Novo"), novo);
    EXPECT_EQ(ui::find<ui::MenuItem>(form, "Novo1"), &item);
    EXPECT_EQ(ui::find<db::Query>(form, "MainTable"), &query);
    EXPECT_EQ(ui::find<db::DataSource>(form, "DS_MainTable")->dataSet(), &query);
    EXPECT_EQ(ui::find<ui::Button>(form, "B_Novo"), nullptr);       // not a button of that kind
    EXPECT_EQ(ui::find<ui::SpeedButton>(form, "B_Grava"), nullptr); // another form's
    EXPECT_THROW(ui::require<db::Query>(form, "Q_Nada"), std::logic_error);
    EXPECT_EQ(novo->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(novo->hint(), "Cria um novo registro");
}

TEST_F(FormTest, OnShowRunsAtEveryShowAndNotWhileDetached) {
    ui::Form form(nullptr, "F_Detalhe");
    int shows = 0;
    form.onShow = [&] { ++shows; };
    auto saved = std::exchange(form.onShow, nullptr);
    form.showModeless();
    form.hide();
    EXPECT_EQ(shows, 0);
    form.onShow = saved;
    form.showModeless();
    form.hide();
    form.showModeless();
    EXPECT_EQ(shows, 2);
}

namespace {

// Three controls and a memo, for the Enter rule.
class EnterForm : public ui::Form {
public:
    EnterForm() : ui::Form(nullptr, "F_Enter") {
        auto *layout = new QVBoxLayout(this);
        first = new ui::Edit(this, "Edit1");
        memo = new ui::Memo(this, "Memo1");
        last = new ui::Edit(this, "Edit2");
        layout->addWidget(first);
        layout->addWidget(memo);
        layout->addWidget(last);
        setKeyPreview(true);
        onKeyPress = [this](QChar &key) {
            if (key == '\r' && ui::applyEnterRule(*this, rule))
                key = QChar();
        };
    }
    ui::Edit *first, *last;
    ui::Memo *memo;
    ui::MemoRule rule = ui::MemoRule::EnterStaysInMemo;
};

} // namespace

TEST_F(FormTest, EnterMovesToTheNextControlAndStaysInAMemoWhenAsked) {
    EnterForm form;
    showActive(form);
    focus(form.first);
    QTest::keyClick(form.first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.memo);
    QTest::keyClick(form.memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.memo);
    EXPECT_EQ(form.memo->value(), "\n");

    form.rule = ui::MemoRule::EnterLeavesMemo;
    QTest::keyClick(form.memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.last);
    QTest::keyClick(form.last, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.first); // wraps around the tab order
}

TEST_F(FormTest, AMessageBoxOverAFormTakesItsKeysAndEnterPressesItsDefaultButton) {
    // The form saves on Ctrl+S and, with key preview, turns Enter into a move to the next
    // control; neither reaches it while its box is open.
    ui::Form form(nullptr, "F_Cadastro");
    auto *layout = new QVBoxLayout(&form);
    auto *edit = new ui::Edit(&form, "Edit1");
    layout->addWidget(edit);
    auto *menu = new ui::PopupMenu(&form, "PopupMenu1");
    int gravacoes = 0, enters = 0;
    menu->addItem("Grava1", "&Grava", QKeySequence(Qt::ControlModifier | Qt::Key_S),
                  [&] { ++gravacoes; });
    form.setPopupMenu(menu);
    form.setKeyPreview(true);
    form.onKeyDown = [&](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ++enters;
            key = 0;
        }
    };
    showActive(form);
    focus(edit);
    const struct {
        const char *nome;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        ui::Buttons botoes;
        ModalResult esperado;
    } casos[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, ui::Buttons::Ok, ModalResult::Ok},
        {"Enter do teclado numérico", Qt::Key_Enter, Qt::KeypadModifier, ui::Buttons::Ok,
         ModalResult::Ok},
        {"Enter numa pergunta", Qt::Key_Return, Qt::NoModifier, ui::Buttons::YesNo,
         ModalResult::Yes},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ui::ScopedResponder real(
            [](const ui::DialogRequest &r) { return DialogSeam::showMessageBox(r); });
        bool fechou = false;
        QTimer::singleShot(0, [&] {
            QWidget *caixa = QApplication::activeModalWidget();
            if (!caixa) {
                ADD_FAILURE() << "no box on show";
                return;
            }
            EXPECT_TRUE(QTest::qWaitForWindowActive(caixa));
            QTest::keyClick(caixa->windowHandle(), Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(caixa->windowHandle(), c.tecla, c.mods);
            QApplication::processEvents();
            fechou = !caixa->isVisible();
            if (!fechou)
                caixa->close();
        });
        const ModalResult r =
            ui::messageBox("Registro gravado.", ui::MessageKind::Information, c.botoes);
        EXPECT_TRUE(fechou);
        EXPECT_EQ(r, c.esperado);
    }
    EXPECT_EQ(gravacoes, 0);
    EXPECT_EQ(enters, 0);
    // With the box gone the form has its keys again.
    QTest::keyClick(form.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(gravacoes, 1);
}
