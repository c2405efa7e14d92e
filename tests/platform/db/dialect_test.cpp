// Oracle SQL as the module writes it, run end to end through db::Query on SQLite, against the
// text Oracle gives for each column.
#include "platform/db/ascii.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/routines.h"
#include "platform/db/session.h"
#include "platform/db/sqlite/backend.h"
#include "platform/db/sqlite/functions.h"
#include "platform/db/tablefunctions.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Bind {
    const char *name;
    db::Value value;
};

// One statement and what it gives: the rows of a query ("a|b;c|d", NULL as "<null>"), "done"
// for any other statement, or "error: <message>".
struct Case {
    std::string sql;
    std::string expected;
    std::vector<Bind> binds = {};
};

constexpr std::array kSchemas = {"KORVA",     "KORVA_FIS", "KORVA_MAT", "KORVA_VEN",
                                 "KORVA_FIN", "KORVA_NFE", "KORVA_PCP", "KORVA_PEC",
                                 "KORVA_PDV", "KORVA_GER", "KORVA_COOP"};

void registerRoutines() {
    auto &r = db::Routines::instance();
    r.addFunction("KORVA.PKG_DIALETO.EMPRESA_ATUAL", 0,
                  [](db::Connection &, const std::vector<db::Value> &) { return db::Value(7); });
    r.addFunction("KORVA_FIS.PKG_DIALETO.DOBRO", 1,
                  [](db::Connection &, const std::vector<db::Value> &a) {
                      return db::Value(a.at(0).toFloat() * 2);
                  });
    r.addFunction("KORVA.RETIRA_ESPACOS", 1, [](db::Connection &, const std::vector<db::Value> &a) {
        std::string s = a.at(0).toString(), out;
        for (char c : s)
            if (c != ' ')
                out += c;
        return db::Value(out);
    });
    // Records a call in a table on the caller's connection, by named arguments.
    r.addProcedure("KORVA.PKG_DIALETO.REGISTRA", [](db::ProcedureCall &call) {
        call.connection().execute("INSERT INTO korva.registro (id, texto) VALUES (:id, :texto)",
                                  {{"id", call.arg("P_ID"), db::DataType::Unknown},
                                   {"texto", call.arg("P_TEXTO"), db::DataType::Unknown}});
    });
    db::TableFunction parcelas;
    parcelas.name = "KORVA_FIN.PKG_DIALETO.PARCELAS";
    parcelas.columns = {{"N", db::DataType::Integer}, {"VALOR", db::DataType::Float}};
    parcelas.argc = 2;
    parcelas.fn = [](db::Connection &, const std::vector<db::Value> &a) {
        db::TableFunction::Rows rows;
        const long long n = a.at(0).toInteger();
        for (long long i = 1; i <= n; ++i)
            rows.push_back({db::Value(i), db::Value(a.at(1).toFloat() / static_cast<double>(n))});
        return rows;
    };
    db::TableFunctions::instance().add(std::move(parcelas));
}

