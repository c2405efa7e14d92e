#include "efd/v018/bloco_c_fixture.h"

#include "efd/engine/edicoes.h"
#include "efd/v018/layout.h"

namespace {

const char *const kChave = "50240311222333000181550010000010051000010050";

std::string seis(long id) {
    std::string s = std::to_string(id);
    return std::string(6 - s.size(), '0') + s;
}

} // namespace

struct CasoC100 {
    const char *nome;
    bool entrada;
    const char *modelo;
    const char *situacao;
    bool propria; // an incoming note the company issued itself
    int ano, mes; // the period
    int diaEmissao, mesEmissao, diaEntrada;
    const char *esperado; // "" for no line
};

void PrintTo(const CasoC100 &c, std::ostream *os) {
    *os << c.nome;
}

class C100Derivacoes : public BlocoCFixture, public ::testing::WithParamInterface<CasoC100> {};

TEST_P(C100Derivacoes, FillTheFieldsByModelSituationDirectionAndPeriod) {
    const CasoC100 &c = GetParam();
    const long cliente = participante("MS");
    erpdb::NoteData n = nota(cliente, c.diaEmissao, c.modelo, c.mesEmissao, c.ano);
    n.situation = c.situacao;
    n.ownIssue = c.propria;
    n.extra = {{"CHAVE_ACESSO", kChave}};
    if (c.entrada) {
        n.entered = data(c.ano, c.mes, c.diaEntrada);
        entrada(n, {item(100, 10, 12, "000", 1101)});
    } else {
        saida(n, {item(100, 10)});
    }
    const auto c100 = de(blocoC(c.ano, c.mes), "C100");
    if (!*c.esperado) {
        EXPECT_TRUE(c100.empty());
        EXPECT_EQ(linha("C001"), "|C001|1|");
        return;
    }
    ASSERT_EQ(c100.size(), 1u);
    EXPECT_EQ(c100[0], c.esperado);
    EXPECT_EQ(contagem("C100"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, C100Derivacoes,
    ::testing::Values(
        CasoC100{"Venda", false, "55", "N", false, 2024, 3, 5, 3, 0,
                 "|C100|1|0|1|55|00|1|1005|50240311222333000181550010000010051000010050|05032024|"
                 "05032024|1000,00|0|0,00|0|1000,00|9|0,00|0|0,00|1000,00|120,00|0,00|0,00|0,00|"
                 "0,00|0,00|0|0|"},
        CasoC100{"Modelo1B", false, "1B", "N", false, 2024, 3, 5, 3, 0,
                 "|C100|1|0|1|1B|00|1|1005||05032024|05032024|1000,00|0|0,00|0|1000,00|9|0,00|0|"
                 "0,00|1000,00|120,00|0,00|0,00|0,00|0,00|0,00|0|0|"},
        CasoC100{"ModeloOutro", false, "99", "N", false, 2024, 3, 5, 3, 0,
                 "|C100|1|0|1|55|00|1|1005||05032024|05032024|1000,00|0|0,00|0|1000,00|9|0,00|0|"
                 "0,00|1000,00|120,00|0,00|0,00|0,00|0,00|0,00|0|0|"},
        CasoC100{"Nfce", false, "65", "N", false, 2024, 3, 5, 3, 0,
                 "|C100|1|0||65|00|1|1005|50240311222333000181550010000010051000010050|05032024|"
                 "05032024|1000,00|0|0,00|0|1000,00|9|0,00|0|0,00|1000,00|120,00||||||||"},
        CasoC100{"Cancelada", false, "55", "C", false, 2024, 3, 5, 3, 0,
                 "|C100|1|0||55|02|1|1005|50240311222333000181550010000010051000010050|||||||||"
                 "||||||||||||"},
        CasoC100{"Denegada", false, "55", "G", false, 2024, 3, 5, 3, 0, ""},
        // Entered in March, issued in February: DT_E_S is the later date.
        CasoC100{"EntradaDeTerceiro", true, "55", "N", false, 2024, 3, 28, 2, 2,
                 "|C100|0|1|1|55|00|1|1028|50240311222333000181550010000010051000010050|28022024|"
                 "02032024|1000,00|0|0,00|0|1000,00|9|0,00|0|0,00|1000,00|120,00|0,00|0,00|0,00|"
                 "0,00|0,00|0|0|"},
        // Before April 2012 only the company's own notes carry their key.
        CasoC100{"TerceiroMarco2012", true, "55", "N", false, 2012, 3, 5, 3, 5,
                 "|C100|0|1|1|55|00|1|1005||05032012|05032012|1000,00|0|0,00|0|1000,00|9|0,00|0|"
                 "0,00|1000,00|120,00|0,00|0,00|0,00|0,00|0,00|0|0|"},
        CasoC100{"PropriaMarco2012", true, "55", "N", true, 2012, 3, 5, 3, 5,
                 "|C100|0|0|1|55|00|1|1005|50240311222333000181550010000010051000010050|05032012|"
                 "05032012|1000,00|0|0,00|0|1000,00|9|0,00|0|0,00|1000,00|120,00|0,00|0,00|0,00|"
                 "0,00|0,00|0|0|"},
        CasoC100{"TerceiroAbril2012", true, "55", "N", false, 2012, 4, 5, 4, 5,
                 "|C100|0|1|1|55|00|1|1005|50240311222333000181550010000010051000010050|05042012|"
                 "05042012|1000,00|0|0,00|0|1000,00|9|0,00|0|0,00|1000,00|120,00|0,00|0,00|0,00|"
                 "0,00|0,00|0|0|"}),
    [](const auto &info) { return std::string(info.param.nome); });

// The note's CIF/FOB letter stands beside its numeric freight mode; C100 reads only the mode
// (the letters below contradict the modes on purpose).
struct CasoFreteC100 {
    const char *nome;
    bool entrada;
    const char *modelo;
    int modalidade; // -1: none
    const char *tipoFrete;
    const char *indFrt;
};

void PrintTo(const CasoFreteC100 &c, std::ostream *os) {
    *os << c.nome;
}

class C100IndFrt : public BlocoCFixture, public ::testing::WithParamInterface<CasoFreteC100> {};

TEST_P(C100IndFrt, WritesTheNumericFreightModeOfTheDocument) {
    const CasoFreteC100 &c = GetParam();
    erpdb::NoteData n = nota(participante("MS"), 5, c.modelo);
    n.extra = {{"TIPO_FRETE", c.tipoFrete},
               {"MODALIDADE_FRETE", c.modalidade < 0 ? db::Value() : db::Value(c.modalidade)}};
    if (c.entrada) {
        n.entered = data(2024, 3, 5);
        entrada(n, {item(100, 10, 12, "000", 1101)});
    } else {
        saida(n, {item(100, 10)});
    }
    const auto c100 = de(blocoC(), "C100");
    ASSERT_EQ(c100.size(), 1u);
    EXPECT_EQ(campo(c100[0], 17), c.indFrt) << c100[0];
}

INSTANTIATE_TEST_SUITE_P(
    Casos, C100IndFrt,
    ::testing::Values(CasoFreteC100{"SaidaEmitente", false, "01", 0, "F", "0"},
                      CasoFreteC100{"SaidaDestinatario", false, "01", 1, "C", "1"},
                      CasoFreteC100{"SaidaTerceiros", false, "01", 2, "F", "2"},
                      CasoFreteC100{"SaidaSemFrete", false, "01", 9, "C", "9"},
                      CasoFreteC100{"SaidaNaoInformada", false, "01", -1, "C", "9"},
                      CasoFreteC100{"EntradaDestinatario", true, "01", 1, "C", "1"},
                      CasoFreteC100{"NfceSempre9", false, "65", 0, "F", "9"}),
    [](const auto &info) { return std::string(info.param.nome); });

// Stores round to the columns' two decimals, as Oracle's do: the amounts arrive rounded.
TEST_F(BlocoCFixture, C170RoundsTheAmountsOnStoreAndPrintsFiveQuantityDecimals) {
    insere("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 1001},
                                  {"NOME", "Picanha maturada\tde açougue"},
                                  {"UNIDADE_MEDIDA", "KG"}});
    erpdb::ItemData i = item(1.23456, 8.2);
    i.discount = 0.125;
    i.extra = {{"TOTAL_ITEM", 10.124},
               {"BASE_CALCULO_ICMS", 10.129},
               {"VALOR_ICMS", 1.2155},
               {"VALOR_CONTABIL", 10.129},
               {"CST_PIS", "01"},
               {"BASE_CALCULO_PIS", 10.129},
               {"ALIQUOTA_PIS", 1.65},
               {"VALOR_PIS", 0.1671},
               {"CST_COFINS", "01"},
               {"BASE_CALCULO_COFINS", 10.129},
               {"ALIQUOTA_COFINS", 7.6},
               {"VALOR_COFINS", 0.7698},
               {"COD_CTA_ITEM", "3.1.01.001"}};
    saida(nota(participante("MS"), 5, "01"), {i});
    const auto c = blocoC();
    EXPECT_EQ(de(c, "C170"),
              std::vector<std::string>{
                  "|C170|1|M1001|Picanha maturadade acougue|1,23400|KG|10,12|0,13|0|000|5101|5101|"
                  "10,13|12,00|1,22|0,00|0,00|0,00|0|||0,00|0,00|0,00|01|10,13|1,6500|||0,17|01|"
                  "10,13|7,6000|||0,77|3.1.01.001|0,00|"});
    EXPECT_EQ(de(c, "C172"), std::vector<std::string>{"|C172|0|0|0|"});
    EXPECT_NE(de(c, "C100").at(0).find("|0,13|0|10,12|"), std::string::npos);
}

TEST_F(BlocoCFixture, C190GroupsByCstCfopAndRateAndC191SplitsTheFcpOfItsOwnLine) {
    auto fcp = [](double q, double aliquota, const char *cst, int cfop, double valor) {
        erpdb::ItemData i = item(q, 10, aliquota, cst, cfop);
        i.extra = {{"VALOR_COMBATE_POBREZA", valor}};
        return i;
    };
    saida(nota(participante("SP"), 5),
          {fcp(100, 12, "070", 6401, 1.11), fcp(100, 12, "070", 6401, 2.22),
           fcp(100, 12, "060", 6401, 4.44), fcp(100, 12, "000", 6101, 0),
           fcp(100, 7, "000", 6101, 5.55)});
    const auto c = blocoC();
    std::vector<std::string> analitico;
    for (const std::string &l : c)
        if (l.rfind("|C19", 0) == 0)
            analitico.push_back(l);
    EXPECT_EQ(analitico, (std::vector<std::string>{
                             "|C190|000|6101|7,00|1000,00|1000,00|70,00|0,00|0,00|0,00|0,00||",
                             "|C191|5,55|0,00|0,00|",
                             "|C190|000|6101|12,00|1000,00|1000,00|120,00|0,00|0,00|0,00|0,00||",
                             "|C190|060|6401|12,00|1000,00|1000,00|120,00|0,00|0,00|0,00|0,00||",
                             "|C191|0,00|0,00|4,44|",
                             "|C190|070|6401|12,00|2000,00|2000,00|240,00|0,00|0,00|0,00|0,00||",
                             "|C191|3,33|3,33|0,00|"}));
    EXPECT_EQ(contagem("C190"), 4);
    EXPECT_EQ(contagem("C191"), 3);
    EXPECT_TRUE(de(c, "C101").empty()); // another state, but no interstate sharing
}

TEST_F(BlocoCFixture, OneC110LineListsEachReferencedDocumentOnce) {
    const long cliente = participante("MS");
    erpdb::NoteData v1 = nota(cliente, 5);
    v1.extra = {{"CHAVE_ACESSO", kChave}};
    const long venda1 = saida(v1, {item(100, 10)});
    const long venda2 = saida(nota(cliente, 6), {item(50, 10)});
    erpdb::NoteData d = nota(cliente, 20);
    d.extra = {{"OBSERVACOES", "Devolução parcial\r\nNF 1005"}};
    const long seqDevolucao = builder().addIncoming(d, {item(10, 10, 12, "000", 1202)});
    for (long v : {venda1, venda2})
        insere("KORVA_MAT.NOTA_ENTRADA_DOCUMENTOS",
               {{"SEQUENCIAL_NOTA_ENTRADA", seqDevolucao}, {"ID_NOTA_FISCAL_REFERENCIADA", v}});
    const long devolucao =
        escalar(
            "SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " +
            std::to_string(seqDevolucao))
            .toInteger();
    // The return is also filed as returning the first sale: written once.
    insere("KORVA_NFE.NOTA_FISCAL_DEVOLUCAO",
           {{"ID_NOTA_FISCAL", devolucao}, {"ID_NOTA_FISCAL_DEVOLVIDA", venda1}});

    std::vector<std::string> c1xx;
    for (const std::string &l : blocoC())
        if (l.rfind("|C11", 0) == 0)
            c1xx.push_back(l);
    const std::string c110 = "|C110|" + seis(devolucao) + "|Devolução parcial  NF 1005|";
    const std::string c113a = std::string("|C113|1|0|1|55|1||1005|05032024|") + kChave + "|";
    const std::string c113b = "|C113|1|0|1|55|1||1006|06032024||";
    EXPECT_EQ(c1xx, (std::vector<std::string>{c110, c113a, c113b}));
    EXPECT_EQ(contagem("C110"), 1);
    EXPECT_EQ(contagem("C113"), 2);
}

struct CasoC101 {
    const char *nome;
    const char *uf; // the participant's state; "" for none
    bool partilha;  // the sale carries interstate sharing
    bool escrito;
};

void PrintTo(const CasoC101 &c, std::ostream *os) {
    *os << c.nome;
}

class C101Estado : public BlocoCFixture, public ::testing::WithParamInterface<CasoC101> {};

TEST_P(C101Estado, FollowsTheDocumentStateOrTheCompanysAndItsOwnFilter) {
    const CasoC101 &c = GetParam();
    erpdb::ItemData i = item(100, 15.98, 12, "000", 6108);
    if (c.partilha)
        i.extra = {{"ALIQ_ICMS_INTERNA_UF_DESTINO", 18.0},
                   {"VALOR_ICMS_INTER_UF_DESTINO", 95.88},
                   {"VALOR_ICMS_INTER_UF_REM", 0.0},
                   {"VALOR_COMBATE_POBREZA", 31.96}};
    saida(nota(participante(c.uf), 22), {i});
    const auto c101 = de(blocoC(), "C101");
    EXPECT_EQ(c101, c.escrito ? std::vector<std::string>{"|C101|31,96|95,88|0,00|"}
                              : std::vector<std::string>{});
    EXPECT_EQ(contagem("C101"), c.escrito ? 1 : -1);
}

INSTANTIATE_TEST_SUITE_P(Casos, C101Estado,
                         ::testing::Values(CasoC101{"OutroEstado", "SP", true, true},
                                           CasoC101{"MesmoEstado", "MS", true, false},
                                           CasoC101{"SemEstado", "", true, false},
                                           CasoC101{"EstadoEmBranco", " ", true, true},
                                           CasoC101{"SemPartilha", "SP", false, false}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(BlocoCFixture, C197FollowsTheFirstC195LineOnceAndWritesEqualPartsOnce) {
    apuracao_ = apuracao(2024, 3, {{"GERA_REGISTRO_C197", 1}});
    auto comFundersul = [](double valor) {
        erpdb::ItemData i = item(100, 10);
        i.extra = {{"VALOR_FUNDERSUL", valor}};
        return i;
    };
    auto presumido = [](double base, double valor) {
        erpdb::ItemData i = item(100, 10);
        i.material = 1002;
        i.extra = {{"COD_AJUSTE_CREDITO_PRESUMIDO", "MS10000001"},
                   {"ALIQUOTA_CREDITO_PRESUMIDO", 5.0},
                   {"BASE_CREDITO_PRESUMIDO", base},
                   {"VALOR_CREDITO_PRESUMIDO", valor}};
        return i;
    };
    const long venda = saida(nota(participante("MS"), 5), {comFundersul(12.34), comFundersul(12.34),
                                                           presumido(100, 5), presumido(200, 10)});
    const char *textos[] = {"Outra observação", "Dif. Aliquota no vr de 10,00",
                            "Recolhimento da contribuição destinada ao FUNDERSUL"};
    for (int k = 0; k < 3; ++k)
        insere("KORVA_FIS.OBSERVACAO_LIVRO", {{"ID_OBSERVACAO_LIVRO", 1000001 + k},
                                              {"ID_NOTA_FISCAL", venda},
                                              {"DESCRICAO", textos[k]}});
    std::vector<std::string> c19x;
    for (const std::string &l : blocoC())
        if (l.rfind("|C195|", 0) == 0 || l.rfind("|C197|", 0) == 0)
            c19x.push_back(l);
    EXPECT_EQ(c19x,
              (std::vector<std::string>{
                  "|C195|000003|Recolhimento da contribuição destinada ao FUNDERSUL|",
                  "|C197|MS10000001|CRÉDITO PRESUMIDO||300,00|5,00|15,00|0,00|",
                  "|C197|MS70000002||M1001|0,00|0,00|12,34|0,00|",
                  "|C195|000002|Dif. Aliquota no vr de 10,00|", "|C195|000001|Outra observação|"}));
    EXPECT_EQ(contagem("C195"), 3);
    EXPECT_EQ(contagem("C197"), 2);
}

TEST_F(BlocoCFixture, FundersulLinesStartWithTheSalesOfMarch2019) {
    erpdb::ItemData i = item(100, 10);
    i.extra = {{"VALOR_FUNDERSUL", 12.34}};
    for (int dia : {27, 28}) {
        const long venda = saida(nota(participante("MS"), dia, "55", 2, 2019), {i});
        insere(
            "KORVA_FIS.OBSERVACAO_LIVRO",
            {{"ID_OBSERVACAO_LIVRO", 10 + dia}, {"ID_NOTA_FISCAL", venda}, {"DESCRICAO", "Obs"}});
    }
    const auto c = blocoC(2019, 2);
    EXPECT_EQ(de(c, "C195").size(), 2u);
    EXPECT_TRUE(de(c, "C197").empty());
    EXPECT_EQ(contagem("C197"), -1);
}

TEST_F(BlocoCFixture, C140WritesTheFirstTitleWithItsInstallmentsOnly) {
    const long venda = saida(nota(participante("MS"), 5, "01"), {item(100, 10)});
    insere("KORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 10},
                                        {"ID_NOTA_FISCAL", venda},
                                        {"TIPO_TITULO", "DUP"},
                                        {"DOCUMENTO", "1005-A"},
                                        {"VALOR", 600.0}});
    insere("KORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 11},
                                        {"ID_NOTA_FISCAL", venda},
                                        {"TIPO_TITULO", "CHQ"},
                                        {"DOCUMENTO", "1005-B"},
                                        {"VALOR", 400.0}});
    const std::tuple<long, int, db::DateTime, double> parcelas[] = {
        {10, 2, data(2024, 5, 10), 250.0},
        {10, 1, data(2024, 4, 10), 350.0},
        {11, 1, data(2024, 4, 20), 400.0}};
    for (const auto &[titulo, parcela, vencimento, valor] : parcelas)
        insere("KORVA_FIN.PARCELA_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", titulo},
                                                    {"PARCELA", parcela},
                                                    {"DATA_VENCIMENTO", vencimento},
                                                    {"VALOR", valor}});
    std::vector<std::string> c14x;
    const auto c = blocoC();
    for (const std::string &l : c)
        if (l.rfind("|C14", 0) == 0)
            c14x.push_back(l);
    EXPECT_EQ(c14x,
              (std::vector<std::string>{"|C140|0|00||1005-A|1|600,00|", "|C141|1|10042024|350,00|",
                                        "|C141|2|10052024|250,00|"}));
    // With titles the sale is on credit.
    EXPECT_NE(de(c, "C100").at(0).find("|1000,00|1|"), std::string::npos);
}

