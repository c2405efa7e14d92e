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