class Dialect : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerRoutines(); }

    void SetUp() override {
        // A named in-memory database, so that a second connection can share it.
        static int serial = 0;
        uri_ = "file:dialect" + std::to_string(++serial) + "?mode=memory&cache=shared";
        handle_ =
            db::Session::defaultSession().openHandle({"SERVER NAME=" + uri_, "USER NAME=tester"});
        database_ = std::make_unique<db::Database>();
        database_->setDatabaseName("Data_Base");
        database_->setHandle(handle_);
        native("CREATE TABLE \"KORVA_FIS.ITEM\" (ID INTEGER PRIMARY KEY, NOME VARCHAR2(40), "
               "VALOR NUMBER(15,2), DATA DATE, GRUPO NUMBER(4))");
        native("INSERT INTO \"KORVA_FIS.ITEM\" VALUES (1, 'Alcatra', 10.5, 46001, 1), "
               "(2, 'Picanha', 20.25, 46002.5, 1), (3, 'Costela', NULL, NULL, 2), "
               "(4, 'ação', 0.1, 46027, 2)");
        native("CREATE TABLE \"KORVA.REGISTRO\" (ID NUMBER(10), TEXTO VARCHAR2(40))");
        for (const char *schema : kSchemas)
            native(std::string("CREATE TABLE \"") + schema + ".TABELA\" (ID NUMBER(4), ORIGEM " +
                   "VARCHAR2(20)); INSERT INTO \"" + schema + ".TABELA\" VALUES (1, '" + schema +
                   "')");
    }
    void TearDown() override {
        db::sqlite::setServerClockOffsetSeconds(0);
        database_.reset();
        db::Session::defaultSession().closeHandle(handle_);
    }

    void native(const std::string &sql) { database_->connection().executeNative(sql); }
    db::sqlite::SqliteConnection &sqlite() {
        return dynamic_cast<db::sqlite::SqliteConnection &>(database_->connection());
    }

    static std::string run(const Case &c) {
        db::Query q;
        q.setSql(c.sql);
        for (const Bind &b : c.binds)
            q.paramByName(b.name).setValue(b.value);
        std::string first;
        for (char ch : c.sql) {
            if (ch == ' ' || ch == '(')
                break;
            first += db::ascii::toUpper(ch);
        }
        try {
            if (first != "SELECT" && first != "WITH") {
                q.execSql();
                return "done";
            }
            q.open();
            std::string out;
            for (; !q.eof(); q.next()) {
                if (!out.empty())
                    out += ";";
                for (int i = 0; i < q.fieldCount(); ++i)
                    out += (i ? "|" : "") +
                           (q.field(i).isNull() ? std::string("<null>") : q.field(i).asString());
            }
            return out;
        } catch (const db::Error &e) {
            return std::string("error: ") + e.what();
        }
    }

    // Runs the cases in order: later ones see what earlier ones changed.
    static void check(const std::vector<Case> &cases) {
        for (const Case &c : cases)
            EXPECT_EQ(run(c), c.expected) << c.sql;
    }

    static std::string fieldNames(const char *sql) {
        db::Query q;
        q.setSql(sql);
        q.open();
        std::string out;
        for (int i = 0; i < q.fieldCount(); ++i)
            out += (i ? "|" : "") + q.field(i).fieldName();
        return out;
    }

    std::string uri_;
    db::Handle handle_ = 0;
    std::unique_ptr<db::Database> database_;
};

TEST_F(Dialect, SchemaObjectsPackagesAndTableFunctions) {
    std::vector<Case> cases;
    std::string all = "SELECT COUNT(*) FROM korva.tabela t0";
    for (std::size_t i = 0; i < kSchemas.size(); ++i) {
        std::string schema = kSchemas[i];
        std::string lower;
        for (char c : schema)
            lower += db::ascii::toLower(c);
        // Upper, lower and mixed case reach the same table.
        cases.push_back({"SELECT origem FROM " + lower + ".Tabela", schema});
        cases.push_back(
            {"SELECT " + schema + ".TABELA.ID, tabela.origem FROM " + schema + ".TABELA",
             "1|" + schema});
        if (i > 0)
            all += " JOIN " + lower + ".tabela t" + std::to_string(i) + " ON t" +
                   std::to_string(i) + ".id = t0.id";
    }
    // All eleven schemas in one statement: one database file, nothing attached.
    cases.push_back({all, "1"});
    const std::vector<Case> more = {
        {"select korva.pkg_dialeto.empresa_atual, Korva.Pkg_Dialeto.Empresa_Atual() from dual",
         "7|7"},
        {"select korva_fis.pkg_dialeto.dobro(valor) from korva_fis.item where id = 1", "21"},
        {"select korva.retira_espacos(' a b ') from dual", "ab"},
        {"select n, valor from table(korva_fin.pkg_dialeto.parcelas(3, 10)) order by n desc",
         "3|3,33333333333333;2|3,33333333333333;1|3,33333333333333"},
        {"select sum(p.valor) from TABLE(KORVA_FIN.PKG_DIALETO.PARCELAS(4, 10)) p", "10"},
        {"select 'x', dummy from dual", "x|X"},
        {"select user from dual", "TESTER"},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    check(cases);
}

TEST_F(Dialect, SysdateFollowsTheServerClock) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const db::DateTime here =
        db::dates::encode(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec);
    db::sqlite::setServerClockOffsetSeconds(10 * 86400);
    check({{"select count(*), round(sysdate - sysdate, 6) from dual where sysdate between "
            ":agora + 9.99 and :agora + 10.01",
            "1|0",
            {{"agora", db::Value(here)}}},
           // The same reading for every row of a statement.
           {"select count(distinct to_char(sysdate, 'HH24:MI:SS')) from korva_fis.item", "1"}});
    // A statement run again (kept prepared) reads the clock again.
    const char *insert = "insert into korva.registro (id, texto) values (:id, "
                         "to_char(sysdate, 'dd/mm/yyyy'))";
    check({{insert, "done", {{"id", db::Value(1)}}}});
    db::sqlite::setServerClockOffsetSeconds(40 * 86400);
    check({{insert, "done", {{"id", db::Value(2)}}},
           {"select count(distinct texto) from korva.registro", "2"}});
}

