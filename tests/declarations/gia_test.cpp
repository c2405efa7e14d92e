// The pre-formatted GIA: records 01, 05, 10, 14, 18, 20, 25 to 28, 30 and 31 of both layouts.
#include "gia_fixture.h"
#include "soma_arquivos.h"

#include "db/sqlite/functions.h"
#include "declarations/campos.h"
#include "declarations/gia_pre_formatada.h"

#include <ctime>

namespace {

using teste_declaracoes::LargurasPorRegistro;
using teste_declaracoes::LeBytes;

std::string zeros(int n) {
    return std::string(static_cast<size_t>(n), '0');
}

// The server's clock at 15/04/2024 10:00:00 while `corpo` runs.
template <class F> void Em15DeAbril(F corpo) {
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 3;
    tm.tm_mday = 15;
    tm.tm_hour = 10;
    tm.tm_isdst = -1;
    db::sqlite::setServerClockOffsetSeconds(static_cast<long long>(std::mktime(&tm)) -
                                            static_cast<long long>(std::time(nullptr)));
    corpo();
    db::sqlite::setServerClockOffsetSeconds(0);
}

// Record 01 is dated and timed by the server's clock when it is written, not by the period.
TEST_F(GiaFixture, periodoVazioEscreveMestreECabecalhoComContagensZeradas) {
    Em15DeAbril([&] { ASSERT_TRUE(gera()) << (mensagens.empty() ? "" : mensagens.back()); });
    const auto l = linhas();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].substr(0, 16), "0101"
                                  "20240415"
                                  "1000");
    EXPECT_EQ(l[0].substr(18), "000002100001");
    EXPECT_EQ(l[1], "05"
                    "110042490114"
                    "44444444000191"
                    "0000000"
                    "01"
                    "202403"
                    "000000"
                    "01"
                    "1"
                    "0" +
                        zeros(15) + zeros(15) +
                        "44444444000191"
                        "0" +
                        zeros(15) + zeros(32) +
                        "0000"
                        "0000"
                        "0000"
                        "0000"
                        "0000");
    EXPECT_EQ(LargurasPorRegistro(LeBytes(caminho)),
              (std::map<std::string, std::set<size_t>>{{"01", {30}}, {"05", {165}}}));
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
}

TEST_F(GiaFixture, versaoComPontoSaiSemEle) {
    for (const char *versao : {"02.10", "0210", "210"}) {
        executa(std::string("UPDATE KORVA_FIS.EMPRESA SET VERSAO_PREF = '") + versao +
                "', VERSAO_FRONT_END = '3.1' WHERE CODIGO_EMPRESA = 4");
        ASSERT_TRUE(gera());
        EXPECT_EQ(linhas()[0].substr(18, 8), "00310210") << versao;
    }
}

// A form of one layout run for a company of the other (typed with a dot, as the page reads it)
// is refused: its record 01 would declare a layout its records do not follow.
TEST_F(GiaFixture, formularioDeOutroLayoutRecusaAVersaoDaEmpresa) {
    { std::ofstream(caminho) << "GIA de fevereiro\r\n"; }
    executa("UPDATE KORVA_FIS.EMPRESA SET VERSAO_PREF = '02.10' WHERE CODIGO_EMPRESA = 4");
    EXPECT_FALSE(gera(false));
    EXPECT_EQ(mensagens, std::vector<std::string>{"A empresa declara a versão \"02.10\" do leiaute "
                                                  "pré-formatado da GIA, e este gerador escreve a "
                                                  "versão 0208."});
    EXPECT_EQ(LeBytes(caminho), "GIA de fevereiro\r\n");
}

} // namespace

