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
// the same rows, each case present, and no month outside the years.
TEST_F(GeneratorTest, EveryCaseIsInTheMonthOfAnyYearAndTheSameOptionsGiveTheSameRows) {
    erpdb::GeneratorOptions o;
    o.seed = 5;
    o.documents = 40;
    o.everyCase = true;
    o.year = 2012;
    o.month = 5;
    erpdb::generateMonth(conn(), o);
    const std::string first = fingerprint();
    for (const char *sql : {
             "SELECT COUNT(*) FROM KORVA_NFE.NOTA_FISCAL WHERE MODELO = '57'",
             "SELECT COUNT(*) FROM KORVA_FIS.OBSERVACAO_LIVRO",
             "SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR",
             "SELECT COUNT(*) FROM KORVA_MAT.INUTILIZACAO_NFE",
             "SELECT COUNT(*) FROM KORVA_FIS.CTE_INUTILIZADO",
             "SELECT COUNT(*) FROM KORVA_NFE.ITEM_NOTA WHERE CFOP = 6401",
         })
        EXPECT_GT(scalar(sql).toInteger(), 0) << sql;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_NFE.NOTA_FISCAL WHERE DATA_EMISSAO < :d OR "
                     "DATA_EMISSAO >= :f",
                     {{"d", date(2012, 5, 1), db::DataType::Date},
                      {"f", date(2012, 6, 1), db::DataType::Date}})
                  .toInteger(),
              0);

    EXPECT_EQ(inANewDatabase(o), first);

    for (int year : {erpdb::kFirstGeneratedYear - 1, erpdb::kLastGeneratedYear + 1}) {
        o.year = year;
        EXPECT_THROW(erpdb::generateMonth(conn(), o), std::exception) << year;
    }
}

// Block K's rows from the first year whose EFD writes it, the stock on the month's last day.
TEST_F(GeneratorTest, BlockKRowsFromItsFirstYearWithTheStockOnTheMonthsLastDay) {
    struct Caso {
        int ano, mes;
        long ordens, saldos;
        const char *dia; // of the stock
    };
    const Caso casos[] = {
        {2014, 12, 0, 0, ""},
        {2015, 1, 4, 6, "31/01/2015"},
        {2016, 2, 4, 6, "29/02/2016"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ano);
        erpdb::GeneratorOptions o;
        o.documents = 20;
        o.everyCase = true;
        o.year = c.ano;
        o.month = c.mes;
        inANewDatabase(o);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_PCP.TABELA_PCP").toInteger(), c.ordens);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_MAT.SALDO_ALMOXARIFADO").toInteger(),
                  c.saldos);
        EXPECT_EQ(scalar("SELECT NVL(TO_CHAR(MAX(DATA), 'DD/MM/YYYY'), ' ') FROM "
                         "KORVA_MAT.SALDO_ALMOXARIFADO")
                      .toString(),
                  *c.dia ? c.dia : " ");
    }
}

} // namespace
