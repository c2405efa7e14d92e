#include "erpdb/generator.h"

#include "fixture.h"

#include <exception>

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
    // The fingerprint of the month `o` makes in a new database.
    std::string inANewDatabase(const erpdb::GeneratorOptions &o) {
        TearDown();
        open("KORVA");
        erpdb::generateMonth(conn(), o);
        return fingerprint();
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

    EXPECT_EQ(inANewDatabase(o), first);
    o.seed = 43;
    EXPECT_NE(inANewDatabase(o), first);
}

// A month of any year of the layouts with every case a real month holds: the same options
// the same rows, each case present in the years its layout writes it, and no month outside the
// years.
struct Era {
    int year;
    // Bills of models 06, 21 and 22; ECF coupons and their reductions Z; NFC-e; CF-e SAT;
    // sales to consumers of other states with the rate difference, and items with the poverty
    // fund.
    long power, data, phone, ecf, reductions, nfce, sat, difal, fund;
};

TEST_F(GeneratorTest, EveryCaseIsInTheMonthOfAnyYearAndTheSameOptionsGiveTheSameRows) {
    const Era eras[] = {
        {2009, 1, 1, 1, 0, 0, 0, 0, 0, 0}, {2010, 1, 1, 1, 0, 0, 0, 0, 0, 0},
        {2011, 1, 1, 1, 2, 1, 0, 0, 0, 0}, {2013, 1, 1, 1, 2, 1, 0, 0, 0, 0},
        {2014, 1, 1, 1, 2, 1, 1, 0, 0, 0}, {2015, 1, 1, 1, 2, 1, 1, 0, 0, 0},
        {2016, 1, 1, 1, 2, 1, 1, 1, 2, 2}, {2024, 1, 1, 1, 2, 1, 1, 1, 2, 2},
    };
    for (const Era &e : eras) {
        SCOPED_TRACE(e.year);
        erpdb::GeneratorOptions o;
        o.seed = 5;
        o.documents = 40;
        o.everyCase = true;
        o.year = e.year;
        o.month = 5;
        const std::string first = inANewDatabase(o);
        for (const char *sql : {
                 "SELECT COUNT(*) FROM KORVA_NFE.NOTA_FISCAL WHERE MODELO = '57'",
                 "SELECT COUNT(*) FROM KORVA_FIS.OBSERVACAO_LIVRO",
                 "SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR",
                 "SELECT COUNT(*) FROM KORVA_MAT.INUTILIZACAO_NFE",
                 "SELECT COUNT(*) FROM KORVA_FIS.CTE_INUTILIZADO",
                 "SELECT COUNT(*) FROM KORVA_NFE.ITEM_NOTA WHERE CFOP = 6401",
             })
            EXPECT_GT(scalar(sql).toInteger(), 0) << sql;
        const std::pair<const char *, long> kinds[] = {
            {"SELECT COUNT(*) FROM KORVA_MAT.NOTA_ENTRADA WHERE MODELO = '06'", e.power},
            {"SELECT COUNT(*) FROM KORVA_MAT.NOTA_ENTRADA WHERE MODELO = '21'", e.data},
            {"SELECT COUNT(*) FROM KORVA_MAT.NOTA_ENTRADA WHERE MODELO = '22'", e.phone},
            {"SELECT COUNT(*) FROM KORVA_MAT.NOTA_SAIDA WHERE MODELO = '2D'", e.ecf},
            {"SELECT COUNT(*) FROM KORVA_FIS.REDUCAO_Z", e.reductions},
            {"SELECT COUNT(*) FROM KORVA_MAT.NOTA_SAIDA WHERE MODELO = '65'", e.nfce},
            {"SELECT COUNT(*) FROM KORVA_MAT.NOTA_SAIDA S JOIN KORVA_PDV.CUPOM C ON "
             "C.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL WHERE S.MODELO = '59'",
             e.sat},
            {"SELECT COUNT(*) FROM KORVA_VEN.ITEM_SAIDA_PRODUTO WHERE CFOP = 6107 AND "
             "VALOR_ICMS_INTER_UF_DESTINO > 0",
             e.difal},
            {"SELECT COUNT(*) FROM KORVA_VEN.ITEM_SAIDA_PRODUTO WHERE VALOR_COMBATE_POBREZA > 0",
             e.fund},
        };
        for (const auto &[sql, count] : kinds)
            EXPECT_EQ(scalar(sql).toInteger(), count) << sql;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_NFE.NOTA_FISCAL WHERE DATA_EMISSAO < :d OR "
                         "DATA_EMISSAO >= :f",
                         {{"d", date(e.year, 5, 1), db::DataType::Date},
                          {"f", date(e.year, 6, 1), db::DataType::Date}})
                      .toInteger(),
                  0);
        EXPECT_EQ(inANewDatabase(o), first);
    }

    erpdb::GeneratorOptions o;
    o.everyCase = true;
    for (int year : {erpdb::kFirstGeneratedYear - 1, erpdb::kLastGeneratedYear + 1}) {
        o.year = year;
        EXPECT_THROW(erpdb::generateMonth(conn(), o), std::exception) << year;
    }
}

} // namespace
