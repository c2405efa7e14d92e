#include "erpdb/generator.h"

#include "fixture.h"

namespace {

class GeneratorTest : public ErpdbFixture {
protected:
    std::string fingerprint() {
        auto cur = conn().query("SELECT COUNT(*) || '/' || TO_CHAR(SUM(VALOR_CONTABIL)) FROM "
                                "KORVA_NFE.ITEM_NOTA",
                                {});
        cur->next();
        return cur->value(0).toString();
    }
};

TEST_F(GeneratorTest, TheSameSeedGivesTheSameMonthAndTheRequestedScale) {
    erpdb::GeneratorOptions o;
    o.seed = 42;
    o.documents = 60;
    o.itemsPerDocument = 3;
    erpdb::generateMonth(conn(), o);
    const std::string first = fingerprint();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_NFE.NOTA_FISCAL").toInteger(), 60);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS WHERE DATA_EMISSAO < :d",
                     {{"d", date(2024, 3, 1), db::DataType::Date}})
                  .toInteger(),
              0);

    TearDown();
    open("KORVA");
    erpdb::generateMonth(conn(), o);
    EXPECT_EQ(fingerprint(), first);

    TearDown();
    open("KORVA");
    o.seed = 43;
    erpdb::generateMonth(conn(), o);
    EXPECT_NE(fingerprint(), first);
}

} // namespace
