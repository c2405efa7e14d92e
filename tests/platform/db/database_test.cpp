#include "fixture.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

using db::Database;
using db::Query;
using db::Session;

class DatabaseTest : public DbFixture {};

TEST_F(DatabaseTest, DatabaseNamesMatchWithoutCase) {
    EXPECT_EQ(Session::defaultSession().findDatabase("DATA_BASE"), database.get());
    EXPECT_EQ(Session::defaultSession().findDatabase("data_base"), database.get());
    Query q("Nao_Existe");
    q.setSql("SELECT 1 FROM DUAL");
    EXPECT_THROW(q.open(), db::Error);
}

TEST_F(DatabaseTest, HandleOfAnotherSessionIsRefused) {
    Session other("Other");
    db::Handle foreign = other.openHandle({"SERVER NAME=:memory:"});
    Database d;
    try {
        d.setHandle(foreign);
        FAIL();
    } catch (const db::Error &e) {
        EXPECT_STREQ(e.what(), "Database handle owned by a different session");
    }
    EXPECT_FALSE(d.connected());
}

TEST_F(DatabaseTest, DetachingLeavesTheHostConnectionOpenAndClosesDatasets) {
    Query q;
    q.setSql("SELECT ID FROM KORVA_FIS.ITEM");
    q.open();
    database->setHandle(0);
    EXPECT_FALSE(q.active());
    EXPECT_FALSE(database->connected());
    // The host's connection still holds the data.
    Database again;
    again.setDatabaseName("Again");
    again.setHandle(handle);
    Query r("Again");
    r.setSql("SELECT COUNT(*) N FROM KORVA_FIS.ITEM");
    r.open();
    EXPECT_EQ(r.fieldByName("N").asInteger(), 3);
}

// A query found by name opens in the first database of that name; once another is first, it
// leaves the list of the one it was opened in: a later close of that one leaves it alone.
TEST_F(DatabaseTest, AQueryLeavesTheListOfTheDatabaseItWasOpenedIn) {
    Database segunda;
    segunda.setDatabaseName("Data_Base");
    segunda.setHandle(handle);
    auto paraOFim = [](Database &d) {
        Session::defaultSession().removeDatabase(&d);
        Session::defaultSession().addDatabase(&d);
    };
    paraOFim(*database); // the second database is the one the name finds
    Query q;
    q.setSql("SELECT ID FROM KORVA_FIS.ITEM");
    q.open();
    paraOFim(segunda);
    q.close();
    q.open(); // now in the fixture's database
    segunda.setHandle(0);
    EXPECT_TRUE(q.active());
    database->setHandle(0);
    EXPECT_FALSE(q.active());
}

namespace {

// Passes every call on to a connection of the backend and counts the statements it is given.
class CountingConnection : public db::Connection {
public:
    explicit CountingConnection(std::unique_ptr<db::Connection> inner) : inner_(std::move(inner)) {}
    std::unique_ptr<db::Cursor> query(std::string_view sql, const db::Binds &b) override {
        ++statements;
        return inner_->query(sql, b);
    }
    long long execute(std::string_view sql, const db::Binds &b, db::Outs *outs) override {
        ++statements;
        return inner_->execute(sql, b, outs);
    }
    void executeNative(std::string_view sql) override { inner_->executeNative(sql); }
    void begin() override { inner_->begin(); }
    void commit() override { inner_->commit(); }
    void rollback() override { inner_->rollback(); }
    bool inTransaction() const override { return inner_->inTransaction(); }
    void savepoint(const std::string &n) override { inner_->savepoint(n); }
    void releaseSavepoint(const std::string &n) override { inner_->releaseSavepoint(n); }
    void rollbackToSavepoint(const std::string &n) override { inner_->rollbackToSavepoint(n); }
    void commitAll() override { inner_->commitAll(); }
    std::string user() const override { return inner_->user(); }
    int statements = 0;

private:
    std::unique_ptr<db::Connection> inner_;
};

} // namespace

TEST_F(DatabaseTest, ASessionTakesOverAConnectionOpenedElsewhere) {
    Session s("Adopting");
    auto owned = std::make_unique<CountingConnection>(
        db::defaultBackend().open({{"SERVER NAME", ":memory:"}, {"USER NAME", "tester"}}));
    CountingConnection *counting = owned.get();
    const db::Handle h = s.adopt(std::move(owned));
    EXPECT_TRUE(s.owns(h));
    EXPECT_EQ(&s.connection(h), counting);
    EXPECT_EQ(counting->session(), &s);
    s.connection(h).execute("CREATE TABLE KORVA_FIS.T (N NUMBER(5))", {});
    s.connection(h).execute("INSERT INTO KORVA_FIS.T VALUES (:N)", {{"N", db::Value(7)}});
    auto cur = s.connection(h).query("SELECT N FROM KORVA_FIS.T", {});
    ASSERT_TRUE(cur->next());
    EXPECT_EQ(cur->value(0).toInteger(), 7);
    cur.reset();
    EXPECT_EQ(counting->statements, 3);
    s.closeHandle(h);
    EXPECT_FALSE(s.owns(h));
    EXPECT_THROW(s.adopt(nullptr), db::Error);
}

