// The DIME's records: the typed quadros' patterns, the assessment's item records, the books by
// CFOP and by state, the declarant and the totals.
#include "dime_fixture.h"
#include "soma_arquivos.h"

#include "declarations/dime_registros.h"
#include "declarations/dime_sql.h"
#include "erpdb/plans.h"

using declaracoes::TF_ExportacaoDIME;
using declaracoes::dime::Padrao;
using declaracoes::dime::PadraoLivre;

namespace {

// Padrao scales by the decimals, rounds halves up and pads with zeros: 12.345 with two decimals
// becomes 1235 in 17 digits. A negative value, or one needing more digits than allowed, gives no
// text at all rather than a cut one, so 10000 in four digits is nullopt.
TEST(DimePadroes, typedValuesInTheirDigitPatterns) {
    const struct {
        double valor;
        int digitos, decimais;
        std::optional<std::string> esperado;
    } casos[] = {
        {7, 4, 0, "0007"},
        {7.5, 4, 0, "0008"},
        {12.345, 17, 2, "00000000000001235"},
        {0.005, 17, 2, "00000000000000001"},
        {0, 3, 0, "000"},
        {9999, 4, 0, "9999"},
        {10000, 4, 0, std::nullopt},
        {-1, 5, 0, std::nullopt},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Padrao(c.valor, c.digitos, c.decimais), c.esperado) << c.valor;
    // The free pattern neither pads nor writes a zero: 0 becomes an empty text.
    EXPECT_EQ(PadraoLivre(3), "3");
    EXPECT_EQ(PadraoLivre(0), "");
}

// The amount is judged after rounding to cents, so 0.004 gives no line, just as a negative or null
// amount does. A written line is the type 25, quadro 04, item 010 and the amount in cents over 17
// digits.
TEST(DimePadroes, anItemLineOnlyForAnAmountAboveZero) {
    const auto &r = declaracoes::dime::RegistroItem("25");
    const auto &item = r.itens(0).front();
    EXPECT_EQ(declaracoes::dime::LinhaItem(r, item, db::Value(1234.5)), "2504010"
                                                                        "00000000000123450");
    EXPECT_EQ(declaracoes::dime::LinhaItem(r, item, db::Value(0.004)), std::nullopt);
    EXPECT_EQ(declaracoes::dime::LinhaItem(r, item, db::Value(-10.0)), std::nullopt);
    EXPECT_EQ(declaracoes::dime::LinhaItem(r, item, db::Value()), std::nullopt);
}

class DimeRegistros : public DimeFixture {};

// With no books and no accountant there is still a declaration: one record 21 and the two totals.
// The 3 in record 99 counts all the lines, itself included. The progress bar must be back at 0
// once the run is over.
TEST_F(DimeRegistros, anEmptyPeriodWritesTheDeclarantAndTheTotals) {
    abre();
    const auto linhas = gera();
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[0].substr(0, 4), "2100");
    EXPECT_EQ(linhas[1], "98  00001");
    EXPECT_EQ(linhas[2], "99  0000300001");
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    EXPECT_TRUE(form->ArquivoGerado());
    EXPECT_EQ(form->ProgressBar1->value(), 0);
}

