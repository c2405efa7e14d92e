#include "fixture.h"

#include "outra_sessao.h"

#include <functional>
#include <unistd.h>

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

// --- a row another user changed since it was read ------------------------------------------

class RowReadEarlier : public CachedUpdatesTest {
protected:
    // Another user's committed change, made behind the query's back.
    void otherUser(const std::string &sql) { database->connection().execute(sql, {}); }
    std::string row(int id) {
        Query r;
        r.setSql("SELECT NOME || '/' || VALOR || '/' || DATA X FROM KORVA_FIS.ITEM WHERE ID = :ID");
        r.paramByName("ID").setAsInteger(id);
        r.open();
        return r.isEmpty() ? "<none>" : r.fieldByName("X").asString();
    }
};

TEST_F(RowReadEarlier, ASaveOverAnotherUsersChangeIsRefusedAndKeepsTheEdit) {
    struct Case {
        const char *what, *change, *after;
    } cases[] = {
        {"a column the save writes", "UPDATE korva_fis.item SET nome = 'Picanha B' WHERE id = 1",
         "Picanha B/10,5/09/12/2025"},
        {"a column the save does not write", "UPDATE korva_fis.item SET valor = 99 WHERE id = 1",
         "Alcatra/99/09/12/2025"},
        {"to null", "UPDATE korva_fis.item SET valor = NULL WHERE id = 1", "Alcatra//09/12/2025"},
        {"the row deleted", "DELETE FROM korva_fis.item WHERE id = 1", "<none>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        otherUser("DELETE FROM korva_fis.item WHERE id = 1");
        otherUser("INSERT INTO korva_fis.item (id, nome, valor, data) VALUES (1, 'Alcatra', "
                  "10.5, 46000)");
        q.close();
        q.open();
        q.edit();
        q.fieldByName("NOME").setAsString("Maminha");
        otherUser(c.change);
        EXPECT_THROW(save(), db::RecordChanged);
        EXPECT_EQ(row(1), c.after);
        EXPECT_FALSE(database->inTransaction());
        // The edit is still there to be saved once the row is read again.
        EXPECT_TRUE(q.updatesPending());
        EXPECT_EQ(q.fieldByName("NOME").asString(), "Maminha");
        q.cancelUpdates();
    }
}

TEST_F(RowReadEarlier, AChangeToAColumnTheQueryDidNotReadDoesNotStopTheSave) {
    q.edit();
    q.fieldByName("NOME").setAsString("Maminha");
    otherUser("UPDATE korva_fis.item SET data = 46100 WHERE id = 1");
    save();
    EXPECT_EQ(row(1), "Maminha/10,5/19/03/2026");
}

TEST_F(RowReadEarlier, TheQuerysOwnSavesFollowOneAnotherAsTheDatabaseStoredThem) {
    q.edit();
    q.fieldByName("VALOR").setAsFloat(10.555); // stored as 10,56
    save();
    q.edit();
    q.fieldByName("NOME").setAsString("Maminha");
    save();
    EXPECT_EQ(row(1), "Maminha/10,56/09/12/2025");
    // An inserted row is held to what its insert stored.
    q.append();
    q.fieldByName("ID").setAsInteger(9);
    q.fieldByName("NOME").setAsString("Cupim");
    save();
    q.edit();
    q.fieldByName("VALOR").setAsFloat(3);
    save();
    otherUser("UPDATE korva_fis.item SET valor = 4 WHERE id = 9");
    q.edit();
    q.fieldByName("VALOR").setAsFloat(5);
    EXPECT_THROW(save(), db::RecordChanged);
    EXPECT_EQ(row(9), "Cupim/4/");
}

TEST_F(RowReadEarlier, ADeleteAndADirectPostAreCheckedToo) {
    q.locate("ID", db::Value(2));
    otherUser("UPDATE korva_fis.item SET valor = 21 WHERE id = 2");
    q.deleteRecord();
    database->startTransaction();
    EXPECT_THROW(q.applyUpdates(), db::RecordChanged);
    database->rollback();
    EXPECT_EQ(row(2), "Picanha/21/10/12/2025");
    q.cancelUpdates();

    q.setCachedUpdates(false);
    q.close();
    q.open();
    q.edit();
    q.fieldByName("NOME").setAsString("Maminha");
    otherUser("UPDATE korva_fis.item SET nome = 'Fraldinha' WHERE id = 1");
    EXPECT_THROW(q.post(), db::RecordChanged);
    EXPECT_EQ(q.state(), db::DataSetState::Edit);
    EXPECT_EQ(row(1), "Fraldinha/10,5/09/12/2025");
}

TEST_F(RowReadEarlier, CheckRecordTellsWhetherTheRowIsStillWhatWasRead) {
    EXPECT_NO_THROW(q.checkRecord());
    otherUser("UPDATE korva_fis.item SET valor = 11 WHERE id = 1");
    EXPECT_THROW(q.checkRecord(), db::RecordChanged);
    // After a change of its own connection the row is taken as it now stands.
    q.recordSavedHere();
    EXPECT_NO_THROW(q.checkRecord());
    q.edit();
    q.fieldByName("NOME").setAsString("Maminha");
    save();
    EXPECT_EQ(row(1), "Maminha/10,5/09/12/2025");
}

// --- cached changes applied outside a transaction -------------------------------------------

class AppliedOutsideATransaction : public RowReadEarlier {
protected:
    AppliedOutsideATransaction() {
        file = ::testing::TempDir() + "cached_outside_" + std::to_string(getpid()) + ".db";
    }
    // A row as another connection reads it: only what was committed.
    std::string committed(int id) {
        OutraSessao other(file);
        return other.visto("SELECT NOME || '/' || VALOR FROM korva_fis.item WHERE id = " +
                           std::to_string(id));
    }
    // Every row of the cache in order: key, name and what it waits to have applied.
    std::vector<std::string> cache() {
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.fieldByName("ID").asString() + " " + q.fieldByName("NOME").asString() +
                          (q.updateStatus() == UpdateStatus::Modified   ? " modified"
                           : q.updateStatus() == UpdateStatus::Inserted ? " inserted"
                                                                        : ""));
        return out;
    }
};

