#include "erpdb/generator.h"

#include "fixture.h"

#include <exception>
#include <ostream>
#include <vector>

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
    // fund; CT-e bought with the rate differential declared on them.
    long power, data, phone, ecf, reductions, nfce, sat, difal, fund, freightDifal;
};

TEST_F(GeneratorTest, EveryCaseIsInTheMonthOfAnyYearAndTheSameOptionsGiveTheSameRows) {
    const Era eras[] = {
        {2009, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1}, {2010, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1},
        {2011, 1, 1, 1, 2, 1, 0, 0, 0, 0, 1}, {2013, 1, 1, 1, 2, 1, 0, 0, 0, 0, 1},
        {2014, 1, 1, 1, 2, 1, 1, 0, 0, 0, 1}, {2015, 1, 1, 1, 2, 1, 1, 0, 0, 0, 1},
        {2016, 1, 1, 1, 2, 1, 1, 1, 2, 2, 1}, {2021, 1, 1, 1, 2, 1, 1, 1, 2, 2, 1},
        {2022, 1, 1, 1, 2, 1, 1, 1, 2, 2, 1}, {2024, 1, 1, 1, 2, 1, 1, 1, 2, 2, 1},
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
            {"SELECT COUNT(*) FROM KORVA_MAT.NOTA_ENTRADA N JOIN KORVA_FIS.EMPRESA E ON "
             "E.CODIGO_EMPRESA = N.CODIGO_EMPRESA JOIN KORVA_FIS.OBSERVACAO_LIVRO O ON "
             "O.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE N.MODELO = '57' AND "
             "E.GERAR_REGISTRO_D197 = 1 AND E.CONS_DIF_ALIQUOTA_D197 = 'I'",
             e.freightDifal},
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

// The assessment a month of every case leaves, computed as its detail form computes it: the
// entries of each group, of each fund the state has in the year, and of ST and DIFAL.
struct AssessmentCase {
    const char *state;
    int year;
    // ORIGEM CODIGO_AJUSTE VALOR of the assessment's entries, then of its ST and DIFAL rows.
    std::vector<std::string> entries;
};

void PrintTo(const AssessmentCase &c, std::ostream *os) {
    *os << c.state << " " << c.year;
}

class GeneratedAssessment : public GeneratorTest,
                            public ::testing::WithParamInterface<AssessmentCase> {
protected:
    std::vector<std::string> lines(const std::string &sql, long id) {
        std::vector<std::string> out;
        auto cur = conn().query(sql, {{"id", id, db::DataType::Float}});
        while (cur->next())
            out.push_back(cur->value(0).toString());
        return out;
    }
};

TEST_P(GeneratedAssessment, CarriesItsAccountantEntriesAndFundsThroughTheComputation) {
    const AssessmentCase &c = GetParam();
    erpdb::GeneratorOptions o;
    o.seed = 7;
    o.documents = 30;
    o.everyCase = true;
    o.state = c.state;
    o.year = c.year;
    o.month = 5;
    erpdb::generateMonth(conn(), o);
    const long id = static_cast<long>(
        scalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE TIPO = 'P'")
            .toInteger());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIS.APURACAO_ICMS").toInteger(), 1);
    EXPECT_EQ(scalar("SELECT A.NOME_CONTADOR || '/' || A.CRC_CONTADOR || '/' || E.E_MAIL || '/' "
                     "|| E.BAIRRO FROM KORVA_FIS.APURACAO_ICMS A JOIN KORVA_VEN.ENTIDADE E ON "
                     "E.ID_ENTIDADE = A.ID_ENTIDADE_ESCRITORIO")
                  .toString(),
              std::string("Helena Prates Monteiro/") + c.state +
                  "-060001/O-6/contador@escritoriosintetico.com.br/Centro");
    EXPECT_TRUE(erpdb::isValidStateRegistration(
        c.state, scalar("SELECT INSCRICAO_ESTADUAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")
                     .toString()));
    const db::Binds period{{"i", date(c.year, 5, 1), db::DataType::Date},
                           {"f", date(c.year, 5, 31), db::DataType::Date},
                           {"id", id, db::DataType::Float}};
    conn().execute("begin korva_fis.pkg_apuracao_icms.gerar_apuracao_icms(1, :i, :f, :id, null, "
                   "1); end;",
                   period);
    // The form computes FUNDERSUL from 03/2019.
    for (const char *fund : {"apurar_feef", "apurar_fundersul", "apurar_fundeinfra"})
        if (std::string(fund) != "apurar_fundersul" || c.year >= 2019)
            conn().execute(std::string("begin korva_fis.pkg_apuracao_icms.") + fund +
                               "(1, :i, :f, :id, null, 1); end;",
                           period);
    std::vector<std::string> got =
        lines("SELECT NVL(ORIGEM, 'M') || ' ' || CODIGO_AJUSTE || ' ' || TO_CHAR(VALOR, "
              "'FM999990D00') FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS = :id "
              "ORDER BY NVL(ORIGEM, 'M'), CODIGO_AJUSTE",
              id);
    for (const char *sql :
         {"SELECT 'ST ' || CODIGO_AJUSTE || ' ' || TO_CHAR(VALOR, 'FM999990D00') FROM "
          "KORVA_FIS.APURACAO_ICMS_ST_ITEM WHERE ID_APURACAO_ICMS = :id ORDER BY CODIGO_AJUSTE",
          "SELECT 'DIFAL ' || I.CODIGO_AJUSTE || ' ' || TO_CHAR(I.VALOR, 'FM999990D00') FROM "
          "KORVA_FIS.APURACAO_DIFAL_ITEM I JOIN KORVA_FIS.APURACAO_DIFAL D ON "
          "D.ID_APURACAO_DIFAL = I.ID_APURACAO_DIFAL WHERE D.ID_APURACAO_ICMS = :id ORDER BY "
          "I.CODIGO_AJUSTE"})
        for (const std::string &l : lines(sql, id))
            got.push_back(l);
    EXPECT_EQ(got, c.entries);
    // The other credit keeps its process and its documents through the computation.
    const std::vector<std::string> details{
        std::string(c.state) + "026001 800001/" + std::to_string(c.year) + " 1 DAE 800001",
        std::string(c.state) +
            "026001 800001 03/05 44 Distribuidora de Insumos Sintética Ltda 300,00",
        std::string(c.state) +
            "026001 800001 03/05 44 Distribuidora de Insumos Sintética Ltda 100,00",
        std::string(c.state) +
            "026001 800002 09/05 44 Distribuidora de Insumos Sintética Ltda 56,78"};
    got = lines("SELECT TRIM(I.CODIGO_AJUSTE) || ' ' || F.NUMERO_PROCESSO || ' ' || "
                "F.ORIGEM_PROCESSO || ' ' || F.DOCUMENTO_ARRECADACAO FROM "
                "KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS F JOIN KORVA_FIS.APURACAO_ICMS_ITEM I ON "
                "I.ID_APURACAO_ICMS_ITEM = F.ID_APURACAO_ICMS_ITEM WHERE I.ID_APURACAO_ICMS = :id",
                id);
    for (
        const std::string &l : lines(
            "SELECT TRIM(I.CODIGO_AJUSTE) || ' ' || D.NUMERO_DOCUMENTO || ' ' || "
            "TO_CHAR(D.EMISSAO, 'DD/MM') || ' ' || LENGTH(D.CHAVE_ACESSO) || ' ' || E.NOME || ' ' || "
            "TO_CHAR(DI.VALOR_AJUSTE, 'FM999990D00') FROM KORVA_FIS.HISTORICO_ICMS_DOC D "
            "JOIN KORVA_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS_ITEM = "
            "D.ID_APURACAO_ICMS_ITEM JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = "
            "D.ID_ENTIDADE_EMITENTE JOIN KORVA_FIS.HISTORICO_ICMS_DOC_ITENS DI ON "
            "DI.ID_HISTORICO_ICMS_DOC = D.ID_HISTORICO_ICMS_DOC WHERE I.ID_APURACAO_ICMS = :id "
            "ORDER BY D.NUMERO_DOCUMENTO, DI.VALOR_AJUSTE DESC",
            id))
        got.push_back(l);
    EXPECT_EQ(got, details);

    // The same options, the same entries.
    const std::string first = fingerprint();
    EXPECT_EQ(inANewDatabase(o), first);
}

INSTANTIATE_TEST_SUITE_P(
    StatesAndYears, GeneratedAssessment,
    ::testing::Values(
        // Before FEEF and the computation's FUNDERSUL: the typed entries, the differential of
        // the CT-e (52,00) and of the NF-e (37,00), the NF-e's presumed credit, and ST.
        AssessmentCase{"MS",
                       2012,
                       {"M MS006001 1234,56", "M MS016001 345,67", "M MS026001 456,78",
                        "M MS036001 210,98", "M MS046001 98,76", "M MS056002 67,89",
                        "M MS10000001 11,10", "M MS40000001 89,00", "ST RJ106001 54,32",
                        "ST RJ126001 43,21", "ST RJ146001 12,34"}},
        // FEEF on the presumed credit, which the sales' C197 lines declare from 2019, FUNDERSUL on
        // the purchases, on the sales (134,55 on an NF-e, 15,00 on a CT-e) and typed.
        AssessmentCase{
            "MS", 2019, {"F MS056003 24,60",     "M MS006001 1234,56",   "M MS016001 345,67",
                         "M MS026001 456,78",    "M MS036001 210,98",    "M MS046001 98,76",
                         "M MS056002 67,89",     "M MS10000001 11,10",   "M MS10006001 246,00",
                         "M MS40000001 89,00",   "U MS056004 76,54",     "U MS056004 558,00",
                         "U MS70000002 149,55",  "ST RJ106001 54,32",    "ST RJ126001 43,21",
                         "ST RJ146001 12,34",    "DIFAL MS306001 23,45", "DIFAL MS326001 12,35",
                         "DIFAL PR206001 23,45", "DIFAL PR226001 12,35", "DIFAL RJ206001 23,45",
                         "DIFAL RJ226001 12,35", "DIFAL RJ306001 23,45", "DIFAL RJ326001 12,35"}},
        AssessmentCase{"SP",
                       2017,
                       {"M SP006001 1234,56", "M SP016001 345,67", "M SP026001 456,78",
                        "M SP036001 210,98", "M SP046001 98,76", "M SP056002 67,89",
                        "ST RJ106001 54,32", "ST RJ126001 43,21", "ST RJ146001 12,34",
                        "DIFAL PR206001 23,45", "DIFAL PR226001 12,35", "DIFAL RJ206001 23,45",
                        "DIFAL RJ226001 12,35", "DIFAL RJ306001 23,45", "DIFAL RJ326001 12,35",
                        "DIFAL SP206001 23,45", "DIFAL SP226001 12,35", "DIFAL SP306001 23,45",
                        "DIFAL SP326001 12,35"}},
        // FUNDEINFRA from 2023 only.
        AssessmentCase{"GO",
                       2022,
                       {"M GO006001 1234,56", "M GO016001 345,67", "M GO026001 456,78",
                        "M GO036001 210,98", "M GO046001 98,76", "M GO056002 67,89",
                        "ST RJ106001 54,32", "ST RJ126001 43,21", "ST RJ146001 12,34",
                        "DIFAL GO306001 23,45", "DIFAL GO326001 12,35", "DIFAL PR206001 23,45",
                        "DIFAL PR226001 12,35", "DIFAL RJ206001 23,45", "DIFAL RJ226001 12,35",
                        "DIFAL RJ306001 23,45", "DIFAL RJ326001 12,35"}},
        AssessmentCase{"GO",
                       2023,
                       {"I GO056006 158,40", "M GO006001 1234,56", "M GO016001 345,67",
                        "M GO026001 456,78", "M GO036001 210,98", "M GO046001 98,76",
                        "M GO056002 67,89", "ST RJ106001 54,32", "ST RJ126001 43,21",
                        "ST RJ146001 12,34", "DIFAL GO306001 23,45", "DIFAL GO326001 12,35",
                        "DIFAL PR206001 23,45", "DIFAL PR226001 12,35", "DIFAL RJ206001 23,45",
                        "DIFAL RJ226001 12,35", "DIFAL RJ306001 23,45", "DIFAL RJ326001 12,35"}}),
    [](const ::testing::TestParamInfo<AssessmentCase> &i) {
        return std::string(i.param.state) + std::to_string(i.param.year);
    });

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