TEST_F(DatabaseTest, ConnectsByItselfFromItsParametersAndRunsAfterConnect) {
    auto path = std::filesystem::temp_directory_path() /
                ("korva_db_connect_test_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    Database own;
    own.setDatabaseName("Own");
    own.setParams({"SERVER NAME=" + path.string(), "USER NAME=fiscal", "CREATE=1"});
    int connects = 0;
    own.afterConnect = [&](Database &) { ++connects; };
    Query q("Own");
    q.setSql("SELECT USER U FROM DUAL");
    q.open(); // the first open connects
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(q.fieldByName("U").asString(), "FISCAL");
    own.close();
    EXPECT_FALSE(q.active());
    own.setHandle(handle); // attaching runs no after-connect
    EXPECT_EQ(connects, 1);
    own.setHandle(0);
    std::filesystem::remove(path);
}

TEST_F(DatabaseTest, TransactionsCommitAndRollBack) {
    Query q;
    q.setSql("UPDATE KORVA_FIS.ITEM SET NOME = 'Z' WHERE ID = 1");
    database->startTransaction();
    EXPECT_TRUE(database->inTransaction());
    q.execSql();
    database->rollback();
    EXPECT_EQ(count("NOME = 'Z'"), 0);
    database->startTransaction();
    q.execSql();
    database->commit();
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(count("NOME = 'Z'"), 1);
    // Outside a transaction a statement commits by itself.
    Query d;
    d.setSql("DELETE KORVA_FIS.ITEM WHERE ID = 3");
    d.execSql();
    database->rollback();
    EXPECT_EQ(count(), 2);
}

TEST_F(DatabaseTest, CommitInsideABlockEndsTheTransactionCleanly) {
    database->startTransaction();
    Query u;
    u.setSql("UPDATE KORVA_FIS.ITEM SET NOME = 'antes' WHERE ID = 1");
    u.execSql();
    Query b;
    b.setSql("BEGIN\n UPDATE KORVA_FIS.ITEM SET NOME = 'bloco' WHERE ID = 2;\n COMMIT;\nEND;");
    b.execSql();
    EXPECT_FALSE(database->inTransaction());
    EXPECT_NO_THROW(database->commit());
    EXPECT_NO_THROW(database->rollback());
    EXPECT_EQ(count("NOME IN ('antes', 'bloco')"), 2);
}

TEST_F(DatabaseTest, AnUnhandledErrorUndoesTheWholeBlock) {
    Query b;
    b.setSql("BEGIN\n UPDATE KORVA_FIS.ITEM SET NOME = 'x' WHERE ID = 1;\n"
             " INSERT INTO KORVA_FIS.ITEM (ID) VALUES (2);\nEND;");
    EXPECT_THROW(b.execSql(), db::Error);
    EXPECT_EQ(count("NOME = 'x'"), 0);
}

TEST_F(DatabaseTest, TheAuditBlockRunsAsWrittenAndSwallowsAFailedInsert) {
    const char *lines[] = {
        "begin",
        " begin",
        "  insert into KORVA.LOG_KORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO)",
        "    values (USER, sysdate, :form, :action, :log ); ",
        "  commit;",
        " EXCEPTION WHEN others THEN",
        "   null;",
        " end;",
        "end;"};
    Query b;
    for (auto *l : lines)
        b.sql().add(l);
    b.paramByName("form").setAsString("F_Teste");
    b.paramByName("action").setAsString("I");
    b.paramByName("log").setAsString("texto");
    database->startTransaction();
    Query u;
    u.setSql("UPDATE KORVA_FIS.ITEM SET NOME = 'pendente' WHERE ID = 1");
    u.execSql();
    EXPECT_NO_THROW(b.execSql()); // no log table yet: swallowed, nothing committed
    EXPECT_TRUE(database->inTransaction());
    database->rollback();
    EXPECT_EQ(count("NOME = 'pendente'"), 0);

    native("CREATE TABLE \"KORVA.LOG_KORVA\" (USUARIO VARCHAR2(30), DATA DATE, FORM VARCHAR2(60), "
           "ACTION VARCHAR2(10), OBSERVACAO VARCHAR2(4000))");
    database->startTransaction();
    u.execSql();
    b.execSql(); // the block's commit commits the pending update too
    EXPECT_FALSE(database->inTransaction());
    database->rollback();
    EXPECT_EQ(count("NOME = 'pendente'"), 1);
    Query log;
    log.setSql("SELECT USUARIO, FORM, OBSERVACAO FROM KORVA.LOG_KORVA");
    log.open();
    EXPECT_EQ(log.fieldByName("USUARIO").asString(), "TESTER");
    EXPECT_EQ(log.fieldByName("OBSERVACAO").asString(), "texto");
}

TEST_F(DatabaseTest, SetRoleChecksTheConfiguredPassword) {
    auto &conn = dynamic_cast<db::Connection &>(database->connection());
    (void)conn;
    Query q;
    q.setSql("SET ROLE KORVA_USER IDENTIFIED BY errada");
    try {
        q.execSql();
        FAIL();
    } catch (const db::Error &e) {
        EXPECT_EQ(std::string(e.what()).find("errada"), std::string::npos);
    }
}