TEST(Layout316BlocoC, DeclaresTheFieldCountsOfThePublishedLayout) {
    struct Campos {
        const char *registro;
        int campos; // 0: up to "#FIM#"
    };
    efd::Layout l = efd::Layout316();
    for (const Campos &c : {Campos{"C100", 29},
                            {"C101", 4},
                            {"C110", 3},
                            {"C113", 0},
                            {"C114", 6},
                            {"C115", 10},
                            {"C116", 6},
                            {"C120", 6},
                            {"C130", 8},
                            {"C140", 7},
                            {"C141", 4},
                            {"C160", 7},
                            {"C170", 38},
                            {"C172", 4},
                            {"C190", 12},
                            {"C191", 4},
                            {"C195", 0},
                            {"C197", 8}}) {
        const efd::Registro *r = efd::EncontraRegistro(l, c.registro);
        ASSERT_NE(r, nullptr) << c.registro;
        EXPECT_EQ(r->campos, c.campos) << c.registro;
    }
}

// The carrier reaches the participants before block 0 lists them; a company carrying its own
// goods names none.
TEST_F(BlocoCFixture, C160NamesTheCarrierAndPutsItUnderTheParticipantKey) {
    const long cliente = participante("MS");
    const long transportadora = participante("PR", "08765432000102");
    const long propria = participante("MS", "11.222.333/0001-81");
    erpdb::NoteData n = nota(cliente, 5, "01");
    n.extra = {{"ID_ENTIDADE_TRANSPORTADORA", transportadora},
               {"PLACA_VEICULO", "ABC1D23"},
               {"UF_VEICULO", "PR"},
               {"QUANTIDADE_VOLUMES", 11.5},
               {"PESO_BRUTO", 1500.509},
               {"PESO_LIQUIDO", 1480.0}};
    saida(n, {item(100, 10)});
    erpdb::NoteData p = nota(cliente, 6, "01");
    p.extra = {{"ID_ENTIDADE_TRANSPORTADORA", propria}, {"QUANTIDADE_VOLUMES", 3.0}};
    saida(p, {item(100, 10)});
    erpdb::NoteData eletronica = nota(cliente, 7, "55");
    eletronica.extra = {{"ID_ENTIDADE_TRANSPORTADORA", cliente}};
    saida(eletronica, {item(100, 10)});

    EXPECT_EQ(de(blocoC(), "C160"),
              (std::vector<std::string>{"|C160|" + std::to_string(transportadora) +
                                            "|ABC1D23|12|1500,50|1480,00|PR|",
                                        "|C160|||3|0,00|0,00||"}));
    EXPECT_EQ(chaves("CHAVE = 13"), 1);
    EXPECT_EQ(chaves("CHAVE = 13 AND NUMERO = " + std::to_string(transportadora)), 1);
    // Block 0 lists it, though no document of the period names it as its participant.
    const std::string inicio = "|0150|" + std::to_string(transportadora) + "|Cliente PR|";
    EXPECT_EQ(linha("0150|" + std::to_string(transportadora)).substr(0, inicio.size()), inicio);
}
