#include "platform/db/ascii.h"
#include "platform/db/blockrunner.h"
#include "platform/db/error.h"
#include "platform/db/routines.h"
#include "platform/db/sqlite/backend.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using db::Bind;
using db::Binds;
using db::Value;
using Rows = std::vector<std::vector<Value>>;
using Log = std::vector<std::string>;

class FakeCursor : public db::Cursor {
public:
    explicit FakeCursor(Rows rows) : rows_(std::move(rows)) {}
    int columnCount() const override {
        return rows_.empty() ? 1 : static_cast<int>(rows_.front().size());
    }
    const db::ColumnInfo &column(int) const override { return info_; }
    bool next() override { return ++at_ < static_cast<int>(rows_.size()); }
    Value value(int column) const override {
        return rows_.at(static_cast<size_t>(at_)).at(static_cast<size_t>(column));
    }

private:
    Rows rows_;
    db::ColumnInfo info_;
    int at_ = -1;
};

// Records every call; a statement holding `failOn` fails with `failMessage`. Savepoint names are
// logged by order of first appearance ("blk1", "st2"), since the runner numbers them globally.
class FakeConnection : public db::Connection {
public:
    Log log;
    std::vector<Binds> executedBinds;
    std::string failOn;
    std::string failMessage = "ORA-00942: table or view does not exist";
    long long rowsAffected = 1;
    bool transaction = false;
    std::function<Rows(const std::string &sql)> answer = [](const std::string &) {
        return Rows{{Value(1)}};
    };

    std::unique_ptr<db::Cursor> query(std::string_view sql, const Binds &) override {
        log.push_back("query " + std::string(sql));
        failIfAsked(sql);
        return std::make_unique<FakeCursor>(answer(std::string(sql)));
    }
    long long execute(std::string_view sql, const Binds &binds, db::Outs *) override {
        log.push_back("execute " + std::string(sql));
        executedBinds.push_back(binds);
        failIfAsked(sql);
        return rowsAffected;
    }
    void executeNative(std::string_view) override {}
    void begin() override { transaction = true; }
    void commit() override { transaction = false; }
    void rollback() override {
        log.push_back("rollback");
        transaction = false;
    }
    bool inTransaction() const override { return transaction; }
    void savepoint(const std::string &name) override { log.push_back("savepoint " + alias(name)); }
    void releaseSavepoint(const std::string &name) override {
        log.push_back("release " + alias(name));
    }
    void rollbackToSavepoint(const std::string &name) override {
        log.push_back("rollback to " + alias(name));
    }
    void commitAll() override { log.push_back("commit all"); }
    std::string user() const override { return "TESTER"; }

    // The log without savepoint traffic: what the database was asked to do.
    Log statements() const {
        Log out;
        for (const auto &line : log)
            if (line.starts_with("execute ") || line.starts_with("query ") ||
                line.starts_with("commit") || line == "rollback")
                out.push_back(line);
        return out;
    }

private:
    std::map<std::string, std::string> aliases_;
    std::map<std::string, int> counters_;

    std::string alias(const std::string &name) {
        auto it = aliases_.find(name);
        if (it != aliases_.end())
            return it->second;
        const std::string prefix = name.substr(0, name.find('_'));
        return aliases_[name] = prefix + std::to_string(++counters_[prefix]);
    }
    void failIfAsked(std::string_view sql) const {
        if (!failOn.empty() && sql.find(failOn) != std::string_view::npos)
            throw db::Error(failMessage);
    }
};

const Value *bindValue(const Binds &binds, std::string_view name) {
    for (const auto &b : binds)
        if (b.name == name)
            return &b.value;
    return nullptr;
}

// The error message a block ends with; empty when it succeeds.
std::string failure(FakeConnection &conn, std::string_view block, const Binds &binds = {},
                    db::Outs *outs = nullptr) {
    try {
        db::runBlock(conn, block, binds, outs);
    } catch (const db::Error &e) {
        return e.what();
    }
    return "";
}

// --- parsing: what reaches the database ------------------------------------------------------

struct ParseCase {
    const char *what;
    const char *block;
    Log statements;
};

void PrintTo(const ParseCase &c, std::ostream *os) {
    *os << c.what;
}

class BlockParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(BlockParsing, SendsEachStatementAsWritten) {
    FakeConnection conn;
    db::runBlock(conn, GetParam().block, {{"b", Value(7), db::DataType::Integer}}, nullptr);
    EXPECT_EQ(conn.statements(), GetParam().statements);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockParsing,
    testing::Values(
        ParseCase{"literals holding ';' and END",
                  "begin insert into t values ('a;b', 'END;', 'it''s'); end;",
                  {"execute insert into t values ('a;b', 'END;', 'it''s')"}},
        ParseCase{"comments between and inside statements",
                  "begin -- a note; end;\n delete t /* ; end; */ where x = 1; null; end;",
                  {"execute delete t /* ; end; */ where x = 1"}},
        ParseCase{"nested blocks",
                  "BEGIN begin null; end; update t set a = 1;\n begin delete t; end; END;",
                  {"execute update t set a = 1", "execute delete t"}},
        ParseCase{"lines joined without breaks",
                  "BEGIN  DELETE KORVA_FIS.INCONSISTENCIA;END;",
                  {"execute DELETE KORVA_FIS.INCONSISTENCIA"}},
        ParseCase{"quoted identifiers",
                  "begin update \"T;1\" set \"END\" = :b; end;",
                  {"execute update \"T;1\" set \"END\" = :b"}},
        ParseCase{"variables become binds, qualified names stay",
                  "declare v number; w varchar2(10) := 'x'; begin\n"
                  "update t set a = v, t.v = w where b = :b and s.v.nextval > 0; end;",
                  {"execute update t set a = :PLSQL_V1_V, t.v = :PLSQL_V2_W where b = :b and "
                   "s.v.nextval > 0"}},
        ParseCase{
            "a shadowing variable gets its own bind",
            "declare v number; begin declare v date; begin delete t where d = v; end; "
            "delete t where n = v; end;",
            {"execute delete t where d = :PLSQL_V2_V", "execute delete t where n = :PLSQL_V1_V"}},
        ParseCase{
            "COMMIT WORK and a label after END", "begin commit work; end blk;", {"commit all"}}),
    [](const auto &info) {
        std::string name = info.param.what;
        for (char &c : name)
            if (!db::ascii::isAlnum(c))
                c = '_';
        return name;
    });

TEST(BlockParsing, RejectsTextOutsideTheSubset) {
    struct Case {
        const char *block;
        const char *messageStart;
    } cases[] = {
        {"begin null;", "PLS-00103"},
        {"begin null; end; extra", "PLS-00103"},
        {"select 1 from dual", "PLS-00103"},
        {"begin select 1 from dual; end;", "PLS-00428"},
        {"begin insert into t values ('x); end;", "ORA-01756"},
        {"begin if 1 = 1 then null; end; end;", "PLS-00103"},
        {"declare cursor c is select 1 from dual; begin null; end;", "PLS-00103"},
    };
    for (const auto &c : cases) {
        FakeConnection conn;
        const std::string error = failure(conn, c.block);
        EXPECT_TRUE(error.starts_with(c.messageStart)) << c.block << ": " << error;
        EXPECT_TRUE(conn.log.empty()) << c.block << " touched the database";
    }
}

// --- procedure calls -------------------------------------------------------------------------

class ProcedureCalls : public testing::Test {
protected:
    FakeConnection conn;
    std::vector<db::CallArg> received;

    void SetUp() override {
        db::Routines::instance().addProcedure(
            "TEST_BLK.PKG.RECORD", [this](db::ProcedureCall &c) { received = c.args(); });
        db::Routines::instance().addProcedure(
            "test_blk.pkg.give", [](db::ProcedureCall &c) { c.setOut("p_out", Value(42)); });
    }
};

