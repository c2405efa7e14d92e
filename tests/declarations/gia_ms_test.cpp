// The GIA of Mato Grosso do Sul: typed records 00, 01, 02, 03, 04 and 51 through the form.
#include "gia_estado_fixture.h"

namespace {

using declaracoes::TF_ExportacaoNovaGIA;

std::string zeros(int n) {
    return std::string(static_cast<size_t>(n), '0');
}
// A 15-digit amount in cents.
std::string v(long long centavos) {
    const std::string s = std::to_string(centavos);
    return zeros(15 - static_cast<int>(s.size())) + s;
}

// Company 1 in Campo Grande (MS), registration 28.345.678-9, with its March 2024 assessment;
// suppliers and clients in São Paulo (group X of the differential) and Goiás.
class GiaMs : public GiaEstadoFixture {
protected:
    void SetUp() override {
        GiaEstadoFixture::SetUp();
        erpdb::CompanyData c;
        c.code = 1;
        c.name = "Frigorífico Campo Grande Ltda";
        c.cnpj = "45.123.456/0001-10";
        c.stateReg = "28.345.678-9";
        c.uf = "MS";
        empresa(c);
        sp = entidade("Atacado Paulista", "SP");
        go = entidade("Mercado Goiano", "GO");
    }
    long ajuste(const std::string &tipo, bool estorno, const std::string &subitem, double valor) {
        auto b = builder();
        const long h = b.addHistory(
            {.description = "Ajuste", .type = tipo, .reversal = estorno, .subitem = subitem});
        return b.addAdjustment(idApuracao, h, valor);
    }
    // As the GIA page runs it for the demo's MS company, of layout "0210".
    bool gera(const std::function<void(TF_ExportacaoNovaGIA &)> &opcoes = {}) {
        return GiaEstadoFixture::gera(opcoes, true);
    }
    // The lines of one type, without the common head.
    std::vector<std::string> registros(const std::string &tipo) const {
        std::vector<std::string> out;
        const auto l = linhas();
        for (size_t i = 1; i < l.size(); ++i)
            if (l[i].substr(18, 2) == tipo)
                out.push_back(l[i].substr(20));
        return out;
    }

    long sp = 0, go = 0;
};

struct CasoCabecalho {
    const char *nome;
    int tipo, forma, justificativa;
    const char *esperado;
};

void PrintTo(const CasoCabecalho &c, std::ostream *os) {
    *os << c.nome;
}

const CasoCabecalho kCabecalhos[] = {
    {"normal", 0, 0, 0,
     "283456789"
     "2024"
     "00"
     "03"
     "1"
     "00"
     "0"
     "    "
     "  "
     "  "
     "0"
     "1"
     "    "
     "  "
     "0"},
    {"normalAnual", 0, 1, 2,
     "283456789"
     "2024"
     "03"
     "03"
     "1"
     "00"
     "0"
     "    "
     "  "
     "  "
     "0"
     "2"
     "    "
     "  "
     "0"},
    {"retificadoraAnual", 1, 1, 2,
     "283456789"
     "2024"
     "03"
     "03"
     "3"
     "00"
     "1"
     "2023"
     "02"
     "05"
     "3"
     "2"
     "2022"
     "11"
     "3"},
};

class Cabecalho : public GiaMs, public ::testing::WithParamInterface<CasoCabecalho> {};

TEST_P(Cabecalho, registro00LevaAsOpcoesDoFormulario) {
    const CasoCabecalho &c = GetParam();
    ASSERT_TRUE(gera([&](TF_ExportacaoNovaGIA &f) {
        f.ComboBox_tipo->setCurrentIndex(c.tipo);
        f.ComboBox_tipoChange();
        f.CB_Forma_Entr_Subst->setCurrentIndex(c.forma);
        f.CB_Tipo_GIA_Substituida->setCurrentIndex(1);
        f.CB_Justif_Codigo->setCurrentIndex(c.justificativa);
        f.edtAnoSubstituida->setValue("2023");
        f.cxSEMesISubstituida->setValue("02");
        f.cxSEMesFSubstituida->setValue("05");
        f.cxSEAnoMudanca->setValue("2022");
        f.cxSEMesMudanca->setValue("11");
    })) << (mensagens.empty() ? "" : mensagens.back());
    const auto l = linhas();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0], c.esperado);
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
}