namespace {

std::string v(long long centavos) {
    std::string s = std::to_string(centavos);
    return zeros(15 - static_cast<int>(s.size())) + s;
}

class GiaCfop : public GiaFixture {
protected:
    void SetUp() override {
        GiaFixture::SetUp();
        venda(campinas, 1, 5101, 1000);
        venda(manaus, 2, 6109, 500, 0);
        venda(manaus, 3, 6101, 700, 12, {{"CFOP", 6101.5}});
        compra(manaus, 4, 2101, 300);
        // Cancelled and from another company: in no line.
        venda(campinas, 5, 5101, 9999, 12, {}, {{"SITUACAO_NFE", "C"}});
    }
};

TEST_F(GiaCfop, cfopsComDetalheInterestadualENotasDaZonaFranca) {
    for (bool v0210 : {true, false}) {
        ASSERT_TRUE(gera(v0210)) << mensagens.back();
        const std::string isento = v(0) + v(0) + v(0) + v(0);
        EXPECT_EQ(registros("10"),
                  (std::vector<std::string>{"10210100" + v(30000) + v(30000) + v(3600) + v(0) +
                                                v(0) + v(0) + v(0) + v(0) + v(0) + "0001",
                                            "10510100" + v(100000) + v(100000) + v(12000) + v(0) +
                                                v(0) + v(0) + v(0) + v(0) + v(0) + "0000",
                                            "10610100" + v(70000) + v(70000) + v(8400) + v(0) +
                                                v(0) + v(0) + v(0) + v(0) + v(0) + "0001",
                                            "10610900" + v(50000) + v(0) + v(0) + v(50000) + v(0) +
                                                v(0) + v(0) + v(0) + v(0) + "0001"}))
            << v0210;
        EXPECT_EQ(registros("14"),
                  (std::vector<std::string>{"1404" + v(30000) + v(30000) + v(0) + v(0) + v(3600) +
                                                v(0) + v(0) + v(0) + v(0) + "0" + "0000",
                                            // the fractional 6101.5 under its whole code
                                            "1404" + v(70000) + v(70000) + v(0) + v(0) + v(8400) +
                                                v(0) + v(0) + v(0) + v(0) + "0" + "0000",
                                            "1404" + v(50000) + v(0) + v(0) + v(0) + v(0) + v(0) +
                                                v(0) + v(0) + v(0) + "1" + "0001"}))
            << v0210;
        EXPECT_EQ(soma::GiaSP(linhas()), soma::Faltas{}) << v0210;
        EXPECT_EQ(registros("18"),
                  std::vector<std::string>{"18" + std::string(v0210 ? "000000002" : "000002") +
                                           "20240310" + v(50000) + "55555555000191" + "00255"})
            << v0210;
        EXPECT_EQ(registros("05")[0].substr(145), "0000"
                                                  "0004"
                                                  "0000"
                                                  "0000"
                                                  "0000");
        EXPECT_EQ(LargurasPorRegistro(LeBytes(caminho))["18"], std::set<size_t>{v0210 ? 53u : 50u});
    }
}

} // namespace