TEST_F(DimeRegistros, record21CarriesTheAnswersAndNineDigitsOfTheRegistration) {
    // The registration has eleven digits here, and the record keeps the first nine without
    // punctuation: 254123456.
    executa("UPDATE KORVA_FIS.EMPRESA SET INSCRICAO_ESTADUAL = '254.123.456-78' "
            "WHERE CODIGO_EMPRESA = 7");
    // A branch of the same CNPJ is declared by its head office.
    empresa(17, "Filial Lages", "77.777.777/0001-91", "256.000.111");
    // This link is what makes company 17 a branch. The comparison below expects a single record
    // 21, so a second declarant would fail it.
    executa("INSERT INTO KORVA_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (7, 17)");
    TF_ExportacaoDIME &f = abre();
    f.RadioButton9->setChecked(true);  // "2 - Empresa de Pequeno Porte"
    f.RadioButton16->setChecked(true); // "2- Transferiu Créditos"
    f.RadioGroup2->setItemIndex(0);    // "1- Sem Movimento e Sem Saldos"
    f.RadioButton24->setChecked(true); // "3 -Substituto Solidário"
    f.cxSpinEdit1->setValue(12);
    // The number that opens each caption is what goes into the line. Compared with the eleven
    // answer digits of the page test, the sixth is now 2 (transferred credits), the ninth 1 (no
    // movement) and the tenth 3 (substitute). The spin edit's 12 closes the line as 00012, and the
    // company name is padded with blanks to 50 characters.
    EXPECT_EQ(registro(gera(), "21"),
              std::vector<std::string>{"2100254123456Frigorífico Catarinense Ltda"
                                       "                      032024"
                                       "12211223131"
                                       "00012"});
}

TEST_F(DimeRegistros, record20NamesTheAccountantOfEveryMonthOfTheConfiguration) {
    erpdb::FiscalYearData a;
    a.id = 1;
    a.company = 7;
    a.start = db::dates::encode(2023, 11, 15);
    // The configuration ends on 2 March and still covers the March declaration: whole months are
    // matched, not days. A comparison with the last day of the month would lose the accountant
    // here.
    a.end = db::dates::encode(2024, 3, 2);
    a.accountant = "Beatriz Helena Schmitt";
    a.accountantCpf = "734.829.165-01";
    {
        auto b = builder();
        erpdb::addFiscalYear(b, a);
    }
    // The same structure is reused, so company 7 carries over. This second configuration starts in
    // April, and its accountant must not show up in March.
    a.id = 2;
    a.start = db::dates::encode(2024, 4, 1);
    a.end = db::dates::encode(2024, 12, 31);
    a.accountant = "Outro Contador";
    {
        auto b = builder();
        erpdb::addFiscalYear(b, a);
    }
    abre();
    // One line only: the CPF without its punctuation and the name padded to 50 characters, which
    // gives the width of 65 that the page test expects.
    EXPECT_EQ(registro(gera(), "20"),
              std::vector<std::string>{"20  73482916501Beatriz Helena Schmitt"
                                       "                            "});
}

TEST_F(DimeRegistros, records22And23OneLinePerCfopAndCompanyOfTheCnpj) {
    // Unlike in the test of record 21, no row in FILIAL ties this company to company 7, so it
    // declares for itself.
    empresa(17, "Frigorífico Catarinense - Lages", "77.777.777/0001-91", "256.000.111");
    const long sc = entidade("Açougue Floripa", "SC");
    const long pr = entidade("Mercado Curitiba", "PR");
    compra(sc, 1101, 1000, 17);
    // The last argument is the company, which is 7 when left out. This purchase has the CFOP and
    // rate of the one before, so only the company keeps the two apart.
    compra(sc, 1101, 500, 17, 17);
    compra(pr, 2101, 300, 12);
    venda(sc, 5101, 2000, 17);
    venda(sc, 5101, 1000, 12, 17);
    // These two sales carry CFOPs that the books leave out: neither 5602 nor 1602 has a line in
    // records 22 and 23.
    venda(sc, 5602, 400, 17);
    venda(sc, 1602, 250, 17);
    abre();
    const auto linhas = gera();
    // A line holds type 22, quadro 01, the CFOP in five digits and five amounts, the first three
    // being value, base and tax. CFOP 1101 appears twice, 1.000,00 for company 7 and 500,00 for
    // company 17, because companies are not added together here. Record 24 below does add them:
    // 1.000 + 500 + 300 = 1.800,00 in value and 170 + 85 + 36 = 291,00 in tax.
    EXPECT_EQ(registro(linhas, "22"), (std::vector<std::string>{"220101101"
                                                                "00000000000100000"
                                                                "00000000000100000"
                                                                "00000000000017000"
                                                                "00000000000000000"
                                                                "00000000000000000",
                                                                "220101101"
                                                                "00000000000050000"
                                                                "00000000000050000"
                                                                "00000000000008500"
                                                                "00000000000000000"
                                                                "00000000000000000",
                                                                "220102101"
                                                                "00000000000030000"
                                                                "00000000000030000"
                                                                "00000000000003600"
                                                                "00000000000000000"
                                                                "00000000000000000"}));
    // The outputs work the same way. The tax follows each sale's own rate: 2.000,00 at 17% gives
    // 340,00 and 1.000,00 at 12% gives 120,00, together the 460,00 of item 080 in record 24.
    EXPECT_EQ(registro(linhas, "23"), (std::vector<std::string>{"230205101"
                                                                "00000000000200000"
                                                                "00000000000200000"
                                                                "00000000000034000"
                                                                "00000000000000000"
                                                                "00000000000000000",
                                                                "230205101"
                                                                "00000000000100000"
                                                                "00000000000100000"
                                                                "00000000000012000"
                                                                "00000000000000000"
                                                                "00000000000000000"}));
    // Record 24 adds the group up; 5602 and 1602 stay out of the outputs.
    EXPECT_EQ(registro(linhas, "24"), (std::vector<std::string>{"2403010"
                                                                "00000000000180000",
                                                                "2403020"
                                                                "00000000000180000",
                                                                "2403030"
                                                                "00000000000029100",
                                                                "2403060"
                                                                "00000000000300000",
                                                                "2403070"
                                                                "00000000000300000",
                                                                "2403080"
                                                                "00000000000046000"}));
    // Both companies of the CNPJ are declarants: neither is a branch.
    EXPECT_EQ(registro(linhas, "21").size(), 2u);
}