INSTANTIATE_TEST_SUITE_P(Casos, Cabecalho, ::testing::ValuesIn(kCabecalhos),
                         [](const auto &i) { return std::string(i.param.nome); });

TEST_F(GiaMs, operacoesDeEntradaESaidaSeSomamPorCfopUfEAliquota) {
    auto b = builder();
    b.addOutgoing(nota(sp, 5), {item(5101, 1000, 12,
                                     {{"VALOR_ICMS_ISENTAS", 44.0},
                                      {"VALOR_ICMS_OUTRAS", 11.0},
                                      {"BASE_CALCULO_ICMS_ST", 22.0},
                                      {"VALOR_ICMS_ST", 33.0}})});
    b.addIncoming(nota(sp, 6), {item(5101, 300, 12,
                                     {{"VALOR_ICMS_ISENTAS", 8.0},
                                      {"VALOR_ICMS_OUTRAS", 5.0},
                                      {"BASE_CALCULO_ICMS_ST", 6.0},
                                      {"VALOR_ICMS_ST", 7.0}})});
    b.addOutgoing(nota(sp, 7), {item(5101, 200, 7)});
    b.addIncoming(nota(go, 8), {item(2101, 150, 12)});
    // Nothing to declare: no line.
    b.addOutgoing(nota(go, 9), {item(6101, 0, 12)});
    ASSERT_TRUE(gera()) << mensagens.back();
    EXPECT_EQ(registros("01"),
              (std::vector<std::string>{
                  "2101"
                  "01200"
                  "GO" +
                      v(15000) + v(15000) + v(1800) + v(0) + v(0) + v(0) + v(0),
                  "5101"
                  "00700"
                  "SP" +
                      v(20000) + v(20000) + v(1400) + v(0) + v(0) + v(0) + v(0),
                  "5101"
                  "01200"
                  "SP" +
                      v(130000) + v(130000) + v(15600) + v(5200) + v(1600) + v(2800) + v(4000),
              }));
}

TEST_F(GiaMs, apuracaoSemAjustesAindaEscreve02E03ComOsTotaisDaLinha) {
    executa("UPDATE KORVA_FIS.APURACAO_ICMS SET VALOR_SAIDA = 1000.01, TOTAL_DEBITO = 1000.01,"
            " VALOR_ENTRADA = 300.03, SALDO_CREDOR_PERIODO_ANTERIOR = 40.04,"
            " TOTAL_CREDITO = 340.07, SALDO_DEVEDOR = 659.94, DEDUCAO = 6.07,"
            " IMPOSTO_RECOLHER = 653.87, SALDO_CREDOR_TRANSPORTAR = 0");
    ASSERT_TRUE(gera()) << mensagens.back();
    EXPECT_EQ(registros("02"),
              (std::vector<std::string>{v(100001) + v(0) + v(0) + v(0) + v(100001) + v(30003) +
                                        v(4004) + v(0) + v(0) + v(34007) + v(65994) + v(0) +
                                        v(607) + v(65387) + v(0) + v(0)}));
    EXPECT_EQ(registros("03"), (std::vector<std::string>{zeros(135)}));
    EXPECT_TRUE(registros("51").empty());
    EXPECT_TRUE(registros("04").empty());
}

TEST_F(GiaMs, ajustesSomamPorTipoEEstornoEOutrosCreditosPorCodigo) {
    ajuste("D", false, "1.01", 10.10);
    ajuste("C", true, "3.02", 20.20);
    ajuste("C", false, "5.99", 30.30);
    ajuste("D", true, "4.01", 40.40);
    ajuste("C", false, "21.50", 70.70);
    ajuste("C", false, "5.10", 1.00);
    ajuste("C", false, "5.11", 0); // not above zero: in no sum
    executa("UPDATE KORVA_FIS.APURACAO_ICMS SET TOTAL_DEBITO = 30.30, TOTAL_CREDITO = 142.40,"
            " SALDO_CREDOR_TRANSPORTAR = 112.10");
    ASSERT_TRUE(gera()) << mensagens.back();
    EXPECT_EQ(registros("02"),
              (std::vector<std::string>{v(0) + v(1010) + v(0) + v(2020) + v(3030) + v(0) + v(0) +
                                        v(10200) + v(4040) + v(14240) + v(0) + v(0) + v(0) + v(0) +
                                        v(11210) + v(0)}));
    EXPECT_EQ(registros("51"), (std::vector<std::string>{"01" + v(0), "03" + v(0), "04" + v(0),
                                                         "05" + v(3130), "21" + v(7070)}));
}

