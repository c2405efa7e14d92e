#include "efd/engine/escritor_fixture.h"

#include "efd/engine/edicoes.h"
#include "efd/v018/layout.h"

#include "common/rotinas_texto.h"

#include <tuple>

namespace {

// The lines of block E, as UTF-8.
std::vector<std::string> blocoE(const std::vector<std::string> &linhas) {
    std::vector<std::string> out;
    for (const std::string &l : linhas)
        if (l.rfind("|E", 0) == 0)
            out.push_back(common::Windows1252ParaUtf8(l));
    return out;
}

std::vector<std::string> campos(const std::string &linha) {
    std::vector<std::string> out;
    size_t p = 1;
    for (size_t q; (q = linha.find('|', p)) != std::string::npos; p = q + 1)
        out.push_back(linha.substr(p, q - p));
    return out;
}

class BlocoE : public EscritorFixture {
protected:
    void empresaEm(const std::string &uf, const erpdb::Columns &extra = {}) {
        erpdb::CompanyData c;
        c.code = 1;
        c.name = "Frigorífico Teste Ltda";
        c.cnpj = "11222333000181";
        c.stateReg = "28.345.678-0";
        c.uf = uf;
        c.extra = extra;
        builder().addCompany(c);
    }
    long historico(const std::string &tipo, bool estorno = false, bool efdGia = true,
                   bool extra = false, const std::string &descricao = "Histórico") {
        return builder().addHistory({.description = descricao,
                                     .type = tipo,
                                     .reversal = estorno,
                                     .extraAssessment = extra,
                                     .efdGia = efdGia,
                                     .subitem = "",
                                     .adjustmentCode = ""});
    }
    std::vector<std::string> geraBlocoE(long id, int ano = 2024, int mes = 3) {
        const db::DateTime inicio = data(ano, mes, 1);
        EXPECT_TRUE(gera(id, inicio, db::dates::lastDay(inicio)));
        return blocoE(linhas());
    }
    static std::vector<std::string> doRegistro(const std::vector<std::string> &linhas,
                                               const std::string &codigo) {
        std::vector<std::string> out;
        for (const std::string &l : linhas)
            if (l.rfind("|" + codigo + "|", 0) == 0)
                out.push_back(l);
        return out;
    }
    std::vector<std::string> registros(long id, const std::string &codigo) {
        return doRegistro(geraBlocoE(id), codigo);
    }
};

TEST_F(BlocoE, AnEmptyPeriodWritesZeroRowsTheCompanyStateAndTheIpiFamily) {
    empresa();
    const long id = apuracao(2024, 3);
    const std::vector<std::string> esperado = {
        "|E001|0|",
        "|E100|01032024|31032024|",
        "|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
        "|E300|MS|01032024|31032024|",
        "|E310|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"
        "0,00|0,00|0,00|0,00|0,00|",
        "|E500|0|01032024|31032024|",
        "|E520|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
        "|E990|8|"};
    EXPECT_EQ(geraBlocoE(id), esperado);
    EXPECT_EQ(linha("9900|E310"), "|9900|E310|1|");
    EXPECT_EQ(linha("9900|E200"), "");
}

TEST_F(BlocoE, AnActivityOtherThanIndustryWritesNoIpiFamily) {
    empresa();
    const long id = apuracao(2024, 3, {{"ATIVIDADE_PREPONDERANTE", 1}});
    const std::vector<std::string> e = geraBlocoE(id);
    for (const std::string &l : e)
        EXPECT_EQ(l.rfind("|E5", 0), std::string::npos) << l;
    EXPECT_EQ(e.back(), "|E990|6|");
}

// E110's own columns come from the closed row, each in its place.
TEST_F(BlocoE, E110CopiesTheAssessmentColumns) {
    empresa();
    const long id = apuracao(2024, 3,
                             {{"VALOR_SAIDA", 1001.11},
                              {"ESTORNO_CREDITO", 2.2},
                              {"VALOR_ENTRADA", 303.33},
                              {"ESTORNO_DEBITO", 4.44},
                              {"SALDO_CREDOR_PERIODO_ANTERIOR", 55.5},
                              {"SALDO_DEVEDOR", 606.06},
                              {"DEDUCAO", 7.07},
                              {"IMPOSTO_RECOLHER", 598.99},
                              {"SALDO_CREDOR_TRANSPORTAR", 8.88}});
    EXPECT_EQ(registros(id, "E110"),
              std::vector<std::string>{"|E110|1001,11|0,00|0,00|2,20|303,33|0,00|0,00|4,44|55,50|"
                                       "606,06|7,07|598,99|8,88|0,00|"});
}

// One adjustment entry and the E110 field (1-based after REG) its value lands in; 0: none.
struct CasoE110 {
    const char *nome;
    const char *tipo;
    const char *codigo;
    bool estorno, efdGia, extra;
    const char *origem;
    int automatico;
    const char *tipoAjuste;
    int geraAjusteDifal; // the company's GERA_AJUSTE_DIFAL_E110
    int geraExtraDifal;  // the company's GERA_EXTRA_APURACAO_DIFAL_E110
    std::vector<int> campos;
    double valor = 123.45;
    std::vector<std::string> e110e111 = {}; // when given, the lines as written
};

void PrintTo(const CasoE110 &c, std::ostream *os) {
    *os << c.nome;
}

const CasoE110 kCasosE110[] = {
    {"DebitoAjuste30", "D", "MS300001", false, true, false, "M", 0, "", 0, 0, {2}},
    {"DebitoAjuste58", "D", "MS580001", false, true, false, "M", 0, "", 0, 0, {2}},
    {"DebitoQuarta2NaoConta", "D", "MS320001", false, true, false, "M", 0, "", 0, 0, {}},
    {"DebitoSemEfdGia", "D", "MS300001", false, false, false, "M", 0, "", 0, 0, {}},
    {"DebitoEstornado", "D", "MS300001", true, true, false, "M", 0, "", 0, 0, {}},
    {"DebitoFeefSoDebitoEspecial", "D", "MS300001", false, true, false, "F", 0, "", 0, 0, {14}},
    {"DebitoTotal00", "D", "MS000001", false, true, false, "M", 0, "", 0, 0, {3}},
    {"DebitoTotal00ExtraApuracao", "D", "MS000001", false, true, true, "M", 0, "", 0, 0, {3}},
    {"CreditoAjuste20", "C", "MS200001", false, true, false, "M", 0, "", 0, 0, {6}},
    {"CreditoAjuste03", "C", "MS030001", false, true, false, "M", 0, "", 0, 0, {6}},
    {"CreditoTotal02", "C", "MS020001", false, true, false, "M", 0, "", 0, 0, {7}},
    {"CreditoQuarta2Terceira2", "C", "MS220001", false, true, false, "M", 0, "", 0, 0, {}},
    {"CreditoTerceira7", "C", "MS700001", false, true, false, "M", 0, "", 0, 0, {}},
    {"CreditoEstornado", "C", "MS200001", true, true, false, "M", 0, "", 0, 0, {}},
    {"DifalAutomaticoUmaVez", "C", "MS200001", false, true, false, "M", 1, "DA", 1, 0, {6}},
    {"DifalAutomaticoSemEfdGia", "C", "MS200001", false, false, false, "M", 1, "DA", 1, 0, {6}},
    {"DifalAutomaticoSemFlag", "C", "MS200001", false, false, false, "M", 1, "DA", 0, 0, {}},
    {"DifalAutomaticoExtra", "C", "MS200001", false, false, true, "M", 1, "DA", 1, 0, {}},
    {"FundersulDeCredito", "C", "MS500002", false, true, false, "U", 1, "FU", 0, 0, {14}},
    {"FundersulEstornado", "D", "MS500002", true, true, false, "U", 1, "FU", 0, 0, {}},
    {"Feef", "D", "MS500001", false, true, false, "F", 1, "FE", 0, 0, {14}},
    {"FeefDeCredito", "C", "MS500001", false, true, false, "F", 1, "FE", 0, 0, {}},
    {"ExtraApuracaoComFlag", "D", "MS050003", false, true, true, "M", 0, "", 0, 1, {14}},
    // A typed extra-assessment debit under a special code (fourth character "5") is a special
    // debit whatever the company's switch; the automatic DIFAL one only with it (without it,
    // DEB_ESP takes the documents' DIFAL).
    {"ExtraApuracaoSemFlag", "D", "MS050003", false, true, true, "M", 0, "", 0, 0, {14}},
    {"ExtraApuracaoDifalSemFlag", "D", "MS990003", false, true, true, "M", 1, "DA", 0, 0, {}},
    {"ExtraApuracaoDifalComFlag", "D", "MS990003", false, true, true, "M", 1, "DA", 0, 1, {14}},
    {"ExtraApuracaoEstornada", "D", "MS990003", true, true, true, "M", 0, "", 0, 0, {}},
    // Typed under an ordinary code, an adjustment of the balance by its code.
    {"DebitoAjuste30ExtraApuracao", "D", "MS300001", false, true, true, "M", 0, "", 0, 0, {2}},
    {"DebitoAjusteDeDocumento", "D", "MS40000001", false, true, false, "M", 1, "AD", 0, 0, {2}},
    {"CreditoAjusteDeDocumento", "C", "MS10000001", false, true, false, "M", 1, "AD", 0, 0, {6}},
    {"FundeinfraDebitoEspecial", "D", "GO050001", false, true, true, "I", 1, "FI", 0, 0, {14}},
    {"FundeinfraComFlagUmaVez", "D", "GO050001", false, true, true, "I", 1, "FI", 0, 1, {14}},
    {"FundersulComFlagUmaVez", "D", "MS050002", false, true, true, "U", 1, "FU", 0, 1, {14}},
    // Listed in E111 as typed, but no credit adjustment of E110.
    // clang-format off
    {"CreditoTotal02Estornado", "C", "MS020001", true, true, false, "M", 0, "", 0, 0, {}, 67.89,
     {"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
      "|E111|MS020001|Histórico|67,89|"}},
    // clang-format on
};

class E110Ajustes : public BlocoE, public ::testing::WithParamInterface<CasoE110> {};

TEST_P(E110Ajustes, TheEntryLandsInItsSum) {
    const CasoE110 &c = GetParam();
    empresaEm("MS", {{"GERA_AJUSTE_DIFAL_E110", c.geraAjusteDifal},
                     {"GERA_EXTRA_APURACAO_DIFAL_E110", c.geraExtraDifal}});
    const long id = apuracao(2024, 3);
    builder().addAdjustment(id, historico(c.tipo, c.estorno, c.efdGia, c.extra), c.valor,
                            {{"CODIGO_AJUSTE", c.codigo},
                             {"ORIGEM", c.origem},
                             {"AUTOMATICO", c.automatico},
                             {"TIPO_AJUSTE", c.tipoAjuste}});
    const std::vector<std::string> e = geraBlocoE(id);
    const std::vector<std::string> e110 = doRegistro(e, "E110");
    if (!c.e110e111.empty()) {
        std::vector<std::string> linhas = e110;
        for (const std::string &l : doRegistro(e, "E111"))
            linhas.push_back(l);
        EXPECT_EQ(linhas, c.e110e111);
        return;
    }
    ASSERT_EQ(e110.size(), 1u);
    const std::vector<std::string> f = campos(e110[0]);
    ASSERT_EQ(f.size(), 15u);
    for (int i = 1; i < 15; ++i) {
        const bool soma = std::find(c.campos.begin(), c.campos.end(), i) != c.campos.end();
        EXPECT_EQ(f[static_cast<size_t>(i)], soma ? "123,45" : "0,00") << "field " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, E110Ajustes, ::testing::ValuesIn(kCasosE110),
                         [](const auto &i) { return std::string(i.param.nome); });

TEST(Layout316BlocoE, DeclaresTheFieldCountsOfThePublishedLayout) {
    struct Campos {
        const char *registro;
        int campos;
    };
    efd::Layout l = efd::Layout316();
    for (const Campos &c :
         {Campos{"E100", 3}, Campos{"E110", 15}, Campos{"E111", 4}, Campos{"E112", 6},
          Campos{"E113", 10}, Campos{"E115", 4}, Campos{"E116", 10}, Campos{"E200", 4},
          Campos{"E210", 15}, Campos{"E220", 4}, Campos{"E250", 10}, Campos{"E300", 4},
          Campos{"E310", 22}, Campos{"E311", 4}, Campos{"E316", 10}, Campos{"E500", 4},
          Campos{"E510", 6}, Campos{"E520", 8}, Campos{"E530", 7}}) {
        const efd::Registro *r = efd::EncontraRegistro(l, c.registro);
        ASSERT_NE(r, nullptr) << c.registro;
        EXPECT_EQ(r->campos, c.campos) << c.registro;
    }
}

// Each E111 line is followed by the E112 and E113 lines of its own entry; two entries alike
// stay two lines; E113 names the document's issuer and the item's code.
TEST_F(BlocoE, EachEntryWritesItsInformationAndDocumentsUnderItsOwnLine) {
    empresa();
    const long id = apuracao(2024, 3);
    const long credito = historico("C", false, true, false, "Outros créditos");
    const long a = builder().addAdjustment(id, credito, 100.5, {{"CODIGO_AJUSTE", "MS020099"}});
    const long b = builder().addAdjustment(id, credito, 100.5, {{"CODIGO_AJUSTE", "MS020099"}});
    const long c = builder().addAdjustment(id, credito, 100.5, {{"CODIGO_AJUSTE", "MS020099"}});
    builder().insert("KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS",
                     {{"ID_HIST_ICMS_ADICIONAIS", 1},
                      {"ID_APURACAO_ICMS_ITEM", a},
                      {"DOCUMENTO_ARRECADACAO", "DAEMS-1"},
                      {"NUMERO_PROCESSO", "P-77"},
                      {"ORIGEM_PROCESSO", 1},
                      {"DESCRICAO", "Processo"},
                      {"DESCRICAO_COMPLEMENTAR", "Compl"}});
    builder().insert("KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS",
                     {{"ID_HIST_ICMS_ADICIONAIS", 2},
                      {"ID_APURACAO_ICMS_ITEM", b},
                      {"DOCUMENTO_ARRECADACAO", "DAEMS-2"}});
    builder().insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
                     {{"ID_MODELO_DOCUMENTO_EFD", 7}, {"CODIGO", "55"}, {"ELETRONICO", 1}});
    builder().insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
                     {{"ID_MODELO_DOCUMENTO_EFD", 8}, {"CODIGO", "01"}, {"ELETRONICO", 0}});
    builder().insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", 501}, {"CODIGO_MATERIAL", 41}});
    builder().insert("KORVA_FIS.HISTORICO_ICMS_DOC", {{"ID_HISTORICO_ICMS_DOC", 1},
                                                      {"ID_APURACAO_ICMS_ITEM", a},
                                                      {"ID_ENTIDADE_EMITENTE", 900},
                                                      {"NUMERO_DOCUMENTO", 1234},
                                                      {"TIPO", "E"},
                                                      {"SERIE", "1"},
                                                      {"SUBSERIE", "2"},
                                                      {"EMISSAO", data(2024, 3, 4)},
                                                      {"CHAVE_ACESSO", "5024"},
                                                      {"MODELO", "7"}});
    builder().insert("KORVA_FIS.HISTORICO_ICMS_DOC_ITENS", {{"ID_DOC_ITEM", 1},
                                                            {"ID_HISTORICO_ICMS_DOC", 1},
                                                            {"CODIGO_MATERIAL", 41},
                                                            {"VALOR_AJUSTE", 60.25}});
    builder().insert("KORVA_FIS.HISTORICO_ICMS_DOC_ITENS", {{"ID_DOC_ITEM", 2},
                                                            {"ID_HISTORICO_ICMS_DOC", 1},
                                                            {"CODIGO_MATERIAL", 42},
                                                            {"VALOR_AJUSTE", 40.25}});
    builder().insert("KORVA_FIS.HISTORICO_ICMS_DOC", {{"ID_HISTORICO_ICMS_DOC", 2},
                                                      {"ID_APURACAO_ICMS_ITEM", c},
                                                      {"ID_ENTIDADE_EMITENTE", 901},
                                                      {"NUMERO_DOCUMENTO", 88},
                                                      {"SERIE", "3"},
                                                      {"SUBSERIE", "4"},
                                                      {"EMISSAO", data(2024, 3, 9)},
                                                      {"MODELO", "8"}});
    const std::vector<std::string> e = geraBlocoE(id);
    const std::vector<std::string> esperado = {
        "|E111|MS020099|Outros créditos|100,50|",
        "|E112|DAEMS-1|P-77|1|Processo|Compl|",
        "|E113|900|55|1||1234|04032024|501|60,25|5024|",
        "|E113|900|55|1||1234|04032024|M42|40,25|5024|",
        "|E111|MS020099|Outros créditos|100,50|",
        "|E112|DAEMS-2|||||",
        "|E111|MS020099|Outros créditos|100,50|",
        "|E113|901|01|3|4|88|09032024||0,00||",
    };
    ASSERT_GE(e.size(), 3 + esperado.size());
    EXPECT_EQ(std::vector<std::string>(e.begin() + 3, e.begin() + 3 + esperado.size()), esperado);
    EXPECT_EQ(linha("9900|E111"), "|9900|E111|3|");
    EXPECT_EQ(linha("9900|E113"), "|9900|E113|3|");
    // Block 0 lists what E113 names: the issuers, the product and the material.
    EXPECT_EQ(chaves("CHAVE = 13 AND NUMERO = 900"), 2);
    EXPECT_EQ(chaves("CHAVE = 13 AND NUMERO = 901"), 1);
    EXPECT_EQ(chaves("CHAVE = 10 AND CARACTER = '501'"), 1);
    EXPECT_EQ(chaves("CHAVE = 6 AND NUMERO = 42 AND CARACTER = '42'"), 1);
    EXPECT_EQ(chaves("CHAVE IN (6, 10) AND CARACTER IN ('41', 'M42')"), 0);
}

