/*
 * Checks how notes written through the builder come back from the document views, and what the
 * schema does with them in between: voiding and restoring, upgrading an older file, and passing
 * writes on to the item tables. The fixture's amounts are the base of most expectations: 240 of
 * ICMS on a valid sale and 120 on a cancelled one, so a total of 240 means that the void note is
 * left out and 360 that it counts. Some tests go past the SQL translation to SQLite itself, where
 * a table's schema and name form one quoted identifier. The last test uses a file and sessions of
 * its own, because it needs two connections to the same database.
 */
#include "fixture.h"
#include "outra_sessao.h"

#include "db/sqlite/backend.h"

#include <sqlite3.h>

#include <filesystem>

namespace {

// One company, one supplier and customer, a sale and a purchase of March 2024.
class DocumentsTest : public ErpdbFixture {
protected:
    // Each item is 10 x 100 = 1000 at 12%, so 120 of ICMS. The sale has two of them and makes 240;
    // the cancelled note has one.
    void SetUp() override {
        ErpdbFixture::SetUp();
        erpdb::Builder b(conn());
        erpdb::CompanyData c;
        c.cnpj = erpdb::cnpjWithCheckDigits("112223330001");
        b.addCompany(c);
        erpdb::EntityData e;
        e.name = "Cliente";
        e.uf = "SP";
        customer = b.addEntity(e);
        erpdb::ItemData i;
        i.quantity = 10;
        i.unitPrice = 100;
        i.icmsRate = 12;
        erpdb::NoteData n;
        n.entity = customer;
        n.issued = date(2024, 3, 5);
        sale = b.addOutgoing(n, {i, i});
        n.number = 2;
        n.situation = "C";
        cancelled = b.addOutgoing(n, {i});
        // The purchase reuses n, so it is also number 2 and cancelled, and the customer is its
        // supplier. It has no items, so the incoming item view has no row for it.
        purchase = b.addIncoming(n, {});
    }
    // Keys of the note headers, for tests that update or look up one note.
    long customer = 0, sale = 0, cancelled = 0, purchase = 0;
};

// The sale's two items give two rows, each with the header's values, so a sum over a header column
// would count it once per item.
TEST_F(DocumentsTest, ViewsRepeatTheHeaderOnEveryItemAndCancelledNotesCarryNoTax) {
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS WHERE DOCUMENTO = 1 AND "
                     "UF = 'SP' AND COD_SIT = '00' AND REGISTRO_EFD = 'C100'")
                  .toInteger(),
              2);
    EXPECT_DOUBLE_EQ(scalar("SELECT SUM(VALOR_ICMS) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS").toFloat(),
                     240.0);
    EXPECT_EQ(
        scalar("SELECT COD_SIT FROM KORVA_FIS.V_NOTA_SAIDA_ICMS WHERE DOCUMENTO = 2").toString(),
        "02");
    // NVL lets a void note's amounts be either null or zero.
    EXPECT_DOUBLE_EQ(scalar("SELECT NVL(VALOR_CONTABIL, 0) + NVL(BASE_CALCULO_ICMS, 0) FROM "
                            "KORVA_FIS.V_NOTA_SAIDA_ICMS WHERE DOCUMENTO = 2")
                         .toFloat(),
                     0.0);
}

// The situations are read when a note is written and whenever they change: the ERP's or the
// electronic note's makes it void, and the views zero its amounts, until it is restored.
TEST_F(DocumentsTest, ANoteTurnedVoidOrRestoredAfterItWasWrittenCountsAsItIsNow) {
    const std::string icms = "SELECT SUM(VALOR_ICMS) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS";
    // Sets both situations of one note, a null pointer being stored as NULL, and returns the ICMS
    // of all outgoing notes after the change. The calls below build on each other, so their order
    // matters.
    auto situacoes = [&](long nota, const char *erp, const char *nfe) {
        conn().execute("UPDATE KORVA_MAT.NOTA_SAIDA SET SITUACAO = :s, SITUACAO_NFE = :n "
                       "WHERE SEQUENCIAL_NOTA_SAIDA = :id",
                       {{"s", erp ? db::Value(erp) : db::Value(), db::DataType::Text},
                        {"n", nfe ? db::Value(nfe) : db::Value(), db::DataType::Text},
                        {"id", db::Value(static_cast<double>(nota)), db::DataType::Float}});
        return scalar(icms).toFloat();
    };
    EXPECT_DOUBLE_EQ(scalar(icms).toFloat(), 240.0);
    // The ERP's situation stays N here: the electronic note's G is enough to void the sale.
    EXPECT_DOUBLE_EQ(situacoes(sale, "N", "G"), 0.0);
    // The fixture's cancelled note is still in the view with 02, so MAX picks out the sale's 04.
    EXPECT_EQ(scalar("SELECT MAX(COD_SIT) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS").toString(), "04");
    // The other way round: the ERP's own situation voids the note with no electronic one set.
    EXPECT_DOUBLE_EQ(situacoes(sale, "I", nullptr), 0.0);
    EXPECT_DOUBLE_EQ(situacoes(sale, "N", nullptr), 240.0);
    // The cancelled one restored: its item's 120 counts.
    EXPECT_DOUBLE_EQ(situacoes(cancelled, "N", "A"), 360.0);
}

