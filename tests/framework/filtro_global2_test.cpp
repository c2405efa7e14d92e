/*
 * Drives the global filter dialog over an open list of three items and checks the clause it
 * writes, the values it binds and the rows that come back. The helper filtra installs a responder
 * that runs while Filtro has the dialog open, fills in one criterion per entry through the
 * dialog's own controls and clicks OK or cancel. The outcome is then read back from lista, which
 * outlives each dialog, so a second filtra in the same test starts from the statement the previous
 * one left. A separate test, without the database, checks how the Enter key moves the focus in a
 * filter form.
 */
#include "framework/filter5.h"
#include "framework/filtro_global2.h"
#include "framework/forms_fixture.h"

#include "platform/db/datetime.h"
#include "ui/application.h"

#include <QTest>

using framework::TF_FiltroGlobal2;

namespace {

// One row of the criteria grid, in the order the user fills it. No pointer may be null: an unused
// value is an empty string, and filtra reads the first character of valor2 to decide whether to
// touch the second edit.
struct Criterio {
    const char *conector, *campo, *operador, *valor1, *valor2;
};

// The list's query as the module writes it: its own parameter, both markers, an ORDER BY.
const char *const kSqlItens = "SELECT ID, NOME, VALOR, DATA FROM KORVA_FIS.ITEM\n"
                              "/* Clausula WHERE */\n"
                              "/* Clausula ORDER BY */\n"
                              "ORDER BY ID";

} // namespace

class FiltroTest : public FormsFixture {
protected:
    // The base class must run first, because it creates the database and the item table that the
    // list opens on.
    void SetUp() override {
        FormsFixture::SetUp();
        lista.setSql(kSqlItens);
        lista.open();
    }
    // Runs the filter over the list, typing the criteria as the user does; returns OK.
    bool filtra(const std::vector<Criterio> &criterios, bool confirma = true) {
        TF_FiltroGlobal2 dialogo;
        // The lambda refers to the arguments and locals of filtra, so it is meant to serve only
        // the Filtro call below. Message boxes are answered before the cast, which takes for
        // granted that the request carries the filter form.
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Message)
                return ui::ModalResult::Ok;
            auto &d = *static_cast<TF_FiltroGlobal2 *>(r.form);
            for (const Criterio &c : criterios) {
                d.DBNavigator1Insert->click();
                d.DBComboBox3->choose(c.conector);
                d.DBComboBox1->choose(c.campo);
                d.DBComboBox2->choose(c.operador);
                QTest::keyClicks(d.DBEdit1, QString::fromUtf8(c.valor1));
                // The focus never leaves the edit here, so the typed text is handed to the record
                // explicitly.
                d.DBEdit1->updateRecord();
                // Only a criterion with two values, such as ENTRE with 09/12/2025 and 10/12/2025,
                // goes through the second edit. Its click handler is called first, as a user would
                // click into the box before typing.
                if (*c.valor2) {
                    d.DBEdit2Click();
                    QTest::keyClicks(d.DBEdit2, QString::fromUtf8(c.valor2));
                    d.DBEdit2->updateRecord();
                }
            }
            (confirma ? d.B_OK : d.B_Cancela)->click();
            // The modal result is Cancel whichever button was clicked. What filtra returns is the
            // dialog's own OK flag, so a true result can only come from what the dialog did
            // itself.
            return ui::ModalResult::Cancel;
        };
        dialogo.Filtro(lista);
        responde = nullptr;
        return dialogo.OK;
    }
    // Walks the open list from the first row to the end, so the cursor is left past the last row.
    // The order is the query's own ORDER BY ID, which is why the tests compare with ascending
    // lists.
    std::vector<long long> ids() {
        std::vector<long long> r;
        for (lista.first(); !lista.eof(); lista.next())
            r.push_back(lista.fieldByName("ID").asInteger());
        return r;
    }
    // The statement's lines between the WHERE marker and the ORDER BY marker.
    std::vector<std::string> clausula() {
        const auto &l = lista.sql().lines();
        std::vector<std::string> r;
        // The flag is raised after the line has been considered for collection and the closing
        // marker is tested before it, so neither marker ends up in the result. A list without
        // criteria gives an empty vector.
        bool dentro = false;
        for (const auto &s : l) {
            if (s.find("/* Clausula ORDER BY */") != std::string::npos)
                break;
            if (dentro)
                r.push_back(s);
            if (s.find("/* Clausula WHERE */") != std::string::npos)
                dentro = true;
        }
        return r;
    }
    db::Query lista;
};

