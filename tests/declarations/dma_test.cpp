// The DMA of Bahia: its operation groups, its records and lengths, the declaring companies and
// the refusals before the file.
#include "dma_fixture.h"

#include "declarations/dma_grupos.h"

#include <filesystem>
#include <fstream>

namespace {

using declaracoes::GrupoEntradaDMA;
using declaracoes::GrupoSaidaDMA;

struct CasoGrupo {
    int cfop;
    bool entrada;
    int grupo;
    bool exterior;
};

void PrintTo(const CasoGrupo &c, std::ostream *os) {
    *os << "CFOP " << c.cfop;
}

class GruposDma : public ::testing::TestWithParam<CasoGrupo> {};

TEST_P(GruposDma, cfopCaiNoSeuGrupo) {
    const CasoGrupo c = GetParam();
    const auto g = c.entrada ? GrupoEntradaDMA(c.cfop) : GrupoSaidaDMA(c.cfop);
    EXPECT_EQ(g.grupo, c.grupo) << c.cfop;
    EXPECT_EQ(g.exterior, c.exterior) << c.cfop;
}

INSTANTIATE_TEST_SUITE_P(
    Faixas, GruposDma,
    ::testing::Values(
        // Entries of the state and of other states share the last three digits.
        CasoGrupo{1101, true, 1, false}, CasoGrupo{2102, true, 1, false},
        CasoGrupo{1103, true, 9, false}, CasoGrupo{1116, true, 1, false},
        CasoGrupo{2118, true, 1, false}, CasoGrupo{1119, true, 9, false},
        CasoGrupo{1126, true, 1, false}, CasoGrupo{1127, true, 9, false},
        CasoGrupo{1151, true, 2, false}, CasoGrupo{2154, true, 2, false},
        CasoGrupo{1155, true, 9, false}, CasoGrupo{2409, true, 2, false},
        CasoGrupo{1201, true, 3, false}, CasoGrupo{2209, true, 3, false},
        CasoGrupo{1504, true, 3, false}, CasoGrupo{1251, true, 4, false},
        CasoGrupo{2257, true, 4, false}, CasoGrupo{1258, true, 9, false},
        CasoGrupo{1301, true, 5, false}, CasoGrupo{2306, true, 5, false},
        CasoGrupo{1351, true, 6, false}, CasoGrupo{2356, true, 6, false},
        CasoGrupo{1406, true, 7, false}, CasoGrupo{1551, true, 7, false},
        CasoGrupo{2552, true, 7, false}, CasoGrupo{1407, true, 8, false},
        CasoGrupo{2557, true, 8, false}, CasoGrupo{1553, true, 9, false},
        CasoGrupo{2926, true, 9, false}, CasoGrupo{1927, true, 9, false},
        CasoGrupo{1949, true, 9, false},
        // Foreign entries, with "06" for an unlisted one.
        CasoGrupo{3101, true, 1, true}, CasoGrupo{3127, true, 1, true},
        CasoGrupo{3103, true, 6, true}, CasoGrupo{3207, true, 2, true},
        CasoGrupo{3208, true, 6, true}, CasoGrupo{3503, true, 2, true},
        CasoGrupo{3356, true, 3, true}, CasoGrupo{3551, true, 4, true},
        CasoGrupo{3556, true, 5, true}, CasoGrupo{3949, true, 6, true},
        CasoGrupo{3999, true, 6, true},
        // Outputs: the same state, other states, abroad ("04" unlisted), anything else "07".
        CasoGrupo{5101, false, 1, false}, CasoGrupo{5106, false, 1, false},
        CasoGrupo{5107, false, 7, false}, CasoGrupo{5120, false, 1, false},
        CasoGrupo{5121, false, 7, false}, CasoGrupo{5404, false, 7, false},
        CasoGrupo{5405, false, 1, false}, CasoGrupo{5154, false, 7, false},
        CasoGrupo{5156, false, 2, false}, CasoGrupo{5210, false, 3, false},
        CasoGrupo{5258, false, 4, false}, CasoGrupo{5259, false, 7, false},
        CasoGrupo{5307, false, 5, false}, CasoGrupo{5357, false, 6, false},
        CasoGrupo{5929, false, 7, false}, CasoGrupo{5930, false, 7, false},
        CasoGrupo{6120, false, 1, false}, CasoGrupo{6121, false, 7, false},
        CasoGrupo{6404, false, 1, false}, CasoGrupo{6555, false, 7, false},
        CasoGrupo{6503, false, 3, false}, CasoGrupo{7101, false, 1, true},
        CasoGrupo{7103, false, 4, true}, CasoGrupo{7211, false, 2, true},
        CasoGrupo{7358, false, 3, true}, CasoGrupo{7949, false, 4, true},
        CasoGrupo{1101, false, 7, false}));

using Dma = DmaFixture;

TEST_F(Dma, mesComDocumentosEscreveResumosPorEstadoEGrupo) {
    compra(baiano, 1101, 1000);
    compra(paulista, 2102, 500);
    compra(exterior, 3101, 300);
    compra(baiano, 1551, 200);
    compra(paulista, 2556, 70);
    compra(baiano, 1949, 40);
    venda(baiano, 5101, 2000);
    venda(paulista, 6101, 800);
    venda(exterior, 7949, 60);
    venda(baiano, 5949, 30);
    ASSERT_TRUE(gera());
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    const std::string p = "202403"
                          "52871406";
    EXPECT_EQ(registros("08"), std::vector<std::string>{"08" + p +
                                                        "SP"
                                                        "000000057000"
                                                        "000000057000"
                                                        "000000000000"
                                                        "000000000000"
                                                        "000000000000"});
    EXPECT_EQ(registros("09"), std::vector<std::string>{"09" + p +
                                                        "SP"
                                                        "000000080000"
                                                        "000000000000"
                                                        "000000080000"
                                                        "000000000000"
                                                        "000000000000"
                                                        "000000000000"});
    const std::string z = "000000000000";
    EXPECT_EQ(registros("10"), (std::vector<std::string>{"10" + p +
                                                             "E001"
                                                             "000000100000"
                                                             "000000100000" +
                                                             z + z,
                                                         "10" + p +
                                                             "E007"
                                                             "000000020000"
                                                             "000000020000" +
                                                             z + z,
                                                         "10" + p +
                                                             "E009"
                                                             "000000004000"
                                                             "000000004000" +
                                                             z + z,
                                                         "10" + p +
                                                             "E101"
                                                             "000000050000"
                                                             "000000050000" +
                                                             z + z,
                                                         "10" + p +
                                                             "E108"
                                                             "000000007000"
                                                             "000000007000" +
                                                             z + z,
                                                         "10" + p +
                                                             "E201"
                                                             "000000030000"
                                                             "000000030000" +
                                                             z + z}));
    EXPECT_EQ(registros("11"), (std::vector<std::string>{"11" + p +
                                                             "S001"
                                                             "000000200000"
                                                             "000000200000" +
                                                             z + z,
                                                         "11" + p +
                                                             "S007"
                                                             "000000003000"
                                                             "000000003000" +
                                                             z + z,
                                                         "11" + p +
                                                             "S101"
                                                             "000000080000"
                                                             "000000080000" +
                                                             z + z,
                                                         "11" + p +
                                                             "S204"
                                                             "000000006000"
                                                             "000000006000" +
                                                             z + z}));
    EXPECT_EQ(registros("13"), (std::vector<std::string>{"13" + p + "S" + z + z + z + z + z +
                                                             "00000009000"
                                                             "000000009000",
                                                         "13" + p +
                                                             "E"
                                                             "000000020000"
                                                             "000000007000" +
                                                             z + z + z +
                                                             "00000004000"
                                                             "000000031000"}));
}

TEST_F(Dma, cadaRegistroTemSeuComprimento) {
    compra(paulista, 2102, 500);
    venda(paulista, 6101, 800);
    auto b = builder();
    erpdb::ItemData st = item(5401, 900, 18);
    st.stValue = 150;
    b.addOutgoing(nota(baiano, 12), {st});
    ASSERT_TRUE(gera());
    const std::map<std::string, std::set<size_t>> esperado{
        {"00", {58}},  {"01", {93}},  {"08", {78}},  {"09", {90}},  {"10", {68}},
        {"11", {68}},  {"13", {100}}, {"14", {100}}, {"15", {100}}, {"16", {88}},
        {"17", {100}}, {"21", {95}},  {"22", {100}}, {"99", {7}}};
    EXPECT_EQ(teste_declaracoes::LargurasPorRegistro(teste_declaracoes::LeBytes(caminho)),
              esperado);
    EXPECT_EQ(registros("16"), std::vector<std::string>{"16202403"
                                                        "52871406"
                                                        "000000000000"
                                                        "000000015000"
                                                        "000000000000"
                                                        "000000000000"
                                                        "000000000000"
                                                        "000000000000"});
}

TEST_F(Dma, cabecalhoDeclaranteEContabilista) {
    ASSERT_TRUE(gera());
    const auto l = linhas();
    ASSERT_EQ(l.size(), 8u); // 00, 01, 14, 15, 17, 21, 22, 99
    EXPECT_EQ(l[0], "00DMA  O28461937503Rosângela Matos Figueiredo         2000");
    EXPECT_EQ(l[1], "01202403"
                    "52871406"
                    "NNNN"
                    "01032024"
                    "Frigorífico Oeste Baiano Ltda                     "
                    "03202"
                    "1511301"
                    "51"
                    "N");
    EXPECT_EQ(l[4], "17202403"
                    "52871406" +
                        std::string(84, '0'));
    EXPECT_EQ(l[5], "21202403"
                    "52871406"
                    "BA-0234"
                    "BA"
                    "Rosângela Matos Figueiredo         "
                    "   "
                    "Rua Chile                     "
                    "BA");
    EXPECT_EQ(l[6], "22202403"
                    "52871406"
                    "Centro          "
                    "22       "
                    "7133214455      "
                    "40020000"
                    "7    "
                    "Salvador                      ");
    EXPECT_EQ(l[7], "9900001");
}

// A credit month with a deduction: the deduction in its field, the credit balance the credited
// less the debited tax (the assessment carries the deduction with it: 1110,94).
TEST_F(Dma, registros14e15DaApuracaoMesmoSemDocumentos) {
    executa("UPDATE KORVA_FIS.APURACAO_ICMS SET VALOR_SAIDA = 1234.5, ESTORNO_CREDITO = 11.11,"
            " VALOR_ENTRADA = 2222.22, ESTORNO_DEBITO = 33.33,"
            " SALDO_CREDOR_PERIODO_ANTERIOR = 44.44, DEDUCAO = 55.55, IMPOSTO_RECOLHER = 0,"
            " TOTAL_DEBITO = 1250.66, TOTAL_CREDITO = 2306.05, SALDO_DEVEDOR = 0,"
            " SALDO_CREDOR_TRANSPORTAR = 1110.94");
    auto b = builder();
    const long debito = b.addHistory({.description = "Outros débitos", .type = "D"});
    const long estorno = b.addHistory({.description = "Estorno", .type = "D", .reversal = true});
    const long credito = b.addHistory({.description = "Outros créditos", .type = "C"});
    b.addAdjustment(idApuracao, debito, 5.05);
    b.addAdjustment(idApuracao, estorno, 700);
    b.addAdjustment(idApuracao, credito, 6.06);
    ASSERT_TRUE(gera());
    const std::string p = "202403"
                          "52871406";
    EXPECT_EQ(registros("14"), std::vector<std::string>{"14" + p +
                                                        "000000123450"
                                                        "000000000505"
                                                        "000000001111"
                                                        "000000222222"
                                                        "000000000606"
                                                        "000000003333"
                                                        "000000004444"});
    EXPECT_EQ(registros("15"), std::vector<std::string>{"15" + p +
                                                        "000000005555"
                                                        "000000000000"
                                                        "000000125066"
                                                        "000000230605"
                                                        "000000000000"
                                                        "000000105539"
                                                        "000000000000"});
}

TEST_F(Dma, numeroDeDetalhamentoPelaUfDoParticipante) {
    const long semUf = entidade("Sem estado", "");
    compra(exterior, 2101, 10);
    compra(semUf, 1101, 20);
    venda(semUf, 5101, 30);
    venda(exterior, 7101, 40);
    ASSERT_TRUE(gera());
    const std::string p = "10202403"
                          "52871406"
                          "E";
    const auto dez = registros("10");
    ASSERT_EQ(dez.size(), 2u);
    EXPECT_EQ(dez[0].substr(0, 20), p + "101"); // no state: 1
    EXPECT_EQ(dez[1].substr(0, 20), p + "201"); // abroad: 2
    const auto onze = registros("11");
    ASSERT_EQ(onze.size(), 2u);
    EXPECT_EQ(onze[0].substr(17, 3), "001"); // no state: 0
    EXPECT_EQ(onze[1].substr(17, 3), "201");
}

TEST_F(Dma, origemFeSoContaNaBaseQuandoOsLivrosImprimemOImposto) {
    auto b = builder();
    b.insert("KORVA_PEC.PARAMETROS", {{"CODIGO_EMPRESA", 6}, {"IMPRIME_IMPOSTO_LIVROS", 0}});
    b.addIncoming(nota(paulista, 5, 6, "FE"), {item(2101, 400)});
    b.addIncoming(nota(paulista, 6, 6, "NF"), {item(2101, 100)});
    ASSERT_TRUE(gera());
    const std::string z = "000000000000";
    // The producer's note counts its total as "other", not as base.
    EXPECT_EQ(registros("08"), std::vector<std::string>{"08202403"
                                                        "52871406"
                                                        "SP"
                                                        "000000050000"
                                                        "000000010000"
                                                        "000000040000" +
                                                        z + z});
    EXPECT_EQ(registros("10")[0].substr(20, 24), "000000050000"
                                                 "000000010000");
}

// A note without origin is an ordinary one: its base counts in records 08 and 10.
TEST_F(Dma, notaSemOrigemContaNaBaseComoUmaNotaComum) {
    auto n = nota(paulista, 5);
    n.extra["ORIGEM"] = db::Value();
    builder().addIncoming(n, {item(2101, 300)});
    ASSERT_TRUE(gera());
    EXPECT_EQ(registros("08")[0].substr(18, 24), "000000030000"
                                                 "000000030000");
    EXPECT_EQ(registros("10")[0].substr(20, 24), "000000030000"
                                                 "000000030000");
}

TEST_F(Dma, filialDoMesmoCnpjDeclaraAsDuasEmpresas) {
    auto b = builder();
    erpdb::CompanyData filial;
    filial.code = 16;
    filial.name = "Oeste Baiano Filial Salvador";
    filial.cnpj = "71.829.304/0001-04";
    filial.stateReg = "52.871.414";
    filial.uf = "BA";
    filial.municipality = 2927408;
    filial.city = "Salvador";
    filial.cep = "40020-000";
    b.addCompany(filial);
    b.insert("KORVA_FIS.FILIAL",
             {{"CODIGO_EMPRESA", 6}, {"CODIGO_EMPRESA_FILIAL", 16}, {"COLIGADA", 0}});
    ASSERT_TRUE(gera(16, b.addAssessment(16, 2024, 3)));
    const auto um = registros("01");
    ASSERT_EQ(um.size(), 2u);
    EXPECT_EQ(um[0].substr(8, 8), "52871406");
    EXPECT_EQ(um[1].substr(8, 8), "52871414");
    EXPECT_EQ(um[1].substr(78, 5), "27408");
    EXPECT_EQ(registros("17").size(), 2u);
    EXPECT_EQ(registros("21")[0].substr(8, 8), "52871406"); // the head office's accountant
    EXPECT_EQ(linhas().back(), "9900002");
}

struct CasoRecusa {
    const char *nome;
    const char *sql;
    const char *mensagem;
};

void PrintTo(const CasoRecusa &c, std::ostream *os) {
    *os << c.nome;
}

class DmaRecusa : public DmaFixture, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(DmaRecusa, semArquivoNovoEComMensagem) {
    { std::ofstream(caminho) << "DMA de fevereiro\r\n"; }
    executa(GetParam().sql);
    EXPECT_FALSE(gera());
    EXPECT_EQ(mensagens, std::vector<std::string>{GetParam().mensagem});
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "DMA de fevereiro\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DmaRecusa,
    ::testing::Values(
        CasoRecusa{"semCep", "UPDATE KORVA_FIS.EMPRESA SET CEP = NULL WHERE CODIGO_EMPRESA = 6",
                   "A empresa 6 não tem CEP cadastrado. A DMA não foi gerada."},
        CasoRecusa{"cepDesconhecido", "DELETE FROM KORVA_FIN.CEP WHERE CEP = '47800-000'",
                   "O CEP 47800-000 da empresa 6 não está cadastrado. A DMA não foi gerada."},
        CasoRecusa{"semCidade", "DELETE FROM KORVA_FIN.CIDADE WHERE CODIGO_MUNICIPIO = 2903201",
                   "A cidade do CEP 47800-000 da empresa 6 não está cadastrada. A DMA não foi "
                   "gerada."},
        CasoRecusa{"exercicioAnterior",
                   "UPDATE KORVA_FIS.CONFIGURACAO_EXERCICIO SET DATA_FINAL = "
                   "TO_DATE('29/02/2024', 'DD/MM/YYYY')",
                   "Nenhuma configuração de exercício cobre o mês 03/2024 nas empresas "
                   "declarantes da empresa 6. A DMA não foi gerada."}),
    [](const ::testing::TestParamInfo<CasoRecusa> &i) { return std::string(i.param.nome); });

TEST_F(Dma, exercicioQueTerminaNoMeioDoMesAindaCobreOMes) {
    executa("UPDATE KORVA_FIS.CONFIGURACAO_EXERCICIO SET DATA_FINAL = "
            "TO_DATE('15/03/2024', 'DD/MM/YYYY')");
    EXPECT_TRUE(gera());
}

TEST_F(Dma, falhaGuardaOArquivoAnteriorSemMensagemDeSucesso) {
    { std::ofstream(caminho) << "DMA de fevereiro\r\n"; }
    auto b = builder();
    erpdb::ItemData grande = item(1101, 200000000);
    grande.quantity = 100; // 13 digits in cents: more than the field holds
    b.addIncoming(nota(baiano, 5), {grande});
    EXPECT_FALSE(gera());
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "DMA de fevereiro\r\n");
    EXPECT_EQ(std::count(mensagens.begin(), mensagens.end(), "Processamento Concluído!"), 0);
    EXPECT_EQ(arquivosNaPasta(), std::vector<std::string>{"ADMA.txt"});
}

} // namespace
