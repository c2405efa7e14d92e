// A view's rows of a period copied on one connection: the queries that keep the view to that
// period read the copy (the rows as they were when it was taken), every other query and every
// other connection reads the view.
#include "platform/db/connection.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/numtext.h"
#include "platform/db/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using db::Bind;
using db::Connection;
using db::DataType;
using db::Value;

Value dia(int ano, int mes, int d) {
    return Value(db::dates::encode(ano, mes, d));
}

class ViewCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        removeFile();
        a = open(true);
        b = open(false);
        a->executeNative("CREATE TABLE \"KORVA_FIS.NOTA\" (ID NUMBER(10), EMISSAO DATE, "
                         "ENTRADA DATE, VALOR NUMBER(15,2))");
        a->executeNative("CREATE VIEW \"KORVA_FIS.V_NOTA\" AS SELECT ID, EMISSAO, ENTRADA, "
                         "VALOR FROM \"KORVA_FIS.NOTA\"");
        // 1 issued in March; 2 issued in February, entered in March; 3 February; 4 April.
        insere(*a, 1, dia(2024, 3, 31), dia(2024, 3, 31));
        insere(*a, 2, dia(2024, 2, 28), dia(2024, 3, 1));
        insere(*a, 3, dia(2024, 2, 29), dia(2024, 2, 29));
        insere(*a, 4, dia(2024, 4, 1), dia(2024, 4, 1));
    }
    void TearDown() override {
        a.reset();
        b.reset();
        removeFile();
    }
    std::unique_ptr<Connection> open(bool create) {
        std::map<std::string, std::string> p{{"SERVER NAME", file}};
        if (create)
            p["CREATE"] = "1";
        return db::defaultBackend().open(p);
    }
    void removeFile() {
        for (const char *suffix : {"", "-wal", "-shm"})
            std::remove((file + suffix).c_str());
    }
    static void insere(Connection &c, int id, const Value &emissao, const Value &entrada) {
        c.execute("INSERT INTO KORVA_FIS.NOTA (ID, EMISSAO, ENTRADA, VALOR) VALUES (:id, :e, "
                  ":s, 1.5)",
                  {{"id", Value(id), DataType::Integer},
                   {"e", emissao, DataType::Date},
                   {"s", entrada, DataType::Date}});
    }
    static db::Binds periodo(const Value &inicio, const Value &fim) {
        return {{"data_inicial", inicio, DataType::Date}, {"data_final", fim, DataType::Date}};
    }
    // The ids the query reads, summed.
    static long long soma(Connection &c, const std::string &where, const db::Binds &binds) {
        auto cur = c.query("SELECT SUM(N.ID) FROM KORVA_FIS.V_NOTA N WHERE " + where, binds);
        return cur->next() ? cur->value(0).toInteger() : -1;
    }
    void copiaMarco() {
        a->copyView("KORVA_FIS.V_NOTA", {}, {"EMISSAO", "ENTRADA"},
                    {"data_inicial", dia(2024, 3, 1), DataType::Date},
                    {"data_final", dia(2024, 3, 31), DataType::Date}, {"ID"});
    }
    long long copias() {
        auto cur = a->query("SELECT COUNT(*) FROM SQLITE_TEMP_SCHEMA WHERE TYPE = 'table' AND "
                            "NAME LIKE 'KORVA_FIS.V_NOTA$%'",
                            {});
        return cur->next() ? cur->value(0).toInteger() : -1;
    }

    std::string file = ::testing::TempDir() + "viewcopy_" + std::to_string(::getpid()) + ".db";
    std::unique_ptr<Connection> a, b;
};

struct Caso {
    const char *nome;
    const char *where;
    bool fevereiro; // bound to February's days instead of March's
    long long soma; // after another connection added note 5 on 15/03
};

void PrintTo(const Caso &c, std::ostream *os) {
    *os << c.nome;
}