TEST_F(ProcedureCalls, PassesNamedAndPositionalArgumentsWithTheirValues) {
    conn.answer = [](const std::string &) { return Rows{{Value("now")}}; };
    db::runBlock(conn,
                 "begin test_blk.Pkg.Record(:A, -2.5, p_txt => 'it''s', p_null => NULL,"
                 " p_when => SYSDATE, p_num => 10); end;",
                 {{"a", Value(3.0), db::DataType::Float}}, nullptr);
    ASSERT_EQ(received.size(), 6u);
    EXPECT_EQ(received[0].name, "");
    EXPECT_EQ(received[0].value, Value(3.0));
    EXPECT_EQ(received[0].bind, "A");
    EXPECT_EQ(received[1].value, Value(-2.5));
    EXPECT_EQ(received[2].name, "P_TXT");
    EXPECT_EQ(received[2].value, Value("it's"));
    EXPECT_TRUE(received[3].value.isNull());
    EXPECT_EQ(received[4].value, Value("now"));
    EXPECT_EQ(received[5].value, Value(10));
    EXPECT_EQ(conn.statements(), Log{"query SELECT SYSDATE FROM DUAL"});
}

TEST_F(ProcedureCalls, CallWithoutArgumentsFindsTheProcedure) {
    received.push_back({"X", Value(1), ""});
    db::runBlock(conn, "BEGIN TEST_BLK.PKG.RECORD; END;", {}, nullptr);
    EXPECT_TRUE(received.empty());
}

TEST_F(ProcedureCalls, MissingBindUndoesTheBlock) {
    EXPECT_EQ(failure(conn, "begin delete t; test_blk.pkg.record(p => :nope); end;"),
              "ORA-01008: not all variables bound");
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(conn.log, (Log{"savepoint blk1", "savepoint st1", "execute delete t", "release st1",
                             "savepoint st2", "rollback to st2", "release st2", "rollback to blk1",
                             "release blk1"}));
}

TEST_F(ProcedureCalls, UnknownProcedureFailsBeforeTheBlockRuns) {
    EXPECT_EQ(failure(conn, "begin delete t; begin test_blk.pkg.missing(1); exception when "
                            "others then null; end; end;"),
              "PLS-00201: identifier 'TEST_BLK.PKG.MISSING' must be declared");
    EXPECT_TRUE(conn.log.empty());
}

TEST_F(ProcedureCalls, OutArgumentsReachTheCallerAndLaterStatements) {
    db::Outs outs;
    db::runBlock(conn,
                 "declare v number; begin test_blk.pkg.give(p_out => :res);\n"
                 " test_blk.pkg.give(p_out => v); update t set a = :res, b = v; end;",
                 {{"res", Value(), db::DataType::Float}}, &outs);
    EXPECT_EQ(outs, (db::Outs{{"RES", Value(42)}}));
    ASSERT_EQ(conn.executedBinds.size(), 1u);
    EXPECT_EQ(*bindValue(conn.executedBinds[0], "res"), Value(42));
    EXPECT_EQ(*bindValue(conn.executedBinds[0], "PLSQL_V1_V"), Value(42.0)); // NUMBER
}

TEST_F(ProcedureCalls, OutArgumentGivenAsLiteralIsRefused) {
    EXPECT_EQ(failure(conn, "begin test_blk.pkg.give(p_out => 1); end;"),
              "PLS-00363: expression 'P_OUT' cannot be used as an assignment target");
}

// --- control flow and values -----------------------------------------------------------------

constexpr const char *kUpsert = "begin update t set a = :a where k = :k;\n"
                                " if sql%rowcount = 0 then insert into t values (:k, :a); end if;\n"
                                "end;";

TEST(BlockFlow, InsertsOnlyWhenTheUpdateFoundNoRow) {
    for (long long updated : {0LL, 1LL}) {
        FakeConnection conn;
        conn.rowsAffected = updated;
        conn.answer = [](const std::string &sql) {
            return Rows{{Value(sql.find("WHEN 0 = 0") != std::string::npos ? 1 : 0)}};
        };
        db::runBlock(conn, kUpsert, {{"a", Value(1), {}}, {"k", Value(2), {}}}, nullptr);
        Log expected{"execute update t set a = :a where k = :k",
                     "query SELECT CASE WHEN " + std::to_string(updated) +
                         " = 0 THEN 1 ELSE 0 END FROM DUAL"};
        if (updated == 0)
            expected.push_back("execute insert into t values (:k, :a)");
        EXPECT_EQ(conn.statements(), expected) << "rows updated: " << updated;
    }
}

