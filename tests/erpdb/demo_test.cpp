/*
 * Builds the whole demo database anew for each test and questions it with SQL, mostly through the
 * views that the fiscal modules read. Some tests ask that a kind of document exists at all, others
 * count the rows that break a tax rule and expect none, and the rest compare short text rows with
 * exact lists. The exact lists tie the tests to the demo's companies, periods and amounts, so a
 * change to that data has to be made here too.
 */
#include "erpdb/demo.h"

#include "fixture.h"

namespace {

// Every test gets its own filled database, so one that writes to it, or makes a second build fail,
// leaves nothing behind for the next.
class DemoTest : public ErpdbFixture {
protected:
    // The base SetUp has to run first, as conn() is what the demo is built through.
    void SetUp() override {
        ErpdbFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
    }
    // Gives the first value of each row as text, in the order the query returns them. Callers
    // compare with an ordered list, so a query that can return several rows needs an ORDER BY; the
    // tests join several columns into one text to compare them together.
    std::vector<std::string> column(const std::string &sql) {
        std::vector<std::string> out;
        auto cur = conn().query(sql, {});
        while (cur->next())
            out.push_back(cur->value(0).toString());
        return out;
    }
};

// Only presence is asked for, with counts above zero, so documents can be added to the demo
// without touching this test. The name printed on failure tells which view or kind of document
// came back empty.
TEST_F(DemoTest, EveryViewAnswersWithRowsOfTheMonth) {
    for (const char *view :
         {"KORVA_FIS.V_NOTA_ENTRADA_ICMS", "KORVA_FIS.V_NOTA_SAIDA_ICMS", "KORVA_NFE.ITEM_NOTA",
          "KORVA_NFE.NOTA_FISCAL", "KORVA_FIS.V_EFD_CLAS_ESTABELECIMENTO"})
        EXPECT_GT(scalar(std::string("SELECT COUNT(*) FROM ") + view).toInteger(), 0) << view;
    // The documents the demo promises: model, CFOP.
    struct Case {
        const char *what, *sql;
    } cases[] = {
        {"cattle purchase", "SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS WHERE CFOP = 1101"},
        {"electricity bill", "SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS WHERE MODELO = "
                             "'06' AND REGISTRO_EFD = 'C500'"},
        {"freight", "SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS WHERE MODELO = '57' AND "
                    "REGISTRO_EFD = 'D100'"},
        {"sales return", "SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS WHERE CFOP = 1201"},
        {"ICMS ST", "SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS WHERE VALOR_ICMS_ST > 0"},
        {"DIFAL", "SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS WHERE "
                  "VALOR_ICMS_INTER_UF_DESTINO > 0 AND VALOR_COMBATE_POBREZA > 0"},
        {"export", "SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS WHERE CFOP = 7101"},
        {"intrastate", "SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS WHERE CFOP = 5101"},
        {"cancelled", "SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS WHERE COD_SIT = '02'"},
    };
    for (const auto &c : cases)
        EXPECT_GT(scalar(c.sql).toInteger(), 0) << c.what;
}

// A rule with no rows to judge would pass as well; the test above is what shows that there are ST
// notes and items. The total's rule asks for null separately, because a comparison with null is
// never true and such a note would go uncounted.
TEST_F(DemoTest, EveryDocumentAddsUpAsTheTaxRulesSay) {
    // Each case counts the rows that break one rule.
    struct Case {
        // Amounts are rounded to cents, and the 0.001 absorbs floating-point noise without hiding
        // a one-cent error. For ST, a base of 1000 at 18% with an own ICMS of 120 must give 180 -
        // 120 = 60. The differential's rule drops the first digit of the CFOP, so 1556 and 2556
        // are both read as 556.
        const char *rule, *sql;
    } cases[] = {
        {"a note's total is what its items add to the accounting value",
         "SELECT COUNT(*) FROM KORVA_NFE.NOTA_FISCAL N WHERE N.VALOR_TOTAL IS NULL OR "
         "ABS(N.VALOR_TOTAL - (SELECT SUM(I.VALOR_CONTABIL) FROM KORVA_NFE.ITEM_NOTA I WHERE "
         "I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)) > 0.001"},
        {"ST is the rate on the ST base less the operation's own ICMS",
         "SELECT COUNT(*) FROM KORVA_NFE.ITEM_NOTA WHERE NVL(VALOR_ICMS_ST, 0) <> 0 AND "
         "ABS(VALOR_ICMS_ST - (ROUND(BASE_CALCULO_ICMS_ST * ALIQUOTA_ICMS_ST / 100, 2) - "
         "VALOR_ICMS)) > 0.001"},
        {"a rate differential only on goods for use or fixed assets, which take no credit",
         "SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS WHERE "
         "NVL(VALOR_ICMS_DIFERENCIAL, 0) <> 0 AND (NVL(VALOR_ICMS, 0) <> 0 OR "
         "SUBSTR(TO_CHAR(CFOP), 2, 3) NOT IN ('551', '556'))"},
        {"ICMS is the rate on the base",
         "SELECT COUNT(*) FROM KORVA_NFE.ITEM_NOTA WHERE "
         "ABS(NVL(VALOR_ICMS, 0) - ROUND(NVL(BASE_CALCULO_ICMS, 0) * NVL(ALIQUOTA_ICMS, 0) / "
         "100, 2)) > 0.001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scalar(c.sql).toInteger(), 0) << c.rule;
}

// Each text is the lowest code of a CNPJ and how many codes share it: "1:2" is company 1 and one
// more, which makes eight codes over seven CNPJs. TRIM keeps padding from splitting a CNPJ into
// two groups.
TEST_F(DemoTest, TwoCodesShareACnpjAndTheOthersStandAlone) {
    EXPECT_EQ(column("SELECT MIN(CODIGO_EMPRESA) || ':' || COUNT(*) FROM KORVA_FIS.EMPRESA "
                     "GROUP BY TRIM(CGC) ORDER BY 1"),
              (std::vector<std::string>{"1:2", "3:1", "4:1", "5:1", "6:1", "7:1", "8:1"}));
    EXPECT_EQ(column("SELECT DISTINCT UF FROM KORVA_FIS.EMPRESA ORDER BY 1"),
              (std::vector<std::string>{"BA", "GO", "MS", "MT", "PA", "SC", "SP"}));
}

TEST_F(DemoTest, TaxpayerNumbersAreValid) {
    for (const auto &cnpj : column("SELECT CGC FROM KORVA_FIS.EMPRESA"))
        EXPECT_TRUE(erpdb::isValidCnpj(cnpj)) << cnpj;
    // Foreign entities, type E, are left out because they have neither a CPF nor a CNPJ to check.
    auto cur = conn().query("SELECT CPF_CNPJ, TIPO_PESSOA, UF, RG_INSCRICAO FROM "
                            "KORVA_VEN.ENTIDADE WHERE TIPO_PESSOA <> 'E' "
                            // Wrong on purpose: the EFD's and the PGVAT's registration
                            // checks report them.
                            "AND NOME NOT IN ('Casa de Carnes Chapada Cuiabana Ltda', "
                            "'Refrigeração Industrial Paulista Ltda', "
                            "'Pantanal Telecomunicações S.A.')",
                            {});
    while (cur->next()) {
        const std::string doc = cur->value(0).toString(), type = cur->value(1).toString(),
                          uf = cur->value(2).toString(), ie = cur->value(3).toString();
        // A natural person, F, has a CPF; every other type left by the query must have a CNPJ.
        EXPECT_TRUE(type == "F" ? erpdb::isValidCpf(doc) : erpdb::isValidCnpj(doc)) << doc;
        // An empty registration or ISENTO holds no number, so there are no check digits to test.
        if (!ie.empty() && ie != "ISENTO") {
            // Each state has its own format and check digit rule, hence the UF beside the number.
            EXPECT_TRUE(erpdb::isValidStateRegistration(uf, ie)) << uf << " " << ie;
        }
    }
}

// March of 2024 of both CNPJs, and March 2016 to 2022 of company 1 for codes 010 to 016.
TEST_F(DemoTest, TheOpenMarchesAndTheirLayouts) {
    // Open means that no user has closed the period. Periods linked as the partial of another are
    // left out, or company 3's fortnight could show up beside its full month. Code and layout are
    // joined, so "1 010" is company 1 in the March whose layout is 010.
    EXPECT_EQ(column("SELECT CODIGO_EMPRESA || ' ' || "
                     "SUBSTR(korva_fis.pkg_apuracao_icms.BuscaVersaoEFDFiscal(DATA_INICIAL), 1, 3) "
                     "FROM KORVA_FIS.APURACAO_ICMS A WHERE MES = 3 AND USUARIO_FECHAMENTO IS NULL "
                     "AND NOT EXISTS (SELECT 1 FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R "
                     "WHERE R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS) ORDER BY 1"),
              (std::vector<std::string>{"1 010", "1 011", "1 012", "1 013", "1 014", "1 015",
                                        "1 016", "1 018", "3 018"}));
    // The demo can't be built twice into one database: the second build must fail with an error
    // rather than double the documents.
    EXPECT_THROW(erpdb::buildDemoDatabase(conn()), db::Error);
}

// The relationship table ties a partial period to its principal one, here the month of March of
// company 3. The dash stands for a null USUARIO_APURACAO, which together with the zero tax marks
// the partial as not yet computed. The title is reached through the partial's id, and its value is
// printed beside the sum of its cost rows, so 55176 has to appear twice.
TEST_F(DemoTest, CompanyThreesMarchHasAnUncomputedPartialOfItsFirstFortnightWithItsTitle) {
    EXPECT_EQ(column("SELECT P.CODIGO_EMPRESA || ' ' || TO_CHAR(P.DATA_INICIAL, 'DD/MM/YYYY') || "
                     "' ' || TO_CHAR(P.DATA_FINAL, 'DD/MM/YYYY') || ' ' || P.CRC_CONTADOR || ' ' "
                     "|| P.IMPOSTO_RECOLHER || ' ' || NVL(P.USUARIO_APURACAO, '-') FROM "
                     "KORVA_FIS.APURACAO_ICMS P JOIN KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R ON "
                     "R.ID_APURACAO_ICMS_PARCIAL = P.ID_APURACAO_ICMS JOIN "
                     "KORVA_FIS.APURACAO_ICMS M ON M.ID_APURACAO_ICMS = "
                     "R.ID_APURACAO_ICMS_PRINCIPAL WHERE M.CODIGO_EMPRESA = 3 AND M.MES = 3"),
              (std::vector<std::string>{"3 01/03/2024 15/03/2024 MS-012345/O-7 0 -"}));
    // The title of the fortnight's ICMS and its cost rows, which add up to it.
    EXPECT_EQ(column("SELECT T.DOCUMENTO || ' ' || T.VALOR || ' ' || SUM(C.VALOR) FROM "
                     "KORVA_FIN.TITULO_PAGAR T JOIN KORVA_FIN.CUSTO_TITULO_PAGAR C ON "
                     "C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR JOIN "
                     "KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R ON R.ID_APURACAO_ICMS_PARCIAL = "
                     "T.ID_APURACAO_ICMS GROUP BY T.DOCUMENTO, T.VALOR"),
              (std::vector<std::string>{"ICMS 1Q/03 55176 55176"}));
}

} // namespace

namespace {

// The first statement shows that the role exists and accepts its password; without it, the second
// could fail merely because the role was missing.
TEST_F(DemoTest, TheModulesRoleOpensWithItsDefaultPasswordOnly) {
    EXPECT_NO_THROW(conn().execute("SET ROLE KORVA_USER IDENTIFIED BY korva_user", {}));
    EXPECT_THROW(conn().execute("SET ROLE KORVA_USER IDENTIFIED BY outra", {}), db::Error);
}

} // namespace