TEST_F(BlocoE, ABahiaCompanyWritesItsFundEntriesAsAdditionalInformation) {
    empresaEm("BA");
    const long id = apuracao(2024, 3);
    const long debito = historico("D", false, true, false, "FEEF");
    const long fundersul = historico("C", false, true, false, "FUNDERSUL");
    builder().addAdjustment(
        id, debito, 11.11,
        {{"CODIGO_AJUSTE", "BA050001"}, {"ORIGEM", "F"}, {"OBSERVACAO", "Nota F"}});
    builder().addAdjustment(id, fundersul, 22.22,
                            {{"CODIGO_AJUSTE", "BA050002"}, {"ORIGEM", "U"}, {"AUTOMATICO", 1}});
    EXPECT_EQ(registros(id, "E111"), std::vector<std::string>{});
    EXPECT_EQ(registros(id, "E115"), (std::vector<std::string>{"|E115|BA050001|11,11|Nota F|",
                                                               "|E115|BA050002|22,22|FUNDERSUL|"}));
}

// In MS a manual FEEF entry is an E111 line; FUNDERSUL reaches only DEB_ESP and E116.
TEST_F(BlocoE, AMatoGrossoDoSulCompanyWritesItsManualFeefAsAnAdjustment) {
    empresa();
    const long id = apuracao(2024, 3);
    const long debito = historico("D", false, true, false, "FEEF");
    builder().addAdjustment(
        id, debito, 11.11,
        {{"CODIGO_AJUSTE", "MS050001"}, {"ORIGEM", "F"}, {"OBSERVACAO", "Nota F"}});
    builder().addAdjustment(id, debito, 22.22,
                            {{"CODIGO_AJUSTE", "MS050002"},
                             {"ORIGEM", "U"},
                             {"AUTOMATICO", 1},
                             {"DATA_VENCIMENTO", data(2024, 4, 12)}});
    const std::vector<std::string> e = geraBlocoE(id);
    auto de = [&](const std::string &codigo) { return doRegistro(e, codigo); };
    EXPECT_EQ(de("E111"), (std::vector<std::string>{"|E111|MS050001|Nota F|11,11|",
                                                    "|E111|MS050002|FEEF|22,22|"}));
    EXPECT_EQ(de("E115"), std::vector<std::string>{});
    EXPECT_EQ(campos(de("E110").at(0)).at(14), "33,33");
    EXPECT_EQ(de("E116"),
              (std::vector<std::string>{
                  "|E116|090|11,11|05042024|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato "
                  "Grosso - FEEF/MT|032024|",
                  "|E116|090|22,22|12042024|910||||Recolhimento da contribuição destinada ao "
                  "FUNDERSUL|032024|"}));
}

