#include "fixture.h"

using db::Query;
using db::UpdateStatus;

class CachedUpdatesTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        upd.modifySql().setText("UPDATE KORVA_FIS.ITEM SET NOME = :NOME, VALOR = :VALOR\n"
                                "WHERE ID = :OLD_ID");
        upd.insertSql().setText(
            "INSERT INTO KORVA_FIS.ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)");
        upd.deleteSql().setText("DELETE FROM KORVA_FIS.ITEM WHERE ID = :OLD_ID");
        q.setSql("SELECT ID, NOME, VALOR FROM KORVA_FIS.ITEM ORDER BY ID");
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        q.open();
    }
    // The save of the edit forms: one transaction around post, apply and commit.
    void save() {
        database->startTransaction();
        try {
            q.post();
            q.applyUpdates();
            database->commit();
        } catch (...) {
            database->rollback();
            throw;
        }
        q.commitUpdates();
    }
    std::string nameOf(int id) {
        Query r;
        r.setSql("SELECT NOME FROM KORVA_FIS.ITEM WHERE ID = :ID");
        r.paramByName("ID").setAsInteger(id);
        r.open();
        return r.isEmpty() ? "<none>" : r.fieldByName("NOME").asString();
    }
    db::UpdateSql upd;
    Query q;
};

TEST_F(CachedUpdatesTest, EditsStayInTheCacheUntilApplied) {
    q.edit();
    q.fieldByName("NOME").setAsString("Maminha");
    EXPECT_EQ(q.fieldByName("NOME").oldValue().toString(), "Alcatra");
    q.post();
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Modified);
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(nameOf(1), "Alcatra");
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(nameOf(1), "Maminha");
    EXPECT_FALSE(q.updatesPending());
}

TEST_F(CachedUpdatesTest, InsertsModifiesAndDeletesApplyTogether) {
    q.append();
    q.fieldByName("ID").setAsInteger(9);
    q.fieldByName("NOME").setAsString("Fraldinha");
    q.fieldByName("VALOR").setAsString("1.234,56"); // typed text in the pinned format
    q.post();
    q.first();
    q.deleteRecord();
    q.edit();
    q.fieldByName("VALOR").setAsFloat(99);
    save();
    EXPECT_EQ(nameOf(9), "Fraldinha");
    EXPECT_EQ(nameOf(1), "<none>");
    EXPECT_EQ(count("ID = 2 AND VALOR = 99"), 1);
    EXPECT_EQ(count("VALOR = 1234.56"), 1);
}

TEST_F(CachedUpdatesTest, AFailingApplyRollsBackAndKeepsTheCache) {
    q.edit();
    q.fieldByName("NOME").setAsString("Maminha");
    q.post();
    q.append();
    q.fieldByName("ID").setAsInteger(2); // duplicate key: the insert fails
    q.fieldByName("NOME").setAsString("Duplicada");
    EXPECT_THROW(save(), db::Error);
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(nameOf(1), "Alcatra"); // the modify that ran first is undone
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(q.recordCount(), 4);
    // Mending the row and saving again writes both.
    q.last();
    q.edit();
    q.fieldByName("ID").setAsInteger(5);
    save();
    EXPECT_EQ(nameOf(1), "Maminha");
    EXPECT_EQ(nameOf(5), "Duplicada");
}

TEST_F(CachedUpdatesTest, CancelUpdatesRestoresTheRowsAsRead) {
    q.edit();
    q.fieldByName("NOME").setAsString("X");
    q.post();
    q.next();
    q.deleteRecord();
    q.append();
    q.fieldByName("ID").setAsInteger(7);
    q.post();
    q.cancelUpdates();
    ASSERT_EQ(q.recordCount(), 3);
    q.first();
    std::vector<std::string> names;
    for (; !q.eof(); q.next())
        names.push_back(q.fieldByName("NOME").asString());
    EXPECT_EQ(names, (std::vector<std::string>{"Alcatra", "Picanha", "Costela"}));
    EXPECT_FALSE(q.updatesPending());
}

TEST_F(CachedUpdatesTest, ClosingDropsTheCache) {
    q.edit();
    q.fieldByName("NOME").setAsString("X");
    q.post();
    q.close();
    q.open();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Alcatra");
}

TEST_F(CachedUpdatesTest, CommentOnlyStatementsKeepRowsInTheCacheOnly) {
    db::UpdateSql none;
    none.modifySql().setText("/* kept in memory */");
    none.insertSql().setText("/* kept in memory */");
    none.deleteSql().setText("-- kept in memory");
    q.setUpdateObject(&none);
    q.edit();
    q.fieldByName("NOME").setAsString("X");
    q.post();
    q.append();
    q.fieldByName("ID").setAsInteger(8);
    save();
    EXPECT_EQ(nameOf(1), "Alcatra");
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(q.recordCount(), 4);
}

TEST_F(CachedUpdatesTest, StatesEventsAndChangeTracking) {
    std::vector<std::string> log;
    q.onNewRecord = [&](Query &d) {
        log.push_back("new");
        d.fieldByName("VALOR").setAsFloat(1);
    };
    q.beforePost = [&](Query &) { log.push_back("beforePost"); };
    q.afterPost = [&](Query &) { log.push_back("afterPost"); };
    q.insert();
    EXPECT_EQ(q.state(), db::DataSetState::Insert);
    EXPECT_EQ(q.fieldByName("VALOR").asFloat(), 1);
    q.fieldByName("ID").setAsInteger(11);
    q.post();
    EXPECT_EQ(q.state(), db::DataSetState::Browse);
    EXPECT_EQ(log, (std::vector<std::string>{"new", "beforePost", "afterPost"}));
    EXPECT_THROW(q.fieldByName("NOME").setAsString("fora de edição"), db::Error);

    // A check in beforePost keeps the record in edit and posts nothing.
    q.beforePost = [](Query &) { throw db::Error("Informe o nome"); };
    q.edit();
    q.fieldByName("NOME").setAsString("Y");
    EXPECT_THROW(q.post(), db::Error);
    EXPECT_EQ(q.state(), db::DataSetState::Edit);
    q.cancel();
    EXPECT_NE(q.fieldByName("NOME").asString(), "Y");
}