namespace {

// What the "0210" layout writes differently from the others, line by line.
TEST_F(GiaFixture, diferencasEntreOsDoisLayouts) {
    venda(campinas, 10, 6101, 200); // interstate CFOP to a São Paulo client (GIA code 26): none
    venda(campinas, 11, 5927, 100); // inventory write-off of a São Paulo company
    compra(manaus, 12, 2102, 400, 12,
           {{"VALOR_ICMS_OUTRAS", 11.0},
            {"VALOR_ICMS_OUTRAS_GIA", 50.0},
            {"VALOR_IPI_OUTRAS_GIA", 20.0},
            {"VALOR_ICMS_ST_SUBSTITUIDO", 7.0}});
    executa("UPDATE KORVA_FIS.APURACAO_ICMS SET SALDO_CREDOR_PERIODO_ANTERIOR = 1234.56");

    struct Caso {
        bool v0210;
        std::vector<std::string> cfops;
        std::string entrada; // OUTRAS to OUTROS_IMPOSTOS of the 210200 line
        std::string saldoAnterior;
    };
    const Caso casos[] = {
        {true, {"210200", "592700"}, v(3000) + v(0) + v(0) + v(0) + v(2000), v(123456)},
        {false, {"210200"}, v(1100) + v(0) + v(0) + v(0) + v(0), v(0)},
    };
    for (const Caso &c : casos) {
        ASSERT_TRUE(gera(c.v0210)) << mensagens.back();
        std::vector<std::string> cfops;
        for (const std::string &l : registros("10"))
            cfops.push_back(l.substr(2, 6));
        EXPECT_EQ(cfops, c.cfops) << c.v0210;
        EXPECT_EQ(registros("10")[0].substr(68, 75), c.entrada) << c.v0210;
        EXPECT_EQ(registros("05")[0].substr(53, 15), c.saldoAnterior) << c.v0210;
        // The CFOP's "Outras" is the sum of its interstate lines'.
        const auto r14 = registros("14");
        ASSERT_EQ(r14.size(), 1u) << c.v0210;
        EXPECT_EQ(r14[0].substr(79, 15), registros("10")[0].substr(68, 15)) << c.v0210;
    }
}

// Record 10's ST is its 14 lines' (charged as substitute on sales, borne as substituted on
// purchases: the layout's own column in 0210) and only an ST CFOP's: 2102 carries none.
TEST_F(GiaFixture, stSoDosCfopsDeStESomaDasLinhas14) {
    venda(manaus, 20, 6401, 1000, 12, {{"VALOR_ICMS_ST", 30.0}});
    compra(manaus, 21, 2403, 500, 12,
           {{"VALOR_ICMS_ST", 15.0}, {"VALOR_ICMS_ST_SUBSTITUIDO", 7.0}});
    compra(manaus, 22, 2102, 400, 12, {{"VALOR_ICMS_ST", 9.0}, {"VALOR_ICMS_ST_SUBSTITUIDO", 4.0}});
    for (bool v0210 : {true, false}) {
        ASSERT_TRUE(gera(v0210)) << mensagens.back();
        const std::string substituido = v0210 ? v(700) : v(1500);
        EXPECT_EQ(registros("10"),
                  (std::vector<std::string>{"10210200" + v(40000) + v(40000) + v(4800) + v(0) +
                                                v(0) + v(0) + v(0) + v(0) + v(0) + "0001",
                                            "10240300" + v(50000) + v(50000) + v(6000) + v(0) +
                                                v(0) + v(0) + v(0) + substituido + v(0) + "0001",
                                            "10640100" + v(100000) + v(100000) + v(12000) + v(0) +
                                                v(0) + v(0) + v(3000) + v(0) + v(0) + "0001"}))
            << v0210;
        EXPECT_EQ(registros("14"), (std::vector<std::string>{
                                       "1404" + v(40000) + v(40000) + v(0) + v(0) + v(4800) + v(0) +
                                           v(0) + v(0) + v(0) + "0" + "0000",
                                       "1404" + v(50000) + v(50000) + v(0) + v(0) + v(6000) + v(0) +
                                           v(0) + v(0) + substituido + "0" + "0000",
                                       "1404" + v(100000) + v(100000) + v(0) + v(0) + v(12000) +
                                           v(0) + v(3000) + v(0) + v(0) + "0" + "0000"}))
            << v0210;
    }
}

// An incoming ST refund (2603) is an ST CFOP's: the ST it bore is in record 10 and in its 14
// line (the substituted's own column in 0210, the note's ST in 0208).
TEST_F(GiaFixture, ressarcimentoDeStNaEntradaNoStDo10EDo14) {
    compra(manaus, 23, 2603, 300, 12,
           {{"VALOR_ICMS_ST", 25.0}, {"VALOR_ICMS_ST_SUBSTITUIDO", 11.0}});
    for (bool v0210 : {true, false}) {
        ASSERT_TRUE(gera(v0210)) << mensagens.back();
        const std::string substituido = v0210 ? v(1100) : v(2500);
        EXPECT_EQ(registros("10"),
                  (std::vector<std::string>{"10260300" + v(30000) + v(30000) + v(3600) + v(0) +
                                            v(0) + v(0) + v(0) + substituido + v(0) + "0001"}))
            << v0210;
        EXPECT_EQ(registros("14"),
                  (std::vector<std::string>{"1404" + v(30000) + v(30000) + v(0) + v(0) + v(3600) +
                                            v(0) + v(0) + v(0) + substituido + "0" + "0000"}))
            << v0210;
    }
}

// Each refund sub-item brings the lines of its one record, one per key in key order (a key's rows
// summed), and its 20 line counts them and declares their sum: 25 the registration and value,
// 26 the substitute's registration, note, the period's first and last months and value, 27 the
// substituted's registration, note and value, 28 the authorization code and value.
TEST_F(GiaFixture, ocorrenciasComTextoDoSubitem99ERessarcimentos) {
    const long a218 = ajuste("2.18", 140);
    ressarcimento(a218, "Q25", "110.042.490.114", 123, 100);
    ressarcimento(a218, "Q25", "20.030", 45, 50);
    ressarcimento(a218, "Q25", "20030", 46, 0.25);         // the same registration: one line
    ressarcimento(a218, "Q26", "30.040", 987654321, 12.5); // not 00218's record: left out
    const long a211 = ajuste("2.11", 19.5);
    ressarcimento(a211, "Q26", "30.040", 987654321, 12.5);
    ressarcimento(a211, "Q26", "30.040", 12, 7);
    ressarcimento(ajuste("7.01", 7), "Q27", "40.050", 77, 7);
    ressarcimento(ajuste("220", 80), "Q28", "", 0, 80, "202400000007");
    const long h99 = builder().addHistory(
        {.description = "  Crédito de exportação  ", .type = "C", .subitem = "7.99"});
    executa("UPDATE KORVA_FIS.HISTORICO_ICMS SET DESCRICAO_FUNDAMENTACAO_LEGAL = "
            "'Decreto 45.490, art. 71' WHERE ID_HISTORICO_ICMS = " +
            std::to_string(h99));
    builder().addAdjustment(idApuracao, h99, 10);
    ajuste("2.1", 5); // 00210, a refund sub-item without refund rows

    for (bool v0210 : {true, false}) {
        ASSERT_TRUE(gera(v0210)) << mensagens.back();
        const std::string brancos(400, ' ');
        const std::string texto99 = "Crédito de exportação" + std::string(79, ' ') +
                                    "Decreto 45.490, art. 71" + std::string(277, ' ');
        const std::vector<std::string> esperado = {
            "2000210" + v(500) + "0" + brancos + "0000" + "0000" + "0000" + "0000",
            "2000211" + v(1950) + "0" + brancos + "0000" + "0002" + "0000" + "0000",
            "26" + std::string("000000030040") + "000000012" + "202403" + "202403" + v(700),
            "26" + std::string("000000030040") + "987654321" + "202403" + "202403" + v(1250),
            "2000218" + v(15025) + "0" + brancos + "0002" + "0000" + "0000" + "0000",
            "25" + std::string("000000020030") + v(5025),
            "25" + std::string("110042490114") + v(10000),
            "2000220" + v(8000) + "0" + brancos + "0000" + "0000" + "0000" + "0001",
            "28" + std::string("202400000007") + v(8000),
            "2000701" + v(700) + "0" + brancos + "0000" + "0000" + "0001" + "0000",
            "27" + std::string("000000040050") + "000000077" + v(700),
            "2000799" + v(1000) + "0" + texto99 + "0000" + "0000" + "0000" + "0000"};
        const auto l = linhas();
        EXPECT_EQ(std::vector<std::string>(l.begin() + 2, l.end()), esperado) << v0210;
        EXPECT_EQ(registros("05")[0].substr(153, 4), "0006");
        const auto larguras = LargurasPorRegistro(LeBytes(caminho));
        EXPECT_EQ(larguras.at("20"), std::set<size_t>{439});
        EXPECT_EQ(larguras.at("25"), std::set<size_t>{29});
        EXPECT_EQ(larguras.at("26"), std::set<size_t>{50});
        EXPECT_EQ(larguras.at("27"), std::set<size_t>{38});
        EXPECT_EQ(larguras.at("28"), std::set<size_t>{29});
    }
}

// Each refund sub-item of the layout with one refund row of its record: its 20 line counts the
// line in its own record's field and declares its value, the line follows at its width.
struct SubitemRessarcimento {
    const char *subitem, *tabela, *ie;
    long nota;
    const char *autorizacao;
    const char *linha20; // record, sub-item and value; then the flag, 400 blanks and Q25 to Q28
    const char *quantidades;
    const char *linhaRessarcimento;
};

// clang-format off
const SubitemRessarcimento kSubitensRessarcimento[] = {
    {"2.10", "Q26", "10.001", 1, "",
     "20" "00210" "000000000000100", "0000" "0001" "0000" "0000",
     "26" "000000010001" "000000001" "202403" "202403" "000000000000100"},
    {"2.11", "Q26", "10.002", 2, "",
     "20" "00211" "000000000000200", "0000" "0001" "0000" "0000",
     "26" "000000010002" "000000002" "202403" "202403" "000000000000200"},
    {"2.18", "Q25", "10.003", 0, "",
     "20" "00218" "000000000000300", "0001" "0000" "0000" "0000",
     "25" "000000010003" "000000000000300"},
    {"2.19", "Q25", "10.004", 0, "",
     "20" "00219" "000000000000400", "0001" "0000" "0000" "0000",
     "25" "000000010004" "000000000000400"},
    {"2.20", "Q28", "", 0, "202400000005",
     "20" "00220" "000000000000500", "0000" "0000" "0000" "0001",
     "28" "202400000005" "000000000000500"},
    {"2.21", "Q28", "", 0, "202400000006",
     "20" "00221" "000000000000600", "0000" "0000" "0000" "0001",
     "28" "202400000006" "000000000000600"},
    {"2.23", "Q28", "", 0, "202400000007",
     "20" "00223" "000000000000700", "0000" "0000" "0000" "0001",
     "28" "202400000007" "000000000000700"},
    {"7.01", "Q27", "10.008", 8, "",
     "20" "00701" "000000000000800", "0000" "0000" "0001" "0000",
     "27" "000000010008" "000000008" "000000000000800"},
    {"7.02", "Q27", "10.009", 9, "",
     "20" "00702" "000000000000900", "0000" "0000" "0001" "0000",
     "27" "000000010009" "000000009" "000000000000900"},
    {"7.04", "Q25", "10.010", 0, "",
     "20" "00704" "000000000001000", "0001" "0000" "0000" "0000",
     "25" "000000010010" "000000000001000"},
    {"7.05", "Q25", "10.011", 0, "",
     "20" "00705" "000000000001100", "0001" "0000" "0000" "0000",
     "25" "000000010011" "000000000001100"},
    {"7.06", "Q25", "10.012", 0, "",
     "20" "00706" "000000000001200", "0001" "0000" "0000" "0000",
     "25" "000000010012" "000000000001200"},
    {"7.07", "Q25", "10.013", 0, "",
     "20" "00707" "000000000001300", "0001" "0000" "0000" "0000",
     "25" "000000010013" "000000000001300"},
    {"7.29", "Q25", "10.014", 0, "",
     "20" "00729" "000000000001400", "0001" "0000" "0000" "0000",
     "25" "000000010014" "000000000001400"},
    {"7.30", "Q25", "10.015", 0, "",
     "20" "00730" "000000000001500", "0001" "0000" "0000" "0000",
     "25" "000000010015" "000000000001500"},
    {"7.40", "Q28", "", 0, "202400000016",
     "20" "00740" "000000000001600", "0000" "0000" "0000" "0001",
     "28" "202400000016" "000000000001600"},
    {"7.41", "Q28", "", 0, "202400000017",
     "20" "00741" "000000000001700", "0000" "0000" "0000" "0001",
     "28" "202400000017" "000000000001700"},
    {"7.44", "Q28", "", 0, "202400000018",
     "20" "00744" "000000000001800", "0000" "0000" "0000" "0001",
     "28" "202400000018" "000000000001800"},
    {"7.45", "Q28", "", 0, "202400000019",
     "20" "00745" "000000000001900", "0000" "0000" "0000" "0001",
     "28" "202400000019" "000000000001900"},
};
// clang-format on

TEST_F(GiaFixture, cadaSubitemDeRessarcimentoTrazAsLinhasDoSeuRegistro) {
    for (const SubitemRessarcimento &s : kSubitensRessarcimento) {
        const double valor = static_cast<double>(&s - kSubitensRessarcimento + 1);
        ressarcimento(ajuste(s.subitem, valor), s.tabela, s.ie, s.nota, valor, s.autorizacao);
    }
    std::vector<std::string> esperado;
    for (const SubitemRessarcimento &s : kSubitensRessarcimento) {
        esperado.push_back(std::string(s.linha20) + "0" + std::string(400, ' ') + s.quantidades);
        esperado.push_back(s.linhaRessarcimento);
    }
    for (bool v0210 : {true, false}) {
        ASSERT_TRUE(gera(v0210)) << mensagens.back();
        const auto l = linhas();
        EXPECT_EQ(std::vector<std::string>(l.begin() + 2, l.end()), esperado) << v0210;
    }
}

TEST_F(GiaFixture, layout0210SeparaPropriaESubstituicaoCadaUmaComSeusRessarcimentos) {
    const long st = builder().addAssessment(4, 2024, 3, {{"TIPO", "S"}});
    const long propria = ajuste("218", 10);
    ressarcimento(propria, "Q25", "111", 1, 10);
    const long substituicao = ajuste("218", 20, st);
    ressarcimento(substituicao, "Q25", "222", 2, 20);
    ressarcimento(substituicao, "Q25", "333", 3, 0.5);

    ASSERT_TRUE(gera(true)) << mensagens.back();
    std::vector<std::string> codigos;
    const auto l = linhas();
    for (auto it = l.begin() + 2; it != l.end(); ++it)
        codigos.push_back(it->substr(0, 2) == "20"
                              ? it->substr(0, 7) + it->substr(22, 1) + it->substr(423, 4)
                              : it->substr(0, 14));
    EXPECT_EQ(codigos, (std::vector<std::string>{"200021800001", "25000000000111", "200021810002",
                                                 "25000000000222", "25000000000333"}));
}

TEST_F(GiaFixture, ressarcimentoComInscricaoQueNaoENumeroFalhaGuardandoOArquivoAnterior) {
    { std::ofstream(caminho) << "GIA de fevereiro\r\n"; }
    ressarcimento(ajuste("218", 10), "Q25", "ISENTO", 1, 10);
    EXPECT_FALSE(gera(true));
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "GIA de fevereiro\r\n");
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0],
              "Erro na geração do arquivo!!!\n\nOcorrência 00218: Registro 25, campo IE: o valor "
              "\"ISENTO\" não é um número.");
    EXPECT_EQ(arquivosNaPasta().size(), 1u);
}