// The FUNDEINFRA, outside the balance, is a special debit with its E111 line and its obligation;
// an entry under a document's adjustment code is declared by C197, not by E111.
TEST_F(BlocoE, FundeinfraIsASpecialDebitAndADocumentsAdjustmentNoE111) {
    empresaEm("GO");
    const long id = apuracao(2024, 3);
    builder().addAdjustment(id, historico("D", false, true, true, "FUNDEINFRA"), 2367.75,
                            {{"CODIGO_AJUSTE", "GO050001"},
                             {"ORIGEM", "I"},
                             {"AUTOMATICO", 1},
                             {"TIPO_AJUSTE", "FI"},
                             {"DATA_VENCIMENTO", data(2024, 4, 10)}});
    builder().addAdjustment(id, historico("C", false, true, false, "Crédito presumido"), 984.00,
                            {{"CODIGO_AJUSTE", "GO10000001"},
                             {"ORIGEM", "M"},
                             {"AUTOMATICO", 1},
                             {"TIPO_AJUSTE", "AD"}});
    const std::vector<std::string> e = geraBlocoE(id);
    auto de = [&](const std::string &codigo) { return doRegistro(e, codigo); };
    EXPECT_EQ(de("E110"), std::vector<std::string>{"|E110|0,00|0,00|0,00|0,00|0,00|984,00|0,00|"
                                                   "0,00|0,00|0,00|0,00|0,00|0,00|2367,75|"});
    EXPECT_EQ(de("E111"), std::vector<std::string>{"|E111|GO050001|FUNDEINFRA|2367,75|"});
    EXPECT_EQ(de("E115"), std::vector<std::string>{});
    EXPECT_EQ(de("E116"), std::vector<std::string>{
                              "|E116|090|2367,75|10042024|9000||||FUNDEINFRA - Fundo Estadual "
                              "de Infraestrutura|032024|"});
}

