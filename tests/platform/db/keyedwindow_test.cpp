#include "fixture.h"

using db::Query;

// Seven items read two at a time: the keys in the order of the names, their total on every row.
class KeyedWindowTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        native("INSERT INTO \"KORVA_FIS.ITEM\" VALUES (4, 'Maminha', 4, NULL), "
               "(5, 'Fraldinha', 5, NULL), (6, 'Acem', 6, NULL), (7, 'Cupim', 7, NULL)");
        q.setSql("SELECT ID, NOME, VALOR FROM KORVA_FIS.ITEM WHERE ID IN (/*KEYS*/)");
        q.setKeyedWindow("SELECT ID, SUM(VALOR) OVER () TOTAL FROM KORVA_FIS.ITEM\n"
                         "WHERE NVL(VALOR, 0) >= :MINIMO ORDER BY NOME",
                         "ID", 2);
        q.paramByName("MINIMO").setAsFloat(0);
        upd.modifySql().setText("UPDATE KORVA_FIS.ITEM SET NOME = :NOME WHERE ID = :OLD_ID");
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
    }
    std::string nomes() {
        std::string s;
        for (int r = 0; r < q.recordCount(); ++r)
            s += q.valueAt(r, q.fieldByName("NOME").index()).toString() + ";";
        return s;
    }
    std::string lidas() {
        std::string s;
        for (int r = 0; r < q.recordCount(); ++r)
            s += q.rowLoaded(r) ? '1' : '0';
        return s;
    }
    db::UpdateSql upd;
    Query q;
};

TEST_F(KeyedWindowTest, ReadsOnlyTheWindowsItIsAskedForInTheOrderOfTheKeys) {
    q.open();
    EXPECT_EQ(q.recordCount(), 7);
    EXPECT_EQ(lidas(), "1100000"); // the current row's window
    EXPECT_EQ(q.valueAt(4, q.fieldByName("NOME").index()).toString(), "Fraldinha");
    EXPECT_EQ(lidas(), "1100110");
    EXPECT_FALSE(q.allRowsLoaded());
    EXPECT_EQ(nomes(), "Acem;Alcatra;Costela;Cupim;Fraldinha;Maminha;Picanha;");
    EXPECT_TRUE(q.allRowsLoaded());
    // The key statement's other columns are fields of every row.
    EXPECT_EQ(q.fieldNames(), (std::vector<std::string>{"ID", "NOME", "VALOR", "TOTAL"}));
    for (int r = 0; r < 7; ++r)
        EXPECT_DOUBLE_EQ(q.valueAt(r, 3).toFloat(), 52.75);
    q.close();
    q.paramByName("MINIMO").setAsFloat(6);
    q.open();
    EXPECT_EQ(nomes(), "Acem;Alcatra;Cupim;Picanha;");
}

TEST_F(KeyedWindowTest, ARowHoldsWhatTheDatabaseHeldWhenItsWindowWasRead) {
    q.open();
    ASSERT_EQ(q.recordCount(), 7); // every key read
    native("UPDATE \"KORVA_FIS.ITEM\" SET NOME = 'Cupim Novo' WHERE ID = 7");
    native("UPDATE \"KORVA_FIS.ITEM\" SET NOME = 'Acem Novo' WHERE ID = 6");
    native("DELETE FROM \"KORVA_FIS.ITEM\" WHERE ID = 5");
    // Acem's window was read at open; Cupim's and Fraldinha's were not.
    EXPECT_EQ(nomes(), "Acem;Alcatra;Costela;Cupim Novo;;Maminha;Picanha;");
    EXPECT_EQ(q.valueAt(4, 0).toInteger(), 5);
}

TEST_F(KeyedWindowTest, LocatesEditsAndSavesRowsOfWindowsNotReadYet) {
    q.open();
    ASSERT_TRUE(q.locate("NOME", db::Value("Maminha")));
    EXPECT_EQ(q.recNo(), 6);
    q.setRecNo(7);
    q.edit();
    q.fieldByName("NOME").setAsString("Picanha Maturada");
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    Query r;
    r.setSql("SELECT NOME FROM KORVA_FIS.ITEM WHERE ID = 2");
    r.open();
    EXPECT_EQ(r.fieldByName("NOME").asString(), "Picanha Maturada");
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Picanha Maturada");
}