TEST_F(DimeRegistros, record25WritesOtherDebitsOnlyFromDebitEntriesThatAreNoReversal) {
    // The total of debits exceeds the outputs by 123.45 before any entry exists. Item 990 must
    // show 1.023,45 all the same, because it is taken from the stored total and not added up from
    // the lines written.
    livro({{"VALOR_SAIDA", db::Value(900.0)},
           {"TOTAL_DEBITO", db::Value(1023.45)},
           {"TIPO", db::Value("P")}});
    abre();
    EXPECT_EQ(registro(gera(), "25"), (std::vector<std::string>{"2504010"
                                                                "00000000000090000",
                                                                "2504990"
                                                                "00000000000102345"}));
    erpdb::HistoryData h;
    h.description = "Estorno";
    h.reversal = true;
    const long estorno = builder().addHistory(h);
    builder().addAdjustment(idApuracao, estorno, 50.0);
    // A reversal entry of 50,00 adds no line: there are still just items 010 and 990. The form
    // stays open between the runs, so each gera() has to read the entries again.
    EXPECT_EQ(registro(gera(), "25").size(), 2u);
    h.description = "Outros débitos";
    h.reversal = false;
    const long debito = builder().addHistory(h);
    // An ordinary debit entry brings in item 070, and the items now add up to the stored total:
    // 900,00 + 123,45 = 1.023,45.
    builder().addAdjustment(idApuracao, debito, 123.45);
    EXPECT_EQ(registro(gera(), "25"), (std::vector<std::string>{"2504010"
                                                                "00000000000090000",
                                                                "2504070"
                                                                "00000000000012345",
                                                                "2504990"
                                                                "00000000000102345"}));
}

