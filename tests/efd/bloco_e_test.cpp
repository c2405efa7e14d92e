#include "escritor_fixture.h"

#include "common/rotinas_texto.h"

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
    std::vector<std::string> registros(long id, const std::string &codigo) {
        std::vector<std::string> out;
        for (const std::string &l : geraBlocoE(id))
            if (l.rfind("|" + codigo + "|", 0) == 0)
                out.push_back(l);
        return out;
    }
};

} // namespace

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

namespace {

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
};

const CasoE110 kCasosE110[] = {
    {"DebitoAjuste30", "D", "MS300001", false, true, false, "M", 0, "", 0, 0, {2}},
    {"DebitoAjuste58", "D", "MS580001", false, true, false, "M", 0, "", 0, 0, {2}},
    {"DebitoQuarta2NaoConta", "D", "MS320001", false, true, false, "M", 0, "", 0, 0, {}},
    {"DebitoSemEfdGia", "D", "MS300001", false, false, false, "M", 0, "", 0, 0, {}},
    {"DebitoEstornado", "D", "MS300001", true, true, false, "M", 0, "", 0, 0, {}},
    {"DebitoFeefSoDebitoEspecial", "D", "MS300001", false, true, false, "F", 0, "", 0, 0, {14}},
    {"DebitoTotal00", "D", "MS000001", false, true, false, "M", 0, "", 0, 0, {3}},
    {"DebitoTotal00ExtraApuracao", "D", "MS000001", false, true, true, "M", 0, "", 0, 0, {}},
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
    {"ExtraApuracaoComFlag", "D", "MS990003", false, true, true, "M", 0, "", 0, 1, {14}},
    {"ExtraApuracaoSemFlag", "D", "MS990003", false, true, true, "M", 0, "", 0, 0, {}},
};

class E110Ajustes : public BlocoE, public ::testing::WithParamInterface<CasoE110> {};

} // namespace

TEST_P(E110Ajustes, TheEntryLandsInItsSum) {
    const CasoE110 &c = GetParam();
    empresaEm("MS", {{"GERA_AJUSTE_DIFAL_E110", c.geraAjusteDifal},
                     {"GERA_EXTRA_APURACAO_DIFAL_E110", c.geraExtraDifal}});
    const long id = apuracao(2024, 3);
    builder().addAdjustment(id, historico(c.tipo, c.estorno, c.efdGia, c.extra), 123.456,
                            {{"CODIGO_AJUSTE", c.codigo},
                             {"ORIGEM", c.origem},
                             {"AUTOMATICO", c.automatico},
                             {"TIPO_AJUSTE", c.tipoAjuste}});
    const std::vector<std::string> e110 = registros(id, "E110");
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