// Keys past the first window are read when something goes past them: the key statement runs
// again then, and gives the rows as the database holds them at that time.
TEST_F(KeyedWindowTest, ReadsTheKeysPastTheFirstWindowWhenAMoveGoesPastThem) {
    const std::vector<std::pair<const char *, std::function<void()>>> moves = {
        {"recordCount", [&] { EXPECT_EQ(q.recordCount(), 7); }},
        {"last", [&] { q.last(); }},
        {"next",
         [&] {
             q.setRecNo(2);
             q.next();
         }},
        {"setRecNo", [&] { q.setRecNo(5); }},
        {"locate", [&] { EXPECT_TRUE(q.locate("NOME", db::Value("Picanha"))); }},
        {"readAllKeys", [&] { q.readAllKeys(); }},
    };
    for (const auto &[name, move] : moves) {
        SCOPED_TRACE(name);
        native("DELETE FROM \"KORVA_FIS.ITEM\" WHERE ID >= 8");
        native("INSERT OR REPLACE INTO \"KORVA_FIS.ITEM\" VALUES (4, 'Maminha', 4, NULL)");
        q.open();
        EXPECT_EQ(q.keysRead(), 2);
        EXPECT_FALSE(q.allKeysRead());
        EXPECT_FALSE(q.allRowsLoaded());
        // After open: one row new, one gone.
        native("INSERT INTO \"KORVA_FIS.ITEM\" VALUES (8, 'Bife', 8, NULL)");
        native("DELETE FROM \"KORVA_FIS.ITEM\" WHERE ID = 4");
        move();
        EXPECT_TRUE(q.allKeysRead());
        EXPECT_EQ(q.keysRead(), 7);
        EXPECT_EQ(nomes(), "Acem;Alcatra;Bife;Costela;Cupim;Fraldinha;Picanha;");
        q.close();
    }
    // A result of exactly one window has nothing more to read.
    q.paramByName("MINIMO").setAsFloat(10);
    q.open();
    EXPECT_EQ(q.keysRead(), 2);
    EXPECT_TRUE(q.allKeysRead());
}

// Totals over every key from the totals statement, read when first asked for, with what the
// query changed since.
TEST_F(KeyedWindowTest, SumsEveryRowOfTheKeysWithoutReadingThem) {
    q.setKeyedWindow(q.keySql(), "ID", 2,
                     "SELECT SUM(VALOR) VALOR, SUM(ID) ID, COUNT(*) QUANTOS FROM KORVA_FIS.ITEM\n"
                     "WHERE NVL(VALOR, 0) >= :MINIMO");
    upd.modifySql().setText(
        "UPDATE KORVA_FIS.ITEM SET NOME = :NOME, VALOR = :VALOR WHERE ID = :OLD_ID");
    upd.deleteSql().setText("DELETE FROM KORVA_FIS.ITEM WHERE ID = :OLD_ID");
    // Acem 6, Alcatra 10.5, Cupim 7, Fraldinha 5, Picanha 20.25
    q.paramByName("MINIMO").setAsFloat(5);
    q.open();
    const int valor = q.fieldByName("VALOR").index(), id = q.fieldByName("ID").index();
    using Sums = std::optional<std::vector<double>>;
    auto altera = [&](const char *nome, double v) {
        ASSERT_TRUE(q.locate("NOME", db::Value(nome)));
        q.edit();
        q.fieldByName("VALOR").setAsFloat(v);
        q.post();
    };
    // Saved before the totals are first read: counted once, as the database has them.
    q.setRecNo(2);
    q.edit();
    q.fieldByName("VALOR").setAsFloat(11.75);
    q.post();
    q.setRecNo(1);
    q.deleteRecord();
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(q.keyedSums({valor, id}), (Sums{{44, 15}}));
    EXPECT_FALSE(q.allKeysRead());
    // Changes in the cache count until cancelled.
    altera("Cupim", 8);
    ASSERT_TRUE(q.locate("NOME", db::Value("Fraldinha")));
    q.deleteRecord();
    EXPECT_EQ(q.keyedSums({valor, id}), (Sums{{40, 10}}));
    q.cancelUpdates();
    EXPECT_EQ(q.keyedSums({valor}), (Sums{{44}}));
    // Saved after they were read: added to them.
    altera("Cupim", 8);
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(q.keyedSums({valor, id}), (Sums{{45, 15}}));
    q.close();
    q.open();
    EXPECT_EQ(q.keyedSums({valor, id}), (Sums{{45, 15}}));
    // No total for a column of the key statement, nor for a query that is no keyed window.
    EXPECT_EQ(q.keyedSums({q.fieldByName("TOTAL").index()}), std::nullopt);
    q.close();
    q.setKeyedWindow("", "", 0);
    q.setSql("SELECT ID, VALOR FROM KORVA_FIS.ITEM");
    q.open();
    EXPECT_EQ(q.keyedSums({1}), std::nullopt);
}

TEST_F(KeyedWindowTest, AStatementWithoutAPlaceForTheKeysIsRefused) {
    q.setSql("SELECT ID, NOME, VALOR FROM KORVA_FIS.ITEM");
    q.setKeyedWindow("SELECT ID FROM KORVA_FIS.ITEM ORDER BY ID", "ID", 2);
    try {
        q.open();
        FAIL() << "opened";
    } catch (const db::Error &e) {
        EXPECT_STREQ(e.what(), "A keyed window's SQL has no /*KEYS*/ list");
    }
    EXPECT_FALSE(q.active());
    q.setKeyedWindow("", "", 0);
    q.open();
    EXPECT_EQ(q.recordCount(), 7);
}
