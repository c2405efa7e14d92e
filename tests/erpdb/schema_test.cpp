#include "erpdb/schema.h"

#include "db/error.h"
#include "db/session.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle =
            db::Session::defaultSession().openHandle({"SERVER NAME=:memory:", "USER NAME=KORVA"});
    }
    void TearDown() override { db::Session::defaultSession().closeHandle(handle); }
    db::Connection &conn() { return db::Session::defaultSession().connection(handle); }
    db::Value scalar(const std::string &sql) {
        auto cur = conn().query(sql, {});
        return cur->next() ? cur->value(0) : db::Value();
    }
    db::Handle handle = 0;
};

TEST_F(SchemaTest, CreatesEveryObjectAndRecordsTheVersion) {
    EXPECT_EQ(erpdb::schemaVersion(conn()), 0);
    erpdb::createSchema(conn());
    EXPECT_EQ(erpdb::schemaVersion(conn()), erpdb::kSchemaVersion);
    for (const char *sql : {
             "SELECT COUNT(*) FROM KORVA_FIS.APURACAO_ICMS",
             "SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS",
             "SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS",
             "SELECT COUNT(*) FROM KORVA_NFE.ITEM_NOTA",
             "SELECT COUNT(*) FROM KORVA_NFE.NOTA_FISCAL",
             "SELECT COUNT(*) FROM KORVA.CLAUSULA_IN",
         })
        EXPECT_EQ(scalar(sql).toInteger(), 0) << sql;
    EXPECT_EQ(scalar("SELECT KORVA_FIS.SQ_APURACAO_ICMS.NEXTVAL FROM DUAL").toInteger(), 1);
}

} // namespace