// The ICMS to collect with its own codes; FUNDERSUL one line per due date; the DIFAL of the
// incoming documents only with both company flags, with the defaults of its codes.
TEST_F(BlocoE, E116ListsTheObligationsOfThePeriod) {
    empresaEm("MS", {{"GERA_REGISTRO_E116_DIFAL", 1}, {"GERAR_REGISTRO_C197", 1}});
    builder().insert("KORVA_FIS.TABELA_OBRIGACAO_ICMS",
                     {{"ID_TABELA_OBRIGACAO_ICMS", 3}, {"CODIGO_OBRIGACAO", "000"}});
    const long id = apuracao(2024, 12,
                             {{"IMPOSTO_RECOLHER", 1500.75},
                              {"ID_TABELA_OBRIGACAO_ICMS", 3},
                              {"DATA_VENCIMENTO_RECOLHER", data(2025, 1, 10)},
                              {"CODIGO_RECEITA_EFD", "310"}});
    const long fundersul = historico("D", false, true, true, "FUNDERSUL");
    for (const auto &[valor, dia] : {std::pair{10.0, 12}, std::pair{20.0, 12}, std::pair{5.5, 20}})
        builder().addAdjustment(
            id, fundersul, valor,
            {{"ORIGEM", "U"}, {"AUTOMATICO", 1}, {"DATA_VENCIMENTO", data(2025, 1, dia)}});
    const long fornecedor = fornecedorSp();
    const erpdb::ItemData luvas = luvasComDifal(100.12, 10);
    erpdb::ItemData semCodigo = luvas;
    semCodigo.extra["COD_AJUSTE_DIFAL"] = db::Value();
    builder().addIncoming(
        {.company = 1, .entity = fornecedor, .number = 7, .issued = data(2024, 12, 2)},
        {luvas, luvas, semCodigo});
    const db::DateTime inicio = data(2024, 12, 1);
    ASSERT_TRUE(gera(id, inicio, data(2024, 12, 31)));
    std::vector<std::string> e116;
    for (const std::string &l : blocoE(linhas()))
        if (l.rfind("|E116|", 0) == 0)
            e116.push_back(l);
    EXPECT_EQ(e116, (std::vector<std::string>{
                        "|E116|000|1500,75|10012025|310|||||122024|",
                        "|E116|090|30,00|12012025|910||||Recolhimento da contribuição destinada ao "
                        "FUNDERSUL|122024|",
                        "|E116|090|5,50|20012025|910||||Recolhimento da contribuição destinada ao "
                        "FUNDERSUL|122024|",
                        "|E116|090|200,24|10012025|1141||||Diferencial de Aliquota|122024|"}));
}