TEST_F(Dialect, SequencesDeleteWithoutFromAndRoles) {
    sqlite().setRolePassword("korva_gestor", "s3gr3d0");
    check({
        {"create sequence korva_fis.sq_item start with 10", "done"},
        {"select korva_fis.sq_item.currval from dual",
         "error: ORA-08002: sequence KORVA_FIS.SQ_ITEM.CURRVAL is not yet defined in this "
         "session"},
        {"select korva_fis.sq_item.nextval from dual", "10"},
        {"insert into korva_fis.item (id, nome) values (korva_fis.sq_item.nextval, 'Fraldinha')",
         "done"},
        {"select Korva_Fis.Sq_Item.CurrVal, nome from korva_fis.item where id = 11",
         "11|Fraldinha"},
        {"select korva_fis.sq_nada.nextval from dual", "error: ORA-02289: sequence does not exist"},
        {"delete korva_fis.item where id = 11", "done"},
        {"delete korva_fis.item i where i.nome = 'Costela'", "done"},
        {"select count(*) from korva_fis.item", "3"},
        {"set role korva_gestor identified by s3gr3d0", "done"},
        {"set role korva_gestor identified by errada",
         "error: ORA-01979: missing or invalid password for role 'KORVA_GESTOR'"},
        {"set role korva_nenhum identified by s3gr3d0",
         "error: ORA-01919: role 'KORVA_NENHUM' does not exist"},
    });
}

// REPLACE(TO_CHAR(x, model), '.', ',') runs as one call: the same text as the two calls (the
// second REPLACE below is not merged): groups, a negative rounded, a negative zero, a date model
// with points, NULL, an error.
TEST_F(Dialect, AnAmountWithTheCommaIsTheTextOfItsTwoCalls) {
    check({
        {"select replace(to_char(1234.5, 'FM999,990.00'), '.', ','), "
         "replace(to_char(1234.5, 'FM999,990.00'), '.', ',' || '') from dual",
         "1,234,50|1,234,50"},
        {"select replace(to_char(-1 / 8, 'FM9999999999999990.00'), '.', ','), "
         "replace(to_char(-1 / 8, 'FM9999999999999990.00'), '.', ',' || '') from dual",
         "-0,13|-0,13"},
        {"select replace(to_char(0 - 0.001, 'FM990.00'), '.', ','), "
         "replace(to_char(0 - 0.001, 'FM990.00'), '.', ',' || '') from dual",
         "0,00|0,00"},
        {"select replace(to_char(to_date('05/03/2024', 'DD/MM/YYYY'), 'DD.MM.YYYY'), '.', ','), "
         "replace(to_char(to_date('05/03/2024', 'DD/MM/YYYY'), 'DD.MM.YYYY'), '.', ',' || '') "
         "from dual",
         "05,03,2024|05,03,2024"},
        {"select replace(to_char(valor, 'FM990.00'), '.', ','), "
         "replace(to_char(valor, 'FM990.00'), '.', ',' || '') from korva_fis.item where id = 3",
         "<null>|<null>"},
        {"select replace(to_char(1, 'X99'), '.', ',') from dual",
         "error: ORA-01481: invalid number format model"},
    });
}