TEST_F(FiltroTest, CriteriaBecomeConditionLinesWithBoundValues) {
    // INICIADO appends the percent sign to the bound value, not to the statement: "Pi" is bound as
    // "Pi%" and matches only Picanha, which has ID 2. The connector "E" of a first criterion is
    // not written; its line starts with two blanks instead.
    ASSERT_TRUE(filtra({{"E", "NOME", "INICIADO", "Pi", ""}}));
    EXPECT_EQ(clausula(), (std::vector<std::string>{"WHERE ", "  \"NOME\" LIKE :PFILTRO1"}));
    EXPECT_EQ(lista.paramByName("PFILTRO1").value().toString(), "Pi%");
    EXPECT_EQ(ids(), (std::vector<long long>{2}));
    EXPECT_EQ(lista.sql().lines().back(), "ORDER BY ID");
}

TEST_F(FiltroTest, OperatorsBindValuesOfTheColumnsType) {
    // Each case gives the criteria, the expected lines between the markers and the expected IDs.
    // The bounds matter: ENTRE includes both dates, while MAIOR with 10,5 leaves out the row
    // holding exactly 10.5 and also the one whose value is NULL, so only ID 2 remains. DENTRO
    // takes its elements with or without quotes and gives each a parameter of its own.
    struct Caso {
        const char *nome;
        std::vector<Criterio> criterios;
        std::vector<std::string> linhas;
        std::vector<long long> ids;
    } casos[] = {
        {"OU joins the second line",
         {{"E", "NOME", "IGUAL", "Alcatra", ""}, {"OU", "NOME", "IGUAL", "Costela", ""}},
         {"WHERE ", "  \"NOME\" = :PFILTRO1", "OR  \"NOME\" = :PFILTRO2"},
         {1, 3}},
        {"ENTRE on dates binds two dates",
         {{
             "E",
             "DATA",
             "ENTRE",
             "09/12/2025",
             "10/12/2025",
         }},
         {"WHERE ", "  \"DATA\" BETWEEN :PFILTRO1 AND :PFILTRO2"},
         {1, 2}},
        {"DENTRO binds one number per element",
         {{"E", "ID", "DENTRO", "1, '3'", ""}},
         {"WHERE ", "  \"ID\" IN (:PFILTRO1, :PFILTRO2)"},
         {1, 3}},
        {"NULO binds nothing",
         {{"E", "VALOR", "NULO", "", ""}},
         {"WHERE ", "  \"VALOR\" IS NULL"},
         {3}},
        {"a decimal comma on a number column",
         {{"E", "VALOR", "MAIOR", "10,5", ""}},
         {"WHERE ", "  \"VALOR\" > :PFILTRO1"},
         {2}},
        {"CONTENDO and FINALIZADO",
         {{"E", "NOME", "CONTENDO", "ost", ""}, {"E", "NOME", "FINALIZADO", "la", ""}},
         {"WHERE ", "  \"NOME\" LIKE :PFILTRO1", "AND  \"NOME\" LIKE :PFILTRO2"},
         {3}},
        {"no criteria drop the WHERE part", {}, {}, {1, 2, 3}},
    };
    // All cases share one list, so each also shows that the clause of the case before is replaced
    // and not extended. The last one, without criteria, has to remove a clause that is really
    // there.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(filtra(c.criterios));
        EXPECT_EQ(clausula(), c.linhas);
        EXPECT_EQ(ids(), c.ids);
    }
    // The loop ends with no criteria and hence no parameters, so the date range is applied again
    // to look at what was bound. The values must be dates, not the text that was typed.
    filtra({{"E", "DATA", "ENTRE", "09/12/2025", "10/12/2025"}});
    EXPECT_EQ(lista.paramByName("PFILTRO1").value(), db::Value(db::dates::encode(2025, 12, 9)));
    EXPECT_EQ(lista.paramByName("PFILTRO2").dataType(), db::DataType::Date);
}