TEST_F(BlocoE, TheDifalFlagOfE116AloneWritesNoDifalLine) {
    empresaEm("MS", {{"GERA_REGISTRO_E116_DIFAL", 1}, {"GERAR_REGISTRO_C197", 0}});
    const long id = apuracao(2024, 3);
    const long fornecedor = builder().addEntity(
        {.name = "Fornecedor SP", .cpfCnpj = "60701190000104", .uf = "SP", .supplier = true});
    erpdb::ItemData luvas;
    luvas.unitPrice = 100;
    luvas.extra = {{"DIFERENCIAL_ALIQUOTA_ICMS", 10.0},
                   {"VALOR_ICMS_DIFERENCIAL", 10.0},
                   {"COD_AJUSTE_DIFAL", "MS70000001"}};
    builder().addIncoming({.company = 1, .entity = fornecedor, .issued = data(2024, 3, 2)},
                          {luvas});
    EXPECT_EQ(registros(id, "E116"), std::vector<std::string>{});
}

// The DIFAL of incoming C100 documents booked as other values (VL_OUTROS of C197) stays outside
// the balance, as the assessment leaves it; booked as ICMS it is a special debit; an automatic
// DIFAL entry replaces it.
TEST_F(BlocoE, TheIncomingDifalFollowsTheCompanysBooking) {
    struct Caso {
        const char *consideracao;
        int geraAjuste;
        const char *ajCreditos, *debEsp;
    };
    for (const Caso &c : {Caso{"O", 0, "0,00", "0,00"}, Caso{"I", 0, "0,00", "100,12"},
                          Caso{"", 0, "0,00", "100,12"}, Caso{"O", 1, "0,00", "0,00"}}) {
        SCOPED_TRACE(c.consideracao + std::to_string(c.geraAjuste));
        TearDown();
        SetUp();
        empresaEm("MS", {{"GERAR_REGISTRO_C197", 1},
                         {"CONS_DIF_ALIQUOTA_C197", c.consideracao},
                         {"GERA_AJUSTE_DIFAL_E110", c.geraAjuste}});
        const long id = apuracao(2024, 3);
        const long fornecedor = builder().addEntity(
            {.name = "Fornecedor SP", .cpfCnpj = "60701190000104", .uf = "SP", .supplier = true});
        erpdb::ItemData luvas;
        luvas.unitPrice = 100;
        luvas.extra = {{"DIFERENCIAL_ALIQUOTA_ICMS", 10.0},
                       {"VALOR_ICMS_DIFERENCIAL", 100.12},
                       {"COD_AJUSTE_DIFAL", "MS70000001"}};
        builder().addIncoming({.company = 1, .entity = fornecedor, .issued = data(2024, 3, 2)},
                              {luvas});
        // Another month's document counts nowhere.
        builder().addIncoming(
            {.company = 1, .entity = fornecedor, .number = 2, .issued = data(2024, 4, 2)}, {luvas});
        const std::vector<std::string> f = campos(registros(id, "E110").at(0));
        EXPECT_EQ(f.at(6), c.ajCreditos);
        EXPECT_EQ(f.at(14), c.debEsp);
    }
}

TEST_F(BlocoE, EachStStateWritesItsFamily) {
    empresa();
    builder().insert("KORVA_FIS.TABELA_OBRIGACAO_ICMS",
                     {{"ID_TABELA_OBRIGACAO_ICMS", 4}, {"CODIGO_OBRIGACAO", "001"}});
    const long id = apuracao(2024, 3);
    const long credito = historico("C", false, true, false, "Crédito ST");
    const long debito = historico("D", false, true, false, "Débito ST");
    builder().insert("KORVA_FIS.APURACAO_ICMS_ST", {{"ID_APURACAO_ICMS_ST", 71},
                                                    {"ID_APURACAO_ICMS", id},
                                                    {"UF", "SP"},
                                                    {"SALDO_CREDOR_PERIODO_ANTERIOR", 1.1},
                                                    {"VALOR_DEVOLUCAO_ICMS_ST", 2.2},
                                                    {"ESTORNO_DEBITO", 3.3},
                                                    {"VALOR_SAIDA", 41832.0},
                                                    {"ESTORNO_CREDITO", 5.5},
                                                    {"SALDO_DEVEDOR", 21912.0},
                                                    {"DEDUCAO", 6.6},
                                                    {"IMPOSTO_RECOLHER", 21905.4},
                                                    {"SALDO_CREDOR_TRANSPORTAR", 0.0},
                                                    {"ID_TABELA_OBRIGACAO_ICMS", 4},
                                                    {"DATA_VENCIMENTO_RECOLHER", data(2024, 4, 9)},
                                                    {"CODIGO_RECEITA_EFD", "100099"}});
    builder().insert("KORVA_FIS.APURACAO_ICMS_ST_ITEM", {{"ID_APURACAO_ICMS_ST_ITEM", 2},
                                                         {"ID_APURACAO_ICMS_ST", 71},
                                                         {"ID_HISTORICO_ICMS", debito},
                                                         {"VALOR", 7.0},
                                                         {"CODIGO_AJUSTE", "SP110001"}});
    builder().insert("KORVA_FIS.APURACAO_ICMS_ST_ITEM", {{"ID_APURACAO_ICMS_ST_ITEM", 1},
                                                         {"ID_APURACAO_ICMS_ST", 71},
                                                         {"ID_HISTORICO_ICMS", credito},
                                                         {"VALOR", 10.0},
                                                         {"CODIGO_AJUSTE", "SP120001"},
                                                         {"OBSERVACAO", "Ressarcimento"}});
    std::vector<std::string> st;
    for (const std::string &l : geraBlocoE(id))
        if (l.rfind("|E2", 0) == 0)
            st.push_back(l);
    const std::vector<std::string> esperado = {
        "|E200|SP|01032024|31032024|",
        "|E210|1|1,10|2,20|0,00|13,30|0,00|41832,00|12,50|0,00|21912,00|6,60|21905,40|0,00|0,00|",
        std::string("|E220|SP120001|Ressarcimento|10,00|"), "|E220|SP110001|Débito ST|7,00|",
        "|E250|001|21905,40|09042024|100099|||||032024|"};
    // The entries come by history: the credit history was created first.
    EXPECT_EQ(st, esperado);
}