TEST_F(Dialect, NullAndTextRules) {
    check({
        // The empty text is NULL: bound, stored and compared.
        {"insert into korva_fis.item (id, nome) values (10, :nome)",
         "done",
         {{"nome", db::Value(std::string())}}},
        {"insert into korva_fis.item (id, nome) values (11, '')", "done"},
        {"select count(*) from korva_fis.item where nome is null", "2"},
        {"select count(*) from dual where '' is null", "1"},
        {"select count(*) from dual where '' = ''", "0"},
        {"select count(*) from korva_fis.item where nome = :nome",
         "0",
         {{"nome", db::Value(std::string())}}},
        // || skips NULLs.
        {"select 'a' || null || 'b', nome || valor || '!', null || '' from korva_fis.item "
         "where id = 3",
         "ab|Costela!|<null>"},
        {"select nome || ' ' || valor from korva_fis.item where id = 1", "Alcatra 10,5"},
        // LIKE is case-sensitive; UPPER and LOWER fold accented letters.
        {"select count(*) from korva_fis.item where nome like 'a%'", "1"},
        {"select count(*) from korva_fis.item where nome like 'A%'", "1"},
        {"select count(*) from korva_fis.item where nome like '_ção'", "1"},
        {"select upper(nome), lower('AÇÃO É ÚNICA') from korva_fis.item where id = 4",
         "AÇÃO|ação é única"},
        {"select id from korva_fis.item where upper(nome) = 'AÇÃO'", "4"},
    });
}

TEST_F(Dialect, ImplicitConversionsOnSelectInsertAndUpdate) {
    const db::Value dateText(std::string("11/12/2025 12:00")), money(std::string("1.234,56"));
    check({
        {"select id from korva_fis.item where data = '10/12/2025'", "1"},
        {"select id from korva_fis.item where data between '10/12/2025' and '31/12/2025' "
         "order by id",
         "1;2"},
        {"select id from korva_fis.item where data = :d", "2", {{"d", dateText}}},
        {"select id from korva_fis.item where valor = '10,5'", "1"},
        {"select id from korva_fis.item where valor = :v",
         "2",
         {{"v", db::Value(std::string("20,25"))}}},
        {"select id from korva_fis.item where valor in ('0,1', '10,5') order by id", "1;4"},
        {"insert into korva_fis.item (id, nome, valor, data) values (20, 'Literal', '1.234,56', "
         "'05/01/2026')",
         "done"},
        {"insert into korva_fis.item (id, nome, valor, data) values (21, 'Bind', :v, :d)",
         "done",
         {{"v", money}, {"d", dateText}}},
        {"select id, valor, data, to_char(data, 'DD/MM/YYYY HH24:MI') from korva_fis.item "
         "where id >= 20 order by id",
         "20|1234,56|05/01/2026|05/01/2026 00:00;21|1234,56|11/12/2025 12:00:00|11/12/2025 "
         "12:00"},
        {"update korva_fis.item set valor = '7,25', data = '01/02/2026' where id = 1", "done"},
        {"update korva_fis.item set valor = :v, data = :d where id = 2",
         "done",
         {{"v", db::Value(std::string("3,5"))}, {"d", db::Value(std::string("02/02/2026"))}}},
        {"select valor + 1, data + 1 from korva_fis.item where id in (1, 2) order by id",
         "8,25|02/02/2026;4,5|03/02/2026"},
    });
}

TEST_F(Dialect, DatesAndTheirMasks) {
    check({
        {"select 'Dia ' || data, to_char(data), data || '' from korva_fis.item where id = 1",
         "Dia 10/12/2025|10/12/2025|10/12/2025"},
        {"select 'Vence ' || nvl(data, to_date('01/01/2026')) || ' ou ' || (data + 30) from "
         "korva_fis.item where id in (1, 3) order by id",
         "Vence 10/12/2025 ou 09/01/2026;Vence 01/01/2026 ou "},
        {"select data + 1, data - 1, data - to_date('01/12/2025'), data + 0.5 from "
         "korva_fis.item where id = 1",
         "11/12/2025|09/12/2025|9|10/12/2025 12:00:00"},
        {"select trunc(data), trunc(data, 'MM'), trunc(data, 'YYYY'), add_months(data, 2), "
         "last_day(data) from korva_fis.item where id = 2",
         "11/12/2025|01/12/2025|01/01/2025|11/02/2026 12:00:00|31/12/2025 12:00:00"},
        {"select add_months(to_date('31/01/2024'), 1), last_day(to_date('10/02/2024')) from dual",
         "29/02/2024|29/02/2024"},
        {"select to_date('05032024', 'DDMMYYYY'), to_date('2024-03-05 13:45', "
         "'YYYY-MM-DD HH24:MI') from dual",
         "05/03/2024|05/03/2024 13:45:00"},
        {"select to_char(data, 'DD'), to_char(data, 'MM'), to_char(data, 'YYYY'), "
         "to_char(data, 'RRRR'), to_char(data, 'YY') from korva_fis.item where id = 2",
         "11|12|2025|2025|25"},
        {"select to_char(data, 'DDMMYYYY'), to_char(data, 'MMYYYY'), to_char(data, 'YYYYMMDD'), "
         "to_char(data, 'HH24:MI:SS'), to_char(data, 'DD/MM/YYYY') from korva_fis.item "
         "where id = 2",
         "11122025|122025|20251211|12:00:00|11/12/2025"},
        {"select count(*) from korva_fis.item where data < to_date('01/01/2026') and "
         "data >= :d",
         "2",
         {{"d", db::Value(std::string("10/12/2025"))}}},
        {"select to_date('31/02/2024') from dual",
         "error: ORA-01839: date not valid for month specified"},
    });
}