TEST_F(GiaMs, diferencialDeAliquotaSeparaOGrupoXDosDemais) {
    auto b = builder();
    b.addIncoming(nota(go, 5), {item(2556, 900, 0)});
    EXPECT_TRUE(gera());
    EXPECT_TRUE(registros("04").empty());
    b.addIncoming(nota(sp, 6), {item(2556, 1110, 7,
                                     {{"ALIQUOTA_ICMS_DIFERENCIAL", 10.0},
                                      {"BASE_CALCULO_ICMS_DIFERENCIAL", 1110.0},
                                      {"VALOR_ICMS_DIFERENCIAL", 111.0}})});
    b.addIncoming(nota(sp, 7), {item(2556, 300, 12,
                                     {{"ALIQUOTA_ICMS_DIFERENCIAL", 5.0},
                                      {"BASE_CALCULO_ICMS_DIFERENCIAL", 300.0},
                                      {"VALOR_ICMS_DIFERENCIAL", 15.0}})});
    b.addIncoming(nota(go, 8), {item(2556, 2000, 12,
                                     {{"ALIQUOTA_ICMS_DIFERENCIAL", 5.5},
                                      {"BASE_CALCULO_ICMS_DIFERENCIAL", 2000.0},
                                      {"VALOR_ICMS_DIFERENCIAL", 110.0}})});
    ASSERT_TRUE(gera()) << mensagens.back();
    EXPECT_EQ(registros("04"),
              (std::vector<std::string>{"01000"
                                        "00550" +
                                        v(141000) + v(200000) + v(12600) + v(11000)}));
}

TEST_F(GiaMs, cadaLinhaTemALarguraDoSeuTipoEOCabecalhoDo00) {
    auto b = builder();
    b.addOutgoing(nota(sp, 5), {item(6101, 1000, 12)});
    b.addIncoming(nota(sp, 6),
                  {item(2101, 300, 12,
                        {{"ALIQUOTA_ICMS_DIFERENCIAL", 10.0}, {"VALOR_ICMS_DIFERENCIAL", 30.0}})});
    ajuste("C", false, "2.99", 12.34);
    executa("UPDATE KORVA_FIS.APURACAO_ICMS SET TOTAL_CREDITO = 12.34,"
            " SALDO_CREDOR_TRANSPORTAR = 12.34");
    ASSERT_TRUE(gera()) << mensagens.back();
    const std::string bytes = teste_declaracoes::LeBytes(caminho);
    const auto l = teste_declaracoes::LinhasBrutas(bytes);
    std::map<std::string, std::set<size_t>> larguras;
    ASSERT_GE(l.size(), 6u);
    larguras["00"].insert(l[0].size());
    for (size_t i = 1; i < l.size(); ++i) {
        EXPECT_EQ(l[i].substr(0, 18), l[0].substr(0, 18));
        larguras[l[i].substr(18, 2)].insert(l[i].size());
    }
    EXPECT_EQ(larguras, (std::map<std::string, std::set<size_t>>{{"00", {38}},
                                                                 {"01", {136}},
                                                                 {"02", {260}},
                                                                 {"03", {155}},
                                                                 {"04", {90}},
                                                                 {"51", {37}}}));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST_F(GiaMs, valorNegativoQueNaoCabeFalhaSemDeixarArquivo) {
    executa("UPDATE KORVA_FIS.APURACAO_ICMS SET VALOR_SAIDA = -1000000000000");
    EXPECT_FALSE(gera());
    EXPECT_FALSE(std::filesystem::exists(caminho));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].substr(0, 33), "Erro na geração do arquivo!!!\n\n");
    EXPECT_NE(mensagens[0].find("SaidPrestDebImposto"), std::string::npos) << mensagens[0];
}

} // namespace
