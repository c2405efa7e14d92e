#include "common/rotinas_banco.h"

#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/session.h"

#include <gtest/gtest.h>

#include <memory>

using common::GravaLogAuditoria;

// A session of `usuario` with the configuration and audit tables.
class RotinasBancoTest : public ::testing::Test {
protected:
    void abre(const std::string &usuario, const char *ativa) {
        handle = db::Session::defaultSession().openHandle(
            {"SERVER NAME=:memory:", "USER NAME=" + usuario});
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setHandle(handle);
        native("CREATE TABLE \"KORVA.CONFIG_KORVA\" (ATIVA_LOG_AUDITORIA NUMBER)");
        if (ativa)
            native(std::string("INSERT INTO \"KORVA.CONFIG_KORVA\" VALUES (") + ativa + ")");
        native("CREATE TABLE \"KORVA.LOG_KORVA\" (USUARIO VARCHAR2(30), DATA DATE, "
               "FORM VARCHAR2(100), ACTION VARCHAR2(100), OBSERVACAO VARCHAR2(4000))");
        native("CREATE TABLE \"KORVA.PENDENTE\" (X NUMBER)");
    }
    void TearDown() override {
        database.reset();
        if (handle)
            db::Session::defaultSession().closeHandle(handle);
    }
    void native(const std::string &sql) { database->connection().executeNative(sql); }
    long long linhas(const char *tabela) {
        db::Query q;
        q.sql().add(std::string("SELECT COUNT(*) N FROM ") + tabela);
        q.open();
        return q.fieldByName("N").asInteger();
    }
    db::Handle handle = 0;
    std::unique_ptr<db::Database> database;
};

TEST_F(RotinasBancoTest, TheAuditLogWritesOnlyWhenEverythingAllowsIt) {
    struct Caso {
        const char *nome;
        const char *usuario;
        const char *ativa; // nullptr: no configuration row
        bool flag;
        long long esperado;
    } casos[] = {
        {"all allowed", "FISCAL", "0", true, 1},
        {"configuration 1", "FISCAL", "1", true, 0},
        {"configuration null", "FISCAL", "NULL", true, 0},
        {"no configuration row", "FISCAL", nullptr, true, 0},
        {"the user KORVA", "KORVA", "0", true, 0},
        {"before any list form", "FISCAL", "0", false, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        abre(c.usuario, c.ativa);
        common::LogAuditoriaAtivo = c.flag;
        database->startTransaction();
        native("INSERT INTO \"KORVA.PENDENTE\" VALUES (1)");
        GravaLogAuditoria("texto", "GERAR", "TF_Teste");
        EXPECT_EQ(linhas("KORVA.LOG_KORVA"), c.esperado);
        // The block's commit takes the session's pending work with it.
        if (c.esperado) {
            EXPECT_FALSE(database->inTransaction());
        }
        if (database->inTransaction())
            database->rollback();
        EXPECT_EQ(linhas("KORVA.PENDENTE"), c.esperado);
        TearDown();
        handle = 0;
    }
}

TEST(RegistroAlteradoTest, TellsAnEditedOrNewRecordFromABrowsedOne) {
    auto h = db::Session::defaultSession().openHandle({"SERVER NAME=:memory:"});
    {
        db::Database d;
        d.setDatabaseName("Data_Base");
        d.setHandle(h);
        d.connection().executeNative("CREATE TABLE \"KORVA_FIS.T\" (ID INTEGER, NOME VARCHAR2(9))");
        d.connection().executeNative("INSERT INTO \"KORVA_FIS.T\" VALUES (1, 'a')");
        db::Query q;
        q.setSql("SELECT ID, NOME FROM KORVA_FIS.T");
        q.setCachedUpdates(true);
        EXPECT_FALSE(common::RegistroAlterado(nullptr));
        EXPECT_FALSE(common::RegistroAlterado(&q));
        q.open();
        EXPECT_FALSE(common::RegistroAlterado(&q));
        q.edit();
        EXPECT_FALSE(common::RegistroAlterado(&q));
        q.fieldByName("NOME").setAsString("b");
        EXPECT_TRUE(common::RegistroAlterado(&q));
        q.fieldByName("NOME").setAsString("a");
        EXPECT_FALSE(common::RegistroAlterado(&q));
        q.cancel();
        q.append();
        EXPECT_FALSE(common::RegistroAlterado(&q));
        q.fieldByName("ID").setAsInteger(0); // a default counts
        EXPECT_TRUE(common::RegistroAlterado(&q));
        q.cancel();
    }
    db::Session::defaultSession().closeHandle(h);
}

TEST(EscolheValorTest, ChoosesByTheConditionAndRefusesANonBoolean) {
    EXPECT_EQ(common::EscolheValor(db::Value(1), "S", "N"), db::Value("S"));
    EXPECT_EQ(common::EscolheValor(db::Value(0), "S", "N"), db::Value("N"));
    EXPECT_EQ(common::EscolheValor(db::Value("true"), "S", "N"), db::Value("S"));
    EXPECT_EQ(common::EscolheValor(db::Value("False"), "S", "N"), db::Value("N"));
    EXPECT_THROW(common::EscolheValor(db::Value(), "S", "N"), db::Error);
    EXPECT_THROW(common::EscolheValor(db::Value("talvez"), "S", "N"), db::Error);
}
