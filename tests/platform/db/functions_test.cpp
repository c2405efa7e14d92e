#include "db/connection.h"
#include "db/datetime.h"
#include "db/error.h"
#include "db/numtext.h"
#include "db/routines.h"
#include "db/sqlite/functions.h"
#include "db/sqlite/sha256.h"
#include "db/sqlite/translator.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <memory>

namespace {

// Just enough of a connection for the functions: a user name and the package state.
class FakeConnection : public db::Connection {
public:
    std::unique_ptr<db::Cursor> query(std::string_view, const db::Binds &) override {
        return nullptr;
    }
    long long execute(std::string_view, const db::Binds &, db::Outs *) override { return 0; }
    void executeNative(std::string_view) override {}
    void begin() override {}
    void commit() override {}
    void rollback() override {}
    bool inTransaction() const override { return false; }
    void savepoint(const std::string &) override {}
    void releaseSavepoint(const std::string &) override {}
    void rollbackToSavepoint(const std::string &) override {}
    void commitAll() override {}
    std::string user() const override { return "KORVA_FIS"; }
};

struct SqliteCloser {
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};

class Functions : public ::testing::Test {
protected:
    void SetUp() override {
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
        db_.reset(raw);
        exec("CREATE TABLE DUAL(DUMMY TEXT); INSERT INTO DUAL VALUES('X');"
             "CREATE TABLE \"ORA$SEQUENCES\"(NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER, "
             "INCREMENT_BY INTEGER);"
             "INSERT INTO \"ORA$SEQUENCES\" VALUES('KORVA_FIS.SEQ_APURACAO', 10, 1);"
             "INSERT INTO \"ORA$SEQUENCES\" VALUES('KORVA.SEQ_LOG', 0, 5);");
        db::sqlite::registerBuiltins(db_.get(), conn_);
    }

    void exec(const char *sql) {
        char *error = nullptr;
        const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    // The first column of the first row as SQLite gives it as text: "NULL" for NULL and
    // "error: <message>" when the statement fails.
    std::string eval(const std::string &sql) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return std::string("error: ") + sqlite3_errmsg(db_.get());
        std::string out;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            out = sqlite3_column_type(stmt, 0) == SQLITE_NULL
                      ? "NULL"
                      : reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        else if (rc == SQLITE_DONE)
            out = "no row";
        else
            out = std::string("error: ") + sqlite3_errmsg(db_.get());
        sqlite3_finalize(stmt);
        return out;
    }

    struct Case {
        const char *sql, *expected;
    };
    void check(std::initializer_list<Case> cases) {
        for (const Case &c : cases)
            EXPECT_EQ(eval(c.sql), c.expected) << c.sql;
    }

