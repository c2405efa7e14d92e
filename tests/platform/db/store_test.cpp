// Values stored into typed columns come back as Oracle keeps them: NUMBER(p,s) rounded to its
// scale, too many integer digits and too long texts refused with the column named.
#include "fixture.h"

#include <limits>
#include <vector>

namespace {

// Adds a table with one column for each kind of limit, and helpers that turn the outcome of a
// write into a text, either the value read back or the error. This lets accepted and refused
// values share one table of cases.
class ColumnStore : public DbFixture {
protected:
    void SetUp() override {
        // Must come first, because the table is created in the database that the base class sets
        // up.
        DbFixture::SetUp();
        native("CREATE TABLE \"KORVA_FIS.NOTA\" (ID NUMBER(10), VALOR NUMBER(15,2), "
               "QTD NUMBER(5), ALIQ NUMBER(3,1), LIVRE NUMBER, UF VARCHAR2(2), "
               "NOME VARCHAR2(5), TEXTO VARCHAR2(20), SIGLA CHAR(3), CENTENA NUMBER(4,-2), "
               "EMISSAO DATE)");
    }
    // What the statement leaves in the row it wrote (its first column is the id), or the error.
    std::string store(const std::string &sql, const std::string &column,
                      std::vector<db::Bind> binds = {}) {
        try {
            database->connection().execute(sql, binds);
        } catch (const db::Error &e) {
            return std::string("error: ") + e.what();
        }
        db::Query q;
        // The highest ID is taken to be the row just written, so a case that inserts must use a
        // larger ID than those before it. The column may also be an expression that joins several
        // columns.
        q.setSql("SELECT " + column + " FROM KORVA_FIS.NOTA ORDER BY ID DESC");
        q.open();
        return q.field(0).isNull() ? "<null>" : q.field(0).asString();
    }
    std::string insert(const std::string &column, const std::string &value) {
        // The ID grows on each call, even a refused one, which keeps the newest row on top for
        // store() to read.
        return store("INSERT INTO korva_fis.nota (id, " + column + ") VALUES (" +
                         std::to_string(++id_) + ", " + value + ")",
                     column);
    }
    long long notas(const std::string &where) {
        db::Query q;
        q.setSql("SELECT COUNT(*) N FROM KORVA_FIS.NOTA WHERE " + where);
        q.open();
        return q.fieldByName("N").asInteger();
    }
    int id_ = 0;
};

TEST_F(ColumnStore, InsertedValuesAreHeldToTheColumnsDeclaredType) {
    // Rounding works on the decimal digits: the double nearest 2.675 lies just below it and would
    // give 2,67. Precision is checked after rounding: in NUMBER(3,1), 99.94 becomes 99,9, but
    // 99.95 becomes 100.0, with one integer digit too many. A negative scale rounds to the left of
    // the point, so 123456 is kept as 123500. The text 'ação!' is five characters but seven bytes
    // in UTF-8, and it fits VARCHAR2(5).
    struct Case {
        const char *column, *value, *expected;
    } cases[] = {
        // Scale: half away from zero, decimal-exact.
        {"VALOR", "10.555", "10,56"},
        {"VALOR", "-10.555", "-10,56"},
        {"VALOR", "2.675", "2,68"},
        {"VALOR", "1/3", "0,33"},
        {"VALOR", "'12,345'", "12,35"},
        {"VALOR", "7", "7"},
        {"VALOR", "9999999999999.99", "9999999999999,99"},
        {"QTD", "2.5", "3"},
        {"QTD", "-2.5", "-3"},
        {"QTD", "99999", "99999"},
        {"QTD", "99999.4", "99999"},
        {"ALIQ", "99.94", "99,9"},
        {"ALIQ", "-0.05", "-0,1"},
        {"CENTENA", "123456", "123500"},
        {"LIVRE", "1/3", "0,333333333333333"},
        // Precision: too many integer digits, also once rounding adds one.
        {"VALOR", "10000000000000",
         "error: ORA-01438: value larger than specified precision allowed for this column "
         "(\"KORVA_FIS\".\"NOTA\".\"VALOR\")"},
        {"QTD", "100000",
         "error: ORA-01438: value larger than specified precision allowed for this column "
         "(\"KORVA_FIS\".\"NOTA\".\"QTD\")"},
        {"QTD", "99999.5",
         "error: ORA-01438: value larger than specified precision allowed for this column "
         "(\"KORVA_FIS\".\"NOTA\".\"QTD\")"},
        {"ALIQ", "99.95",
         "error: ORA-01438: value larger than specified precision allowed for this column "
         "(\"KORVA_FIS\".\"NOTA\".\"ALIQ\")"},
        {"VALOR", "'dez'", "error: ORA-01722: invalid number"},
        // Size: characters, not bytes.
        {"NOME", "'abcde'", "abcde"},
        {"NOME", "'ação!'", "ação!"},
        {"NOME", "'abcdef'",
         "error: ORA-12899: value too large for column \"KORVA_FIS\".\"NOTA\".\"NOME\" (actual: "
         "6, maximum: 5)"},
        {"UF", "'MS' || 'X'",
         "error: ORA-12899: value too large for column \"KORVA_FIS\".\"NOTA\".\"UF\" (actual: 3, "
         "maximum: 2)"},
        {"SIGLA", "'a'", "a  "},
        {"SIGLA", "'abcd'",
         "error: ORA-12899: value too large for column \"KORVA_FIS\".\"NOTA\".\"SIGLA\" (actual: "
         "4, maximum: 3)"},
        // A number or a date stored as text is Oracle's text of it.
        {"TEXTO", "1.5", "1,5"},
        {"TEXTO", "to_date('01/02/2024', 'dd/mm/yyyy')", "01/02/2024"},
        {"NOME", "''", "<null>"},
        {"VALOR", "NULL", "<null>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(insert(c.column, c.value), c.expected) << c.column << " = " << c.value;
}

TEST_F(ColumnStore, UpdatesSelectsAndBindsAreHeldToo) {
    // Seeds the one row that the UPDATE cases below change.
    ASSERT_EQ(insert("VALOR", "1"), "1");
    const std::string kNome = "error: ORA-12899: value too large for column "
                              "\"KORVA_FIS\".\"NOTA\".\"NOME\" (actual: 7, maximum: 5)";
    // The cases run in order on the same table, so the first depends on the seeded 1: 1 * 1.005 is
    // stored as 1,01. The pair 2.345 and 6.5 becomes 2,35 and 7, which joined without a separator
    // read 2,357. Of the two rows inserted by UNION ALL, the one with ID 3 is read back. In the
    // case for ID 4, || writes 0.13 as ",13" without the leading zero, unlike a NUMBER field read
    // directly.
    struct Case {
        std::string sql, column;
        std::vector<db::Bind> binds;
        std::string expected;
    } cases[] = {
        {"UPDATE korva_fis.nota SET valor = valor * 1.005", "VALOR", {}, "1,01"},
        {"UPDATE korva_fis.nota n SET n.valor = :v",
         "VALOR",
         {{"v", 10.555, db::DataType::Float}},
         "10,56"},
        {"UPDATE korva_fis.nota SET valor = :v",
         "VALOR",
         {{"v", "4,445", db::DataType::Text}},
         "4,45"},
        {"UPDATE korva_fis.nota SET nome = :v",
         "NOME",
         {{"v", "abcdefg", db::DataType::Text}},
         kNome},
        {"UPDATE korva_fis.nota SET (valor, qtd) = (SELECT 2.345, 6.5 FROM dual)",
         "VALOR || QTD",
         {},
         "2,357"},
        {"UPDATE korva_fis.nota SET (valor, nome) = (SELECT 1, 'abcdefg' FROM dual)",
         "NOME",
         {},
         kNome},
        {"INSERT INTO korva_fis.nota (id, valor, qtd) SELECT 2, 3.333, 4.5 FROM dual UNION ALL "
         "SELECT 3, 5.555, 6.5 FROM dual",
         "VALOR || '/' || QTD",
         {},
         "5,56/7"},
        // Without a column list the table's columns are taken in order.
        {"INSERT INTO korva_fis.nota VALUES (4, 0.125, 1.5, 1.25, 1.25, 'MS', 'abc', 'x', 'b', "
         "150, NULL)",
         "VALOR || '/' || QTD || '/' || ALIQ || '/' || LIVRE || '/' || SIGLA || '/' || CENTENA",
         {},
         ",13/2/1,3/1,25/b  /200"},
        {"INSERT INTO korva_fis.nota SELECT 5, 1, 1, 1, 1, 'MSX', NULL, NULL, NULL, NULL, NULL "
         "FROM dual",
         "ID",
         {},
         "error: ORA-12899: value too large for column \"KORVA_FIS\".\"NOTA\".\"UF\" (actual: 3, "
         "maximum: 2)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(store(c.sql, c.column, c.binds), c.expected) << c.sql;
}

// A DATE holds a day of the years 1 to 9999; a text stored into it is read as the session
// reads dates, and one that is no date is refused at the store, never by a later read.
TEST_F(ColumnStore, ADateColumnRefusesWhatOracleRefuses) {
    const std::string kDia = "error: ORA-01847: day of month must be between 1 and last day of "
                             "month";
    const std::string kMes = "error: ORA-01839: date not valid for month specified";
    const std::string kAno = "error: ORA-01841: (full) year must be between -4713 and +9999, and "
                             "not be 0";
    const std::string kLetras = "error: ORA-01858: a non-numeric character was found where a "
                                "numeric was expected";
    const std::string kSobra =
        "error: ORA-01830: date format picture ends before converting entire input string";
    // A two-digit year is placed in a century: 24 becomes 2024 and 50 becomes 1950. The day's
    // range is checked before the month, so 99/99/9999 reports the day. A day up to 31 that its
    // month lacks gets the month's own error instead. The year takes four digits, so 10000 leaves
    // a 0 over. Date arithmetic is held to the same limits: half a day past the start of
    // 31/12/9999 still fits, a whole day does not.
    const struct Case {
        std::string value, expected;
    } cases[] = {
        {"'29/02/2024'", "29/02/2024"},
        {"'31/12/9999 23:59:59'", "31/12/9999 23:59:59"},
        {"'01/01/0001'", "01/01/0001"},
        {"'15/03/24'", "15/03/2024"},
        {"'15/03/50'", "15/03/1950"},
        {"to_date('31/12/9999', 'dd/mm/yyyy') + 0.5", "31/12/9999 12:00:00"},
        {"'31/04/2024'", kMes},
        {"'29/02/2023'", kMes},
        {"'32/01/2024'", kDia},
        {"'00/01/2024'", kDia},
        {"'99/99/9999'", kDia},
        {"'15/13/2024'", "error: ORA-01843: not a valid month"},
        {"'abc'", kLetras},
        {"'01/01/10000'", kSobra},
        {"'01/01/2024 25:00:00'", "error: ORA-01850: hour must be between 0 and 23"},
        {"to_date('31/12/9999', 'dd/mm/yyyy') + 1", kAno},
        {"to_date('01/01/0001', 'dd/mm/yyyy') - 1", kAno},
    };
    for (const Case &c : cases)
        EXPECT_EQ(insert("EMISSAO", c.value), c.expected) << c.value;
    // Nothing refused reached the table: every row left reads.
    EXPECT_EQ(notas("EMISSAO IS NOT NULL"), 6);
    // Binds are checked like literals. Text is read as a date and fails on the day, while a Date
    // bind skips parsing and must still be refused for its year.
    EXPECT_EQ(store("UPDATE korva_fis.nota SET emissao = :d", "EMISSAO",
                    {{"d", db::Value(std::string("30/02/2024")), db::DataType::Text}}),
              kMes);
    EXPECT_EQ(store("UPDATE korva_fis.nota SET emissao = :d", "EMISSAO",
                    {{"d", db::Value(db::DateTime{2958466.0}), db::DataType::Date}}),
              kAno);
}

// The error depends on the declaration: a NUMBER without precision has no limit to exceed and
// reports an overflow, while one with precision reports the column. The value bound is negative
// infinity.
TEST_F(ColumnStore, ANumberColumnRefusesInfinity) {
    const double infinito = std::numeric_limits<double>::infinity();
    const struct Case {
        const char *column;
        std::string expected;
    } cases[] = {
        {"LIVRE", "error: ORA-01426: numeric overflow"},
        {"VALOR", "error: ORA-01438: value larger than specified precision allowed for this "
                  "column (\"KORVA_FIS\".\"NOTA\".\"VALOR\")"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            store(std::string("INSERT INTO korva_fis.nota (id, ") + c.column + ") VALUES (9, :v)",
                  c.column, {{"v", db::Value(-infinito), db::DataType::Float}}),
            c.expected);
    // Both attempts used ID 9, so one count shows that neither left a row behind.
    EXPECT_EQ(notas("ID = 9"), 0);
}

TEST_F(ColumnStore, SumsOfStoredAmountsAreSumsOfRoundedAmounts) {
    // Unrounded, these add up to about 1000.005. Rounding happens when each amount is stored, so
    // the sum is taken over whole cents.
    const double amounts[] = {1000.0 / 3, 2000.0 / 3, 0.005};
    for (int i = 0; i < 3; ++i)
        database->connection().execute(
            "INSERT INTO korva_fis.nota (id, valor) VALUES (:id, :v)",
            {{"id", i, db::DataType::Integer}, {"v", amounts[i], db::DataType::Float}});
    db::Query q;
    q.setSql("SELECT SUM(valor) S FROM korva_fis.nota");
    q.open();
    EXPECT_EQ(q.fieldByName("S").asString(), "1000,01"); // 333,33 + 666,67 + 0,01
}

TEST_F(ColumnStore, CachedUpdatesApplyRoundedAndARefusalKeepsTheCache) {
    // Only the insert statement is set; its parameters are filled from the fields of the same
    // names.
    db::UpdateSql upd;
    upd.insertSql().setText("INSERT INTO KORVA_FIS.ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, "
                            ":VALOR)");
    db::Query q;
    q.setSql("SELECT ID, NOME, VALOR FROM KORVA_FIS.ITEM");
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.open();
    q.append();
    q.fieldByName("ID").setAsInteger(8);
    // One character more than the column holds. post() accepts it, since it writes only to the
    // cache, and the limit is met when the updates are applied.
    q.fieldByName("NOME").setAsString(std::string(41, 'x'));
    q.fieldByName("VALOR").setAsFloat(3.14159);
    q.post();
    try {
        q.applyUpdates();
        ADD_FAILURE() << "a 41-character name was stored into VARCHAR2(40)";
    } catch (const db::Error &e) {
        EXPECT_NE(std::string(e.what()).find("ORA-12899"), std::string::npos) << e.what();
    }
    // The refused record is still pending and still current, while the table has no trace of it.
    // This is what allows it to be corrected in place instead of being typed again.
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(count("ID = 8"), 0);
    // Editing a record that was never stored keeps it an insert, so the second attempt goes
    // through the same statement.
    q.edit();
    q.fieldByName("NOME").setAsString("Fraldinha");
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    // Reads through a new query, because the value posted to the cache was 3.14159 and the
    // rounding to 3,14 takes place in the table.
    db::Query r;
    r.setSql("SELECT VALOR FROM KORVA_FIS.ITEM WHERE ID = 8");
    r.open();
    EXPECT_EQ(r.fieldByName("VALOR").asString(), "3,14");
}

} // namespace
