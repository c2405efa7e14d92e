#include "erpdb/schema.h"

#include "db/error.h"
#include "db/session.h"

#include <gtest/gtest.h>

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