TEST_F(BlocoE, EachDifalStateWritesItsRowsEntriesAndObligations) {
    empresa();
    const long id = apuracao(2024, 3);
    const long debito = historico("D", false, true, false, "Outros débitos DIFAL");
    const long deducao = historico("E", false, true, false, "Dedução DIFAL");
    auto difal = [&](long chave, const char *origem, const erpdb::Columns &valores) {
        erpdb::Columns c{{"ID_APURACAO_DIFAL", chave},
                         {"ID_APURACAO_ICMS", id},
                         {"UF", "SP"},
                         {"ORIGEM", origem}};
        for (const auto &[k, v] : valores)
            c[k] = v;
        builder().insert("KORVA_FIS.APURACAO_DIFAL", c);
    };
    difal(1, "D",
          {{"VALOR_SAIDA_DIFAL", 95.88},
           {"VALOR_ENTRADA_DIFAL", 1.5},
           {"SALDO_CREDOR_PERIODO_ANTERIOR", 2.25},
           {"VALOR_DEVOLUCAO_DIFAL", 0.75},
           {"SALDO_DEVEDOR", 94.38},
           {"IMPOSTO_RECOLHER", 93.38},
           {"DATA_VENCIMENTO_RECOLHER", data(2024, 4, 10)},
           {"CODIGO_RECEITA_EFD", "100102"}});
    difal(2, "F",
          {{"VALOR_SAIDA_FCP", 31.96},
           {"IMPOSTO_RECOLHER", -4.0},
           {"DATA_VENCIMENTO_RECOLHER", data(2024, 4, 10)}});
    builder().insert("KORVA_FIS.APURACAO_DIFAL_ITEM", {{"ID_APURACAO_DIFAL_ITEM", 1},
                                                       {"ID_APURACAO_DIFAL", 1},
                                                       {"ID_HISTORICO_ICMS", debito},
                                                       {"VALOR", 3.0},
                                                       {"CODIGO_AJUSTE", "SP020001"}});
    builder().insert("KORVA_FIS.APURACAO_DIFAL_ITEM", {{"ID_APURACAO_DIFAL_ITEM", 2},
                                                       {"ID_APURACAO_DIFAL", 1},
                                                       {"ID_HISTORICO_ICMS", debito},
                                                       {"VALOR", 4.01},
                                                       {"CODIGO_AJUSTE", "SP020001"}});
    builder().insert("KORVA_FIS.APURACAO_DIFAL_ITEM", {{"ID_APURACAO_DIFAL_ITEM", 3},
                                                       {"ID_APURACAO_DIFAL", 1},
                                                       {"ID_HISTORICO_ICMS", deducao},
                                                       {"VALOR", 1.0},
                                                       {"CODIGO_AJUSTE", "SP040001"}});
    std::vector<std::string> e3;
    for (const std::string &l : geraBlocoE(id))
        if (l.rfind("|E3", 0) == 0)
            e3.push_back(l);
    const std::vector<std::string> esperado = {
        "|E300|SP|01032024|31032024|",
        "|E310|1|2,25|95,88|7,01|1,50|0,75|94,38|1,00|93,38|0,00|0,00|"
        "0,00|31,96|0,00|0,00|0,00|0,00|0,00|0,00|4,00|0,00|",
        "|E311|SP020001|Outros débitos DIFAL|7,01|", "|E311|SP040001|Dedução DIFAL|1,00|",
        "|E316|003|93,38|10042024|100102|||||032024|"};
    EXPECT_EQ(e3, esperado);
}

TEST_F(BlocoE, TheSubstituteRegistrationStatesWithoutDifalGetAZeroRow) {
    empresa();
    const long id = apuracao(2024, 3);
    builder().insert("KORVA_FIS.APURACAO_DIFAL", {{"ID_APURACAO_DIFAL", 1},
                                                  {"ID_APURACAO_ICMS", id},
                                                  {"UF", "SP"},
                                                  {"ORIGEM", "D"},
                                                  {"VALOR_SAIDA_DIFAL", 10.0}});
    std::vector<std::string> e300;
    // ST sales into PR and SP, where the company holds substitute registrations: block 0's
    // 0015 work table gets both states. SP also has a DIFAL row, PR has none.
    erpdb::EntityData cliente;
    cliente.name = "Cliente";
    cliente.cpfCnpj = "12345678000195";
    cliente.uf = "PR";
    const long entidade = builder().addEntity(cliente);
    long numero = 0;
    for (const auto &[uf, ie] : {std::pair{"PR", "9012345678"}, std::pair{"SP", "110042490114"}}) {
        builder().insert("KORVA_FIS.SUBSTITUTO_TRIBUTARIO",
                         {{"CODIGO_EMPRESA", 1}, {"UF", uf}, {"INSCRICAO_ESTADUAL", ie}});
        erpdb::NoteData n;
        n.entity = entidade;
        n.number = ++numero;
        n.issued = data(2024, 3, 10);
        erpdb::ItemData i;
        i.extra = {{"ALIQUOTA_ICMS_ST", 12.0}, {"UF_ST", uf}};
        builder().addOutgoing(n, {i});
    }
    for (const std::string &l : geraBlocoE(id))
        if (l.rfind("|E300|", 0) == 0 || l.rfind("|E310|", 0) == 0)
            e300.push_back(l.substr(0, 10));
    EXPECT_EQ(e300,
              (std::vector<std::string>{"|E300|PR|0", "|E310|0|0,", "|E300|SP|0", "|E310|1|0,"}));
}