// A file made before the notes kept their void flag gets it for the notes it holds: its notes
// as the upgrade finds them, the flag's column added empty and no trigger setting it.
TEST_F(DocumentsTest, AnUpgradedFileKnowsWhichOfItsNotesAreVoid) {
    // With the triggers in place, the file would keep setting the flag itself and not behave like
    // an older one.
    for (const char *t :
         {"KORVA_MAT.NOTA_ENTRADA_ANULADA_INSERT", "KORVA_MAT.NOTA_ENTRADA_ANULADA_UPDATE",
          "KORVA_MAT.NOTA_SAIDA_ANULADA_INSERT", "KORVA_MAT.NOTA_SAIDA_ANULADA_UPDATE"})
        conn().executeNative(std::string("DROP TRIGGER \"") + t + "\"");
    for (const char *t : {"KORVA_MAT.NOTA_ENTRADA", "KORVA_MAT.NOTA_SAIDA"})
        conn().executeNative(std::string("UPDATE \"") + t + "\" SET NOTA_ANULADA = NULL");
    // Confirms that the older state was reproduced: without its flag the cancelled note counts,
    // 240 + 120. The rest would prove nothing if this failed, hence the ASSERT.
    ASSERT_DOUBLE_EQ(scalar("SELECT SUM(VALOR_ICMS) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS").toFloat(),
                     360.0);
    // A version below the current one makes createSchema treat the file as one to upgrade.
    conn().executeNative("UPDATE \"KORVA.ERPDB_VERSION\" SET VERSAO = " +
                         std::to_string(erpdb::kSchemaVersion - 1));
    // The upgrade has to fill the flags of existing notes, checked next, and also put back the
    // dropped triggers, on which the cancellation at the end depends.
    erpdb::createSchema(conn());
    EXPECT_DOUBLE_EQ(scalar("SELECT SUM(VALOR_ICMS) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS").toFloat(),
                     240.0);
    // And a note cancelled afterwards.
    conn().execute("UPDATE KORVA_MAT.NOTA_SAIDA SET SITUACAO = 'C'", {});
    EXPECT_DOUBLE_EQ(scalar("SELECT SUM(VALOR_ICMS) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS").toFloat(),
                     0.0);
}

// Each document view's view of its notes holds a row per note with an item, the note's own
// columns as the items repeat them: an itemless note, a service note and a cancelled one.
TEST_F(DocumentsTest, TheNoteViewsHoldTheDistinctNotesOfTheirItemViews) {
    erpdb::Builder b(conn());
    erpdb::ItemData i;
    i.quantity = 2;
    i.unitPrice = 30;
    erpdb::NoteData n;
    n.entity = customer;
    n.issued = date(2024, 3, 9);
    n.number = 3;
    // The items go in the third argument, as services, and the product list stays empty.
    b.addOutgoing(n, {}, {i, i});
    n.number = 4;
    n.model = "01";
    n.entered = date(2024, 3, 11);
    b.addIncoming(n, {i, i, i});
    // Native SQL: translated, the item view read by EXCEPT would be read as its view of notes.
    sqlite3 *db = dynamic_cast<db::sqlite::SqliteConnection &>(conn()).handle();
    // Runs a query that returns one number. A statement that fails to prepare or gives no row
    // yields -1, which matches no expected count; finalizing a null statement does nothing.
    auto count = [&](const std::string &sql) {
        sqlite3_stmt *st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        const int rc = sqlite3_step(st);
        const long long n = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    };
    // Outgoing: the sale, the cancelled note and the service note make 3. Incoming: just the note
    // with three items, as the fixture's purchase has none.
    for (const auto &[view, notes] : {std::pair{"KORVA_FIS.V_NOTA_SAIDA_ICMS", 3LL},
                                      std::pair{"KORVA_FIS.V_NOTA_ENTRADA_ICMS", 1LL}}) {
        const std::string items = std::string("\"") + view + "\"",
                          byNote = std::string("\"") + view + ":NOTAS\"";
        std::string cols;
        sqlite3_stmt *st = nullptr;
        // The columns are read from the view of notes itself, so the comparison below follows it
        // when a column is added.
        ASSERT_EQ(
            sqlite3_prepare_v2(
                db,
                ("SELECT name FROM pragma_table_info('" + std::string(view) + ":NOTAS')").c_str(),
                -1, &st, nullptr),
            SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            cols += std::string(cols.empty() ? "" : ", ") + "\"" +
                    reinterpret_cast<const char *>(sqlite3_column_text(st, 0)) + "\"";
        sqlite3_finalize(st);
        // The search is for part of a name, so it also rules out longer ones such as
        // VALOR_ICMS_ST. An item's amount in this view would split a note into several rows.
        EXPECT_EQ(cols.find("VALOR_ICMS"), std::string::npos) << view;
        EXPECT_NE(cols.find("\"COD_SIT\""), std::string::npos) << view;
        // EXCEPT removes duplicates before comparing, so a note listed twice would pass both
        // checks below; this count catches it.
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + byNote), notes) << view;
        // Each direction finds what the other can't: this one a note missing from the view of
        // notes or with different values, the next one a note that the items don't have. EXCEPT
        // takes two nulls as equal, so empty columns do not show up as differences.
        EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT " + cols + " FROM " + items +
                        " EXCEPT SELECT " + cols + " FROM " + byNote + ")"),
                  0)
            << view;
        EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT " + cols + " FROM " + byNote +
                        " EXCEPT SELECT " + cols + " FROM " + items + ")"),
                  0)
            << view;
    }
}