// The engine's own savepoint undoes the first change when the second fails, and the cache keeps
// both to be saved again.
TEST_F(AppliedOutsideATransaction, ASecondChangeFailingUndoesTheFirstAndKeepsBoth) {
    struct Case {
        const char *what;
        std::function<void()> second;
        const char *secondCommitted;
        std::vector<std::string> cached;
    };
    const Case cases[] = {
        {"a duplicate key",
         [&] {
             q.append();
             q.fieldByName("ID").setAsInteger(2);
             q.fieldByName("NOME").setAsString("Duplicada");
             q.post();
         },
         "Picanha/20,25",
         {"1 Maminha modified", "2 Picanha", "3 Costela", "2 Duplicada inserted"}},
        {"a row another user changed",
         [&] {
             q.locate("ID", db::Value(2));
             q.edit();
             q.fieldByName("NOME").setAsString("Fraldinha");
             q.post();
             otherUser("UPDATE korva_fis.item SET valor = 21 WHERE id = 2");
         },
         "Picanha/21",
         {"1 Maminha modified", "2 Fraldinha modified", "3 Costela"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        otherUser("UPDATE korva_fis.item SET valor = 20.25 WHERE id = 2");
        q.close();
        q.open();
        q.edit();
        q.fieldByName("NOME").setAsString("Maminha");
        q.post();
        c.second();
        EXPECT_THROW(q.applyUpdates(), db::Error);
        EXPECT_FALSE(database->inTransaction());
        EXPECT_EQ(committed(1), "Alcatra/10,5");
        EXPECT_EQ(committed(2), c.secondCommitted);
        EXPECT_TRUE(q.updatesPending());
        EXPECT_EQ(cache(), c.cached);
        q.cancelUpdates();
    }
}