TEST(BlockFlow, ElsifAndElseTakeTheFirstTrueBranch) {
    FakeConnection conn;
    conn.answer = [](const std::string &sql) {
        return Rows{{Value(sql.find(":x = 2") != std::string::npos ? 1 : 0)}};
    };
    db::runBlock(conn,
                 "begin if :x = 1 then delete a; elsif :x = 2 then delete b; "
                 "elsif :x = 2 then delete c; else delete d; end if; end;",
                 {{"x", Value(2), {}}}, nullptr);
    Log statements = conn.statements();
    ASSERT_FALSE(statements.empty());
    EXPECT_EQ(statements.back(), "execute delete b");
    EXPECT_EQ(statements.size(), 3u); // two conditions asked, one statement run
}

TEST(BlockFlow, SelectIntoDemandsExactlyOneRow) {
    struct Case {
        Rows rows;
        const char *outcome;
    } cases[] = {
        {{}, "ORA-01403: no data found"},
        {{{Value(1), Value("a")}, {Value(2), Value("b")}},
         "ORA-01422: exact fetch returns more than requested number of rows"},
        {{{Value(5), Value("x")}}, "ok"},
    };
    for (const auto &c : cases) {
        FakeConnection conn;
        conn.answer = [&](const std::string &) { return c.rows; };
        db::Outs outs;
        std::string outcome = failure(conn,
                                      "declare n number; begin select id, nome into n, :nome "
                                      "from t where k = n; update t set a = n; end;",
                                      {{"nome", Value(), {}}}, &outs);
        if (outcome.empty())
            outcome = "ok";
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(conn.statements().front(), "query select id, nome from t where k = :PLSQL_V1_N");
        if (outcome == "ok") {
            EXPECT_EQ(outs, (db::Outs{{"NOME", Value("x")}}));
            EXPECT_EQ(*bindValue(conn.executedBinds.at(0), "PLSQL_V1_N"), Value(5.0));
        }
    }
}

TEST(BlockFlow, HandlersMatchByExceptionName) {
    FakeConnection conn;
    conn.answer = [](const std::string &) { return Rows{}; };
    db::runBlock(conn,
                 "declare n number; begin\n"
                 " begin select 1 into n from dual; exception when too_many_rows then delete a;\n"
                 " when no_data_found then delete b; end;\nend;",
                 {}, nullptr);
    EXPECT_EQ(conn.statements().back(), "execute delete b");

    // A handler that does not match lets the error through, and RAISE; rethrows it.
    for (const char *block :
         {"begin delete t; exception when no_data_found then null; end;",
          "begin delete t; exception when others then update log set n = 1; raise; end;"}) {
        FakeConnection failing;
        failing.failOn = "delete t";
        EXPECT_EQ(failure(failing, block), "ORA-00942: table or view does not exist") << block;
    }
}

TEST(BlockFlow, AssignmentsAndApplicationErrors) {
    FakeConnection conn;
    conn.answer = [](const std::string &) { return Rows{{Value("ab")}}; };
    db::Outs outs;
    EXPECT_EQ(failure(conn,
                      "declare v varchar2(10) := 'a'; begin v := v || 'b'; :r := v;\n"
                      " raise_application_error(-20001, 'Falta ' || v); end;",
                      {{"r", Value(), {}}}, &outs),
              "ORA-20001: ab");
    EXPECT_EQ(conn.statements(), (Log{"query SELECT :PLSQL_V1_V || 'b' FROM DUAL",
                                      "query SELECT 'Falta ' || :PLSQL_V1_V FROM DUAL"}));
    EXPECT_EQ(outs, (db::Outs{{"R", Value("ab")}}));
}

TEST(BlockFlow, ReturnsTheRowCountOfTheLastDml) {
    FakeConnection conn;
    conn.rowsAffected = 4;
    EXPECT_EQ(db::runBlock(conn, "begin delete t; null; end;", {}, nullptr), 4);
    EXPECT_EQ(db::runBlock(conn, "begin null; end;", {}, nullptr), 0);
}

// --- atomicity -------------------------------------------------------------------------------

struct AtomicityCase {
    const char *what;
    const char *block;
    const char *failOn;
    const char *error; // empty: the block succeeds
    Log log;
};