TEST_F(DimeRegistros, record30BalancesTheDebitsAgainstTheCreditsAndTheQuadro46Total) {
    // `d` and `c` are the assessment's totals of debits and credits, `dcip` is the amount typed in
    // quadro 46, and the last two are the stored results. In the first case 1.000 - 300 leaves
    // 700,00 to pay in items 120 and 999. In the second the credits are 400 + 200 = 600,00 in item
    // 080, which against debits of 500,00 leaves a credit of 100,00 in item 140. The order of the
    // lines is compared too, with 075 ahead of 050.
    const struct {
        const char *caso;
        double d, c, dcip, recolher, transportar;
        std::vector<std::string> esperado;
    } casos[] = {
        {"saldo devedor",
         1000,
         300,
         0,
         700,
         0,
         {"3009010"
          "00000000000100000",
          "3009040"
          "00000000000100000",
          "3009050"
          "00000000000030000",
          "3009080"
          "00000000000030000",
          "3009120"
          "00000000000070000",
          "3009999"
          "00000000000070000"}},
        {"saldo credor com DCIP",
         500,
         400,
         200,
         0,
         100,
         {"3009010"
          "00000000000050000",
          "3009040"
          "00000000000050000",
          "3009075"
          "00000000000020000",
          "3009050"
          "00000000000040000",
          "3009080"
          "00000000000060000",
          "3009140"
          "00000000000010000",
          "3009190"
          "00000000000010000",
          "3009998"
          "00000000000030000"}},
    };
    for (const auto &c : casos) {
        // Names the case in a failure message, since both share the same expectation.
        SCOPED_TRACE(c.caso);
        livro({{"TOTAL_DEBITO", db::Value(c.d)},
               {"TOTAL_CREDITO", db::Value(c.c)},
               {"IMPOSTO_RECOLHER", db::Value(c.recolher)},
               {"SALDO_CREDOR_TRANSPORTAR", db::Value(c.transportar)}});
        TF_ExportacaoDIME &f = abre();
        // Without a DCIP no row is typed at all, and item 075 is missing from the expected lines
        // rather than written as zero.
        if (c.dcip > 0)
            linha(f.Q_Tipo46, {{"IDENT_COD_REG", db::Value(1.0)},
                               {"VALOR", db::Value(c.dcip)},
                               {"ORIGEM", db::Value(1.0)}});
        EXPECT_EQ(registro(gera(), "30"), c.esperado);
    }
}

// Quadro 11 balances the ST rows on their own items: the own ICMS credit entry stays out.
TEST_F(DimeRegistros, record32BalancesTheSubstituteRowsOnTheirOwnItemsAndIsLeftOutForNoSubstitute) {
    // The own ICMS has no debits and 150,00 of credits. None of that may reach quadro 11.
    livro({{"TIPO", db::Value("P")},
           {"TOTAL_DEBITO", db::Value(0.0)},
           {"TOTAL_CREDITO", db::Value(150.0)}});
    erpdb::HistoryData h;
    h.description = "Outros créditos";
    h.type = "C";
    const long credito = builder().addHistory(h);
    // This entry and the substitution item inserted further down use the same history, so the
    // history cannot tell them apart: only the table they are stored in does.
    builder().addAdjustment(idApuracao, credito, 150.0);
    const struct {
        long id;
        const char *uf;
        double saida, anterior, entrada, devolucao;
    } estados[] = {{1, "SC", 540, 20, 30, 15}, {2, "PR", 110, 0, 0, 0}};
    // IMPOSTO_RECOLHER is filled with the plain outputs, 540 + 110 = 650,00, although the expected
    // item 999 is 545,00. The test therefore fails if the stored column is copied instead of
    // balancing the items.
    for (const auto &e : estados)
        builder().insert("KORVA_FIS.APURACAO_ICMS_ST",
                         {{"ID_APURACAO_ICMS_ST", e.id},
                          {"ID_APURACAO_ICMS", idApuracao},
                          {"UF", e.uf},
                          {"VALOR_SAIDA", e.saida},
                          {"VALOR_ENTRADA", e.entrada},
                          {"VALOR_DEVOLUCAO_ICMS_ST", e.devolucao},
                          {"SALDO_CREDOR_PERIODO_ANTERIOR", e.anterior},
                          {"IMPOSTO_RECOLHER", e.saida},
                          {"SALDO_CREDOR_TRANSPORTAR", 0.0}});
    builder().insert("KORVA_FIS.APURACAO_ICMS_ST_ITEM", {{"ID_APURACAO_ICMS_ST_ITEM", 1},
                                                         {"ID_APURACAO_ICMS_ST", 1},
                                                         {"ID_APURACAO_ICMS", idApuracao},
                                                         {"ID_HISTORICO_ICMS", credito},
                                                         {"VALOR", 40.0}});
    abre();
    const auto linhas = gera();
    // The states are added into one quadro: 540 + 110 = 650,00 of debits. Item 120 joins the
    // entries with the substitution credit, 30 + 40 = 70,00. The credits are then 20 + 15 + 70 =
    // 105,00 in item 130, and 650 - 105 leaves 545,00 in item 999. Had the own credit of 150,00
    // leaked in, items 120, 130 and 999 would all differ.
    EXPECT_EQ(registro(linhas, "32"), (std::vector<std::string>{"3211070"
                                                                "00000000000065000",
                                                                "3211080"
                                                                "00000000000065000",
                                                                "3211090"
                                                                "00000000000002000",
                                                                "3211100"
                                                                "00000000000001500",
                                                                "3211120"
                                                                "00000000000007000",
                                                                "3211130"
                                                                "00000000000010500",
                                                                "3211999"
                                                                "00000000000054500"}));
    EXPECT_EQ(soma::Dime(linhas), soma::Faltas{});
    // The substitution rows are still in the database; the answer alone must suppress the record.
    form->RadioButton23->setChecked(true); // "2- Não"
    EXPECT_TRUE(registro(gera(), "32").empty());
}