// The rows of note 5, added after the copy, show only where the view is read.
const Caso kCasos[] = {
    {"a_data_no_periodo", "N.EMISSAO >= :data_inicial AND N.EMISSAO < :data_final + 1", false, 1},
    {"o_dia_entre_os_limites", "TRUNC(N.EMISSAO) BETWEEN :data_inicial AND :data_final", false, 1},
    {"ate_o_ultimo_dia",
     "N.VALOR > 0 AND (N.ENTRADA >= :data_inicial AND N.ENTRADA <= "
     ":data_final)",
     false, 3},
    {"a_maior_das_datas",
     "GREATEST(N.EMISSAO, N.ENTRADA) >= :data_inicial AND GREATEST(N.EMISSAO, N.ENTRADA) < "
     ":data_final + 1",
     false, 3},
    {"so_o_comeco_le_a_vista", "N.EMISSAO >= :data_inicial", false, 10},
    {"datas_diferentes_leem_a_vista", "N.EMISSAO >= :data_inicial AND N.ENTRADA < :data_final + 1",
     false, 6},
    {"um_ou_le_a_vista", "N.EMISSAO >= :data_inicial AND N.EMISSAO < :data_final + 1 OR N.ID = 3",
     false, 9},
    {"outro_periodo_le_a_vista", "N.EMISSAO >= :data_inicial AND N.EMISSAO < :data_final + 1", true,
     5},
};

class ViewCopyCases : public ViewCopyTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(ViewCopyCases, ReadTheCopyOnlyWhenTheyKeepTheViewToItsPeriod) {
    copiaMarco();
    insere(*b, 5, dia(2024, 3, 15), dia(2024, 3, 15));
    const Caso &c = GetParam();
    const db::Binds binds = c.fevereiro ? periodo(dia(2024, 2, 1), dia(2024, 2, 29))
                                        : periodo(dia(2024, 3, 1), dia(2024, 3, 31));
    EXPECT_EQ(soma(*a, c.where, binds), c.soma);
    // The other connection reads the view.
    EXPECT_EQ(soma(*b, "N.EMISSAO >= :data_inicial AND N.EMISSAO < :data_final + 1",
                   periodo(dia(2024, 3, 1), dia(2024, 3, 31))),
              6);
}