// TRUNC(date) BETWEEN also reads the range on the date itself (for an index): the rows are those
// of the days, at their edges too, with bounds of a day and with a time.
TEST_F(Dialect, TruncatedDateBetweenKeepsTheRowsOfTheDays) {
    native(
        "INSERT INTO \"KORVA_FIS.ITEM\" VALUES (10, 'véspera', 1, 46001.99, 9), "
        "(11, 'início', 1, 46002, 9), (12, 'fim', 1, 46004.999, 9), (13, 'depois', 1, 46005, 9)");
    const db::Value dia11(db::dates::encode(2025, 12, 11)), dia13(db::dates::encode(2025, 12, 13));
    const db::Value meioDia11(db::DateTime{db::dates::encode(2025, 12, 11).days + 0.5});
    const char *const porParametros =
        "select id from korva_fis.item where trunc(data) between :a and :b order by id";
    check({
        {porParametros, "2;11;12", {{"a", dia11}, {"b", dia13}}},
        {porParametros, "12", {{"a", meioDia11}, {"b", dia13}}},
        {porParametros, "", {{"a", dia11}, {"b", db::Value()}}},
        {"select id from korva_fis.item where trunc(data) between to_date('11/12/2025', "
         "'DD/MM/YYYY') and to_date('13/12/2025', 'DD/MM/YYYY') order by id",
         "2;11;12"},
        {"select id from korva_fis.item where trunc(data) not between :a and :b order by id",
         "1;4;10;13",
         {{"a", dia11}, {"b", dia13}}},
    });
}

TEST_F(Dialect, NumbersWithDecimalResults) {
    check({
        {"select trunc(1.15, 2), round(2.675, 2), round(1250, -2), trunc(-1.59, 1), round(2.5), "
         "trunc(7.9) from dual",
         "1,15|2,68|1300|-1,5|3|7"},
        {"select 0.1 + 0.2 - 0.3, 1 / 4 from dual", "0|0,25"},
        {"select count(*) from dual where 0.1 + 0.2 - 0.3 > 0", "0"},
        {"select count(*) from dual where 0.1 + 0.2 - 0.3 = 0", "1"},
        {"select sum(valor) - 30.85 from korva_fis.item", "0"},
        {"select to_char(1234.5, 'FM9999999999999990.00'), "
         "to_char(0.5, 'fm9999999999999990.000'), to_char(123, '0000000'), "
         "to_char(-123, '0000000'), to_char(0, 'FM9999999999999990.00') from dual",
         "1234.50|0.500| 0000123|-0000123|0.00"},
        {"select to_number('1.234,56'), to_number('12,5') * 2, to_char(1.5), to_char(0.25) "
         "from dual",
         "1234,56|25|1,5|,25"},
        {"select mod(10, 3), mod(-10, 3), mod(7, 0), abs(-2.5), sign(-3), sign(0), floor(-1.5), "
         "ceil(1.2) from dual",
         "1|-1|7|2,5|-1|0|-2|2"},
        {"select to_number('abc') from dual", "error: ORA-01722: invalid number"},
    });
}