// Quadro 05 writes the reversals of debits (060) and the credit entries (160): its items add up
// to 990, the assessment's total of credits.
TEST_F(DimeRegistros, record26AddsItsItemsUpToTheTotalOfCredits) {
    // The stored total of credits is set to match the parts exactly, counting the entry of 150,00
    // added below.
    livro({{"TIPO", db::Value("P")},
           {"SALDO_CREDOR_PERIODO_ANTERIOR", db::Value(10.0)},
           {"VALOR_ENTRADA", db::Value(300.0)},
           {"ESTORNO_DEBITO", db::Value(25.0)},
           {"TOTAL_DEBITO", db::Value(0.0)},
           {"TOTAL_CREDITO", db::Value(485.0)}});
    erpdb::HistoryData h;
    h.description = "Crédito presumido";
    h.type = "C";
    builder().addAdjustment(idApuracao, builder().addHistory(h), 150.0);
    abre();
    const auto linhas = gera();
    // 10 + 300 + 25 + 150 = 485,00. If either item 060 or item 160 were left out, item 990 would
    // no longer equal the sum of the lines above it, which is also what the soma check looks for.
    EXPECT_EQ(registro(linhas, "26"), (std::vector<std::string>{"2605010"
                                                                "00000000000001000",
                                                                "2605020"
                                                                "00000000000030000",
                                                                "2605060"
                                                                "00000000000002500",
                                                                "2605160"
                                                                "00000000000015000",
                                                                "2605990"
                                                                "00000000000048500"}));
    EXPECT_EQ(soma::Dime(linhas), soma::Faltas{});
}

// A note without origin is an ordinary one: quadro 01 counts its base and tax.
TEST_F(DimeRegistros, record22CountsTheBaseOfANoteWithoutOrigin) {
    const long sc = entidade("Açougue Floripa", "SC");
    // ORIGEM is explicitly null. In SQL a comparison with null is never true, so a condition on
    // the origin that forgets this case would drop the base of 1.000,00 and the tax of 170,00 from
    // the line.
    compra(sc, 1101, 1000, 17, 7, 0, {{"ORIGEM", db::Value()}});
    abre();
    EXPECT_EQ(registro(gera(), "22"), (std::vector<std::string>{"220101101"
                                                                "00000000000100000"
                                                                "00000000000100000"
                                                                "00000000000017000"
                                                                "00000000000000000"
                                                                "00000000000000000"}));
}