INSTANTIATE_TEST_SUITE_P(Condicoes, ViewCopyCases, ::testing::ValuesIn(kCasos),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(ViewCopyTest, TheCopyKeepsTheViewsTypesAndIsDroppedWithTheViewReadAgain) {
    copiaMarco();
    insere(*b, 5, dia(2024, 3, 15), dia(2024, 3, 15));
    auto cur = a->query("SELECT N.EMISSAO, N.VALOR FROM KORVA_FIS.V_NOTA N WHERE N.EMISSAO >= "
                        ":data_inicial AND N.EMISSAO < :data_final + 1",
                        periodo(dia(2024, 3, 1), dia(2024, 3, 31)));
    ASSERT_TRUE(cur->next());
    EXPECT_TRUE(cur->value(0).isDateTime());
    EXPECT_EQ(cur->value(1).toFloat(), 1.5);
    // Dropped under an open cursor: the view is read at once, the table goes with the next
    // copy.
    a->dropViewCopy("KORVA_FIS.V_NOTA");
    EXPECT_EQ(soma(*a, "N.EMISSAO >= :data_inicial AND N.EMISSAO < :data_final + 1",
                   periodo(dia(2024, 3, 1), dia(2024, 3, 31))),
              6);
    EXPECT_FALSE(cur->next());
    cur.reset();
    copiaMarco();
    EXPECT_EQ(copias(), 1);
    EXPECT_EQ(soma(*a, "N.EMISSAO >= :data_inicial AND N.EMISSAO < :data_final + 1",
                   periodo(dia(2024, 3, 1), dia(2024, 3, 31))),
              6);
    a->dropViewCopy("KORVA_FIS.V_NOTA");
    EXPECT_EQ(copias(), 0);
}

TEST_F(ViewCopyTest, AQueryNamingAColumnTheCopyLacksReadsTheView) {
    a->copyView("KORVA_FIS.V_NOTA", {"ID"}, {"EMISSAO", "ENTRADA"},
                {"data_inicial", dia(2024, 3, 1), DataType::Date},
                {"data_final", dia(2024, 3, 31), DataType::Date}, {});
    insere(*b, 5, dia(2024, 3, 15), dia(2024, 3, 15));
    const db::Binds marco = periodo(dia(2024, 3, 1), dia(2024, 3, 31));
    EXPECT_EQ(soma(*a, "N.EMISSAO >= :data_inicial AND N.EMISSAO < :data_final + 1", marco), 1);
    EXPECT_EQ(soma(*a, "N.VALOR > 0 AND N.EMISSAO >= :data_inicial AND N.EMISSAO < :data_final + 1",
                   marco),
              6);
    auto todas = a->query("SELECT * FROM KORVA_FIS.V_NOTA N WHERE N.EMISSAO >= :data_inicial AND "
                          "N.EMISSAO < :data_final + 1",
                          marco);
    EXPECT_EQ(todas->columnCount(), 4);
}

TEST_F(ViewCopyTest, TheColumnsOfAnIndexListAreCopiedEvenWhenNotAsked) {
    a->copyView("KORVA_FIS.V_NOTA", {"ID"}, {"EMISSAO", "ENTRADA"},
                {"data_inicial", dia(2024, 3, 1), DataType::Date},
                {"data_final", dia(2024, 3, 31), DataType::Date}, {"ID", "VALOR, ID"});
    insere(*b, 5, dia(2024, 3, 15), dia(2024, 3, 15));
    EXPECT_EQ(soma(*a,
                   "N.VALOR = 1.5 AND N.EMISSAO >= :data_inicial AND N.EMISSAO < :data_final + 1",
                   periodo(dia(2024, 3, 1), dia(2024, 3, 31))),
              1);
}

TEST_F(ViewCopyTest, ACopyOfNoViewFailsAndLeavesNoTable) {
    EXPECT_THROW(a->copyView("KORVA_FIS.V_NADA", {}, {"EMISSAO"},
                             {"data_inicial", dia(2024, 3, 1), DataType::Date},
                             {"data_final", dia(2024, 3, 31), DataType::Date}, {}),
                 db::Error);
    EXPECT_THROW(a->copyView("KORVA_FIS.V_NOTA", {}, {"EMISSAO"},
                             {"data_inicial", dia(2024, 3, 1), DataType::Date},
                             {"data_final", dia(2024, 3, 31), DataType::Date}, {"NADA"}),
                 db::Error);
    EXPECT_EQ(copias(), 0);
    EXPECT_EQ(soma(*a, "N.EMISSAO >= :data_inicial AND N.EMISSAO < :data_final + 1",
                   periodo(dia(2024, 3, 1), dia(2024, 3, 31))),
              1);
}

// A view with a row per item and its view of the notes ("<view>:NOTAS"): a query reading the
// copy as a set of note columns alone reads a row per note, taken with the copy.
class NoteCopyTest : public ViewCopyTest {
protected:
    void SetUp() override {
        ViewCopyTest::SetUp();
        a->executeNative(
            "CREATE TABLE \"KORVA_FIS.ITEM\" (ID_NOTA NUMBER(10), VALOR NUMBER(15,2))");
        a->executeNative("CREATE VIEW \"KORVA_FIS.V_ITEM\" AS SELECT N.ID, N.EMISSAO, N.ENTRADA, "
                         "I.VALOR FROM \"KORVA_FIS.NOTA\" N JOIN \"KORVA_FIS.ITEM\" I ON "
                         "I.ID_NOTA = N.ID");
        a->executeNative("CREATE VIEW \"KORVA_FIS.V_ITEM:NOTAS\" AS SELECT N.ID, N.EMISSAO, "
                         "N.ENTRADA FROM \"KORVA_FIS.NOTA\" N WHERE EXISTS (SELECT 1 FROM "
                         "\"KORVA_FIS.ITEM\" I WHERE I.ID_NOTA = N.ID)");
        // March's notes 1 and 2 with two items each, February's 3 with one.
        for (const auto &[nota, valor] : {std::pair{1, 10}, {1, 20}, {2, 40}, {2, 80}, {3, 160}})
            item(*a, nota, valor);
        a->copyView("KORVA_FIS.V_ITEM", {}, {"EMISSAO", "ENTRADA"},
                    {"data_inicial", dia(2024, 3, 1), DataType::Date},
                    {"data_final", dia(2024, 3, 31), DataType::Date}, {"ID"});
        // Another user's note 5 of March, with its items, after the copy.
        insere(*b, 5, dia(2024, 3, 15), dia(2024, 3, 15));
        item(*b, 5, 320);
        item(*b, 5, 640);
    }
    static void item(Connection &c, int nota, int valor) {
        c.execute("INSERT INTO KORVA_FIS.ITEM (ID_NOTA, VALOR) VALUES (:n, :v)",
                  {{"n", Value(nota), DataType::Integer}, {"v", Value(valor), DataType::Integer}});
    }
    long long um(const std::string &sql) {
        auto cur = a->query(sql, periodo(dia(2024, 3, 1), dia(2024, 3, 31)));
        return cur->next() ? cur->value(0).toInteger() : -1;
    }
};

#define MARCO "N.ENTRADA >= :data_inicial AND N.ENTRADA < :data_final + 1"

TEST_F(NoteCopyTest, EveryQueryOfThePeriodReadsTheRowsAsTheyWereWhenCopied) {
    struct {
        const char *sql;
        long long valor;
    } casos[] = {
        // Note columns read as a set.
        {"SELECT SUM(X.ID) FROM KORVA_FIS.NOTA X WHERE X.ID IN (SELECT N.ID FROM "
         "KORVA_FIS.V_ITEM N WHERE " MARCO ")",
         3},
        {"SELECT COUNT(*) FROM (SELECT DISTINCT N.ID, N.ENTRADA FROM KORVA_FIS.V_ITEM N WHERE " MARCO
         ")",
         2},
        {"SELECT COUNT(*) FROM KORVA_FIS.NOTA X WHERE EXISTS (SELECT 1 FROM KORVA_FIS.V_ITEM N "
         "WHERE N.ID = X.ID AND " MARCO ")",
         2},
        // Item rows counted, and an item column read as a set.
        {"SELECT SUM(N.VALOR) FROM KORVA_FIS.V_ITEM N WHERE " MARCO, 150},
        {"SELECT COUNT(*) FROM KORVA_FIS.V_ITEM N WHERE " MARCO, 4},
        {"SELECT SUM(V) FROM (SELECT DISTINCT N.VALOR V FROM KORVA_FIS.V_ITEM N WHERE " MARCO ")",
         150},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(um(c.sql), c.valor);
    }
}

TEST_F(NoteCopyTest, TheNotesAreARowEachAndGoWithTheCopy) {
    EXPECT_EQ(um("SELECT COUNT(*) FROM \"KORVA_FIS.V_ITEM$1:NOTAS\""), 2);
    a->dropViewCopy("KORVA_FIS.V_ITEM");
    EXPECT_EQ(um("SELECT COUNT(*) FROM SQLITE_TEMP_SCHEMA WHERE TYPE = 'table' AND NAME LIKE "
                 "'KORVA_FIS.V_ITEM$%'"),
              0);
    EXPECT_EQ(um("SELECT SUM(X.ID) FROM KORVA_FIS.NOTA X WHERE X.ID IN (SELECT N.ID FROM "
                 "KORVA_FIS.V_ITEM N WHERE " MARCO ")"),
              8);
}

TEST_F(NoteCopyTest, NotesWithoutAnIdAreEachRead) {
    // Two March notes without an id, each with an item, reached through another key.
    a->dropViewCopy("KORVA_FIS.V_ITEM");
    a->executeNative("ALTER TABLE \"KORVA_FIS.NOTA\" ADD COLUMN CHAVE NUMBER(10)");
    a->executeNative("ALTER TABLE \"KORVA_FIS.ITEM\" ADD COLUMN CHAVE NUMBER(10)");
    a->executeNative("UPDATE \"KORVA_FIS.NOTA\" SET CHAVE = ID");
    a->executeNative("UPDATE \"KORVA_FIS.ITEM\" SET CHAVE = ID_NOTA");
    for (const auto &[chave, dia] : {std::pair{6, 10}, {7, 20}}) {
        const std::string d = db::numbers::pointFixed(db::dates::encode(2024, 3, dia).days, 0);
        a->executeNative("INSERT INTO \"KORVA_FIS.NOTA\" (ID, EMISSAO, ENTRADA, VALOR, CHAVE) "
                         "VALUES (NULL, " +
                         d + ", " + d + ", 1, " + std::to_string(chave) + ")");
        a->executeNative("INSERT INTO \"KORVA_FIS.ITEM\" (VALOR, CHAVE) VALUES (1, " +
                         std::to_string(chave) + ")");
    }
    for (const char *v : {"\"KORVA_FIS.V_ITEM\"", "\"KORVA_FIS.V_ITEM:NOTAS\""})
        a->executeNative(std::string("DROP VIEW ") + v);
    a->executeNative("CREATE VIEW \"KORVA_FIS.V_ITEM\" AS SELECT N.ID, N.EMISSAO, N.ENTRADA, "
                     "I.VALOR FROM \"KORVA_FIS.NOTA\" N JOIN \"KORVA_FIS.ITEM\" I ON "
                     "I.CHAVE = N.CHAVE");
    a->executeNative("CREATE VIEW \"KORVA_FIS.V_ITEM:NOTAS\" AS SELECT N.ID, N.EMISSAO, "
                     "N.ENTRADA FROM \"KORVA_FIS.NOTA\" N WHERE EXISTS (SELECT 1 FROM "
                     "\"KORVA_FIS.ITEM\" I WHERE I.CHAVE = N.CHAVE)");
    a->copyView("KORVA_FIS.V_ITEM", {}, {"EMISSAO", "ENTRADA"},
                {"data_inicial", dia(2024, 3, 1), DataType::Date},
                {"data_final", dia(2024, 3, 31), DataType::Date}, {"ID"});
    // Notes 1, 2 and 5 with their days, and the two without an id, read as a set and grouped.
    EXPECT_EQ(um("SELECT COUNT(*) FROM (SELECT DISTINCT N.ID, N.ENTRADA FROM KORVA_FIS.V_ITEM N "
                 "WHERE " MARCO ")"),
              5);
    EXPECT_EQ(um("SELECT COUNT(*) FROM (SELECT N.ID, N.ENTRADA, SUM(N.VALOR) FROM "
                 "KORVA_FIS.V_ITEM N WHERE " MARCO " GROUP BY N.ID, N.ENTRADA)"),
              5);
}

TEST_F(NoteCopyTest, GroupedByTheNoteTheCopyGivesTheRowsAsTheyWereWhenCopied) {
    // Note 5 came after the copy; 1 holds 10 + 20, 2 holds 40 + 80.
    auto cur = a->query("SELECT N.ID, N.EMISSAO, SUM(N.VALOR) FROM KORVA_FIS.V_ITEM N WHERE " MARCO
                        " GROUP BY N.ID, N.EMISSAO, N.ENTRADA",
                        periodo(dia(2024, 3, 1), dia(2024, 3, 31)));
    std::string rows;
    while (cur->next())
        rows += cur->value(0).toString() + " " + db::dates::formatDate(cur->value(1).toDateTime()) +
                " " + cur->value(2).toString() + "; ";
    EXPECT_EQ(rows, "1 31/03/2024 30; 2 28/02/2024 120; ");
}

TEST_F(ViewCopyTest, ACopyMadeFirstOnItsConnectionHasItsNotes) {
    a->executeNative("CREATE VIEW \"KORVA_FIS.V_NOTA:NOTAS\" AS SELECT ID, EMISSAO, ENTRADA "
                     "FROM \"KORVA_FIS.NOTA\"");
    auto c = open(false);
    c->copyView("KORVA_FIS.V_NOTA", {}, {"EMISSAO", "ENTRADA"},
                {"data_inicial", dia(2024, 3, 1), DataType::Date},
                {"data_final", dia(2024, 3, 31), DataType::Date}, {"ID"});
    auto cur = c->query("SELECT COUNT(*) FROM \"KORVA_FIS.V_NOTA$1:NOTAS\"", {});
    ASSERT_TRUE(cur->next());
    EXPECT_EQ(cur->value(0).toInteger(), 2);
}

#undef MARCO

} // namespace