// ITEM_NOTA shows the rows of several item tables together, and an update through it has to land
// in the one that holds the item. The code is therefore read back from the product item table
// itself, and the check mark through the fiscal view, where it is called CONFERIDO_ICMS.
TEST_F(DocumentsTest, ItemNotaWritesReachTheItemTableOfTheRow) {
    const long item =
        scalar("SELECT MIN(ID_ITEM_NOTA) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS").toInteger();
    conn().execute("UPDATE KORVA_NFE.ITEM_NOTA SET CONFERIDO = 1, USUARIO_CONFERIDO = USER, "
                   "COD_AJUSTE_CREDITO_PRESUMIDO = 'MS10000001' WHERE ID_ITEM_NOTA = :id",
                   {{"id", item, db::DataType::Float}});
    EXPECT_EQ(scalar("SELECT COD_AJUSTE_CREDITO_PRESUMIDO FROM KORVA_VEN.ITEM_SAIDA_PRODUTO WHERE "
                     "ID_ITEM_NOTA = :id",
                     {{"id", item, db::DataType::Float}})
                  .toString(),
              "MS10000001");
    EXPECT_EQ(scalar("SELECT CONFERIDO_ICMS FROM KORVA_FIS.V_NOTA_SAIDA_ICMS WHERE ID_ITEM_NOTA "
                     "= :id",
                     {{"id", item, db::DataType::Float}})
                  .toInteger(),
              1);
    // The other items keep their values.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_NFE.ITEM_NOTA WHERE CONFERIDO = 1").toInteger(),
              1);
}

// An update through ITEM_NOTA picks its row by ID_ITEM_NOTA alone, so the same id in two tables
// would change two items. Rows less distinct ids is zero only when none repeats.
TEST_F(DocumentsTest, ItemIdsAreUniqueAcrossTheThreeItemTables) {
    erpdb::Builder b(conn());
    erpdb::NoteData n;
    n.issued = date(2024, 3, 9);
    erpdb::ItemData i;
    b.addOutgoing(n, {i}, {i});
    b.addIncoming(n, {i});
    EXPECT_EQ(scalar("SELECT COUNT(*) - COUNT(DISTINCT ID_ITEM_NOTA) FROM KORVA_NFE.ITEM_NOTA")
                  .toInteger(),
              0);
    // Shows that the three tables all had rows, without which the check above would prove little.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT TABELA_ITEM) FROM KORVA_NFE.ITEM_NOTA").toInteger(), 3);
}

TEST(ClausulaIn, IsPrivateToTheConnectionAndSurvivesCommits) {
    const std::string arquivo = ::testing::TempDir() + "clausula_in_privada.db";
    // A run that stopped at a failed assertion leaves its file behind, and the old schema and rows
    // would then be reused.
    std::filesystem::remove(arquivo);
    auto &sessao = db::Session::defaultSession();
    const db::Handle h =
        sessao.openHandle({"SERVER NAME=" + arquivo, "USER NAME=KORVA", "CREATE=1"});
    db::Connection &c = sessao.connection(h);
    erpdb::createSchema(c);
    // The key is written in an explicit transaction so that the commit is a real one: a table that
    // emptied itself on commit would give 0 below instead of 1.
    c.begin();
    c.execute("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (99, 7)", {});
    c.commit();
    auto cur = c.query("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 99", {});
    ASSERT_TRUE(cur->next());
    EXPECT_EQ(cur->value(0).toInteger(), 1);
    // Releases the statement before the second connection reads the file and before closeHandle
    // ends this one.
    cur.reset();
    {
        // Another user's connection has a key set of its own, empty.
        OutraSessao outra(arquivo, erpdb::prepareConnection);
        // The key committed above is in neither the shared file nor this connection, although both
        // have the same database open.
        EXPECT_EQ(outra.conta("KORVA.CLAUSULA_IN"), 0);
        // Preparing a connection and reading from it must not leave a transaction open, which
        // could hold a lock on the shared file.
        EXPECT_FALSE(outra.conn().inTransaction());
    }
    // The second session has ended with its block, and c is not to be used after this. Both must
    // be closed before the file is removed, as some platforms refuse to delete an open one.
    sessao.closeHandle(h);
    std::filesystem::remove(arquivo);
}

} // namespace