TEST_F(DimeRegistros, record49SeparatesEnergyFromOtherSubstitutionPerState) {
    const long sc = entidade("Energia SC", "SC");
    const long pr = entidade("Fornecedor PR", "PR");
    // The sixth argument is the substitution tax, and company 7 has to be spelled out to reach it.
    // CFOP 1252 is the energy purchase; the next one has substitution tax on other goods.
    compra(sc, 1252, 1000, 17, 7, 320);
    compra(sc, 1101, 200, 17, 7, 50);
    compra(pr, 2101, 300, 12);
    abre();
    // The first amount includes the substitution tax: 1.000 + 320 + 200 + 50 = 1.570,00 for SC,
    // over a base of 1.200,00. The last two amounts keep the energy's 320,00 apart from the other
    // 50,00. States are in alphabetical order, so PR precedes SC although it was bought from last,
    // and the TT line adds them up: 300 + 1.570 = 1.870,00.
    EXPECT_EQ(registro(gera(), "49"), (std::vector<std::string>{"4949PR"
                                                                "00000000000030000"
                                                                "00000000000030000"
                                                                "00000000000000000"
                                                                "00000000000000000"
                                                                "00000000000000000",
                                                                "4949SC"
                                                                "00000000000157000"
                                                                "00000000000120000"
                                                                "00000000000000000"
                                                                "00000000000032000"
                                                                "00000000000005000",
                                                                "4949TT"
                                                                "00000000000187000"
                                                                "00000000000150000"
                                                                "00000000000000000"
                                                                "00000000000032000"
                                                                "00000000000005000"}));
}

TEST_F(DimeRegistros, record50SplitsNonTaxpayersFromTaxpayers) {
    const long empresa = entidade("Mercado SC", "SC");
    // Two ways of being a non-taxpayer: a person with no state registration, and a legal entity
    // whose registration reads ISENTO.
    const long pessoa = entidade("Pessoa Física", "SC", "F", "");
    const long isento = entidade("Associação", "SC", "J", "ISENTO");
    venda(empresa, 5101, 2000, 17);
    venda(pessoa, 5102, 1000, 17);
    venda(isento, 5102, 500, 0);
    abre();
    // The amounts come in pairs, non-taxpayers first and taxpayers second. The values are 1.000 +
    // 500 = 1.500,00 against 2.000,00 and the bases 1.000,00 against 2.000,00. The sale at rate 0
    // has no base, so its 500,00 shows up in the fifth amount instead. With a single state, the TT
    // line repeats its figures.
    EXPECT_EQ(registro(gera(), "50"), (std::vector<std::string>{"5050SC"
                                                                "00000000000150000"
                                                                "00000000000200000"
                                                                "00000000000100000"
                                                                "00000000000200000"
                                                                "00000000000050000"
                                                                "00000000000000000",
                                                                "5050TT"
                                                                "00000000000150000"
                                                                "00000000000200000"
                                                                "00000000000100000"
                                                                "00000000000200000"
                                                                "00000000000050000"
                                                                "00000000000000000"}));
}