TEST_F(FiltroTest, LikeSignsGoOnTextValuesOnlyADateOrNumberIsTakenAsTyped) {
    // The percent signs depend on the column type as well as on the operator. "Al" with INICIADO
    // becomes "Al%", but 10,5 with CONTENDO on VALOR is bound as the plain number 10.5.
    struct Caso {
        const char *nome;
        Criterio criterio;
        db::Value ligado;
    } casos[] = {
        {"INICIADO on a text", {"E", "NOME", "INICIADO", "Al", ""}, db::Value("Al%")},
        {"FINALIZADO on a text", {"E", "NOME", "FINALIZADO", "la", ""}, db::Value("%la")},
        {"INICIADO on a date",
         {"E", "DATA", "INICIADO", "09/12/2025", ""},
         db::Value(db::dates::encode(2025, 12, 9))},
        {"CONTENDO on a number", {"E", "VALOR", "CONTENDO", "10,5", ""}, db::Value(10.5)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(filtra({c.criterio}));
        EXPECT_EQ(lista.paramByName("PFILTRO1").value(), c.ligado);
    }
}

TEST_F(FiltroTest, TypedValuesNeverChangeTheStatement) {
    // Each value holds something that would mean more than text if it were pasted into the SQL:
    // quotes, a second statement, a comment, or the name of the parameter itself. Bound as a value
    // it is just a name that no item has, so the list comes back empty and the table still counts
    // three rows.
    const char *valores[] = {"Alcatra' OR '1'='1", "x'; DELETE FROM KORVA_FIS.ITEM; --",
                             "Alcatra\" OR 1=1 --", ":PFILTRO1"};
    for (const char *v : valores) {
        SCOPED_TRACE(v);
        ASSERT_TRUE(filtra({{"E", "NOME", "IGUAL", v, ""}}));
        EXPECT_EQ(clausula(), (std::vector<std::string>{"WHERE ", "  \"NOME\" = :PFILTRO1"}));
        EXPECT_TRUE(ids().empty());
        EXPECT_EQ(count(), 3);
    }
    // A quote inside a name reaches the parameter as typed, neither doubled nor removed.
    ASSERT_TRUE(filtra({{"E", "NOME", "IGUAL", "O'Brien", ""}}));
    EXPECT_EQ(lista.paramByName("PFILTRO1").value().toString(), "O'Brien");
}

TEST_F(FiltroTest, BadCriteriaKeepTheListAsItWas) {
    // A valid filter goes first, so that there is a state to lose: ID greater than 1 leaves rows 2
    // and 3. Every refused criterion below must leave exactly these lines and rows.
    ASSERT_TRUE(filtra({{"E", "ID", "MAIOR", "1", ""}}));
    const std::vector<std::string> antes = lista.sql().lines();
    struct Caso {
        const char *nome;
        Criterio criterio;
        const char *mensagem;
    } casos[] = {
        {"a text on a number column",
         {"E", "VALOR", "IGUAL", "abc", ""},
         "Erro no Critério de Seleção!"},
        {"an invalid date",
         {"E", "DATA", "IGUAL", "31/02/2024", ""},
         "Data Inválida!\nFormato válido : DD/MM/AAAA"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Recorded dialogs pile up over the cases, and the check below expects a single message.
        ui::DialogSeam::clearRecorded();
        bool ok = true;
        try {
            ok = filtra({c.criterio});
        } catch (const ui::Abort &) {
            ok = false;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(mensagens(), std::vector<std::string>{c.mensagem});
        EXPECT_EQ(lista.sql().lines(), antes);
        EXPECT_TRUE(lista.active());
        EXPECT_EQ(ids(), (std::vector<long long>{2, 3}));
    }
}

TEST_F(FiltroTest, CancelChangesNothing) {
    // Had the criterion been applied, one row would be left, so three rows and an unchanged text
    // show that cancelling discards it.
    EXPECT_FALSE(filtra({{"E", "ID", "IGUAL", "1", ""}}, false));
    EXPECT_EQ(lista.sql().text(), kSqlItens);
    EXPECT_EQ(ids().size(), 3u);
}

TEST_F(FiltroTest, TheStatementsOwnParametersKeepTheirValues) {
    // A wrapped list query with a parameter of its own, named as ours would be.
    lista.setSql("SELECT * FROM (SELECT ID, NOME, VALOR, DATA FROM KORVA_FIS.ITEM "
                 "WHERE ID >= :PFILTRO1)\n/* Clausula WHERE */\n/* Clausula ORDER BY */\n"
                 "ORDER BY ID");
    // The inner condition needs its value before the list opens; with 2 it lets through items 2
    // and 3.
    lista.paramByName("PFILTRO1").setAsInteger(2);
    lista.open();
    ASSERT_TRUE(filtra({{"E", "NOME", "IGUAL", "Costela", ""}}));
    // The name PFILTRO1 is already taken by the list, so the filter's parameter gets an underscore
    // at the end. Reusing the name would overwrite the 2 and change the inner query.
    EXPECT_EQ(clausula(), (std::vector<std::string>{"WHERE ", "  \"NOME\" = :PFILTRO1_"}));
    EXPECT_EQ(lista.paramByName("PFILTRO1").value(), db::Value(2));
    EXPECT_EQ(ids(), (std::vector<long long>{3}));
}

TEST_F(FiltroTest, ANewCriterionStartsWithTheDefaults) {
    TF_FiltroGlobal2 dialogo;
    responde = [&](const ui::DialogRequest &r) {
        auto &d = *static_cast<TF_FiltroGlobal2 *>(r.form);
        d.DBNavigator1Insert->click();
        EXPECT_EQ(d.Q_Criterio.fieldByName("CONECTOR").asString(), "E");
        EXPECT_EQ(d.Q_Criterio.fieldByName("OPERADOR").asString(), "IGUAL");
        EXPECT_EQ(d.Q_Criterio.fieldByName("CAMPO").asString(), "ID");
        // A value left over from another operator must not survive a change of operator. MAIOR
        // needs one value, so VALOR2 is emptied; NULO needs none, so VALOR1 goes too and both
        // edits turn read-only when clicked.
        d.Q_Criterio.fieldByName("VALOR2").setAsString("9");
        d.DBComboBox2->choose("MAIOR");
        EXPECT_TRUE(d.Q_Criterio.fieldByName("VALOR2").isNull());
        d.Q_Criterio.fieldByName("VALOR1").setAsString("9");
        d.DBComboBox2->choose("NULO");
        EXPECT_TRUE(d.Q_Criterio.fieldByName("VALOR1").isNull());
        d.DBEdit1Click();
        EXPECT_TRUE(d.DBEdit1->isReadOnly());
        d.DBEdit2Click();
        EXPECT_TRUE(d.DBEdit2->isReadOnly());
        return ui::ModalResult::Cancel;
    };
    dialogo.Filtro(lista);
}

TEST(Filter5Test, EnterOnTheLastControlWrapsToTheFirst) {
    framework::TFilter5 f;
    // Both edits belong to the form's body and are deleted with it. The second is created later
    // and placed lower, so it comes last by either order.
    auto *a = new QLineEdit(f.Corpo);
    auto *b = new QLineEdit(f.Corpo);
    a->move(0, 0);
    b->move(0, 30);
    f.showModeless();
    f.activateWindow();
    // Keyboard focus can only be relied on in the active window, hence the wait before it is set.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    b->setFocus();
    QApplication::processEvents();
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_TRUE(a->hasFocus());
    f.close();
}