namespace {

TEST_F(SchemaTest, UpgradesAFileOfAnOlderBuildKeepingItsRows) {
    // What an earlier build left: fewer columns, an older version, one company.
    conn().executeNative("CREATE TABLE \"KORVA.ERPDB_VERSION\" (VERSAO NUMBER(5) NOT NULL, "
                         "ATUALIZADO DATE, PRIMARY KEY (VERSAO))");
    conn().executeNative("INSERT INTO \"KORVA.ERPDB_VERSION\" VALUES (0, NULL)");
    conn().executeNative("CREATE TABLE \"KORVA_FIS.EMPRESA\" (CODIGO_EMPRESA NUMBER(5) NOT NULL, "
                         "RAZAO_SOCIAL VARCHAR2(60), PRIMARY KEY (CODIGO_EMPRESA))");
    conn().executeNative("INSERT INTO \"KORVA_FIS.EMPRESA\" VALUES (7, 'Antiga')");
    conn().execute("CREATE SEQUENCE KORVA_FIS.SQ_APURACAO_ICMS START WITH 40", {});

    erpdb::createSchema(conn());

    EXPECT_EQ(erpdb::schemaVersion(conn()), erpdb::kSchemaVersion);
    EXPECT_EQ(scalar("SELECT RAZAO_SOCIAL || '/' || NVL(CGC, '-') FROM KORVA_FIS.EMPRESA "
                     "WHERE CODIGO_EMPRESA = 7")
                  .toString(),
              "Antiga/-");
    // The existing sequence keeps counting.
    EXPECT_EQ(scalar("SELECT KORVA_FIS.SQ_APURACAO_ICMS.NEXTVAL FROM DUAL").toInteger(), 40);
    // Running it again changes nothing.
    erpdb::createSchema(conn());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA.ERPDB_VERSION").toInteger(), 1);
}

// Each table's columns, by table, as the file holds them.
std::map<std::string, std::set<std::string>> columnsByTable(db::Connection &c) {
    std::vector<std::string> tables;
    for (auto cur = c.query("SELECT name FROM sqlite_schema WHERE type = 'table'", {});
         cur->next();)
        tables.push_back(cur->value(0).toString());
    std::map<std::string, std::set<std::string>> out;
    for (const auto &t : tables) {
        auto cur = c.query("SELECT * FROM " + t + " WHERE 1 = 0", {});
        for (int i = 0; i < cur->columnCount(); ++i)
            out[t].insert(cur->column(i).name);
    }
    return out;
}

// A table several lists declare gets every list's columns, whether the file is new or of an
// older build that had the table with fewer columns.
TEST_F(SchemaTest, ANewFileAndAnUpgradedOneHaveTheSameColumns) {
    erpdb::createSchema(conn());
    const auto fresh = columnsByTable(conn());
    EXPECT_TRUE(fresh.at("KORVA_FIS.EMPRESA").count("CGC"));

    const db::Handle older =
        db::Session::defaultSession().openHandle({"SERVER NAME=:memory:", "USER NAME=KORVA"});
    db::Connection &o = db::Session::defaultSession().connection(older);
    o.executeNative("CREATE TABLE \"KORVA.ERPDB_VERSION\" (VERSAO NUMBER(5) NOT NULL, "
                    "ATUALIZADO DATE, PRIMARY KEY (VERSAO))");
    o.executeNative("INSERT INTO \"KORVA.ERPDB_VERSION\" VALUES (0, NULL)");
    o.executeNative("CREATE TABLE \"KORVA_FIS.EMPRESA\" (CODIGO_EMPRESA NUMBER(5) NOT NULL, "
                    "PRIMARY KEY (CODIGO_EMPRESA))");
    o.executeNative("CREATE TABLE \"KORVA_MAT.NOTA_ENTRADA\" (SEQUENCIAL_NOTA_ENTRADA "
                    "NUMBER(10) NOT NULL, PRIMARY KEY (SEQUENCIAL_NOTA_ENTRADA))");
    erpdb::createSchema(o);
    const auto upgraded = columnsByTable(o);
    db::Session::defaultSession().closeHandle(older);

    EXPECT_EQ(upgraded, fresh);
}

// Older builds kept the numeric freight mode in TIPO_FRETE; the column now holds the CIF/FOB
// letter and the mode moves to MODALIDADE_FRETE with its values.
TEST_F(SchemaTest, UpgradingMovesTheFreightModeOutOfTheFreightLetter) {
    conn().executeNative("CREATE TABLE \"KORVA.ERPDB_VERSION\" (VERSAO NUMBER(5) NOT NULL, "
                         "ATUALIZADO DATE, PRIMARY KEY (VERSAO))");
    conn().executeNative("INSERT INTO \"KORVA.ERPDB_VERSION\" VALUES (6, NULL)");
    conn().executeNative("CREATE TABLE \"KORVA_MAT.NOTA_ENTRADA\" (SEQUENCIAL_NOTA_ENTRADA "
                         "NUMBER(10) NOT NULL, TIPO_FRETE NUMBER(1), PRIMARY KEY "
                         "(SEQUENCIAL_NOTA_ENTRADA))");
    conn().executeNative("INSERT INTO \"KORVA_MAT.NOTA_ENTRADA\" VALUES (31, 2)");

    erpdb::createSchema(conn());

    EXPECT_EQ(scalar("SELECT MODALIDADE_FRETE || '/' || NVL(TIPO_FRETE, '-') FROM "
                     "KORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 31")
                  .toString(),
              "2/-");
    conn().execute("UPDATE KORVA_MAT.NOTA_ENTRADA SET TIPO_FRETE = 'F'", {});
    EXPECT_EQ(scalar("SELECT TIPO_FRETE FROM KORVA_MAT.NOTA_ENTRADA").toString(), "F");
}

TEST_F(SchemaTest, RefusesAFileOfANewerBuild) {
    erpdb::createSchema(conn());
    conn().executeNative("UPDATE \"KORVA.ERPDB_VERSION\" SET VERSAO = 999");
    EXPECT_THROW(erpdb::createSchema(conn()), db::Error);
}

TEST_F(SchemaTest, DeletingAnAssessmentLeavesItsDependentRowsAllowed) {
    // No foreign key binds the assessment tables: a partial's deletion may leave rows behind.
    erpdb::createSchema(conn());
    conn().execute("INSERT INTO KORVA_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, "
                   "ID_APURACAO_ICMS, VALOR) VALUES (1, 123, 10)",
                   {});
    EXPECT_EQ(conn().execute("DELETE KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = 123", {}), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIS.APURACAO_ICMS_ITEM").toInteger(), 1);
}

} // namespace