TEST_F(DimeRegistros, typedQuadrosWriteTheirRowsAndTotals) {
    TF_ExportacaoDIME &f = abre();
    linha(f.Q_Tipo33, {{"ORIGEM", db::Value(3.0)},
                       {"CODIGO_RECEITA", db::Value(7.0)},
                       {"DATA", db::Value("10/04/2024")},
                       {"VALOR", db::Value(12.345)},
                       {"CLASSE", db::Value(12.0)}});
    linha(f.Q_Tipo46, {{"IDENT_COD_REG", db::Value(4501.0)},
                       {"VALOR", db::Value(100.25)},
                       {"ORIGEM", db::Value(2.0)}});
    // ORIGEM is left unset on this row, which must come out as "00" and not stop the record from
    // being written.
    linha(f.Q_Tipo46, {{"IDENT_COD_REG", db::Value(4502.0)}, {"VALOR", db::Value(50.0)}});
    linha(f.Q_Tipo47, {{"COD_MUNICIPIO", db::Value(8105.0)}, {"VALOR_COMPRA", db::Value(999.9)}});
    const auto linhas = gera();
    // Reading from the left: type 33, quadro 12, origin 3, revenue code 0007, the date without
    // slashes, the amount 12.345 rounded to 12,35, the class padded to five digits and fifteen
    // zeros.
    EXPECT_EQ(registro(linhas, "33"), std::vector<std::string>{"33123000710042024"
                                                               "00000000000001235"
                                                               "00012"
                                                               "000000000000000"});
    // Rows are numbered 001 and 002 in the order typed, and the identification is padded to 15
    // digits. The closing row 990 carries no identification or origin, just the sum 100,25 + 50,00
    // = 150,25.
    EXPECT_EQ(registro(linhas, "46"), (std::vector<std::string>{"4646001000000000004501"
                                                                "00000000000010025"
                                                                "02",
                                                                "4646002000000000004502"
                                                                "00000000000005000"
                                                                "00",
                                                                "4646990000000000000000"
                                                                "00000000000015025"
                                                                "00"}));
    // The total here is a row with 99999 in place of the five-digit municipality code. With one
    // municipality typed, both rows show 999,90.
    EXPECT_EQ(registro(linhas, "47"), (std::vector<std::string>{"474708105"
                                                                "00000000000099990",
                                                                "474799999"
                                                                "00000000000099990"}));
    // The quadro 46 total is record 30's DCIP.
    EXPECT_EQ(registro(linhas, "3009075"), std::vector<std::string>{"3009075"
                                                                    "00000000000015025"});
}

TEST_F(DimeRegistros, annualQuadrosOnlyThoseWithRowsInTheirOrder) {
    TF_ExportacaoDIME &f = abre();
    f.CheckBox2->setChecked(true);
    // Setting a check box from code does not count as a click, so the handler is called by hand;
    // the page test gets the same effect with click().
    f.CheckBox2->onClick();
    // Quadro 83 is typed before quadro 80 on purpose: the file has to follow the order of the
    // quadros, not that of the typing.
    linha(f.Q_Tipo83, {{"ITEM", db::Value(310.0)}, {"CONTEUDO", db::Value(250000.0)}});
    linha(f.Q_Tipo80, {{"ITEM", db::Value(10.0)}, {"CONTEUDO", db::Value(1.5)}});
    linha(f.Q_Tipo80, {{"ITEM", db::Value(777.0)}, {"CONTEUDO", db::Value(2.0)}});
    const auto linhas = gera();
    std::vector<std::string> anuais;
    // Record types that begin with 8 are the annual quadros, so this also catches a line from one
    // that was left empty.
    for (const std::string &l : linhas)
        if (l[0] == '8')
            anuais.push_back(l);
    // No line for 81, 82 or 84, which have no rows. Inside quadro 80 both items are kept in the
    // order typed, and the amounts are in cents: 1.5 becomes 150.
    EXPECT_EQ(anuais, (std::vector<std::string>{"8080010"
                                                "00000000000000150",
                                                "8080777"
                                                "00000000000000200",
                                                "8383310"
                                                "00000000025000000"}));
}

// The month's bounds are built from its binds ('01/' || :MES || '/' || :ANO): the books' queries
// still seek the month's documents through the views' indexes, never a whole document table.
TEST_F(DimeRegistros, theBooksQueriesReadTheMonthAloneOfEachDocumentTable) {
    namespace dime = declaracoes::dime;
    // Losing an index would change no line of the file, so no other test here would notice it.
    // This one looks at the query plans instead of the results.
    for (const char *sql : {dime::kSqlQ_Tipo22, dime::kSqlQ_Tipo23, dime::kSqlQ_Tipo24,
                            dime::kSqlQ_Tipo49, dime::kSqlQ_Tipo50}) {
        SCOPED_TRACE(sql);
        // An empty list means that no document table is read from end to end.
        EXPECT_EQ(erpdb::documentScans(conn(), erpdb::nativeText(conn(), sql)),
                  std::vector<std::string>{});
    }
}

} // namespace