// E520 is the stored IPI row; E530 lists the credit entries of the assessment and of its
// partial assessments.
TEST_F(BlocoE, TheIpiFamilyPutsEachEntryOnItsSideAndListsIt) {
    empresa();
    const long id = apuracao(2024, 3);
    const long parcial = builder().addPartial(id, 1, data(2024, 3, 1), data(2024, 3, 15));
    builder().insert("KORVA_FIS.APURACAO_IPI", {{"ID_APURACAO_IPI", id},
                                                {"SALDO_CREDOR_PERIODO_ANTERIOR", 1.0},
                                                {"VALOR_SAIDA", 200.0},
                                                {"VALOR_ENTRADA", 30.0},
                                                {"ESTORNO_DEBITO", 4.0},
                                                {"ESTORNO_CREDITO", 5.0},
                                                {"SALDO_CREDOR_TRANSPORTAR", 0.0},
                                                {"IMPOSTO_RECOLHER", -12.34}});
    builder().insert(
        "KORVA_FIS.HISTORICO_IPI",
        {{"ID_HISTORICO_IPI", 1}, {"TIPO", "D"}, {"ESTORNO", 0}, {"CODIGO_SUBITEM", "001"}});
    builder().insert(
        "KORVA_FIS.HISTORICO_IPI",
        {{"ID_HISTORICO_IPI", 2}, {"TIPO", "C"}, {"ESTORNO", 0}, {"CODIGO_SUBITEM", "002"}});
    builder().insert(
        "KORVA_FIS.HISTORICO_IPI",
        {{"ID_HISTORICO_IPI", 3}, {"TIPO", "C"}, {"ESTORNO", 1}, {"CODIGO_SUBITEM", "003"}});
    auto item = [&](long chave, long apuracaoIpi, long historicoIpi, double valor,
                    const char *observacao) {
        builder().insert("KORVA_FIS.APURACAO_IPI_ITEM", {{"ID_APURACAO_IPI_ITEM", chave},
                                                         {"ID_APURACAO_IPI", apuracaoIpi},
                                                         {"ID_HISTORICO_IPI", historicoIpi},
                                                         {"VALOR", valor},
                                                         {"OBSERVACAO", observacao}});
    };
    item(1, id, 1, 7.0, "Débito");
    item(2, id, 2, 8.0, "Crédito\r\nde ação");
    item(3, id, 3, 9.0, "Estornado");
    item(4, parcial, 2, 6.5, "Parcial");
    item(5, 999, 2, 1.0, "Outra apuração");
    // A sale with IPI: E510's sums keep two decimals.
    erpdb::NoteData n;
    n.issued = data(2024, 3, 12);
    erpdb::ItemData venda;
    venda.quantity = 2;
    venda.unitPrice = 60;
    venda.ipiRate = 5;
    venda.extra = {{"CST_IPI", "50"}};
    builder().addOutgoing(n, {venda});
    std::vector<std::string> ipi;
    for (const std::string &l : geraBlocoE(id))
        if (l.rfind("|E51", 0) == 0 || l.rfind("|E52", 0) == 0 || l.rfind("|E53", 0) == 0)
            ipi.push_back(l);
    const std::vector<std::string> esperado = {
        "|E510|5101|50|126,00|120,00|6,00|", "|E520|1,00|200,00|30,00|16,00|14,50|0,00|-12,34|",
        "|E530|0|7,00|001|9||Debito|",       "|E530|1|8,00|002|9||Creditode acao|",
        "|E530|0|9,00|003|9||Estornado|",    "|E530|1|6,50|002|9||Parcial|"};
    EXPECT_EQ(ipi, esperado);
}

// The due dates and reference months of a November and a December period: the FEEF and the
// incoming DIFAL fall due in the next month, December's in the next year; the ST and DIFAL
// obligations keep the dates typed on their rows.
struct Vencimentos {
    int mes;
    db::DateTime vencimentoDigitado;
    std::vector<std::string> esperado;
};

void PrintTo(const Vencimentos &v, std::ostream *os) {
    *os << "mes " << v.mes;
}

class BlocoEVencimentos : public BlocoE, public ::testing::WithParamInterface<Vencimentos> {};

