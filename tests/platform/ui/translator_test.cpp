#include "kit_fixture.h"

#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/translator.h"

using ui::Language;

namespace {

// A list form's tool bar and menu with the list base's texts.
class TranslatedForm : public ui::Form {
public:
    explicit TranslatedForm(ui::LanguageDispatcher &d) : ui::Form(nullptr, "F_Lista"), tr(d) {
        novo = new ui::SpeedButton(this, "B_Novo", "&Novo");
        pesquisa = new ui::SpeedButton(this, "B_Pesquisa_Principal", "&Pesquisa");
        auto *menu = new ui::PopupMenu(this, "PopupMenu1");
        sair1 = &menu->addItem("Sair1", "&Sair", QKeySequence(Qt::ALT | Qt::Key_F4));
        setCaption("Apuração");
        tr.setCaption("B_Novo", "&Novo", "&Nuevo", "&New");
        tr.setCaption("B_Pesquisa_Principal", "&Pesquisa");
        tr.setCaption("Sair1", "&Sair", "&Salir", "E&xit");
        tr.setHint("B_Novo", "Cria um novo registro");
        tr.setText("IDS_0", "Listagem ", "Listado", "Report");
        tr.setText("IDS_1", "Dados alterados. Deseja gravar o registro?");
        tr.attach(this);
    }
    ui::Translator tr;
    ui::SpeedButton *novo, *pesquisa;
    ui::MenuItem *sair1;
};

struct LanguageCase {
    long long number;
    const char *novo, *sair, *ids0;
};

const LanguageCase kLanguages[] = {
    {1, "&Novo", "&Sair", "Listagem "},
    {2, "&Nuevo", "&Salir", "Listado"},
    {3, "&New", "E&xit", "Report"},
    {7, "&Novo", "&Sair", "Listagem "}, // not a language: Portuguese
};

} // namespace

TEST(Translator, SwitchingTheLanguageUpdatesEveryFormAndFallsBackToPortuguese) {
    ui::LanguageDispatcher dispatcher;
    TranslatedForm first(dispatcher), second(dispatcher);
    for (const LanguageCase &c : kLanguages) {
        SCOPED_TRACE(c.number);
        dispatcher.setLanguage(ui::languageFromNumber(c.number));
        for (TranslatedForm *f : {&first, &second}) {
            EXPECT_EQ(f->novo->caption(), c.novo);
            EXPECT_EQ(f->sair1->caption(), c.sair);
            EXPECT_EQ(f->pesquisa->caption(), "&Pesquisa");
            EXPECT_EQ(f->novo->hint(), "Cria um novo registro");
            EXPECT_EQ(f->caption(), "Apuração");
            EXPECT_EQ(f->tr.text("IDS_0"), c.ids0);
            EXPECT_EQ(f->tr.text("IDS_1"), "Dados alterados. Deseja gravar o registro?");
        }
    }
    EXPECT_EQ(first.tr.text("IDS_9"), "");
}

TEST(Translator, ListenersHearTheSwitchAndAGoneTranslatorIsForgotten) {
    ui::LanguageDispatcher dispatcher;
    std::vector<Language> heard;
    const int id = dispatcher.addListener([&](Language l) { heard.push_back(l); });
    {
        TranslatedForm form(dispatcher);
        dispatcher.setLanguage(Language::Spanish);
    }
    dispatcher.setLanguage(Language::English);
    dispatcher.removeListener(id);
    dispatcher.setLanguage(Language::Portuguese);
    EXPECT_EQ(heard, (std::vector<Language>{Language::Spanish, Language::English}));
}
