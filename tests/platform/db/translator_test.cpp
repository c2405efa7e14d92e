/*
 * Tests the translation of Oracle statements to SQLite from the outside: a test hands translate a
 * statement and a catalog of column types, then checks the SQL text, parameters, statement kind,
 * column types or error that come back. Most tables pair an Oracle text with its whole
 * translation, so a change of spacing, quoting or alias counts as a failure. The catalogs defined
 * here decide which texts turn into dates or numbers and which views get replaced. One fixture
 * also runs translations in an in-memory SQLite database, where small functions are registered
 * under the names that the translated SQL calls.
 */
#include "platform/db/error.h"
#include "platform/db/sqlite/translator.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>

using db::DataType;
using db::sqlite::StatementKind;
using db::sqlite::translate;

namespace {

// Two schema tables and a plain one; asked with an empty table, answers the type all columns of
// that name share.
class FakeCatalog : public db::sqlite::Catalog {
public:
    // Answers in two ways. With a table name it looks up exactly that table; with an empty one it
    // searches all tables for the column. Names are compared as they come, without folding, so the
    // caller has to pass them in upper case to match the keys below.
    DataType columnType(std::string_view table, std::string_view column) const override {
        if (!table.empty()) {
            // The map's find takes a std::string key, so the view has to be copied into one first.
            auto t = tables_.find(std::string(table));
            // A named table that is not listed gives Unknown at once. The search over all tables
            // is left to a second question with an empty name.
            if (t == tables_.end())
                return DataType::Unknown;
            auto c = t->second.find(std::string(column));
            return c == t->second.end() ? DataType::Unknown : c->second;
        }
        // Unknown doubles as "nothing found yet", so a column that no table has falls through to
        // the right answer. NOME, for example, is found in one table and gives Text.
        DataType shared = DataType::Unknown;
        for (const auto &[name, cols] : tables_) {
            auto c = cols.find(std::string(column));
            if (c == cols.end())
                continue;
            // Two tables that disagree make the bare name ambiguous: a column that was Integer in
            // one and Text in another would give Unknown. Tables that agree keep the shared type.
            if (shared != DataType::Unknown && shared != c->second)
                return DataType::Unknown;
            shared = c->second;
        }
        return shared;
    }

private:
    // Schema and table form one key with a dot inside, all in upper case. Expectations throughout
    // the tests rest on these types, so changing one here can change the conversions expected far
    // below.
    std::map<std::string, std::map<std::string, DataType>> tables_ = {
        {"KORVA_FIS.EMPRESA",
         {{"CODIGO", DataType::Integer},
          {"NOME", DataType::Text},
          {"DT_CADASTRO", DataType::Date}}},
        {"KORVA_FIS.APURACAO",
         {{"EMPRESA", DataType::Integer},
          {"DT_INICIAL", DataType::Date},
          {"VALOR", DataType::Float}}},
        {"T", {{"A", DataType::Integer}, {"B", DataType::Float}, {"C", DataType::Text}}},
    };
};

// Built before main runs and only read afterwards, so the tests can share it and run in any order.
const FakeCatalog catalog;

// Holds plain pointers, which is enough because the rows are built from string literals that live
// as long as the program.
struct Case {
    const char *oracle;
    const char *sqlite; // the whole translation
};

// Failures show the statement rather than the bytes of the case.
template <typename C> void printCase(const C &c, std::ostream *os) {
    *os << c.oracle;
}

// ---- text of the translation

const Case kStatements[] = {
    // Names: folding, quoting, schema objects, package members, sequences.
    {"select a, \"Mixed\" from t", "SELECT A, \"Mixed\" FROM T"},
    {"select codigo from korva_fis.empresa",
     "SELECT CODIGO FROM \"KORVA_FIS.EMPRESA\" \"EMPRESA\""},
    {"select e.nome from Korva_Fis.Empresa e where e.codigo = 1",
     "SELECT E.NOME FROM \"KORVA_FIS.EMPRESA\" E WHERE E.CODIGO = 1"},
    {"select korva_fis.empresa.nome from korva_fis.empresa",
     "SELECT \"EMPRESA\".NOME FROM \"KORVA_FIS.EMPRESA\" \"EMPRESA\""},
    {"select korva.retira_espacos(c) x from t", "SELECT KORVA__RETIRA_ESPACOS(C) AS X FROM T"},
    {"SELECT KORVA.PKG_KORVA.Get_Empresa(1) E FROM DUAL",
     "SELECT KORVA__PKG_KORVA__GET_EMPRESA(1) AS E FROM DUAL"},
    {"SELECT KORVA.PKG_KORVA.GET_EMPRESA E FROM DUAL",
     "SELECT KORVA__PKG_KORVA__GET_EMPRESA() AS E FROM DUAL"},
    {"select korva_fis.sq_apuracao_icms.nextval n from dual",
     "SELECT ora_nextval('KORVA_FIS.SQ_APURACAO_ICMS') AS N FROM DUAL"},
    {"select sq_x.currval n from dual", "SELECT ora_currval('SQ_X') AS N FROM DUAL"},
    {"select * from table(korva_fis.pkg_apur.itens(:emp)) i",
     "SELECT * FROM KORVA_FIS__PKG_APUR__ITENS(?1) I"},
    {"select sysdate d, user u from dual", "SELECT ora_sysdate(0) AS D, ora_user() AS U FROM DUAL"},
    {"select x.user, \"USER\" from t x", "SELECT X.USER, \"USER\" FROM T X"},
    // Unaliased expressions are named as Oracle names them.
    {"select sysdate, nvl(a, 0) from t",
     "SELECT ora_sysdate(0) AS \"SYSDATE\", NVL(A, 0) AS \"NVL(A,0)\" FROM T"},
    // Operators and precedence.
    {"select a - b - c r from t", "SELECT ora_chain('--', A, B, C) AS R FROM T"},
    {"select a + b * c r from t", "SELECT ora_add(A, B * C) AS R FROM T"},
    {"select (a + b) * c r from t", "SELECT (ora_add(A, B)) * C AS R FROM T"},
    {"select -a || b r from t", "SELECT ora_concat(-A, B) AS R FROM T"},
    {"select a || b || c r from t", "SELECT ora_concat(A, B, C) AS R FROM T"},
    {"select a || (b || c) r from t", "SELECT ora_concat(A, ora_concat(B, C)) AS R FROM T"},
    {"select a || b + 1 r from t", "SELECT ora_add(ora_concat(A, B), 1) AS R FROM T"},
    {"select x / 2 r from t", "SELECT ora_div(X, 2) AS R FROM T"},
    {"select a r from t where a > -1 and not b = 2 or c is not null",
     "SELECT A AS R FROM T WHERE A > -1 AND NOT B = 2 OR C IS NOT NULL"},
    {"select a from t where a not between 1 and 2 + 1 and c not like 'x%' escape '\\'",
     "SELECT A FROM T WHERE A NOT BETWEEN 1 AND ora_add(2, 1) AND C NOT LIKE 'x%' ESCAPE '\\'"},
    {"select case when a = 1 then 'um' else '' end r from t",
     "SELECT CASE WHEN A = 1 THEN 'um' ELSE NULL END AS R FROM T"},
    {"select a from t where exists (select 1 from dual where a in (1, 2))",
     "SELECT A FROM T WHERE EXISTS (SELECT 1 FROM DUAL WHERE A IN (1, 2))"},
    {"select a from t order by 1 desc", "SELECT A FROM T ORDER BY 1 DESC"},
    {"select count(*) n, count(distinct a) m from t group by c having count(*) > 1",
     "SELECT COUNT(*) AS N, COUNT(DISTINCT A) AS M FROM T GROUP BY C HAVING COUNT(*) > 1"},
    {"select row_number() over (partition by c order by a) r from t",
     "SELECT ROW_NUMBER() OVER (PARTITION BY C ORDER BY A) AS R FROM T"},
    {"select a from t minus select a from t", "SELECT A FROM T EXCEPT SELECT A FROM T"},
    {"select t.a, u.c from t left outer join t u on u.a = t.a",
     "SELECT T.A, U.C FROM T LEFT OUTER JOIN T U ON U.A = T.A"},
    {"select 'it''s' s from dual -- note\n", "SELECT 'it''s' AS S FROM DUAL"},
    // Empty text is NULL.
    {"update t set c = '' where c = ''", "UPDATE T SET C = NULL WHERE C = NULL"},
    // DML forms.
    {"delete korva_fis.empresa where codigo = 1",
     "DELETE FROM \"KORVA_FIS.EMPRESA\" AS \"EMPRESA\" WHERE CODIGO = 1"},
    {"DELETE FROM t x WHERE x.a = 1;", "DELETE FROM T AS \"X\" WHERE X.A = 1"},
    {"update korva_fis.empresa e set e.nome = upper(nome) where e.codigo = 1",
     "UPDATE \"KORVA_FIS.EMPRESA\" AS \"E\" SET NOME = UPPER(NOME) WHERE E.CODIGO = 1"},
    {"insert into korva_fis.empresa (codigo, nome) values (1, 'A' || 'B')",
     "INSERT INTO \"KORVA_FIS.EMPRESA\" (CODIGO, NOME) VALUES (1, ora_concat('A', 'B'))"},
    {"insert into t (a) select a + 1 from t", "INSERT INTO T (A) SELECT ora_add(A, 1) FROM T"},
    // ROWNUM.
    {"select a from t where rownum = 1", "SELECT A FROM T LIMIT 1"},
    {"select a from t where c = 'x' and rownum <= 3", "SELECT A FROM T WHERE C = 'x' LIMIT 3"},
    {"select a from t where rownum < 3 and c = 'x' and b > 0",
     "SELECT A FROM T WHERE C = 'x' AND B > 0 LIMIT 2"},
    {"select a from t where 5 >= rownum", "SELECT A FROM T LIMIT 5"},
    {"select a from t where rownum = 2", "SELECT A FROM T LIMIT 0"},
    {"SELECT a FROM t WHERE ROWNUM <= 3 ORDER BY a",
     "SELECT * FROM (SELECT A FROM T LIMIT 3 OFFSET 0) ORDER BY A"},
    {"SELECT t.a FROM t WHERE ROWNUM <= 3 ORDER BY t.a",
     "SELECT * FROM (SELECT T.A FROM T LIMIT 3 OFFSET 0) ORDER BY A"},
    {"select * from (select a from t order by a desc) where rownum = 1",
     "SELECT * FROM (SELECT A FROM T ORDER BY A DESC) LIMIT 1"},
    {"select a from t where rownum = 1 union all select a from t",
     "SELECT * FROM (SELECT A FROM T LIMIT 1 OFFSET 0) UNION ALL SELECT A FROM T"},
    {"select count(*) n from t where c = 'x' and rownum = 1",
     "SELECT COUNT(*) AS N FROM (SELECT * FROM T WHERE C = 'x' LIMIT 1) \"T\""},
    {"select rownum, a from t", "SELECT ROW_NUMBER() OVER () AS \"ROWNUM\", A FROM T"},
    // DDL.
    {"create sequence korva_fis.sq_x start with 10 increment by 5 nocache",
     "INSERT INTO \"ORA$SEQUENCES\"(NAME, LAST_VALUE, INCREMENT_BY) VALUES ('KORVA_FIS.SQ_X', 5, "
     "5)"},
    {"CREATE SEQUENCE sq_y",
     "INSERT INTO \"ORA$SEQUENCES\"(NAME, LAST_VALUE, INCREMENT_BY) VALUES ('SQ_Y', 0, 1)"},
    {"drop sequence korva_fis.sq_x", "DELETE FROM \"ORA$SEQUENCES\" WHERE NAME = 'KORVA_FIS.SQ_X'"},
    {"create global temporary table korva.clausula_in (codigo number(10), texto varchar2(100)) "
     "on commit preserve rows",
     "CREATE TEMP TABLE \"KORVA.CLAUSULA_IN\" (CODIGO NUMBER(10), TEXTO VARCHAR2(100))"},
    {"create table korva_fis.x (id number(10,2) not null, d date default sysdate, "
     "constraint pk_x primary key (id), e number references korva_fis.empresa (codigo))",
     "CREATE TABLE \"KORVA_FIS.X\" (ID NUMBER(10, 2) NOT NULL, D DATE DEFAULT (ora_sysdate(0)), "
     "CONSTRAINT PK_X PRIMARY KEY (ID), E NUMBER REFERENCES \"KORVA_FIS.EMPRESA\" (CODIGO))"},
    {"create unique index korva_fis.ix_x on korva_fis.x (id, d)",
     "CREATE UNIQUE INDEX \"KORVA_FIS.IX_X\" ON \"KORVA_FIS.X\" (ID, D)"},
    {"create or replace view korva_fis.v as select codigo from korva_fis.empresa",
     "CREATE VIEW \"KORVA_FIS.V\" AS SELECT CODIGO FROM \"KORVA_FIS.EMPRESA\" \"EMPRESA\""},
    {"drop table korva_fis.x cascade constraints", "DROP TABLE \"KORVA_FIS.X\""},
    {"truncate table korva.clausula_in", "DELETE FROM \"KORVA.CLAUSULA_IN\""},
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Case. The same holds for the overloads of the other row types.
void PrintTo(const Case &c, std::ostream *os) {
    printCase(c, os);
}

// Worth knowing for the sequence rows above: the stored LAST_VALUE is the start less the
// increment, so that adding the increment once gives the start. START WITH 10 INCREMENT BY 5
// stores 10 - 5 = 5, and the defaults store 1 - 1 = 0.
class TranslationText : public testing::TestWithParam<Case> {};

// The ROWNUM rows turn a bound into a row count: "< 3" gives LIMIT 2 and "5 >= rownum" gives LIMIT
// 5. "= 2" gives LIMIT 0, because Oracle numbers a row only once it is accepted: the first
// candidate is number 1, fails the test, and no row ever reaches 2.
TEST_P(TranslationText, IsTheExpectedSqlite) {
    EXPECT_EQ(translate(GetParam().oracle, catalog).sql, GetParam().sqlite);
}

// Makes one test per row, so a failing row does not hide the ones after it. The tests are numbered
// by position: a row inserted in the middle shifts the number of those that follow, which matters
// to a filter that picks one by number.
INSTANTIATE_TEST_SUITE_P(Statements, TranslationText, testing::ValuesIn(kStatements));

// ---- parameters

struct ParamCase {
    // Has to keep this name, because the printCase template reads it from whichever row type it is
    // given.
    const char *oracle;
    const char *sqlite;
    // Entry k belongs to placeholder ?k+1, whatever order the text shows them in: the TRUNC row
    // writes ?3 and ?4 before ?1 and ?2. Names come without the colon and keep their case, so :a
    // and :A are two entries, and a name used twice is listed twice.
    std::vector<std::pair<std::string, DataType>> params;
};

// A parameter takes its target type from the column it meets, in a comparison, an IN list, a
// VALUES position or a SET. Colons inside string literals, quoted names and comments are not
// parameters, which is why the first row yields two entries and not five.
const ParamCase kParams[] = {
    {"select a from t where a = :a and c = ':b' and \"x:c\" = 1 /* :d */ -- :e\n and b = :A",
     "SELECT A FROM T WHERE A = ?1 AND C = ':b' AND \"x:c\" = 1 AND B = ?2",
     {{"a", DataType::Integer}, {"A", DataType::Float}}},
    {"select 'x' || '::' r from t where c = :Código and a = :1",
     "SELECT ora_concat('x', '::') AS R FROM T WHERE C = ?1 AND A = ?2",
     {{"Código", DataType::Text}, {"1", DataType::Integer}}},
    {"insert into korva_fis.empresa (codigo, nome, dt_cadastro) values (:c, :n, :d)",
     "INSERT INTO \"KORVA_FIS.EMPRESA\" (CODIGO, NOME, DT_CADASTRO) VALUES (?1, ?2, ?3)",
     {{"c", DataType::Integer}, {"n", DataType::Text}, {"d", DataType::Date}}},
    {"update korva_fis.empresa set nome = :n, dt_cadastro = :d where codigo = :c",
     "UPDATE \"KORVA_FIS.EMPRESA\" AS \"EMPRESA\" SET NOME = ?1, DT_CADASTRO = ?2 WHERE "
     "CODIGO = ?3",
     {{"n", DataType::Text}, {"d", DataType::Date}, {"c", DataType::Integer}}},
    {"select a from korva_fis.apuracao p, t where :v < p.valor and p.dt_inicial between :i and "
     ":f and t.a in (:x, :y) and t.c like :l and :u = a",
     "SELECT A FROM \"KORVA_FIS.APURACAO\" P, T WHERE ?1 < P.VALOR AND P.DT_INICIAL BETWEEN ?2 "
     "AND ?3 AND T.A IN (?4, ?5) AND T.C LIKE ?6 AND ?7 = A",
     {{"v", DataType::Float},
      {"i", DataType::Date},
      {"f", DataType::Date},
      {"x", DataType::Integer},
      {"y", DataType::Integer},
      {"l", DataType::Text},
      {"u", DataType::Integer}}},
    // TRUNC of a date column BETWEEN: the range on the column first, the test kept.
    {"select a from korva_fis.apuracao p where trunc(p.dt_inicial) between :i and :f",
     "SELECT A FROM \"KORVA_FIS.APURACAO\" P WHERE (P.DT_INICIAL > (?3) - 1 AND P.DT_INICIAL < "
     "(?4) + 1 AND TRUNC(P.DT_INICIAL) BETWEEN ?1 AND ?2)",
     {{"i", DataType::DateTime},
      {"f", DataType::DateTime},
      {"i", DataType::DateTime},
      {"f", DataType::DateTime}}},
    // An unknown alias still finds a column name that has one type everywhere.
    {"select 1 from dual where q.nome = :n and q.nada = :z",
     "SELECT 1 AS \"1\" FROM DUAL WHERE "
     "Q.NOME = ?1 AND Q.NADA = ?2",
     {{"n", DataType::Text}, {"z", DataType::Unknown}}},
    // The ROWNUM limit moves behind the other conditions, and ParamRefs follow the new order.
    {"select a from t where rownum <= :n and c = :c",
     "SELECT A FROM T WHERE C = ?1 LIMIT ?2",
     {{"c", DataType::Text}, {"n", DataType::Integer}}},
    {"select a from t where rownum < :n",
     "SELECT A FROM T LIMIT ?1 - 1",
     {{"n", DataType::Integer}}},
    // "=>", ":=" and "::" (a colon) pass through; only :a is a parameter.
    {"call korva.pkg.proc(p => :a, q := 1, r::s)",
     "CALL KORVA__PKG__PROC(P => ?1, Q := 1, R : S)",
     {{"a", DataType::Unknown}}},
};

void PrintTo(const ParamCase &c, std::ostream *os) {
    printCase(c, os);
}

class Parameters : public testing::TestWithParam<ParamCase> {};

// Checks text and parameter list together, since either is useless without the other: the numbers
// in the SQL are positions in the list.
TEST_P(Parameters, BecomeNumberedPlaceholdersWithTheirTargets) {
    auto t = translate(GetParam().oracle, catalog);
    EXPECT_EQ(t.sql, GetParam().sqlite);
    // Reduced to pairs so that one comparison covers names, types, order and count, and a failure
    // prints both lists in full.
    std::vector<std::pair<std::string, DataType>> got;
    for (const auto &p : t.params)
        got.emplace_back(p.name, p.target);
    EXPECT_EQ(got, GetParam().params);
}

INSTANTIATE_TEST_SUITE_P(Occurrences, Parameters, testing::ValuesIn(kParams));

// ---- implicit date conversion and result types

TEST(ImplicitConversion, DateTextComparedWithADateBecomesADayNumber) {
    // 01/01/2020 is day 43831 of the 1899-12-30 count.
    EXPECT_EQ(
        translate("select 1 x from korva_fis.empresa where dt_cadastro >= '01/01/2020'", catalog)
            .sql,
        "SELECT 1 AS X FROM \"KORVA_FIS.EMPRESA\" \"EMPRESA\" WHERE (DT_CADASTRO >= 43831.0 AND "
        "TRUNC(DT_CADASTRO) > ora_sub(43831.0, 1))");
    // The day comes first in the text: 02/01/2020 is the day after 43831, and noon adds half a
    // day, giving 43832.5. An equality with an expression gets no second condition, unlike the
    // column bound above.
    EXPECT_EQ(
        translate("select 1 x from dual where trunc(sysdate) = '02/01/2020 12:00'", catalog).sql,
        "SELECT 1 AS X FROM DUAL WHERE TRUNC(ora_sysdate(0)) = 43832.5");
    // In an INSERT the type comes from the column at the same position in the list. The first text
    // goes to NOME and stays quoted although it looks like a date; the second goes to DT_CADASTRO
    // and becomes the day before 43831.
    EXPECT_EQ(translate("insert into korva_fis.empresa (nome, dt_cadastro) values ('01/01/2020', "
                        "'31/12/2019')",
                        catalog)
                  .sql,
              "INSERT INTO \"KORVA_FIS.EMPRESA\" (NOME, DT_CADASTRO) VALUES ('01/01/2020', "
              "43830.0)");
}

// A date column's bound the statement fixes also bounds TRUNC of the column (what an index on the
// day serves); a bound read from another column, and a CASE's test, stay as written.
TEST(DateBounds, AFixedBoundOfADateColumnAlsoBoundsItsDay) {
    // The added condition must never drop a row that the first one keeps, so it is one day wider.
    // For a column D, D >= X implies TRUNC(D) > X - 1: with X = 43831.5 and D = 43831.75, TRUNC
    // gives 43831, which is above 43830.5. Likewise D < X implies TRUNC(D) < X + 1. Repeating the
    // bound repeats its parameter under a new number, so the value has to be bound twice.
    const Case cases[] = {
        {"select 1 x from korva_fis.empresa where dt_cadastro < :f + 1",
         "SELECT 1 AS X FROM \"KORVA_FIS.EMPRESA\" \"EMPRESA\" WHERE (DT_CADASTRO < ora_add(?1, 1) "
         "AND TRUNC(DT_CADASTRO) < ora_add(ora_add(?2, 1), 1))"},
        {"select 1 x from korva_fis.empresa where :i <= dt_cadastro",
         "SELECT 1 AS X FROM \"KORVA_FIS.EMPRESA\" \"EMPRESA\" WHERE (?1 <= DT_CADASTRO AND "
         "TRUNC(DT_CADASTRO) > ora_sub(?2, 1))"},
        {"select 1 x from korva_fis.empresa e, korva_fis.apuracao p where e.dt_cadastro > "
         "p.dt_inicial",
         "SELECT 1 AS X FROM \"KORVA_FIS.EMPRESA\" E, \"KORVA_FIS.APURACAO\" P WHERE "
         "E.DT_CADASTRO > P.DT_INICIAL"},
        {"select case when dt_cadastro >= :i then 1 else 0 end x from korva_fis.empresa",
         "SELECT CASE WHEN DT_CADASTRO >= ?1 THEN 1 ELSE 0 END AS X FROM \"KORVA_FIS.EMPRESA\" "
         "\"EMPRESA\""},
        // A subquery inside a CASE picks its rows: its filter is bounded as any other.
        {"select case when nome in (select p.nome from korva_fis.empresa p where p.dt_cadastro >= "
         ":i and p.codigo < 3) then 1 end x from korva_fis.empresa",
         "SELECT CASE WHEN NOME IN (SELECT P.NOME FROM \"KORVA_FIS.EMPRESA\" P WHERE "
         "(P.DT_CADASTRO >= ?1 AND TRUNC(P.DT_CADASTRO) > ora_sub(?2, 1)) AND P.CODIGO < 3) THEN 1 "
         "END AS X FROM \"KORVA_FIS.EMPRESA\" \"EMPRESA\""},
    };
    // The statement is added to the failure message because the rows share one test, and EXPECT
    // lets the remaining rows run after a failure.
    for (const Case &c : cases)
        EXPECT_EQ(translate(c.oracle, catalog).sql, c.sqlite) << c.oracle;
}

TEST(ImplicitConversion, SessionNumberTextBesideANumberBecomesANumber) {
    // The comma is the decimal mark and the point groups thousands: '10,5' gives 10.5, '1.234'
    // gives 1234 and '1.234,56' gives 1234.56. The text '1,5' goes to column C, which holds text,
    // so it stays quoted.
    const Case cases[] = {
        {"select 1 x from t where b = '10,5' and a in ('1', '2')",
         "SELECT 1 AS X FROM T WHERE B = 10.5 AND A IN (1, 2)"},
        {"insert into t (a, b, c) values ('1.234', '1.234,56', '1,5')",
         "INSERT INTO T (A, B, C) VALUES (1234, 1234.56, '1,5')"},
        // Oracle's conversion fails on such a text: TO_NUMBER fails the same way.
        {"update t set b = 'abc' where a = 1", "UPDATE T SET B = TO_NUMBER('abc') WHERE A = 1"},
        // A LIKE pattern stays a pattern, and its parameter a text.
        {"select 1 x from t where b like '1%' and a like :p",
         "SELECT 1 AS X FROM T WHERE B LIKE '1%' AND A LIKE ?1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(translate(c.oracle, catalog).sql, c.sqlite) << c.oracle;
    // Column A is Integer in the catalog, so this shows that LIKE overrides the column's type.
    // Using at() makes a missing parameter fail with an exception instead of reading past the end
    // of the list.
    EXPECT_EQ(translate("select 1 x from t where a like :p", catalog).params.at(0).target,
              DataType::Text);
}

TEST(ImplicitConversion, LeavesTextThatIsNoDateOrMeetsNoDate) {
    // Both sides are text here, so turning the literal into a day number would change what is
    // compared.
    EXPECT_EQ(translate("select 1 x from t where c = '01/01/2020'", catalog).sql,
              "SELECT 1 AS X FROM T WHERE C = '01/01/2020'");
    // A word that cannot be read as a date stays quoted and raises no error. Numbers behave
    // differently: there an unreadable text is wrapped in TO_NUMBER.
    EXPECT_EQ(translate("select 1 x from dual where sysdate > 'ontem'", catalog).sql,
              "SELECT 1 AS X FROM DUAL WHERE ora_sysdate(0) > 'ontem'");
}

// A date read from a table is a bare number to SQLite: shown as text, it gets the date mark.
TEST(DatesShownAsText, GetTheDateMark) {
    // The mark goes where the value turns into text, not on the column itself: DT_CADASTRO + 1 is
    // first added as a number, then ora_date wraps the sum. In the DECODE row the date argument
    // alone is wrapped, because a mark around the whole call would also catch NOME, which is text.
    const Case cases[] = {
        {"select 'Dia ' || dt_cadastro x from korva_fis.empresa",
         "SELECT ora_concat('Dia ', ora_date(DT_CADASTRO)) AS X FROM \"KORVA_FIS.EMPRESA\" "
         "\"EMPRESA\""},
        {"select to_char(e.dt_cadastro) x, to_char(e.codigo) y from korva_fis.empresa e",
         "SELECT TO_CHAR(ora_date(E.DT_CADASTRO)) AS X, TO_CHAR(E.CODIGO) AS Y FROM "
         "\"KORVA_FIS.EMPRESA\" E"},
        // Date expressions too, except those whose result is marked already.
        {"select nome || (dt_cadastro + 1) || trunc(dt_cadastro) || sysdate || "
         "to_date('01/01/2024') x from korva_fis.empresa",
         "SELECT ora_concat(NOME, ora_date(ora_add(DT_CADASTRO, 1)), ora_date(TRUNC(DT_CADASTRO)), "
         "ora_sysdate(0), TO_DATE('01/01/2024')) AS X FROM \"KORVA_FIS.EMPRESA\" \"EMPRESA\""},
        // A number of days stays a number; a model says how to show the date.
        {"select (sysdate - dt_cadastro) || '', to_char(dt_cadastro, 'MM/YYYY') from "
         "korva_fis.empresa",
         "SELECT ora_concat(ora_sub(ora_sysdate(0), DT_CADASTRO), NULL) AS "
         "\"(SYSDATE-DT_CADASTRO)||''\", "
         "TO_CHAR(DT_CADASTRO, 'MM/YYYY') AS \"TO_CHAR(DT_CADASTRO,'MM/YYYY')\" FROM "
         "\"KORVA_FIS.EMPRESA\" \"EMPRESA\""},
        // A choice of dates is marked as a whole; one that may pick a date, in that argument.
        {"select 'x' || nvl(dt_cadastro, sysdate) || greatest(dt_cadastro, sysdate) a, "
         "'x' || decode(codigo, 1, null, 2, dt_cadastro, nome) b, "
         "'x' || nvl2(nome, null, dt_cadastro) c from korva_fis.empresa",
         "SELECT ora_concat('x', ora_date(NVL(DT_CADASTRO, ora_sysdate(0))), "
         "ora_date(GREATEST(DT_CADASTRO, ora_sysdate(0)))) AS A, "
         "ora_concat('x', DECODE(CODIGO, 1, NULL, 2, ora_date(DT_CADASTRO), NOME)) AS B, "
         "ora_concat('x', NVL2(NOME, NULL, ora_date(DT_CADASTRO))) AS C FROM "
         "\"KORVA_FIS.EMPRESA\" \"EMPRESA\""},
        // Parameters keep their order.
        {"select :a || dt_inicial || :b x from korva_fis.apuracao",
         "SELECT ora_concat(?1, ora_date(DT_INICIAL), ?2) AS X FROM \"KORVA_FIS.APURACAO\" "
         "\"APURACAO\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(translate(c.oracle, catalog).sql, c.sqlite) << c.oracle;
}

TEST(ColumnTypes, FollowTheOutermostSelectItems) {
    // The items cover bare columns, functions, arithmetic, aggregates, literals, a package
    // function and a scalar subquery. Their order must match the expected list below, since the
    // comparison goes by position.
    auto t = translate("select codigo, nome, dt_cadastro, sysdate, trunc(dt_cadastro, 'MM'), "
                       "add_months(sysdate, 1), nvl(dt_cadastro, sysdate), dt_cadastro + 1, "
                       "count(*), sum(codigo), codigo * 2, to_char(codigo), 'x', 1, "
                       "nome || 'x', decode(codigo, 1, dt_cadastro), max(nome), korva.f(1), "
                       "(select max(valor) from korva_fis.apuracao) "
                       "from korva_fis.empresa",
                       catalog);
    // A bare date column stays Date, but a function or sum over it gives DateTime, even NVL and
    // DECODE. Computed numbers and number literals give Float, so codigo * 2 is Float although
    // CODIGO is Integer. The call korva.f(1) gives Unknown, and the subquery takes the type of its
    // own item, MAX of a Float column.
    const std::vector<DataType> expected = {
        DataType::Integer,  DataType::Text,     DataType::Date,     DataType::DateTime,
        DataType::DateTime, DataType::DateTime, DataType::DateTime, DataType::DateTime,
        DataType::Float,    DataType::Float,    DataType::Float,    DataType::Text,
        DataType::Text,     DataType::Float,    DataType::Text,     DataType::DateTime,
        DataType::Text,     DataType::Unknown,  DataType::Float};
    EXPECT_EQ(t.columnTypes, expected);
    EXPECT_EQ(t.kind, StatementKind::Query);
    // A star stands for a number of columns that the select list does not show, so positions after
    // it could not be matched to types. The list is therefore left empty as a whole, even when
    // another item, like the A in the next statement, has a known type.
    EXPECT_TRUE(translate("select * from t", catalog).columnTypes.empty());
    EXPECT_TRUE(translate("select x.*, a from t x", catalog).columnTypes.empty());
}

TEST(Kinds, NameTheStatement) {
    // The leading WITH must not hide that the statement returns rows.
    EXPECT_EQ(translate("with w as (select a from t) select a from w", catalog).kind,
              StatementKind::Query);
    EXPECT_EQ(translate("delete t", catalog).kind, StatementKind::Dml);
    EXPECT_EQ(translate("create table x (a number)", catalog).kind, StatementKind::Ddl);
    // Transaction control is neither query, DML nor DDL, and gets a kind of its own instead of an
    // error.
    EXPECT_EQ(translate("commit", catalog).kind, StatementKind::Other);
}

TEST(SetRole, KeepsRoleAndPasswordOutOfTheSql) {
    // Leading blanks and the closing semicolon are accepted. The bare role name is folded to upper
    // case like other names, while the quoted password keeps its case and loses its quotes.
    auto t = translate("  set role Korva_Role identified by \"Segr3do\";", catalog);
    EXPECT_EQ(t.kind, StatementKind::SetRole);
    // There is no SQL to run for this kind, so a caller has to look at kind before using sql, and
    // take the role and password from their own fields.
    EXPECT_EQ(t.sql, "");
    EXPECT_EQ(t.role, "KORVA_ROLE");
    EXPECT_EQ(t.rolePassword, "Segr3do");
    // An unquoted password is taken as it stands. The apostrophe in it does not open a string
    // literal, which in another statement would end in the "Unterminated" error.
    EXPECT_EQ(translate("SET ROLE r IDENTIFIED BY pw'x", catalog).rolePassword, "pw'x");
    try {
        // The keyword is misspelt, so the statement must be refused. If translate returns
        // normally, FAIL on the next line ends the test.
        translate("set role r identify by s3cr3t", catalog);
        FAIL() << "a malformed SET ROLE passed";
    } catch (const db::Error &e) {
        // What follows BY is a password, so the error text must not quote that part of the
        // statement. Error messages that echo their input have to make an exception here.
        EXPECT_EQ(std::string(e.what()).find("s3cr3t"), std::string::npos);
    }
}

// ---- what the subset refuses

struct Refusal {
    const char *oracle;
    // Matched as a substring, so the rest of the wording can change as long as the construct is
    // still named.
    const char *message; // a part of the error text
};

// ROWNUM is accepted as a filter when it can become a row limit. An OR cannot: LIMIT 1 for "a = 1
// or rownum = 1" would also cut the rows that have a = 1. "rownum > 1" sets no upper limit. The
// last row is refused for its DELETE, because a temporary table that keeps its rows on commit is
// translated.
const Refusal kRefusals[] = {
    {"select a from t, t u where t.a = u.a(+)", "(+)"},
    {"select a from t start with a = 1 connect by prior a = b", "CONNECT BY"},
    {"select a from t connect by level < 3", "CONNECT BY"},
    {"merge into t using dual on (1 = 1) when matched then update set a = 1", "MERGE"},
    {"select a from t where rownum > 1", "ROWNUM"},
    {"select a from t where a = 1 or rownum = 1", "ROWNUM"},
    {"select a from t order by rownum", "ROWNUM"},
    {"delete from t where rownum = 1", "ROWNUM"},
    {"select a, count(*) from t, t u where rownum = 1 group by a", "ROWNUM"},
    {"select 'abc from dual", "Unterminated"},
    {"select a from t where", "end of SQL"},
    {"select a from t x here", "'here'"},
    {"create global temporary table x (a number) on commit delete rows", "ON COMMIT DELETE"},
};

void PrintTo(const Refusal &c, std::ostream *os) {
    printCase(c, os);
}

// Takes its rows from the table of refusals, so a new unsupported construct needs a row there and
// no code.
class Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Refused, WithAnErrorNamingTheConstruct) {
    // Passing takes a db::Error: a normal return reaches FAIL, and an exception of another type is
    // not caught here, so it fails the test as well.
    try {
        translate(GetParam().oracle, catalog);
        FAIL() << "translated: " << GetParam().oracle;
    } catch (const db::Error &e) {
        // Prints the whole message on failure, since the comparison of positions alone would say
        // nothing useful.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Constructs, Refused, testing::ValuesIn(kRefusals));

TEST(Names, MangleAndObjectName) {
    // The dots become double underscores, so the result is a plain identifier that SQLite accepts
    // as a function name. The single underscore inside PKG_KORVA stays.
    EXPECT_EQ(db::sqlite::mangle("korva.pkg_korva.Get_Empresa"), "KORVA__PKG_KORVA__GET_EMPRESA");
    // The dot stays inside one pair of quotes. Unquoted, SQLite would read KORVA_FIS as the name
    // of an attached database.
    EXPECT_EQ(db::sqlite::objectName("korva_fis.empresa"), "\"KORVA_FIS.EMPRESA\"");
}

// ---- the output runs on SQLite

// Stand-ins for the engine's functions, just enough for the statements below.
void add(sqlite3_context *c, int, sqlite3_value **v) {
    // The result is a double even for whole numbers, which is why the tests below expect texts
    // such as 3.0.
    sqlite3_result_double(c, sqlite3_value_double(v[0]) + sqlite3_value_double(v[1]));
}
void sub(sqlite3_context *c, int, sqlite3_value **v) {
    sqlite3_result_double(c, sqlite3_value_double(v[0]) - sqlite3_value_double(v[1]));
}
// The first argument carries one sign per operator and the operands follow it, so n arguments need
// a text of n - 2 signs.
void chain(sqlite3_context *c, int n, sqlite3_value **v) {
    const std::string ops = reinterpret_cast<const char *>(sqlite3_value_text(v[0]));
    double r = sqlite3_value_double(v[1]);
    // Operand i pairs with sign i - 2, as the first operand has none. For 3 - 1 - 1 the call is
    // ('--', 3, 1, 1): r starts at 3, sign 0 takes it to 2 and sign 1 to 1. A sign other than '+'
    // subtracts.
    for (int i = 2; i < n; ++i)
        r += (ops[static_cast<size_t>(i - 2)] == '+' ? 1 : -1) * sqlite3_value_double(v[i]);
    sqlite3_result_double(c, r);
}
// Registered for any number of arguments, because a whole row of || operators becomes one call.
void concat(sqlite3_context *c, int n, sqlite3_value **v) {
    std::string r;
    // SQLite returns a null pointer as the text of a NULL, and the check skips it, so NULL adds
    // nothing to the result, as in Oracle. This matters because the translation writes '' as NULL.
    for (int i = 0; i < n; ++i)
        if (auto t = sqlite3_value_text(v[i]))
            r += reinterpret_cast<const char *>(t);
    // SQLITE_TRANSIENT makes SQLite copy the text before the call returns. Without the copy the
    // result would point into r, which is destroyed at the end of this function.
    sqlite3_result_text(c, r.c_str(), -1, SQLITE_TRANSIENT);
}
// Ignores its arguments and gives a fixed result, so a test that sees 7 knows that the translated
// name and argument count matched a registered function.
void constant(sqlite3_context *c, int, sqlite3_value **) {
    sqlite3_result_int(c, 7);
}

class OnSqlite : public testing::Test {
protected:
    // Gives each test a new in-memory database, so rows changed by one test never reach another.
    // The functions are registered on the connection first, because SQLite resolves their names
    // when it prepares a statement.
    void SetUp() override {
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
        // From here the member owns the connection; raw is still used below, but must not be
        // closed.
        db_.reset(raw);
        // The count of 2 is part of the registration: a call with another number of arguments does
        // not match this function and fails when it is prepared.
        sqlite3_create_function(raw, "ora_add", 2, SQLITE_UTF8, nullptr, add, nullptr, nullptr);
        sqlite3_create_function(raw, "ora_sub", 2, SQLITE_UTF8, nullptr, sub, nullptr, nullptr);
        // A count of -1 accepts any number of arguments.
        sqlite3_create_function(raw, "ora_concat", -1, SQLITE_UTF8, nullptr, concat, nullptr,
                                nullptr);
        sqlite3_create_function(raw, "ora_chain", -1, SQLITE_UTF8, nullptr, chain, nullptr,
                                nullptr);
        // These take no arguments. Oracle calls them without parentheses, so the match also
        // depends on the translation adding "()".
        for (const char *f : {"ora_user", "KORVA__PKG__F"})
            sqlite3_create_function(raw, f, 0, SQLITE_UTF8, nullptr, constant, nullptr, nullptr);
        // One argument, because the translation writes ora_sysdate(0), not an empty call.
        sqlite3_create_function(raw, "ora_sysdate", 1, SQLITE_UTF8, nullptr, constant, nullptr,
                                nullptr);
        // The one argument is the sequence name, passed as text. No sequence table is needed here
        // because the name is not looked up.
        sqlite3_create_function(raw, "ora_nextval", 1, SQLITE_UTF8, nullptr, constant, nullptr,
                                nullptr);
        // SQLite has no DUAL of its own. It must hold exactly one row, or a select from it would
        // return none or several.
        exec("CREATE TABLE DUAL (DUMMY TEXT)");
        exec("INSERT INTO DUAL VALUES ('X')");
        // Created through the translator too, so the quoted name with the dot inside is the same
        // one that the translated queries use.
        exec(oracle("create table korva_fis.empresa (codigo number(10), nome varchar2(60), "
                    "dt_cadastro date)"));
        exec(oracle("create table t (a number, b number, c varchar2(10))"));
        // The order 3, 1, 2 is deliberate input for the ROWNUM tests: it differs from both
        // ascending and descending order, so limiting before a sort and after it give different
        // rows.
        for (const char *row : {"(3, 1, 'c')", "(1, 2, 'a')", "(2, 3, 'b')"})
            exec(oracle(std::string("insert into t (a, b, c) values ") + row));
    }

    // Drops the parameter list, so statements run through here should use literals: a placeholder
    // left unbound reads as NULL in SQLite.
    std::string oracle(const std::string &sql) { return translate(sql, catalog).sql; }

    // A failed ASSERT leaves this helper but not its caller, so a test goes on with its next
    // statement after reporting the SQL that failed.
    void exec(const std::string &sql) {
        char *err = nullptr;
        ASSERT_EQ(sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
            << (err ? err : "") << "\n"
            << sql;
    }

    // Every row's columns as text, joined by ',' and rows by ';'.
    std::string rows(const std::string &oracleSql) {
        // Translates first, so callers pass Oracle text, whereas exec expects SQL that is already
        // translated.
        std::string sql = oracle(oracleSql), out;
        sqlite3_stmt *st = nullptr;
        // EXPECT is used because ASSERT returns without a value and would not compile in a
        // function that returns a string. After a failed prepare st stays null, which the loop
        // checks and sqlite3_finalize accepts.
        EXPECT_EQ(sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_.get()) << "\n"
            << sql;
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            if (!out.empty())
                out += ";";
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                auto t = sqlite3_column_text(st, i);
                // A NULL column becomes empty text, because a std::string cannot be built from a
                // null pointer. The conversion to std::string also makes the + with the separator
                // a string concatenation.
                out += (i ? "," : "") + std::string(t ? reinterpret_cast<const char *>(t) : "");
            }
        }
        // The statement must be finalized before the connection closes: sqlite3_close refuses to
        // close while a prepared statement is open.
        sqlite3_finalize(st);
        return out;
    }

    struct Close {
        void operator()(sqlite3 *d) const { sqlite3_close(d); }
    };
    // Closes the database when GoogleTest destroys the fixture object after the test, also when
    // the test has failed.
    std::unique_ptr<sqlite3, Close> db_;
};

TEST_F(OnSqlite, RownumLimitsBeforeTheOrderBy) {
    // Rows in table order are 3, 1, 2: the first two, then sorted.
    EXPECT_EQ(rows("select a from t where rownum <= 2 order by a"), "1;3");
    // Here the sort sits in the inline view, so it comes before the limit: 3, 2, 1 leaves 3.
    EXPECT_EQ(rows("select * from (select a from t order by a desc) where rownum = 1"), "3");
    // The limit has to apply to the rows that are counted. A LIMIT 1 on the outer query would
    // leave its single result row alone, and the count would be 3.
    EXPECT_EQ(rows("select count(*) from t where rownum = 1"), "1");
    // Counted before the aggregate over an inline view too, its alias kept.
    EXPECT_EQ(rows("select count(*) from (select a from t union all select b from t) where "
                   "rownum <= 2"),
              "2");
    // Both filters leave the rows 3 and 2, in table order. The limit keeps the 3, so the sum is 3;
    // a limit applied after the sum would give 5.
    EXPECT_EQ(rows("select sum(v.a) from (select a from t where a > 1) v where v.a < 9 and "
                   "rownum <= 1"),
              "3");
    // A limit above the number of rows changes nothing: all three texts are counted.
    EXPECT_EQ(rows("select count(distinct x) from (select c x from t) where rownum <= 5"), "3");
    // Numbered after the WHERE, in table order, before sorting.
    EXPECT_EQ(rows("select rownum, c from t where a < 3 order by c desc"), "2,b;1,a");
}

// An amount with the comma is one call; another REPLACE, or TO_CHAR without a model, stays as
// written.
TEST(AmountWithComma, IsOneCallAndOtherReplacesStayAsWritten) {
    // Searches for the call alone, since an item without an alias also gets one made from its
    // Oracle text.
    EXPECT_NE(translate("select replace(to_char(a, 'FM990.00'), '.', ',') from t", catalog)
                  .sql.find("ora_to_char_comma(A, 'FM990.00')"),
              std::string::npos);
    // Three near misses: no format model, the two characters swapped, and a replacement that is an
    // expression where the pattern needs a literal. Folding any of them into the one call could
    // change the result.
    for (const char *kept : {"select replace(to_char(a), '.', ',') from t",
                             "select replace(to_char(a, 'FM990.00'), ',', '.') from t",
                             "select replace(to_char(a, 'FM990.00'), '.', ',' || '') from t"})
        EXPECT_EQ(translate(kept, catalog).sql.find("ora_to_char_comma"), std::string::npos)
            << kept;
}

TEST_F(OnSqlite, TranslatedStatementsRun) {
    // The row has A = 3 and B = 1, so the chain gives 3 - 1 - 1 = 1.0. The '' at the end of the
    // other item arrives as NULL and adds nothing to "cx".
    EXPECT_EQ(rows("select a - b - 1 r, c || 'x' || '' q from t where a = 3"), "1.0,cx");
    // MINUS runs as EXCEPT: the row with C = 'a' gives 1 + 2 = 3.0, and the 0 taken away is not
    // among the results.
    EXPECT_EQ(rows("select abs(a) + b from t where c in ('a') minus select 0 from dual"), "3.0");
    // Four Oracle forms written without parentheses, each of which must become a function call to
    // run at all.
    EXPECT_EQ(rows("select sysdate, user, korva.pkg.f, sq.nextval from dual"), "7,7,7,7");
    exec(oracle("insert into korva_fis.empresa (codigo, nome) values (1, 'Matriz')"));
    // SQLite accepts no alias before the column being set, so the translation drops it there,
    // while the alias on the right of the equals sign still has to resolve.
    exec(oracle("update korva_fis.empresa e set e.nome = e.nome || '!' where e.codigo = 1"));
    // Reads the column through schema and table. This runs because the translation gives the table
    // its bare name as an alias and shortens the reference to match.
    EXPECT_EQ(rows("select korva_fis.empresa.nome from korva_fis.empresa"), "Matriz!");
    exec(oracle("delete korva_fis.empresa where codigo = 1"));
    EXPECT_EQ(rows("select count(*) n from korva_fis.empresa"), "0");
}

} // namespace

// ---- compound views read through the columns a query uses

namespace {

// One compound view and one plain table with the same columns, so a difference in their
// translation can come only from isCompoundView.
class CompoundCatalog : public db::sqlite::Catalog {
public:
    DataType columnType(std::string_view table, std::string_view column) const override {
        // Unlike the first catalog, an empty table name finds nothing here. A column outside the
        // four, such as X.A in the cases below, is Unknown and must still pass through unchanged.
        if (table == "KORVA_FIS.V_NOTA" || table == "T")
            for (const char *c : {"ID", "CST", "VALOR", "NOME"})
                if (column == c)
                    return column == "NOME" ? DataType::Text : DataType::Float;
        return DataType::Unknown;
    }
    bool isCompoundView(std::string_view table) const override {
        return table == "KORVA_FIS.V_NOTA";
    }
};

} // namespace

TEST(CompoundViews, QueriesThatGroupOrJoinReadOnlyTheColumnsTheyUse) {
    const CompoundCatalog compound;
    // The arm "UNION ALL SELECT NULL ... WHERE 0" returns no rows. It makes the subquery a
    // compound one, which SQLite does not merge into a query that groups, so the view is evaluated
    // with just the listed columns. Each NULL stands for one column, as both arms need the same
    // number; COUNT(*) uses no column and reads a 1 with a single NULL. The columns are listed in
    // alphabetical order, not in order of use.
    const Case cases[] = {
        // SQLite merges a plain query into the view by itself.
        {"SELECT N.CST FROM KORVA_FIS.V_NOTA N WHERE N.ID = 1",
         "SELECT N.CST FROM \"KORVA_FIS.V_NOTA\" N WHERE N.ID = 1"},
        {"SELECT N.CST, SUM(N.VALOR) FROM KORVA_FIS.V_NOTA N WHERE N.ID = :ID GROUP BY N.CST",
         "SELECT N.CST, SUM(N.VALOR) AS \"SUM(N.VALOR)\" FROM (SELECT \"CST\", \"ID\", \"VALOR\" FROM "
         "\"KORVA_FIS.V_NOTA\" UNION ALL SELECT NULL, NULL, NULL WHERE 0) N WHERE N.ID = ?1 GROUP BY "
         "N.CST"},
        // Bare names, a correlated subquery and the ORDER BY count too.
        {"SELECT DISTINCT CST FROM KORVA_FIS.V_NOTA WHERE EXISTS (SELECT 1 FROM T X "
         "WHERE X.A = V_NOTA.ID) ORDER BY NOME",
         "SELECT DISTINCT CST FROM (SELECT \"CST\", \"ID\", \"NOME\" FROM \"KORVA_FIS.V_NOTA\" "
         "UNION ALL SELECT NULL, NULL, NULL WHERE 0) \"V_NOTA\" WHERE EXISTS (SELECT 1 FROM T X WHERE X.A = V_NOTA.ID) ORDER BY NOME"},
        {"SELECT COUNT(*) FROM KORVA_FIS.V_NOTA N",
         "SELECT COUNT(*) AS \"COUNT(*)\" FROM (SELECT 1 FROM \"KORVA_FIS.V_NOTA\" UNION ALL SELECT "
         "NULL WHERE 0) N"},
        {"SELECT T.NOME, N.VALOR FROM T, KORVA_FIS.V_NOTA N WHERE N.ID = T.ID",
         "SELECT T.NOME, N.VALOR FROM T, (SELECT \"ID\", \"VALOR\" FROM \"KORVA_FIS.V_NOTA\") N "
         "WHERE N.ID = T.ID"},
        // A join alone is merged with the view's columns; grouped, the view stays apart.
        {"SELECT T.NOME, SUM(N.VALOR) FROM T JOIN KORVA_FIS.V_NOTA N ON N.ID = T.ID GROUP BY "
         "T.NOME",
         "SELECT T.NOME, SUM(N.VALOR) AS \"SUM(N.VALOR)\" FROM T JOIN (SELECT \"ID\", \"VALOR\" "
         "FROM \"KORVA_FIS.V_NOTA\" UNION ALL SELECT NULL, NULL WHERE 0) N ON N.ID = T.ID GROUP BY "
         "T.NOME"},
        // Nor is a view merged into a query with a window function.
        {"SELECT N.ID, SUM(N.VALOR) OVER () T FROM KORVA_FIS.V_NOTA N WHERE N.CST = 1",
         "SELECT N.ID, SUM(N.VALOR) OVER () AS T FROM (SELECT \"CST\", \"ID\", \"VALOR\" FROM "
         "\"KORVA_FIS.V_NOTA\" UNION ALL SELECT NULL, NULL, NULL WHERE 0) N WHERE N.CST = 1"},
        // A '*' or USING may read any column: the view as written.
        {"SELECT DISTINCT * FROM KORVA_FIS.V_NOTA N",
         "SELECT DISTINCT * FROM \"KORVA_FIS.V_NOTA\" N"},
        {"SELECT COUNT(*) FROM T JOIN KORVA_FIS.V_NOTA N USING (ID)",
         "SELECT COUNT(*) AS \"COUNT(*)\" FROM T JOIN \"KORVA_FIS.V_NOTA\" N USING (ID)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(translate(c.oracle, compound).sql, c.sqlite) << c.oracle;
}

// ---- document views read as a set through their view of the notes

namespace {

// V_DOC lists items (ID, DATA and NOME the note's, VALOR the item's); V_DOC:NOTAS its notes.
class NoteCatalog : public db::sqlite::Catalog {
public:
    // The view of the notes has the same columns with the same types, except VALOR, which is
    // Unknown there. A query that reads VALOR therefore cannot be answered from the notes.
    DataType columnType(std::string_view table, std::string_view column) const override {
        const bool notes = table == "KORVA_FIS.V_DOC:NOTAS";
        if (table == "KORVA_FIS.V_DOC" || notes || table == "T") {
            if (column == "ID")
                return DataType::Float;
            if (column == "DATA")
                return DataType::DateTime;
            if (column == "NOME")
                return DataType::Text;
            if (column == "VALOR" && !notes)
                return DataType::Float;
        }
        return DataType::Unknown;
    }
    // V_DOC alone has such a view. The colon is part of its name, so the translations must quote
    // it.
    std::string noteView(std::string_view table) const override {
        return table == "KORVA_FIS.V_DOC" ? "KORVA_FIS.V_DOC:NOTAS" : "";
    }
};

} // namespace

TEST(NoteViews, AViewReadAsASetOfTheNotesColumnsReadsOneRowPerNote) {
    const NoteCatalog notes;
    // The view of the items repeats a note's columns for each of its items: a note 7 with three
    // items gives ID 7 three times. Where duplicates vanish anyway, one row per note gives the
    // same answer. A COUNT or ROW_NUMBER would change with the number of rows. MAX would not, yet
    // an aggregate is expected to keep the items too.
    const Case cases[] = {
        // IN and EXISTS ask whether a row is there, not how many.
        {"SELECT T.NOME FROM T WHERE T.ID IN (SELECT N.ID FROM KORVA_FIS.V_DOC N WHERE N.NOME = "
         "'A')",
         "SELECT T.NOME FROM T WHERE T.ID IN (SELECT N.ID FROM \"KORVA_FIS.V_DOC:NOTAS\" N WHERE "
         "N.NOME = 'A')"},
        {"SELECT T.NOME FROM T WHERE NOT EXISTS (SELECT 1 FROM KORVA_FIS.V_DOC WHERE V_DOC.ID = "
         "T.ID)",
         "SELECT T.NOME FROM T WHERE NOT EXISTS (SELECT 1 FROM \"KORVA_FIS.V_DOC:NOTAS\" "
         "\"V_DOC\" WHERE V_DOC.ID = T.ID)"},
        // So do DISTINCT, UNION and a DISTINCT query's inline view; UNION ALL inside IN too.
        {"SELECT DISTINCT N.NOME FROM KORVA_FIS.V_DOC N",
         "SELECT DISTINCT N.NOME FROM \"KORVA_FIS.V_DOC:NOTAS\" N"},
        {"SELECT N.ID FROM KORVA_FIS.V_DOC N UNION SELECT T.ID FROM T",
         "SELECT N.ID FROM \"KORVA_FIS.V_DOC:NOTAS\" N UNION SELECT T.ID FROM T"},
        {"SELECT DISTINCT X.ID FROM (SELECT N.ID FROM KORVA_FIS.V_DOC N) X",
         "SELECT DISTINCT X.ID FROM (SELECT N.ID FROM \"KORVA_FIS.V_DOC:NOTAS\" N) X"},
        {"SELECT 1 FROM T WHERE T.ID NOT IN (SELECT N.ID FROM KORVA_FIS.V_DOC N UNION ALL SELECT "
         "T.ID FROM T)",
         "SELECT 1 AS \"1\" FROM T WHERE T.ID NOT IN (SELECT N.ID FROM \"KORVA_FIS.V_DOC:NOTAS\" N "
         "UNION ALL SELECT T.ID FROM T)"},
        // An item's column, a count, a plain read, UNION ALL and a window keep the items.
        {"SELECT T.NOME FROM T WHERE T.ID IN (SELECT N.ID FROM KORVA_FIS.V_DOC N WHERE N.VALOR > "
         "0)",
         "SELECT T.NOME FROM T WHERE T.ID IN (SELECT N.ID FROM \"KORVA_FIS.V_DOC\" N WHERE "
         "N.VALOR > 0)"},
        {"SELECT T.NOME FROM T WHERE T.ID IN (SELECT MAX(N.ID) FROM KORVA_FIS.V_DOC N)",
         "SELECT T.NOME FROM T WHERE T.ID IN (SELECT MAX(N.ID) FROM \"KORVA_FIS.V_DOC\" N)"},
        {"SELECT DISTINCT COUNT(N.ID) FROM KORVA_FIS.V_DOC N",
         "SELECT DISTINCT COUNT(N.ID) AS \"COUNT(N.ID)\" FROM \"KORVA_FIS.V_DOC\" N"},
        {"SELECT N.ID FROM KORVA_FIS.V_DOC N", "SELECT N.ID FROM \"KORVA_FIS.V_DOC\" N"},
        {"SELECT N.ID FROM KORVA_FIS.V_DOC N UNION ALL SELECT T.ID FROM T",
         "SELECT N.ID FROM \"KORVA_FIS.V_DOC\" N UNION ALL SELECT T.ID FROM T"},
        {"SELECT DISTINCT X.ID FROM (SELECT N.ID, ROW_NUMBER() OVER (ORDER BY N.ID) R FROM "
         "KORVA_FIS.V_DOC N) X",
         "SELECT DISTINCT X.ID FROM (SELECT N.ID, ROW_NUMBER() OVER (ORDER BY N.ID) AS R FROM "
         "\"KORVA_FIS.V_DOC\" N) X"},
        // A subquery of the IN's own filter is read as written.
        {"SELECT 1 FROM T WHERE T.ID IN (SELECT N.ID FROM KORVA_FIS.V_DOC N WHERE N.ID = (SELECT "
         "MAX(M.ID) FROM KORVA_FIS.V_DOC M))",
         "SELECT 1 AS \"1\" FROM T WHERE T.ID IN (SELECT N.ID FROM \"KORVA_FIS.V_DOC:NOTAS\" N "
         "WHERE N.ID = (SELECT MAX(M.ID) FROM \"KORVA_FIS.V_DOC\" M))"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(translate(c.oracle, notes).sql, c.sqlite) << c.oracle;
}

namespace {

// V_DOC copied for a period of DATA: its notes keyed by ID, every row with one, or not.
class CopyCatalog : public NoteCatalog {
public:
    // Describes the copy once for both variants. The names in from and to are those of the
    // parameters in the tests' date range, in upper case although the statements write them in
    // lower case.
    explicit CopyCatalog(bool keyed) {
        copy_.table = "KORVA_FIS.V_DOC$1";
        copy_.dates = {"DATA"};
        copy_.from = "DATA_INICIAL";
        copy_.to = "DATA_FINAL";
        copy_.notes = "KORVA_FIS.V_DOC$1:NOTAS";
        copy_.noteColumns = {"ID", "DATA", "NOME"};
        // Without the key the copy is still offered, but nothing promises that each row has a note
        // ID, which dropping columns from a GROUP BY relies on.
        if (keyed)
            copy_.noteKey = "ID";
    }
    // Hands out a pointer into this object, so the catalog must outlive the translation that uses
    // it. Null means that the table has no copy.
    const db::sqlite::ViewCopy *copyOf(std::string_view table) const override {
        return table == "KORVA_FIS.V_DOC" ? &copy_ : nullptr;
    }

private:
    db::sqlite::ViewCopy copy_;
};

} // namespace

// A macro because it is joined to the literals around it at compile time, which a constant could
// not be. Its leading space separates it from the alias before it. The range runs up to but not
// including the day after the last, so 18:00 on the final day still counts.
#define MARCO " WHERE N.DATA >= :data_inicial AND N.DATA < :data_final + 1"

// Rows with the same note ID also share DATA and NOME, so grouping by ID, DATA and NOME forms the
// same groups as grouping by ID alone. VALOR differs between the items of a note and has to stay.
TEST(CopyGroups, LedByTheNoteIdTheNotesColumnsMakeNoGroupOfTheirOwn) {
    const CopyCatalog keyed(true), unkeyed(false);
    // The default for keyed lets most rows leave it out; the row that needs the catalog without a
    // key sets it to false.
    const struct {
        const char *oracle, *groupBy;
        bool keyed = true;
    } cases[] = {
        {"SELECT N.ID, N.NOME, SUM(N.VALOR) S FROM KORVA_FIS.V_DOC N" MARCO
         " GROUP BY N.ID, N.DATA, N.NOME",
         " GROUP BY N.ID"},
        // An item's column, another table's and an expression stay, in their order.
        {"SELECT N.ID, N.VALOR, COUNT(*) C FROM KORVA_FIS.V_DOC N JOIN T ON T.ID = N.ID" MARCO
         " GROUP BY N.ID, N.NOME, N.VALOR, T.NOME, TRUNC(N.DATA)",
         " GROUP BY N.ID, N.VALOR, T.NOME, TRUNC(N.DATA)"},
        // Not led by the id, with no id every row has, or over the view: as written.
        {"SELECT N.NOME, SUM(N.VALOR) S FROM KORVA_FIS.V_DOC N" MARCO " GROUP BY N.NOME, N.ID",
         " GROUP BY N.NOME, N.ID"},
        {"SELECT N.ID, SUM(N.VALOR) S FROM KORVA_FIS.V_DOC N" MARCO " GROUP BY N.ID, N.NOME",
         " GROUP BY N.ID, N.NOME", false},
        {"SELECT N.ID, SUM(N.VALOR) S FROM KORVA_FIS.V_DOC N WHERE N.DATA >= :data_inicial GROUP "
         "BY N.ID, N.NOME",
         " GROUP BY N.ID, N.NOME"},
    };
    for (const auto &c : cases) {
        // The two catalogs differ in the note key alone, so it accounts for the different result
        // of the row that is not keyed.
        const std::string sql = translate(c.oracle, c.keyed ? keyed : unkeyed).sql;
        // Compares from the GROUP BY to the end of the text, which leaves the choice of table and
        // the date conditions out of this test. The ASSERT is needed because substr throws when
        // the position is npos.
        const std::size_t at = sql.find(" GROUP BY ");
        ASSERT_NE(at, std::string::npos) << sql;
        EXPECT_EQ(sql.substr(at), c.groupBy) << c.oracle;
    }
}

#undef MARCO