TEST_P(BlocoEVencimentos, FallInTheNextMonthAndYear) {
    const Vencimentos &v = GetParam();
    empresaEm("MS", {{"GERA_REGISTRO_E116_DIFAL", 1}, {"GERAR_REGISTRO_C197", 1}});
    const long id = apuracao(2024, v.mes);
    const db::DateTime inicio = data(2024, v.mes, 1);
    builder().addAdjustment(id, historico("D", false, true, true, "FEEF"), 12.34,
                            {{"ORIGEM", "F"}, {"AUTOMATICO", 1}, {"OBSERVACAO", "FEEF"}});
    const long fornecedor = fornecedorSp();
    const erpdb::ItemData luvas = luvasComDifal(56.78);
    builder().addIncoming(
        {.company = 1, .entity = fornecedor, .number = 7, .issued = data(2024, v.mes, 20)},
        {luvas});
    builder().insert("KORVA_FIS.APURACAO_ICMS_ST",
                     {{"ID_APURACAO_ICMS_ST", 71},
                      {"ID_APURACAO_ICMS", id},
                      {"UF", "SP"},
                      {"VALOR_SAIDA", 90.12},
                      {"SALDO_DEVEDOR", 90.12},
                      {"IMPOSTO_RECOLHER", 90.12},
                      {"DATA_VENCIMENTO_RECOLHER", v.vencimentoDigitado},
                      {"CODIGO_RECEITA_EFD", "100099"}});
    builder().insert("KORVA_FIS.APURACAO_DIFAL",
                     {{"ID_APURACAO_DIFAL", 1},
                      {"ID_APURACAO_ICMS", id},
                      {"UF", "SP"},
                      {"ORIGEM", "D"},
                      {"VALOR_SAIDA_DIFAL", 34.56},
                      {"SALDO_DEVEDOR", 34.56},
                      {"IMPOSTO_RECOLHER", 34.56},
                      {"DATA_VENCIMENTO_RECOLHER", v.vencimentoDigitado},
                      {"CODIGO_RECEITA_EFD", "100102"}});
    ASSERT_TRUE(gera(id, inicio, db::dates::lastDay(inicio)));
    std::vector<std::string> obrigacoes;
    for (const std::string &l : blocoE(linhas()))
        if (l.rfind("|E116|", 0) == 0 || l.rfind("|E250|", 0) == 0 || l.rfind("|E316|", 0) == 0)
            obrigacoes.push_back(l);
    EXPECT_EQ(obrigacoes, v.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    NovembroEDezembro, BlocoEVencimentos,
    ::testing::Values(
        Vencimentos{11,
                    db::dates::encode(2024, 12, 9),
                    {"|E116|090|12,34|05122024|9800||||Fundo Estadual de Equilíbrio Fiscal de "
                     "Mato Grosso - FEEF/MT|112024|",
                     "|E116|090|56,78|10122024|1141||||Diferencial de Aliquota|112024|",
                     "|E250||90,12|09122024|100099|||||112024|",
                     "|E316|003|34,56|09122024|100102|||||112024|"}},
        Vencimentos{12,
                    db::dates::encode(2025, 1, 9),
                    {"|E116|090|12,34|05012025|9800||||Fundo Estadual de Equilíbrio Fiscal de "
                     "Mato Grosso - FEEF/MT|122024|",
                     "|E116|090|56,78|10012025|1141||||Diferencial de Aliquota|122024|",
                     "|E250||90,12|09012025|100099|||||122024|",
                     "|E316|003|34,56|09012025|100102|||||122024|"}}),
    [](const auto &info) { return info.param.mes == 11 ? "Novembro" : "Dezembro"; });

// The obligations of a state's DIFAL (93,38 to collect) and FCP (31,96) by the tables typed on
// their rows: the FCP always under "006", the DIFAL under its own table or "003", one line
// each even when both rows name the same table, date and revenue code.
struct ObrigacoesE316 {
    const char *nome;
    const char *difal, *fcp; // the codes of the tables typed on the rows; "": none
    const char *receitaFcp;
    std::vector<std::string> esperado;
};

void PrintTo(const ObrigacoesE316 &c, std::ostream *os) {
    *os << c.nome;
}

class E316Obrigacoes : public BlocoE, public ::testing::WithParamInterface<ObrigacoesE316> {};

TEST_P(E316Obrigacoes, KeepTheDifalAndTheFcpApart) {
    const ObrigacoesE316 &c = GetParam();
    empresa();
    const long id = apuracao(2024, 3);
    long tabela = 0;
    auto obrigacao = [&](const std::string &codigo) -> db::Value {
        if (codigo.empty())
            return {};
        builder().insert("KORVA_FIS.TABELA_OBRIGACAO_ICMS",
                         {{"ID_TABELA_OBRIGACAO_ICMS", ++tabela}, {"CODIGO_OBRIGACAO", codigo}});
        return db::Value(static_cast<double>(tabela));
    };
    for (const auto &[chave, origem, campo, valor, codigo, receita] :
         {std::tuple{1, "D", "VALOR_SAIDA_DIFAL", 93.38, c.difal, "100102"},
          std::tuple{2, "F", "VALOR_SAIDA_FCP", 31.96, c.fcp, c.receitaFcp}})
        builder().insert("KORVA_FIS.APURACAO_DIFAL",
                         {{"ID_APURACAO_DIFAL", chave},
                          {"ID_APURACAO_ICMS", id},
                          {"UF", "SP"},
                          {"ORIGEM", origem},
                          {campo, valor},
                          {"SALDO_DEVEDOR", valor},
                          {"IMPOSTO_RECOLHER", valor},
                          {"ID_TABELA_OBRIGACAO_ICMS", obrigacao(codigo)},
                          {"DATA_VENCIMENTO_RECOLHER", data(2024, 4, 10)},
                          {"CODIGO_RECEITA_EFD", receita}});
    EXPECT_EQ(registros(id, "E316"), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelas, E316Obrigacoes,
    ::testing::Values(ObrigacoesE316{"CadaUmaDaSua",
                                     "003",
                                     "006",
                                     "100129",
                                     {"|E316|003|93,38|10042024|100102|||||032024|",
                                      "|E316|006|31,96|10042024|100129|||||032024|"}},
                      ObrigacoesE316{"AMesmaTabelaDataEReceita",
                                     "003",
                                     "003",
                                     "100102",
                                     {"|E316|003|93,38|10042024|100102|||||032024|",
                                      "|E316|006|31,96|10042024|100102|||||032024|"}},
                      ObrigacoesE316{"OutraTabelaNasDuas",
                                     "090",
                                     "090",
                                     "100102",
                                     {"|E316|006|31,96|10042024|100102|||||032024|",
                                      "|E316|090|93,38|10042024|100102|||||032024|"}},
                      ObrigacoesE316{"ADoFcpNasDuas",
                                     "006",
                                     "006",
                                     "100102",
                                     {"|E316|003|93,38|10042024|100102|||||032024|",
                                      "|E316|006|31,96|10042024|100102|||||032024|"}},
                      ObrigacoesE316{"Nenhuma",
                                     "",
                                     "",
                                     "100129",
                                     {"|E316|003|93,38|10042024|100102|||||032024|",
                                      "|E316|006|31,96|10042024|100129|||||032024|"}}),
    [](const auto &info) { return std::string(info.param.nome); });

// A debit typed among the extra-assessment values has its obligation line: "090", the
// assessment's revenue code, its own due date or else the assessment's; the sum of E116 is
// the ICMS to collect plus DEB_ESP.
TEST_F(BlocoE, ATypedExtraAssessmentDebitHasItsObligationLine) {
    empresa();
    const long id = apuracao(2024, 3);
    conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET VALOR_SAIDA = 210.5, SALDO_DEVEDOR = "
                   "210.5, IMPOSTO_RECOLHER = 210.5, CODIGO_RECEITA_EFD = '100013', "
                   "DATA_VENCIMENTO_RECOLHER = :d WHERE ID_APURACAO_ICMS = :id",
                   {{"d", data(2024, 4, 9), db::DataType::Date},
                    {"id", static_cast<double>(id), db::DataType::Float}});
    const long extra = historico("D", false, true, true, "Extra-apuração");
    for (const auto &[valor, vencimento] :
         {std::pair{76.54, db::Value()}, std::pair{12.3, db::Value()},
          std::pair{4.56, db::Value(data(2024, 4, 20))}})
        builder().addAdjustment(id, extra, valor,
                                {{"CODIGO_AJUSTE", "MS050009"}, {"DATA_VENCIMENTO", vencimento}});
    const std::vector<std::string> e = geraBlocoE(id);
    EXPECT_EQ(campos(doRegistro(e, "E110").at(0)).at(14), "93,40");
    EXPECT_EQ(doRegistro(e, "E116"),
              (std::vector<std::string>{
                  "|E116||210,50|09042024|100013|||||032024|",
                  "|E116|090|88,84|09042024|100013||||Valores recolhidos ou a recolher "
                  "extra-apuração|032024|",
                  "|E116|090|4,56|20042024|100013||||Valores recolhidos ou a recolher "
                  "extra-apuração|032024|"}));
}

} // namespace