    FakeConnection conn_;
    std::unique_ptr<sqlite3, SqliteCloser> db_;
};

TEST_F(Functions, ArithmeticIsDecimalExactAndNullPropagates) {
    check({{"SELECT ora_sub(ora_add(0.1, 0.2), 0.3) = 0", "1"},
           {"SELECT ora_add(0.1, 0.2)", "0.3"},
           {"SELECT ora_add(2, 3)", "5"},
           {"SELECT ora_sub(100.07, 100)", "0.07"},
           {"SELECT ora_add('12,5', 1)", "13.5"},
           {"SELECT ora_add(NULL, 1)", "NULL"},
           {"SELECT ora_sub(1, '')", "NULL"},
           {"SELECT ora_div(1, 4)", "0.25"},
           {"SELECT ora_div(6, 3)", "2"},
           {"SELECT ora_div(0.3, 0.1)", "3.0"},
           {"SELECT ora_div(1, 0)", "error: ORA-01476: divisor is equal to zero"},
           {"SELECT ora_div(NULL, 0)", "NULL"},
           {"SELECT ora_add('abc', 1)", "error: ORA-01722: invalid number"},
           {"SELECT mod(10, 3)", "1"},
           {"SELECT mod(-10, 3)", "-1"},
           {"SELECT mod(7, 0)", "7"},
           {"SELECT mod(5.5, 2)", "1.5"},
           {"SELECT abs(-2.5)", "2.5"},
           {"SELECT abs(-7)", "7"},
           {"SELECT sign(-0.1)", "-1"},
           {"SELECT sign(0)", "0"},
           {"SELECT floor(-2.5)", "-3.0"},
           {"SELECT ceil(2.1)", "3.0"},
           {"SELECT power(2, 10)", "1024"},
           {"SELECT power(2, -1)", "0.5"}});
}

TEST_F(Functions, RoundAndTruncServeNumbersAndDates) {
    check({{"SELECT TRUNC(1.15, 2)", "1.15"},
           {"SELECT ROUND(2.675, 2)", "2.68"},
           {"SELECT ROUND(-2.5)", "-3.0"},
           {"SELECT ROUND(2.5)", "3.0"},
           {"SELECT TRUNC(-2.7)", "-2.0"},
           {"SELECT ROUND(1250, -2)", "1300"},
           {"SELECT TRUNC(1299, -2)", "1200"},
           {"SELECT ROUND(7)", "7"},
           {"SELECT ROUND(NULL, 2)", "NULL"},
           {"SELECT TRUNC('12,345', 2)", "12.34"},
           {"SELECT TO_CHAR(TRUNC(TO_DATE('15/03/2024 10:30:00'), 'MM'), 'DD/MM/YYYY')",
            "01/03/2024"},
           {"SELECT TO_CHAR(TRUNC(TO_DATE('15/03/2024'), 'YYYY'), 'DD/MM/YYYY')", "01/01/2024"},
           {"SELECT TO_CHAR(TRUNC(TO_DATE('15/08/2024'), 'RRRR'), 'DDMMYYYY')", "01012024"},
           {"SELECT TO_CHAR(TRUNC(TO_DATE('15/03/2024 23:59:59')), 'DD/MM/YYYY HH24:MI:SS')",
            "15/03/2024 00:00:00"},
           {"SELECT TO_CHAR(TRUNC('15/03/2024 10:00', 'MM'), 'DD/MM/YYYY')", "01/03/2024"},
           {"SELECT TO_CHAR(TRUNC(TO_DATE('14/03/2024'), 'D'), 'DD/MM/YYYY')", "10/03/2024"},
           {"SELECT TO_CHAR(ROUND(TO_DATE('16/03/2024'), 'MM'), 'DD/MM/YYYY')", "01/04/2024"},
           {"SELECT TO_CHAR(ROUND(TO_DATE('15/07/2024'), 'YYYY'), 'DD/MM/YYYY')", "01/01/2025"},
           {"SELECT TRUNC(TO_DATE('15/03/2024'), 'XX')",
            "error: ORA-01821: date format not recognized"}});
}

TEST_F(Functions, DatesConvertAndCompute) {
    check({{"SELECT TO_DATE('31/01/2024')", "45322.0"},
           {"SELECT TO_DATE('31012024', 'DDMMYYYY')", "45322.0"},
           {"SELECT TO_DATE('2024-01-31', 'YYYY-MM-DD')", "45322.0"},
           {"SELECT TO_DATE(45322.5)", "45322.5"},
           {"SELECT TO_DATE(20240131, 'YYYYMMDD')", "45322.0"},
           {"SELECT TO_CHAR(TO_DATE('1/2/24 8:05:09', 'DD/MM/RRRR HH24:MI:SS'), "
            "'DD/MM/YYYY HH24:MI:SS')",
            "01/02/2024 08:05:09"},
           {"SELECT TO_CHAR(TO_DATE('31/01/2024 13:45'), 'YYYYMMDD HH24MI')", "20240131 1345"},
           {"SELECT TO_CHAR(TO_DATE('311249', 'DDMMRR'), 'DD/MM/YYYY')", "31/12/2049"},
           {"SELECT TO_CHAR(TO_DATE('010150', 'DDMMRR'), 'DD/MM/YYYY')", "01/01/1950"},
           {"SELECT TO_CHAR(TO_DATE('01/01/50', 'DD/MM/RRRR'), 'DD/MM/YYYY')", "01/01/1950"},
           {"SELECT TO_CHAR(TO_DATE('01/01/50', 'DD/MM/YY'), 'DD/MM/YYYY')", "01/01/2050"},
           {"SELECT TO_CHAR(TO_DATE('29/02/2000'), 'DD/MM/YYYY')", "29/02/2000"},
           {"SELECT TO_DATE('29/02/2023')", "error: ORA-01839: date not valid for month specified"},
           {"SELECT TO_DATE('29/02/1900')", "error: ORA-01839: date not valid for month specified"},
           {"SELECT TO_CHAR(ADD_MONTHS(TO_DATE('31/12/2024'), 1), 'DD/MM/YYYY')", "31/01/2025"},
           {"SELECT TO_CHAR(ADD_MONTHS(TO_DATE('15/01/2025'), -1), 'DD/MM/YYYY')", "15/12/2024"},
           {"SELECT TO_DATE('32/01/2024')",
            "error: ORA-01847: day of month must be between 1 and last day of month"},
           {"SELECT TO_DATE('01/13/2024')", "error: ORA-01843: not a valid month"},
           {"SELECT TO_DATE('abc')",
            "error: ORA-01858: a non-numeric character was found where a numeric was expected"},
           {"SELECT TO_DATE('01/01/2024 10:00:00 x')",
            "error: ORA-01830: date format picture ends before converting entire input string"},
           {"SELECT TO_DATE(NULL)", "NULL"},
           {"SELECT TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2024'), 1), 'DD/MM/YYYY')", "29/02/2024"},
           {"SELECT TO_CHAR(ADD_MONTHS('29/02/2024', 12), 'DD/MM/YYYY')", "28/02/2025"},
           {"SELECT TO_CHAR(LAST_DAY(TO_DATE('10/02/2023')), 'DD/MM/YYYY')", "28/02/2023"},
           {"SELECT LAST_DAY('x')",
            "error: ORA-01858: a non-numeric character was found where a numeric was expected"},
           {"SELECT MONTHS_BETWEEN(TO_DATE('31/03/2024'), TO_DATE('29/02/2024'))", "1"},
           {"SELECT MONTHS_BETWEEN(TO_DATE('15/03/2024'), TO_DATE('15/01/2024'))", "2"},
           {"SELECT ora_sub(TO_DATE('01/03/2024'), TO_DATE('01/02/2024'))", "29.0"},
           {"SELECT TO_CHAR(ora_add(TO_DATE('28/02/2024'), 1), 'DD/MM/YYYY')", "29/02/2024"},
           {"SELECT TO_CHAR(TO_DATE('05/03/2024'), 'MMYYYY')", "032024"},
           {"SELECT TO_CHAR(TO_DATE('05/03/2024'), 'MM/YYYY')", "03/2024"},
           {"SELECT TO_CHAR(TO_DATE('05/03/2024 07:08:09'), 'HH24:MI:SS')", "07:08:09"},
           {"SELECT TO_CHAR(TO_DATE('05/03/2024'), 'DD/MM/YY')", "05/03/24"},
           {"SELECT TO_CHAR(TO_DATE('05/03/2024'))", "05/03/2024"},
           {"SELECT TO_CHAR(NEXT_DAY(TO_DATE('14/03/2024'), 'SEGUNDA-FEIRA'), 'DD/MM/YYYY')",
            "18/03/2024"},
           {"SELECT TO_CHAR(NEXT_DAY(TO_DATE('14/03/2024'), 'qui'), 'DD/MM/YYYY')", "21/03/2024"},
           {"SELECT NEXT_DAY(TO_DATE('14/03/2024'), 'X')",
            "error: ORA-01846: not a valid day of the week"},
           // a date column read from a table is a plain number until marked as a date
           {"SELECT ora_concat('dia ', ora_date(45356.0))", "dia 05/03/2024"},
           {"SELECT TO_CHAR(ora_date('05/03/2024'))", "05/03/2024"}});
}

TEST_F(Functions, ToCharOfNumbersPrintsPeriodAndCommaAsWrittenAndDAndGAsTheSession) {
    check({{"SELECT TO_CHAR(1234.5, 'FM9999999999999990.00')", "1234.50"},
           {"SELECT TO_CHAR(0.5, 'FM9999990.00')", "0.50"},
           {"SELECT TO_CHAR(-3.1, 'FM9999990.00')", "-3.10"},
           {"SELECT TO_CHAR(12.3456, 'fm999990.000')", "12.346"},
           {"SELECT TO_CHAR(-3.14159, 'fm9999999999999990.000')", "-3.142"},
           {"SELECT TO_CHAR(2.675, 'FM990.00')", "2.68"},
           {"SELECT TO_CHAR(1234567.891, 'FM9G999G990D00')", "1.234.567,89"},
           {"SELECT TO_CHAR(1234567.891, 'FM9,999,990.00')", "1,234,567.89"},
           {"SELECT TO_CHAR(0.5, '9D99')", "  ,50"},
           {"SELECT TO_CHAR(1, '9.9D9')", "error: ORA-01481: invalid number format model"},
           {"SELECT TO_CHAR(123, '0000000')", " 0000123"},
           {"SELECT TO_CHAR(-123, '0000000')", "-0000123"},
           {"SELECT TO_CHAR(1234567.891, '999G999G999D99')", "   1.234.567,89"},
           {"SELECT TO_CHAR(1234567.891, 'FM999G999G999D99')", "1.234.567,89"},
           {"SELECT TO_CHAR(1.5, 'FM999.99')", "1.5"},
           {"SELECT TO_CHAR(12345, '999')", "####"},
           {"SELECT TO_CHAR(1.5)", "1,5"},
           {"SELECT TO_CHAR(0.25)", ",25"},
           {"SELECT TO_CHAR(42)", "42"},
           {"SELECT TO_CHAR('texto')", "texto"},
           {"SELECT TO_CHAR(NULL, 'FM990.00')", "NULL"},
           {"SELECT TO_CHAR(1, 'X99')", "error: ORA-01481: invalid number format model"}});
}

// Amounts as the declarations write them: on the grid of their places (as stored), just off it,
// at ties of the next place, and past the range where the digits are worked out without printf.
TEST_F(Functions, AmountsRoundTruncateAndPrintTheirDecimalDigits) {
    check(
        {{"SELECT TO_CHAR(TRUNC(0.29, 2), 'FM9999999999999990.00')", "0.29"},
         {"SELECT TO_CHAR(TRUNC(1.2999999, 2), 'FM9999999999999990.00')", "1.29"},
         {"SELECT TO_CHAR(TRUNC(-1.2999999, 2), 'FM9999999999999990.00')", "-1.29"},
         {"SELECT TO_CHAR(ROUND(1.005, 2), 'FM9999999999999990.00')", "1.01"},
         {"SELECT TO_CHAR(ROUND(0.125, 2), 'FM0.00')", "0.13"},
         {"SELECT TO_CHAR(ROUND(-0.004, 2), 'FM990.00')", "0.00"},
         {"SELECT TO_CHAR(TRUNC(12.3456789, 3), 'FM9999999990.00000')", "12.34500"},
         {"SELECT TO_CHAR(ROUND(0.0725, 4), 'FM9999990.0000')", "0.0725"},
         {"SELECT TO_CHAR(99999999.99, 'FM9999999999999990.00')", "99999999.99"},
         {"SELECT TO_CHAR(123456789012.34, 'FM9999999999999990.00')", "123456789012.34"},
         {"SELECT TO_CHAR(TRUNC(123456789012.349, 2), 'FM9999999999999990.00')", "123456789012.34"},
         {"SELECT TO_CHAR(7, 'FM9999999999999990')", "7"},
         {"SELECT TRUNC(0.1 + 0.2, 2)", "0.3"},
         {"SELECT ROUND(2.5, 0)", "3.0"},
         {"SELECT ROUND(-1234567.005, 2)", "-1234567.01"},
         {"SELECT TRUNC(99999999.999, 2)", "99999999.99"}});
}

// An FM model without group characters prints an amount on the grid of its decimals in place:
// forced zeros, trimmed decimals, an empty integer part, the sign, overflow and the comma form
// as every other model prints them.
TEST_F(Functions, AmountsOnTheGridOfAnFmModelPrintAsAnyModelDoes) {
    check({{"SELECT TO_CHAR(0, 'FM9999999999999990.00')", "0.00"},
           {"SELECT TO_CHAR(5, 'FM0000.00')", "0005.00"},
           {"SELECT TO_CHAR(0.5, 'FM999.99')", ".5"},
           {"SELECT TO_CHAR(1.5, 'FM990.99')", "1.5"},
           {"SELECT TO_CHAR(0, 'FM99')", "0"},
           {"SELECT TO_CHAR(123, 'FM99')", "###"},
           {"SELECT TO_CHAR(12, 'FM99.')", "12."},
           {"SELECT TO_CHAR(7, 'FM990D00')", "7,00"},
           {"SELECT REPLACE(TO_CHAR(-1234.5, 'FM9999999999999990.00'), '.', ',')", "-1234,50"},
           {"SELECT TO_CHAR(-0.0, 'FM990.00')", "0.00"},
           {"SELECT TO_CHAR(0.000001, 'FM0.000000')", "0.000001"},
           {"SELECT TO_CHAR(-7.125, 'FM990.000')", "-7.125"},
           {"SELECT TO_CHAR(0, 'FM.99')", "."},
           {"SELECT TO_CHAR(0.07, 'FM.99')", ".07"},
           {"SELECT TO_CHAR(999999999.5, 'FM9999999999999990.00')", "999999999.50"}});
}

TEST_F(Functions, ToNumberReadsTheCommaDecimal) {
    check({{"SELECT TO_NUMBER('12,5')", "12.5"},
           {"SELECT TO_NUMBER('1.234,56')", "1234.56"},
           {"SELECT TO_NUMBER(' 42 ')", "42"},
           {"SELECT TO_NUMBER('-0,5')", "-0.5"},
           {"SELECT TO_NUMBER('12.5')", "error: ORA-01722: invalid number"},
           {"SELECT TO_NUMBER('abc')", "error: ORA-01722: invalid number"},
           {"SELECT TO_NUMBER('')", "NULL"},
           {"SELECT TO_NUMBER('1234.56', '9999.99')", "1234.56"},
           {"SELECT TO_NUMBER(7)", "7"}});
}

TEST_F(Functions, NullHandlingAndChoices) {
    check({{"SELECT NVL(NULL, 5)", "5"},
           {"SELECT NVL('', 'x')", "x"},
           {"SELECT NVL('a', 'x')", "a"},
           {"SELECT typeof(NVL(TO_DATE('01/01/2024'), 0))", "real"},
           {"SELECT TO_CHAR(NVL(TO_DATE('01/01/2024'), NULL))", "01/01/2024"},
           {"SELECT NVL2(NULL, 'a', 'b')", "b"},
           {"SELECT NVL2(1, 'a', 'b')", "a"},
           {"SELECT DECODE(2, 1, 'um', 2, 'dois', 'outro')", "dois"},
           {"SELECT DECODE(3, 1, 'um', 2, 'dois', 'outro')", "outro"},
           {"SELECT DECODE(3, 1, 'um')", "NULL"},
           {"SELECT DECODE(NULL, NULL, 'nulo', 'valor')", "nulo"},
           {"SELECT DECODE('S', 'S', 1, 0)", "1"},
           {"SELECT DECODE(1.0, 1, 'igual', 'diferente')", "igual"},
           {"SELECT GREATEST(1, 5, 3)", "5"},
           {"SELECT LEAST(4, 2.5, 3)", "2.5"},
           {"SELECT GREATEST('abc', 'abd')", "abd"},
           {"SELECT GREATEST(1, NULL, 3)", "NULL"},
           {"SELECT LEAST(10, '9')", "9"},
           {"SELECT GREATEST('abc', 1)", "abc"},
           {"SELECT DECODE(1, 'a', 'x', 'y')", "y"},
           {"SELECT DECODE('1', 1, 'x', 'y')", "x"},
           {"SELECT DECODE('S', 1, 'x', 'y')", "y"},
           {"SELECT DECODE(45292.0, '01/01/2024', 'ano novo', 'outro')", "ano novo"},
           {"SELECT TO_CHAR(GREATEST(TO_DATE('05/01/2024'), '10/01/2024'), 'DD/MM/YYYY')",
            "10/01/2024"}});
}

TEST_F(Functions, ConcatenationSkipsNullsAndUsesSessionTexts) {
    check({{"SELECT ora_concat('a', NULL, 'b')", "ab"},
           {"SELECT ora_concat(NULL, '')", "NULL"},
           {"SELECT ora_concat('valor ', 1.5)", "valor 1,5"},
           {"SELECT ora_concat('n', 12)", "n12"},
           {"SELECT ora_concat('dia ', TO_DATE('05/03/2024 10:00:00'))", "dia 05/03/2024"},
           {"SELECT ora_concat(0.5, '%')", ",5%"},
           {"SELECT ora_concat('só')", "só"}});
}

TEST_F(Functions, TextFunctionsCountCharacters) {
    check({{"SELECT LPAD('7', 3, '0')", "007"},
           {"SELECT LPAD(7, 3, '0')", "007"},
           {"SELECT LPAD('ação', 6)", "  ação"},
           {"SELECT LPAD('abcdef', 3)", "abc"},
           {"SELECT RPAD('ab', 5, 'xy')", "abxyx"},
           {"SELECT RPAD('ç', 3, '*')", "ç**"},
           {"SELECT LPAD('a', 0)", "NULL"},
           {"SELECT SUBSTR('ação', 2, 2)", "çã"},
           {"SELECT SUBSTR('abcdef', 0, 2)", "ab"},
           {"SELECT SUBSTR('abcdef', -3)", "def"},
           {"SELECT SUBSTR('abcdef', -2, 1)", "e"},
           {"SELECT SUBSTR('abc', 5)", "NULL"},
           {"SELECT SUBSTR('abc', 2, 0)", "NULL"},
           {"SELECT SUBSTR(123456, 2, 3)", "234"},
           {"SELECT INSTR('abcabc', 'c')", "3"},
           {"SELECT INSTR('abcabc', 'c', 4)", "6"},
           {"SELECT INSTR('abcabc', 'c', 1, 2)", "6"},
           {"SELECT INSTR('abcabc', 'b', -1)", "5"},
           {"SELECT INSTR('abcabc', 'b', -1, 2)", "2"},
           {"SELECT INSTR('ação x', 'x')", "6"},
           {"SELECT INSTR('abc', 'z')", "0"},
           {"SELECT INSTR('abc', 'a', 1, 0)", "error: ORA-01428: argument '0' is out of range"},
           {"SELECT TRANSLATE('a-b.c', '-.', ' ')", "a bc"},
           {"SELECT TRANSLATE('ação', 'çã', 'ca')", "acao"},
           {"SELECT REPLACE('a.b.c', '.')", "abc"},
           {"SELECT REPLACE('a.b.c', '.', '::')", "a::b::c"},
           {"SELECT REPLACE('abc', NULL, 'x')", "abc"},
           {"SELECT REPLACE('aa', 'a')", "NULL"},
           {"SELECT TRIM('  x  ')", "x"},
           {"SELECT LTRIM('  x  ')", "x  "},
           {"SELECT RTRIM('  x  ')", "  x"},
           {"SELECT LTRIM('000120', '0')", "120"},
           {"SELECT RTRIM('x.,.', '.,')", "x"},
           {"SELECT TRIM('   ')", "NULL"},
           {"SELECT UPPER('ação')", "AÇÃO"},
           {"SELECT LOWER('ÉÇ')", "éç"},
           {"SELECT LENGTH('ação')", "4"},
           {"SELECT LENGTH('')", "NULL"},
           {"SELECT LENGTH(1.5)", "3"},
           {"SELECT CHR(65)", "A"},
           {"SELECT length(CHR(10))", "1"},
           {"SELECT ASCII('A')", "65"},
           {"SELECT ASCII('ç')", "231"},
           {"SELECT INITCAP('joão da SILVA-ÁVILA')", "João Da Silva-Ávila"},
           {"SELECT LENGTH(x'00ff10')", "3"}});
}

TEST_F(Functions, LikeIsCaseSensitiveAndCountsCharacters) {
    check({{"SELECT 'Ab' LIKE 'ab'", "0"},
           {"SELECT 'ab' LIKE 'ab'", "1"},
           {"SELECT 'AÇÃO' LIKE 'A_ÃO'", "1"},
           {"SELECT 'ação' LIKE 'AÇÃO'", "0"},
           {"SELECT 'abcde' LIKE 'a%e'", "1"},
           {"SELECT 'abcde' LIKE '%c%'", "1"},
           {"SELECT 'abcde' LIKE 'a%x'", "0"},
           {"SELECT 'ab' LIKE 'a__'", "0"},
           {"SELECT '10%' LIKE '10\\%' ESCAPE '\\'", "1"},
           {"SELECT '10x' LIKE '10\\%' ESCAPE '\\'", "0"},
           {"SELECT 'a_b' LIKE 'a#_b' ESCAPE '#'", "1"},
           {"SELECT NULL LIKE 'a'", "NULL"},
           {"SELECT 123 LIKE '12%'", "1"},
           {"SELECT 'a' LIKE 'a' ESCAPE 'xy'",
            "error: ORA-01425: escape character must be character string of length 1"}});
}

TEST_F(Functions, SumIsDecimalExact) {
    exec("CREATE TABLE T(G INTEGER, V);"
         "INSERT INTO T VALUES(1, 0.1), (1, 0.2), (1, -0.3), (2, 1), (2, 2), (3, NULL),"
         "(4, '12,50'), (4, 0.25), (5, 'x');");
    check({{"SELECT SUM(V) = 0 FROM T WHERE G = 1", "1"},
           {"SELECT SUM(V) FROM T WHERE G = 2", "3"},
           {"SELECT SUM(V) FROM T WHERE G = 3", "NULL"},
           {"SELECT SUM(V) FROM T WHERE G = 99", "NULL"},
           {"SELECT SUM(V) FROM T WHERE G = 4", "12.75"},
           {"SELECT SUM(V) FROM T WHERE G = 5", "error: ORA-01722: invalid number"},
           {"SELECT group_concat(S, '|') FROM (SELECT SUM(V) OVER (ORDER BY rowid ROWS "
            "BETWEEN 1 PRECEDING AND CURRENT ROW) AS S FROM T WHERE G = 1)",
            "0.1|0.3|-0.1"}});
    std::string sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                      "1000) SELECT SUM(0.01) FROM n";
    EXPECT_EQ(eval(sql), "10.0");
}

TEST_F(Functions, SequencesKeepTheirValuePerConnection) {
    check({{"SELECT ora_currval('KORVA_FIS.SEQ_APURACAO')",
            "error: ORA-08002: sequence KORVA_FIS.SEQ_APURACAO.CURRVAL is not yet defined in "
            "this session"},
           {"SELECT ora_nextval('KORVA_FIS.SEQ_APURACAO')", "11"},
           {"SELECT ora_nextval('korva_fis.seq_apuracao')", "12"},
           {"SELECT ora_currval('KORVA_FIS.SEQ_APURACAO')", "12"},
           {"SELECT ora_nextval('KORVA.SEQ_LOG')", "5"},
           {"SELECT ora_nextval('KORVA.SEQ_LOG')", "10"},
           {"SELECT ora_currval('KORVA_FIS.SEQ_APURACAO')", "12"},
           {"SELECT ora_nextval('KORVA.NAO_EXISTE')", "error: ORA-02289: sequence does not exist"},
           {"SELECT ora_currval('KORVA.NAO_EXISTE')", "error: ORA-02289: sequence does not exist"},
           {"SELECT LAST_VALUE FROM \"ORA$SEQUENCES\" WHERE NAME = 'KORVA.SEQ_LOG'", "10"}});
    EXPECT_EQ(conn_.packageState().at("CURRVAL:KORVA_FIS.SEQ_APURACAO").toInteger(), 12);
    exec("CREATE TABLE LOG(ID INTEGER, TXT TEXT);"
         "INSERT INTO LOG SELECT ora_nextval('KORVA.SEQ_LOG'), DUMMY FROM DUAL;");
    EXPECT_EQ(eval("SELECT ID FROM LOG"), "15");
}

TEST_F(Functions, UserAndServerClock) {
    EXPECT_EQ(eval("SELECT ora_user()"), "KORVA_FIS");
    const double before = db::numbers::readPoint(eval("SELECT ora_sysdate()")).value();
    db::sqlite::setServerClockOffsetSeconds(86400);
    const double after = db::numbers::readPoint(eval("SELECT ora_sysdate()")).value();
    db::sqlite::setServerClockOffsetSeconds(0);
    EXPECT_NEAR(after - before, 1.0, 3.0 / 86400);
    // Whole seconds only.
    const double seconds = before * 86400;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
}

TEST_F(Functions, SysdateHoldsForTheWholeStatement) {
    // Each row moves the server clock a day ahead; the statement still sees its first reading,
    // and so does its next execution only once the clock is read again.
    db::Routines::instance().addFunction(
        "KORVA_TEST.AVANCA_RELOGIO", 0,
        [](db::Connection &, const std::vector<db::Value> &) -> db::Value {
            db::sqlite::setServerClockOffsetSeconds(db::sqlite::serverClockOffsetSeconds() + 86400);
            return {};
        });
    db::sqlite::registerRoutines(db_.get(), conn_);
    const std::string sql = "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
                            "WHERE I < 5) SELECT COUNT(DISTINCT ora_sysdate(0)), "
                            "MAX(ora_sysdate(0)) - MIN(ora_sysdate(0)), "
                            "COUNT(" +
                            db::sqlite::mangle("KORVA_TEST.AVANCA_RELOGIO") + "()) FROM N";
    sqlite3_stmt *raw = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> stmt(raw, sqlite3_finalize);
    double first = 0;
    for (int run = 0; run < 2; ++run) {
        const double before = db::numbers::readPoint(eval("SELECT ora_sysdate(0)")).value();
        ASSERT_EQ(sqlite3_step(raw), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(raw, 0), 1);
        EXPECT_EQ(sqlite3_column_double(raw, 1), 0.0);
        EXPECT_EQ(sqlite3_column_int(raw, 2), 0);
        sqlite3_reset(raw);
        if (run == 0)
            first = before;
        else
            EXPECT_NEAR(before - first, 5.0, 3.0 / 86400); // a new execution, a new reading
    }
    db::sqlite::setServerClockOffsetSeconds(0);
    // Without the constant (native SQL) every call reads the clock.
    EXPECT_EQ(eval("SELECT typeof(ora_sysdate())"), "real");
}

TEST_F(Functions, RegisteredRoutinesRunWithTheOwnerConnection) {
    db::Routines::instance().addFunction(
        "KORVA_TEST.PKG_TESTE.DESCREVE", -1,
        [](db::Connection &c, const std::vector<db::Value> &args) -> db::Value {
            std::string out = c.user();
            for (const db::Value &v : args)
                out += "|" +
                       std::string(v.isNull()      ? "null"
                                   : v.isInteger() ? "int"
                                   : v.isFloat()   ? "float"
                                                   : "text") +
                       ":" + v.toString();
            return out;
        });
    db::Routines::instance().addFunction(
        "KORVA_TEST.DATA_BASE", 0,
        [](db::Connection &, const std::vector<db::Value> &) -> db::Value {
            return db::dates::encode(2024, 1, 1);
        });
    db::Routines::instance().addFunction(
        "KORVA_TEST.FALHA", 1, [](db::Connection &, const std::vector<db::Value> &) -> db::Value {
            throw db::Error("ORA-20001: falhou");
        });
    db::Routines::instance().addFunction(
        "KORVA_TEST.NADA", 0,
        [](db::Connection &, const std::vector<db::Value> &) -> db::Value { return {}; });
    db::sqlite::registerRoutines(db_.get(), conn_);
    const std::string describe = db::sqlite::mangle("KORVA_TEST.PKG_TESTE.DESCREVE");
    EXPECT_EQ(eval("SELECT " + describe + "(1, 2.5, 'x', NULL)"),
              "KORVA_FIS|int:1|float:2,5|text:x|null:");
    EXPECT_EQ(eval("SELECT " + db::sqlite::mangle("KORVA_TEST.DATA_BASE") + "()"), "45292.0");
    EXPECT_EQ(eval("SELECT TO_CHAR(" + db::sqlite::mangle("KORVA_TEST.DATA_BASE") + "())"),
              "01/01/2024");
    EXPECT_EQ(eval("SELECT " + db::sqlite::mangle("KORVA_TEST.FALHA") + "(1)"),
              "error: ORA-20001: falhou");
    EXPECT_EQ(eval("SELECT " + db::sqlite::mangle("KORVA_TEST.NADA") + "()"), "NULL");
}

TEST(Sha256, KnownDigests) {
    const struct {
        std::string input;
        const char *digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits in the first block
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}};
    for (const auto &c : cases)
        EXPECT_EQ(db::sqlite::sha256Hex(c.input), c.digest) << c.input.size();
}

} // namespace
