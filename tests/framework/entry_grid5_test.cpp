/*
 * Drives the list form TF_EntryGrid5 through a small subclass with its own SQL and grid, and
 * checks rights, sorting, captions, printing, filtering and key handling. A test builds the form
 * on the stack, usually shows it modeless, fires a button or title handler, and then reads the
 * widgets or the statement text in MainTable. The session rights and the audit flag are global
 * state, so they are set before the form is built. Dialogs are answered by the fixture's responde
 * and recorded by ui::DialogSeam, which the tests inspect or clear between steps.
 */
#include "common/rotinas_banco.h"
#include "framework/entry_grid5.h"
#include "framework/filtro_global2.h"
#include "framework/forms_fixture.h"

#include "ui/dbgrid.h"

#include <QHBoxLayout>
#include <QTest>

using framework::TF_EntryGrid5;

namespace {

// The two marker lines belong to the statement text that linhasCom counts. ORDER BY ID stands
// below its marker, so a sort by title has an existing clause to replace.
const char *const kSqlItens = "SELECT ID, NOME, VALOR, DATA FROM KORVA_FIS.ITEM\n"
                              "/* Clausula WHERE */\n"
                              "/* Clausula ORDER BY */\n"
                              "ORDER BY ID";

// A list form as the assessment lists are written: its own SQL and grid, nothing else.
class ListaItens : public TF_EntryGrid5 {
public:
    // created() runs last, when the SQL, the data source, the columns and cxGridTV are all in
    // place.
    explicit ListaItens(const char *sql = kSqlItens) : TF_EntryGrid5(nullptr, "F_ListaItens") {
        setCaption("Itens");
        MainTable.setSql(sql);
        UPD_MainTable.insertSql().setText(
            "INSERT INTO KORVA_FIS.ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
        cxGrid1 = new ui::DBGrid(Corpo, "cxGrid1");
        cxGrid1->setDataSource(&DS_MainTable);
        for (const char *campo : {"ID", "NOME", "VALOR", "DATA"})
            cxGrid1->addColumn(campo);
        auto *layout = new QHBoxLayout(Corpo);
        layout->addWidget(cxGrid1);
        // Printing works on the grid assigned here; with a null pointer the print button shows no
        // dialog.
        cxGridTV = cxGrid1;
        created();
    }
    ui::DBGrid *cxGrid1;
};

// Counts lines, not occurrences: a line holding the text twice adds one. "ORDER BY " matches both
// the marker and the clause below it, which gives 2.
int linhasCom(const db::Query &q, const std::string &parte) {
    int n = 0;
    for (const auto &l : q.sql().lines())
        if (l.find(parte) != std::string::npos)
            ++n;
    return n;
}

} // namespace

class EntryGrid5Test : public FormsFixture {};

TEST_F(EntryGrid5Test, RightsOfTheSessionPackageEnableTheButtons) {
    // Only the value 1 denies. The cases pass 0, 2 and NULL through as permission, and each right
    // affects its own button and menu item.
    struct Caso {
        const char *nome;
        db::Value noInsert, noDelete;
        bool novo, exclui;
    } casos[] = {
        {"insert denied by 1", db::Value(1), db::Value(), false, true},
        {"2 allows", db::Value(2), db::Value(2), true, true},
        {"NULL allows", db::Value(), db::Value(), true, true},
        {"delete denied by 1 with rows", db::Value(0), db::Value(1), true, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        DireitosTeste::insert() = c.noInsert;
        DireitosTeste::del() = c.noDelete;
        // A fresh form per case, built after the rights are set, so no state of the previous case
        // carries over.
        ListaItens f;
        f.showModeless();
        EXPECT_EQ(f.B_Novo->isEnabled(), c.novo);
        EXPECT_EQ(f.Novo1->isEnabled(), c.novo);
        EXPECT_EQ(f.B_Exclui->isEnabled(), c.exclui);
        EXPECT_EQ(f.Exclui1->isEnabled(), c.exclui);
        // Neither right touches these two buttons; they stay enabled because the list has rows.
        EXPECT_TRUE(f.B_Altera->isEnabled());
        EXPECT_TRUE(f.B_Print->isEnabled());
        f.close();
    }
}

TEST_F(EntryGrid5Test, AnEmptyListDisablesTheRowButtonsUntilTheFirstPost) {
    // The whole dotted name is quoted as a single identifier here, while the form's SQL writes it
    // unquoted.
    native("DELETE FROM \"KORVA_FIS.ITEM\"");
    ListaItens f;
    f.showModeless();
    for (QObject *o : std::initializer_list<QObject *>{f.B_Altera, f.B_Exclui, f.B_Print})
        EXPECT_FALSE(static_cast<QWidget *>(o)->isEnabled()) << o->objectName().toStdString();
    EXPECT_FALSE(f.Altera1->isEnabled());
    EXPECT_FALSE(f.Exclui1->isEnabled());
    EXPECT_FALSE(f.Imprime1->isEnabled());
    EXPECT_TRUE(f.B_Novo->isEnabled());

    // The row is posted while the form stays open, so the buttons have to react to the data change
    // itself and not to a new showing.
    f.MainTable.append();
    f.MainTable.fieldByName("ID").setAsInteger(7);
    f.MainTable.fieldByName("NOME").setAsString("Cupim");
    f.MainTable.post();
    EXPECT_TRUE(f.B_Altera->isEnabled());
    EXPECT_TRUE(f.B_Exclui->isEnabled());
    EXPECT_TRUE(f.Imprime1->isEnabled());
}

TEST_F(EntryGrid5Test, AHiddenDeleteButtonCannotOutliveTheDeleteRight) {
    DireitosTeste::del() = db::Value(1);
    ListaItens f;
    // Hidden before the first showing, so the rights are applied to a button that is already
    // invisible.
    f.B_Exclui->setVisible(false);
    f.showModeless();
    EXPECT_FALSE(f.B_Exclui->isEnabled());
    EXPECT_FALSE(f.Exclui1->isEnabled());
}

TEST_F(EntryGrid5Test, SortingByTitleKeepsOnePairOfMarkers) {
    ListaItens f;
    f.showModeless();
    f.CliqueTitulo(*f.cxGrid1->columnByField("VALOR"));
    // The second sort has to replace the clause of the first one; appending would leave VALOR in
    // the text and raise the counts below.
    f.CliqueTitulo(*f.cxGrid1->columnByField("NOME"));
    const db::Query &q = f.MainTable;
    EXPECT_EQ(linhasCom(q, "/* Clausula WHERE */"), 1);
    EXPECT_EQ(linhasCom(q, "/* Clausula ORDER BY */"), 1);
    EXPECT_EQ(linhasCom(q, "ORDER BY "), 2); // the marker and the clause
    EXPECT_EQ(q.sql().lines().back(), "ORDER BY \"NOME\"");
    EXPECT_TRUE(q.active());
    // The sorted query is open again and stands on its first row, the lowest name.
    EXPECT_EQ(f.MainTable.fieldByName("NOME").asString(), "Alcatra");
}

TEST_F(EntryGrid5Test, SortingAStatementWithoutMarkersAppendsBoth) {
    // This statement lacks VALOR and DATA, although the grid still gets a column for each.
    ListaItens f("SELECT ID, NOME FROM KORVA_FIS.ITEM");
    f.showModeless();
    f.CliqueTitulo(*f.cxGrid1->columnByField("NOME"));
    // The whole text is compared, which also fixes the order: statement, WHERE marker, ORDER BY
    // marker, clause.
    const std::vector<std::string> esperado = {"SELECT ID, NOME FROM KORVA_FIS.ITEM",
                                               "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                               "ORDER BY \"NOME\""};
    EXPECT_EQ(f.MainTable.sql().lines(), esperado);
    EXPECT_EQ(f.MainTable.fieldByName("NOME").asString(), "Alcatra");
}

TEST_F(EntryGrid5Test, TheSortedViewTurnsAnAscendingColumnRound) {
    ListaItens f;
    f.showModeless();
    // The reference is used again after the first sort, so sorting must keep the column object
    // alive while it reopens the query.
    ui::GridColumn &nome = *f.cxGrid1->columnByField("NOME");
    f.CliqueTituloCxGrid(*f.cxGrid1, nome);
    EXPECT_EQ(f.MainTable.sql().lines().back(), "ORDER BY \"NOME\" ASC");
    EXPECT_EQ(nome.sortOrder(), ui::SortOrder::Ascending);
    // The same handler now finds the column ascending and turns it to descending; the first click
    // found it unsorted.
    f.CliqueTituloCxGrid(*f.cxGrid1, nome);
    EXPECT_EQ(f.MainTable.sql().lines().back(), "ORDER BY \"NOME\" DESC");
    EXPECT_EQ(f.MainTable.fieldByName("NOME").asString(), "Picanha");
    EXPECT_EQ(linhasCom(f.MainTable, "/* Clausula ORDER BY */"), 1);
}

TEST_F(EntryGrid5Test, CaptionsFollowTheLanguage) {
    ListaItens f;
    f.showModeless();
    // "&Pesquisa" is the same in all three languages, and the trailing space of "Listagem " is
    // part of the expected text.
    struct Caso {
        ui::Language idioma;
        const char *novo, *localiza, *sair, *pesquisa, *listagem;
    } casos[] = {
        {ui::Language::Spanish, "&Nuevo", "En&contra", "&Salir", "&Pesquisa", "Listado"},
        {ui::Language::English, "&New", "&Find", "E&xit", "&Pesquisa", "Report"},
        {ui::Language::Portuguese, "&Novo", "&Localiza", "&Sair", "&Pesquisa", "Listagem "},
    };
    for (const Caso &c : casos) {
        // The language changes while the form is shown, so captions must be replaced in place.
        ui::LanguageDispatcher::global().setLanguage(c.idioma);
        EXPECT_EQ(f.B_Novo->caption(), c.novo);
        EXPECT_EQ(f.Novo1->caption(), c.novo);
        EXPECT_EQ(f.B_Localiza->caption(), c.localiza);
        EXPECT_EQ(f.Sair1->caption(), c.sair);
        EXPECT_EQ(f.B_Pesquisa_Principal->caption(), c.pesquisa);
        EXPECT_EQ(f.siLang_F_EntryGrid5.text("IDS_0"), c.listagem);
        // The title set by the list itself survives each language change.
        EXPECT_EQ(f.caption(), "Itens");
    }
}

TEST_F(EntryGrid5Test, CreatingAListAllowsTheAuditLog) {
    // Cleared first, so the check proves that building the form sets the flag, without showing it.
    common::LogAuditoriaAtivo = false;
    ListaItens f;
    EXPECT_TRUE(common::LogAuditoriaAtivo);
}

TEST_F(EntryGrid5Test, PrintShowsTheListingOfTheAssignedGridAndNothingWithoutOne) {
    ListaItens f;
    f.showModeless();
    f.B_Print->click();
    ASSERT_EQ(ui::DialogSeam::recorded().size(), 1u);
    EXPECT_EQ(ui::DialogSeam::recorded().front().formName, "F_Preview");

    // Without clearing, the preview recorded above would make the last check fail.
    ui::DialogSeam::clearRecorded();
    f.cxGridTV = nullptr;
    f.B_Print->click();
    EXPECT_TRUE(ui::DialogSeam::recorded().empty());
}

TEST_F(EntryGrid5Test, CriteriaAreRememberedWithinOneShowing) {
    ListaItens f;
    f.showModeless();
    // Counts the openings of the filter dialog: the first enters a criterion, later ones accept
    // what they find.
    int filtros = 0;
    std::vector<int> criteriosVistos;
    responde = [&](const ui::DialogRequest &r) {
        auto *d = static_cast<framework::TF_FiltroGlobal2 *>(r.form);
        // Taken before anything is inserted, so it shows what the form handed over: 0 at first, 1
        // on the second opening, 0 after the form was closed and shown again.
        criteriosVistos.push_back(d->Q_Criterio.recordCount());
        if (++filtros == 1) {
            d->DBNavigator1Insert->click();
            d->DBComboBox1->choose("NOME");
            d->DBComboBox2->choose("INICIADO");
            d->Q_Criterio.fieldByName("VALOR1").setAsString("Pi");
        }
        d->B_OK->click();
        return ui::ModalResult::Ok;
    };
    f.B_Filtro->click();
    EXPECT_EQ(f.MainTable.recordCount(), 1);
    f.B_Filtro->click();
    EXPECT_EQ(f.MainTable.recordCount(), 1);
    // Between two openings the criterion is kept in the form's own query.
    EXPECT_EQ(f.Q_Criterio_Filtro2.recordCount(), 1);

    f.close();
    f.showModeless();
    f.B_Filtro->click();
    EXPECT_EQ(criteriosVistos, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(f.MainTable.recordCount(), 3); // no criteria: the filter is gone
}

TEST_F(EntryGrid5Test, WithKeyPreviewOnEnterLeavesAMemoOfTheList) {
    ListaItens f;
    auto *memo = new ui::Memo(f.Corpo, "M_Obs");
    // Gives the focus a place to go when Enter leaves the memo.
    auto *edit = new ui::Edit(f.Corpo, "E_Depois");
    f.Corpo->layout()->addWidget(memo);
    f.Corpo->layout()->addWidget(edit);
    f.setKeyPreview(true);
    f.showModeless();
    f.activateWindow();
    // Focus checks depend on an active window, so the test stops here if the window never becomes
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    memo->setFocus();
    QApplication::processEvents();
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_FALSE(memo->hasFocus());
}

TEST_F(EntryGrid5Test, TheSingleFormClosesWithEscAndKeepsEnterInAMemo) {
    framework::TF_Single_Form5 f(nullptr, "F_Simples");
    // Not placed in a layout, so it needs its size set by hand.
    auto *memo = new ui::Memo(f.Corpo, "M_Obs");
    memo->resize(100, 50);
    f.created();
    f.showModeless();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    memo->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(memo, "a");
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText().toStdString(), "a\n");
    // No caption was assigned, so the form shows its default title.
    EXPECT_EQ(f.caption(), "<Inserir um Título>");
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}
