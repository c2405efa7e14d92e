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

// Totals over every key from one statement, the cache's changes not applied yet counted.
TEST_F(KeyedWindowTest, SumsEveryRowOfTheKeysWithoutReadingThem) {
    q.paramByName("MINIMO").setAsFloat(
        5); // Acem 6, Alcatra 10.5, Cupim 7, Fraldinha 5, Picanha 20.25
    q.open();
    const int valor = q.fieldByName("VALOR").index(), id = q.fieldByName("ID").index();
    using Sums = std::optional<std::vector<double>>;
    EXPECT_EQ(q.keyedSums({valor, id}), (Sums{{48.75, 21}}));
    EXPECT_EQ(lidas(), "11000");
    q.setRecNo(2);
    q.edit();
    q.fieldByName("VALOR").setAsFloat(11.75);
    q.post();
    q.setRecNo(1);
    q.deleteRecord();
    EXPECT_EQ(q.keyedSums({valor}), (Sums{{44}}));
    EXPECT_EQ(q.keyedSums({q.fieldByName("TOTAL").index()}), std::nullopt);
    q.cancelUpdates();
    EXPECT_EQ(q.keyedSums({valor}), (Sums{{48.75}}));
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
