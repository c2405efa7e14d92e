#include "kit_fixture.h"

#include "platform/ui/controls.h"
#include "platform/ui/translator.h"

#include <stdexcept>

using ui::Buttons;
using ui::DialogRequest;
using ui::DialogSeam;
using ui::MessageKind;
using ui::ModalResult;

namespace {

struct BoxCase {
    MessageKind kind;
    Buttons buttons;
    ModalResult answer;
    const char *title;
};

const BoxCase kBoxes[] = {
    {MessageKind::Warning, Buttons::Ok, ModalResult::Ok, "Aviso"},
    {MessageKind::Information, Buttons::Ok, ModalResult::Ok, "Informação"},
    {MessageKind::Error, Buttons::Ok, ModalResult::Ok, "Erro"},
    {MessageKind::Confirmation, Buttons::YesNo, ModalResult::No, "Confirmação"},
    {MessageKind::Confirmation, Buttons::YesNoCancel, ModalResult::Cancel, "Confirmação"},
};

} // namespace

TEST(DialogSeam, AnswersAndRecordsEveryMessageBoxWithItsStandardTitle) {
    for (const BoxCase &c : kBoxes) {
        ui::ScopedResponder scope([&](const DialogRequest &r) {
            EXPECT_EQ(r.type, DialogRequest::Type::Message);
            EXPECT_EQ(r.buttons, c.buttons);
            return c.answer;
        });
        EXPECT_EQ(ui::messageBox("Deseja excluir registro?", c.kind, c.buttons), c.answer);
        ASSERT_EQ(DialogSeam::recorded().size(), 1u);
        const DialogRequest &shown = DialogSeam::recorded().front();
        EXPECT_EQ(shown.kind, c.kind);
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.text, "Deseja excluir registro?");
    }
}

TEST(DialogSeam, ButtonsCarryThePortugueseCaptions) {
    EXPECT_EQ(ui::buttonCaption(ModalResult::Ok), "OK");
    EXPECT_EQ(ui::buttonCaption(ModalResult::Yes), "&Sim");
    EXPECT_EQ(ui::buttonCaption(ModalResult::No), "&Não");
    EXPECT_EQ(ui::buttonCaption(ModalResult::Cancel), "Cancela");
}

TEST(DialogSeam, RefusesToBlockOffscreenWithoutAResponder) {
    ui::ScopedResponder scope(nullptr);
    EXPECT_THROW(ui::messageBox("sem resposta", MessageKind::Warning), std::logic_error);
    ui::Form form(nullptr, "F_Sem_Resposta");
    EXPECT_THROW(form.showModal(), std::logic_error);
    EXPECT_FALSE(form.isVisible());
}

class GuardTest : public KitFixture {};

TEST_F(GuardTest, AnExceptionInAClickReachesTheInstalledHandler) {
    ui::Form form(nullptr, "F_Teste");
    auto *button = new ui::SpeedButton(&form, "B_Novo", "&Novo");
    button->onClick = [] { throw std::runtime_error("Falhou o clique"); };
    showActive(form);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(errors, std::vector<std::string>{"Falhou o clique"});
    EXPECT_TRUE(DialogSeam::recorded().empty());
}

TEST_F(GuardTest, TheSilentAbortShowsNothing) {
    ui::Form form(nullptr, "F_Teste");
    auto *button = new ui::SpeedButton(&form, "B_Novo", "&Novo");
    button->onClick = [] { ui::silentAbort(); };
    showActive(form);
    QTest::mouseClick(button, Qt::LeftButton);
    ui::Application::instance().setExceptionHandler(nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(DialogSeam::recorded().empty());
}

TEST_F(GuardTest, WithoutAHandlerTheErrorGoesToAnErrorBox) {
    ui::Application::instance().setExceptionHandler(nullptr);
    answers = {ModalResult::Ok};
    ui::guarded([] { throw std::runtime_error("ORA-00942: table or view does not exist"); });
    ASSERT_EQ(DialogSeam::recorded().size(), 1u);
    EXPECT_EQ(DialogSeam::recorded()[0].kind, MessageKind::Error);
    EXPECT_EQ(DialogSeam::recorded()[0].text, "ORA-00942: table or view does not exist");
}

TEST_F(GuardTest, AProgrammaticClickLetsTheExceptionThrough) {
    ui::Form form(nullptr, "F_Teste");
    auto *button = new ui::SpeedButton(&form, "B_Sair", "&Sair");
    button->onClick = [] { throw std::runtime_error("para o chamador"); };
    button->hide();
    EXPECT_THROW(button->click(), std::runtime_error);
    EXPECT_TRUE(errors.empty());
}

class ModalTest : public KitFixture {};

TEST_F(ModalTest, TheResponderDrivesTheFormAndItsButtonGivesTheResult) {
    ui::Form form(nullptr, "F_Filtro");
    auto *ok = new ui::Button(&form, "B_OK", "&OK");
    ok->setModalResult(ModalResult::Ok);
    int shows = 0, activations = 0;
    form.onShow = [&] { ++shows; };
    form.onActivate = [&] { ++activations; };
    onForm = [&](ui::Form &shown) {
        EXPECT_EQ(&shown, &form);
        EXPECT_TRUE(shown.isVisible());
        EXPECT_TRUE(shown.showingModal());
        QTest::mouseClick(ok, Qt::LeftButton);
        return ModalResult::None;
    };
    EXPECT_EQ(form.showModal(), ModalResult::Ok);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(activations, 1);
    ASSERT_EQ(DialogSeam::recorded().size(), 1u);
    EXPECT_EQ(DialogSeam::recorded()[0].formName, "F_Filtro");
}

TEST_F(ModalTest, AFormLeftOpenEndsWithTheResponderAnswerAndNoCloseQuestion) {
    ui::Form form(nullptr, "F_Detalhe");
    int queries = 0;
    form.onCloseQuery = [&](bool &) { ++queries; };
    onForm = [](ui::Form &) { return ModalResult::Yes; };
    EXPECT_EQ(form.showModal(), ModalResult::Yes);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(queries, 0);
}

TEST(TextosDoQt, QtsOwnDialogsSpeakTheSessionsLanguage) {
    ui::Application::instance();
    ui::LanguageDispatcher &idioma = ui::LanguageDispatcher::global();
    const auto texto = [](const char *contexto, const char *original) {
        return QCoreApplication::translate(contexto, original).toStdString();
    };
    const struct {
        ui::Language idioma;
        const char *procurar, *salvar;
    } casos[] = {
        {ui::Language::Portuguese, "Procurar em:", "Salvar como"},
        {ui::Language::English, "Look in:", "Save As"},
        {ui::Language::Spanish, "Ver en:", "Guardar como"},
        {ui::Language::Portuguese, "Procurar em:", "Salvar como"},
    };
    for (const auto &c : casos) {
        idioma.setLanguage(c.idioma);
        EXPECT_EQ(texto("QFileDialog", "Look in:"), c.procurar);
        EXPECT_EQ(texto("QFileDialog", "Save As"), c.salvar);
    }
}