void PrintTo(const AtomicityCase &c, std::ostream *os) {
    *os << c.what;
}

class BlockAtomicity : public testing::TestWithParam<AtomicityCase> {};

TEST_P(BlockAtomicity, UndoesWhatOracleUndoes) {
    const auto &c = GetParam();
    FakeConnection conn;
    conn.failOn = c.failOn;
    EXPECT_EQ(failure(conn, c.block), c.error);
    EXPECT_EQ(conn.log, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Savepoints, BlockAtomicity,
    testing::Values(
        AtomicityCase{"success",
                      "begin update a; delete b; end;",
                      "",
                      "",
                      {"savepoint blk1", "savepoint st1", "execute update a", "release st1",
                       "savepoint st2", "execute delete b", "release st2", "release blk1"}},
        AtomicityCase{"handled failure undoes only its statement",
                      "begin update a;\n begin delete b; exception when others then null; end;\n"
                      " insert c; end;",
                      "delete b",
                      "",
                      {"savepoint blk1", "savepoint st1", "execute update a", "release st1",
                       "savepoint st2", "execute delete b", "rollback to st2", "release st2",
                       "savepoint st3", "execute insert c", "release st3", "release blk1"}},
        AtomicityCase{"unhandled failure undoes the whole block",
                      "begin update a; insert c; end;",
                      "insert c",
                      "ORA-00942: table or view does not exist",
                      {"savepoint blk1", "savepoint st1", "execute update a", "release st1",
                       "savepoint st2", "execute insert c", "rollback to st2", "release st2",
                       "rollback to blk1", "release blk1"}},
        AtomicityCase{"commit starts a new block savepoint",
                      "begin update a; commit; delete b; end;",
                      "delete b",
                      "ORA-00942: table or view does not exist (the work before the block's "
                      "COMMIT was committed)",
                      {"savepoint blk1", "savepoint st1", "execute update a", "release st1",
                       "commit all", "savepoint blk2", "savepoint st2", "execute delete b",
                       "rollback to st2", "release st2", "rollback to blk2", "release blk2"}},
        AtomicityCase{"rollback outside a transaction returns to the block's start",
                      "begin update a; rollback; end;",
                      "",
                      "",
                      {"savepoint blk1", "savepoint st1", "execute update a", "release st1",
                       "rollback to blk1", "release blk1"}}),
    [](const auto &info) {
        std::string name = info.param.what;
        for (char &c : name)
            if (!db::ascii::isAlnum(c))
                c = '_';
        return name;
    });

TEST(BlockAtomicity, RollbackInsideATransactionRollsTheSessionBack) {
    FakeConnection conn;
    conn.transaction = true;
    db::runBlock(conn, "begin rollback; delete b; end;", {}, nullptr);
    EXPECT_EQ(conn.log, (Log{"savepoint blk1", "rollback", "savepoint blk2", "savepoint st1",
                             "execute delete b", "release st1", "release blk2"}));
}

constexpr const char *kAuditBlock =
    "begin\n begin\n  insert into KORVA.LOG_KORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO)\n"
    "    values (USER, sysdate, :form, :action, :log ); \n  commit;\n EXCEPTION WHEN others "
    "THEN\n   null;\n end;\nend;";
constexpr const char *kAuditInsert =
    "execute insert into KORVA.LOG_KORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO)\n"
    "    values (USER, sysdate, :form, :action, :log )";

TEST(AuditBlock, CommitsTheLogRowWithItsBinds) {
    FakeConnection conn;
    const Binds binds{{"form", Value("F_Teste"), db::DataType::Text},
                      {"action", Value("Abrir"), db::DataType::Text},
                      {"log", Value("texto; com END"), db::DataType::Text}};
    db::runBlock(conn, kAuditBlock, binds, nullptr);
    // Nothing is taken again after the final COMMIT.
    EXPECT_EQ(conn.log,
              (Log{"savepoint blk1", "savepoint st1", kAuditInsert, "release st1", "commit all"}));
    ASSERT_EQ(conn.executedBinds.size(), 1u);
    EXPECT_EQ(*bindValue(conn.executedBinds[0], "log"), Value("texto; com END"));
}

TEST(AuditBlock, FailingInsertIsSwallowedAndCommitsNothing) {
    FakeConnection conn;
    conn.failOn = "LOG_KORVA";
    EXPECT_EQ(
        failure(conn, kAuditBlock,
                {{"form", Value("F"), {}}, {"action", Value("A"), {}}, {"log", Value("L"), {}}}),
        "");
    EXPECT_EQ(conn.log, (Log{"savepoint blk1", "savepoint st1", kAuditInsert, "rollback to st1",
                             "release st1", "release blk1"}));
}

// --- on the SQLite backend -------------------------------------------------------------------

class BlocksOnSqlite : public testing::Test {
protected:
    db::sqlite::SqliteConnection conn{":memory:", "TESTER"};

    void SetUp() override {
        conn.executeNative("CREATE TABLE \"KORVA_FIS.BLK_ITEM\" (ID NUMBER(10) PRIMARY KEY, "
                           "NOME VARCHAR2(40))");
    }
    long long count(const std::string &where = "1 = 1") {
        auto c = conn.query("SELECT COUNT(*) FROM KORVA_FIS.BLK_ITEM WHERE " + where, {});
        c->next();
        return c->value(0).toInteger();
    }
    void createLogTable() {
        conn.executeNative("CREATE TABLE \"KORVA.LOG_KORVA\" (USUARIO VARCHAR2(30), DATA DATE, "
                           "FORM VARCHAR2(60), ACTION VARCHAR2(60), OBSERVACAO VARCHAR2(400))");
    }
    const Binds auditBinds{{"form", Value("F_Teste"), db::DataType::Text},
                           {"action", Value("Abrir"), db::DataType::Text},
                           {"log", Value("x"), db::DataType::Text}};
};

TEST_F(BlocksOnSqlite, AuditBlockCommitsThePendingWorkOfTheSession) {
    createLogTable();
    conn.begin();
    conn.execute("INSERT INTO KORVA_FIS.BLK_ITEM (ID, NOME) VALUES (1, 'a')", {});
    conn.execute(kAuditBlock, auditBinds);
    EXPECT_FALSE(conn.inTransaction());
    conn.rollback(); // nothing left to undo
    EXPECT_EQ(count(), 1);
    auto c = conn.query("SELECT USUARIO, FORM FROM KORVA.LOG_KORVA", {});
    ASSERT_TRUE(c->next());
    EXPECT_EQ(c->value(0), Value("TESTER"));
    EXPECT_EQ(c->value(1), Value("F_Teste"));
}

TEST_F(BlocksOnSqlite, AuditBlockWithoutItsTableCommitsNothing) {
    conn.begin();
    conn.execute("INSERT INTO KORVA_FIS.BLK_ITEM (ID, NOME) VALUES (1, 'a')", {});
    EXPECT_NO_THROW(conn.execute(kAuditBlock, auditBinds));
    EXPECT_TRUE(conn.inTransaction());
    conn.rollback();
    EXPECT_EQ(count(), 0);
}

TEST_F(BlocksOnSqlite, ProceduresRunOnTheSameConnectionAndReturnOuts) {
    db::Routines::instance().addProcedure(
        "KORVA_FIS.BLK_PKG.ADD_ITEM", [](db::ProcedureCall &call) {
            call.connection().execute(
                "INSERT INTO KORVA_FIS.BLK_ITEM (ID, NOME) VALUES (:id, :nome)",
                {{"id", call.arg("p_id", 0), db::DataType::Float},
                 {"nome", call.arg("p_nome", 1), db::DataType::Text}});
            call.setOut("p_total", Value(42));
        });
    db::Outs outs;
    conn.execute(
        "BEGIN KORVA_FIS.BLK_PKG.ADD_ITEM(p_id => :id, p_nome => 'x', p_total => :total);\n"
        "END;",
        {{"id", Value(3.0), db::DataType::Float}, {"total", Value(), {}}}, &outs);
    EXPECT_EQ(count("ID = 3 AND NOME = 'x'"), 1);
    EXPECT_EQ(outs, (db::Outs{{"TOTAL", Value(42)}}));
}

} // namespace