TEST_F(Dialect, ChoiceAndTextFunctions) {
    check({
        {"select nvl(valor, 0), nvl2(valor, 'com', 'sem') from korva_fis.item order by id",
         "10,5|com;20,25|com;0|sem;0,1|com"},
        {"select decode(grupo, 1, 'um', 2, 'dois', 'outro'), decode(valor, null, 'nulo', 'x') "
         "from korva_fis.item order by id",
         "um|x;um|x;dois|nulo;dois|x"},
        {"select greatest(3, 10, 2), least(3, 10, 2), greatest('b', 'abc'), "
         "greatest(1, null) from dual",
         "10|2|b|<null>"},
        {"select lpad('7', 5, '0'), rpad('ab', 4, '*'), lpad('abcdef', 3), rpad('x', 3) || '|' "
         "from dual",
         "00007|ab**|abc|x  |"},
        {"select substr('ABCDEF', -3), substr('ABCDEF', -3, 2), substr('ação', 2, 2), "
         "substr('ABC', 0, 1) from dual",
         "DEF|DE|çã|A"},
        {"select instr('banana', 'an'), instr('banana', 'an', 3), instr('banana', 'an', -1), "
         "instr('banana', 'x') from dual",
         "2|4|4|0"},
        {"select translate('1.234-5', '.-', ' '), replace('a-b-c', '-'), "
         "replace('a-b', '-', '+') from dual",
         "1 2345|abc|a+b"},
        {"select '[' || trim('  x  ') || ']', ltrim('xxyx', 'x'), rtrim('12300', '0'), "
         "length('ação'), length('') from dual",
         "[x]|yx|123|4|<null>"},
    });
}

TEST_F(Dialect, RownumAndRowNumber) {
    check({
        {"select rownum, nome from korva_fis.item where grupo = 1 order by id",
         "1|Alcatra;2|Picanha"},
        // The limit comes before the ORDER BY of the same query.
        {"select nome from korva_fis.item where rownum <= 2 order by nome", "Alcatra;Picanha"},
        {"select id from korva_fis.item where rownum < 3 and grupo = 2", "3;4"},
        {"select id from korva_fis.item where rownum = 2", ""},
        // Over an ordered inline view the view's order holds.
        {"select * from (select nome from korva_fis.item order by valor desc nulls last) where "
         "rownum = 1",
         "Picanha"},
        {"select nome, rownum from (select nome from korva_fis.item order by nome) where "
         "rownum <= 2",
         "Alcatra|1;Costela|2"},
        {"select id, row_number() over (partition by grupo order by valor desc) from "
         "korva_fis.item order by id",
         "1|2;2|1;3|2;4|1"},
    });
}

TEST_F(Dialect, NamesOfTheResultFields) {
    EXPECT_EQ(fieldNames("select id, Nome, nome \"Apelido\", valor total, nvl(valor, 0), 'x', "
                         "sysdate, i.grupo from korva_fis.item i"),
              "ID|NOME|Apelido|TOTAL|NVL(VALOR,0)|'X'|SYSDATE|GRUPO");
    native("CREATE TABLE \"Mista\" (\"Coluna\" INTEGER)");
    native("INSERT INTO \"Mista\" VALUES (5)");
    EXPECT_EQ(fieldNames("select \"Coluna\", \"Coluna\" + 1 \"Mais\" from \"Mista\""),
              "Coluna|Mais");
    check({{"select \"Coluna\" from \"Mista\"", "5"}});
}