// The layout's amounts carry no sign: a negative one stops the run, naming its CFOP and field.
TEST_F(GiaFixture, valorNegativoRecusadoComCfopECampo) {
    compra(manaus, 12, 2102, 400, 12,
           {{"VALOR_ICMS_OUTRAS_GIA", 20.0}, {"VALOR_IPI_OUTRAS_GIA", 70.5}});
    EXPECT_FALSE(gera(true));
    EXPECT_FALSE(existe());
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0], "Erro na geração do arquivo!!!\n\nCFOP 2102: Registro 10, campo "
                            "OUTRAS: o valor \"-50,5\" é negativo, e o leiaute não admite sinal.");
}

} // namespace

namespace {

class GiaDipam : public GiaFixture {
protected:
    long cte(long entidade, long numero, int cfop, double valor) {
        const long nota = venda(entidade, numero, cfop, valor, 12, {}, {{"MODELO", "57"}});
        builder().insert("KORVA_FIS.CTE", {{"ID_CTE", numero}, {"SEQUENCIAL_NOTA_SAIDA", nota}});
        return nota;
    }
    // A transport note to Campinas with one item per value.
    long notaDeFrete(long numero, db::DateTime emissao, int cfop,
                     const std::vector<double> &valores) {
        erpdb::NoteData n;
        n.company = 4;
        n.entity = campinas;
        n.number = numero;
        n.issued = emissao;
        std::vector<erpdb::ItemData> itens;
        for (double valor : valores) {
            erpdb::ItemData i;
            i.cfop = cfop;
            i.unitPrice = valor;
            i.icmsRate = 12;
            itens.push_back(i);
        }
        return builder().addOutgoing(n, itens);
    }
    // A freight record of the transport note `nota`, collected in Campinas.
    void frete(long id, db::DateTime emissao, long nota) {
        builder().insert("KORVA_PEC.FRETE_CTRC", {{"ID_FRETE_CTRC", id},
                                                  {"CODIGO_EMPRESA", 4},
                                                  {"NUMERO_CTRC", 900 + id},
                                                  {"DATA_EMISSAO", emissao},
                                                  {"SEQUENCIAL_NOTA_SAIDA_FRETE", nota},
                                                  {"ID_CIDADE_COLETA", 3509502}});
    }
};

// A freight record dated in the period brings its transport note in once, whatever the note's
// own date and however many items and records it has; a record of another month does not.
TEST_F(GiaDipam, fretesDoPeriodoContamCadaNotaUmaVez) {
    const long duasVezes = notaDeFrete(60, dia(10), 5352, {100, 23.45});
    frete(1, dia(12), duasVezes);
    frete(2, dia(31), duasVezes);
    frete(3, dia(1), notaDeFrete(61, db::dates::encode(2024, 2, 27), 6353, {210.1}));
    const long foraDoPeriodo = notaDeFrete(62, db::dates::encode(2024, 2, 28), 5353, {777});
    frete(4, db::dates::encode(2024, 2, 29), foraDoPeriodo);
    frete(5, db::dates::encode(2024, 4, 1), foraDoPeriodo);
    for (bool v0210 : {true, false}) {
        ASSERT_TRUE(gera(v0210)) << mensagens.back();
        EXPECT_EQ(registros("30"), std::vector<std::string>{"302302437" + v(33355)}) << v0210;
    }
}

TEST_F(GiaDipam, comprasDoProdutorFretesEEnergiaPorMunicipioPaulista) {
    auto b = builder();
    const long produtor = entidade("Sítio Boa Vista", "12345678901", "SP", 3543402);
    b.insert("KORVA_PEC.PROPRIEDADE_RURAL",
             {{"ID_PROPRIEDADE_RURAL", 1}, {"ID_ENTIDADE", produtor}, {"CEP", "13010-000"}});
    compra(produtor, 20, 1101, 1000, 0, {}, {{"ORIGEM", "FE"}, {"ID_PROPRIEDADE_RURAL", 1}});
    compra(campinas, 21, 1101, 250.5, 0, {}, {{"ORIGEM", "FE"}});
    // Without a GIA code either way, and a breeder of type "A": left out.
    compra(produtor, 22, 1101, 70, 0, {}, {{"ORIGEM", "FE"}});
    const long criador = entidade("Criador", "98765432100", "SP", 3509502);
    b.insert("KORVA_PEC.PECUARISTA",
             {{"ID_PECUARISTA", 1}, {"ID_ENTIDADE", criador}, {"TIPO_PESSOA", "A"}});
    compra(criador, 23, 1101, 90, 0, {}, {{"ORIGEM", "FE"}});
    cte(campinas, 30, 5352, 400);
    venda(campinas, 31, 5251, 300);

    ASSERT_TRUE(gera(true)) << mensagens.back();
    EXPECT_EQ(registros("30"),
              (std::vector<std::string>{"301102437" + v(125050), "302302437" + v(40000),
                                        "302502437" + v(30000)}));
    EXPECT_EQ(registros("05")[0].substr(157, 4), "0003");
}

TEST_F(GiaDipam, cidadePaulistaSemCodigoGiaParaComAvisoESemArquivo) {
    const long ribeirao = entidade("Transportes Ribeirão", "77777777000191", "SP", 3543402);
    cte(ribeirao, 40, 5353, 120);
    EXPECT_FALSE(gera(true));
    EXPECT_FALSE(existe());
    EXPECT_EQ(mensagens, (std::vector<std::string>{
                             "Código GIA não cadastrado para a cidade (Ribeirão Preto).",
                             "Erro na geração do arquivo!!!\n\nCódigo GIA não cadastrado para a "
                             "cidade (Ribeirão Preto)."}));
}

// An export of the period: its invoice billed by a note of an invoiced order.
class GiaExportacao : public GiaFixture {
protected:
    void exportacao(long id, const std::string &declaracao) {
        auto b = builder();
        b.insert("KORVA_VEN.ORDEM_VENDA", {{"ID_ORDEM_VENDA", id}, {"CODIGO_EMPRESA", 4}});
        b.insert("KORVA_VEN.INVOICE", {{"ID_INVOICE", id},
                                       {"ID_ORDEM_VENDA", id},
                                       {"NUMERO_DECLARACAO_EXP", declaracao},
                                       {"DATA_BL", dia(20)},
                                       {"DATA_AVERBACAO_SD", db::dates::encode(2024, 4, 2)}});
        b.insert("KORVA_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", id}, {"SITUACAO", "F"}});
        b.insert("KORVA_VEN.CONTAINER",
                 {{"ID_CONTAINER", id}, {"SEQUENCIAL_PEDIDO", id}, {"ID_INVOICE", id}});
        venda(manaus, 100 + id, 7101, 5000, 0, {}, {{"SEQUENCIAL_PEDIDO", id}});
    }
};

TEST_F(GiaExportacao, registroDeExportacaoPelaDataDoBlOuDaAverbacao) {
    exportacao(1, "21/0123456-7");
    exportacao(2, "");
    for (int averbacao : {0, 1}) {
        executa("UPDATE KORVA_FIS.APURACAO_ICMS SET UTILIZA_DATA_AVERBACAO_1100 = " +
                std::to_string(averbacao));
        ASSERT_TRUE(gera(true)) << mensagens.back();
        const std::vector<std::string> esperado =
            averbacao == 0 ? std::vector<std::string>{"31" + zeros(15), "31000002101234567"}
                           : std::vector<std::string>{};
        EXPECT_EQ(registros("31"), esperado) << averbacao;
        EXPECT_EQ(registros("05")[0].substr(161, 4), averbacao == 0 ? "0002" : "0000");
    }
}

} // namespace