TEST_F(Dialect, AnonymousBlocks) {
    const char *block = "BEGIN\n"
                        "  korva.pkg_dialeto.registra(p_id => :id, p_texto => :texto);\n"
                        "  UPDATE korva_fis.item SET nome = :texto WHERE id = :id;\n"
                        "  IF SQL%ROWCOUNT = 0 THEN\n"
                        "    INSERT INTO korva_fis.item (id, nome) VALUES (:id, :texto);\n"
                        "  END IF;\n"
                        "  COMMIT;\n"
                        "END;";
    check({
        {block, "done", {{"id", db::Value(1)}, {"texto", db::Value(std::string("Maminha"))}}},
        {block, "done", {{"id", db::Value(9)}, {"texto", db::Value(std::string("Cupim"))}}},
        {"select id, nome from korva_fis.item where id in (1, 9) order by id", "1|Maminha;9|Cupim"},
        {"select id, texto from korva.registro order by id", "1|Maminha;9|Cupim"},
        // A handled error undoes only the failed statement.
        {"BEGIN\n"
         "  UPDATE korva_fis.item SET valor = 1 WHERE id = 2;\n"
         "  INSERT INTO korva_fis.item (id) VALUES (1);\n"
         "EXCEPTION WHEN others THEN null;\n"
         "END;",
         "done"},
        {"select valor from korva_fis.item where id = 2", "1"},
        // A failure handled by an inner block keeps what came before it and runs the handler.
        {"begin insert into korva_fis.item (id, nome) values (20, 'a');\n"
         " begin insert into korva_fis.item (id, nome) values (20, 'dup');\n"
         " exception when others then\n"
         "  insert into korva_fis.item (id, nome) values (21, 'tratado'); end; end;",
         "done"},
        {"select id, nome from korva_fis.item where id in (20, 21) order by id", "20|a;21|tratado"},
        // An unhandled one undoes the whole block: its update and its insert.
        {"BEGIN UPDATE korva_fis.item SET valor = 2 WHERE id = 2; "
         "INSERT INTO korva_fis.item (id) VALUES (22); "
         "INSERT INTO korva_fis.item (id) VALUES (1); END;",
         "error: UNIQUE constraint failed: KORVA_FIS.ITEM.ID"},
        {"select valor from korva_fis.item where id = 2", "1"},
        {"select count(*) from korva_fis.item where id = 22", "0"},
    });
    // Update else insert through a declared variable and SQL%ROWCOUNT, run twice.
    const char *upsert = "declare v_nome varchar2(40); begin\n"
                         " v_nome := upper(:nome);\n"
                         " update korva_fis.item set nome = v_nome where id = :id;\n"
                         " if sql%rowcount = 0 then\n"
                         "  insert into korva_fis.item (id, nome) values (:id, v_nome);\n"
                         " end if;\n"
                         " commit;\n"
                         "end;";
    check({
        {upsert, "done", {{"id", db::Value(7.0)}, {"nome", db::Value(std::string("primeiro"))}}},
        {upsert, "done", {{"id", db::Value(7.0)}, {"nome", db::Value(std::string("segundo"))}}},
        {"select count(*), max(nome) from korva_fis.item where id = 7", "1|SEGUNDO"},
    });
}

TEST_F(Dialect, SessionPrivateTableKeepsRowsAcrossCommits) {
    check({{"create global temporary table korva.clausula_in (id number(10), data date) on "
            "commit preserve rows",
            "done"},
           {"insert into korva.clausula_in (id) values (5)", "done"}});
    database_->startTransaction();
    // A date bound as text, as the key sets' writers bind every value.
    check({{"insert into korva.clausula_in (id, data) values (6, :dados)",
            "done",
            {{"dados", db::Value(std::string("01/03/2019"))}}}});
    database_->commit();
    check({{"begin insert into korva.clausula_in (id) values (7); commit; end;", "done"},
           {"select id from korva.clausula_in order by id", "5;6;7"},
           {"select id, data from korva.clausula_in where data = '01/03/2019'", "6|01/03/2019"}});
    // A second connection to the same database sees its tables but not this one.
    auto other = db::defaultBackend().open({{"SERVER NAME", uri_}, {"USER NAME", "outro"}});
    EXPECT_NO_THROW(other->query("select count(*) from korva_fis.item", {}));
    EXPECT_THROW(other->query("select count(*) from korva.clausula_in", {}), db::Error);
}

TEST_F(Dialect, BadInputRaisesAndChangesNothing) {
    check({
        {"select * from korva_fis.nao_existe", "error: no such table: KORVA_FIS.NAO_EXISTE"},
        {"select korva.pkg_dialeto.nao_existe(1) from dual",
         "error: no such function: KORVA__PKG_DIALETO__NAO_EXISTE"},
        {"select valor + 'abc' from korva_fis.item", "error: ORA-01722: invalid number"},
        {"insert into korva_fis.item (id, valor) values (30, 'abc')",
         "error: ORA-01722: invalid number"},
        {"insert into korva_fis.item (id, valor) values (31, :v)",
         "error: ORA-01722: invalid number",
         {{"v", db::Value(std::string("dez"))}}},
        {"update korva_fis.item set valor = 'x' where id = 1", "error: ORA-01722: invalid number"},
        {"select count(*), sum(valor) from korva_fis.item", "4|30,85"},
    });
}

} // namespace
