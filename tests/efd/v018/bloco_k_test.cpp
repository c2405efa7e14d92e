#include "efd/v018/bloco_k_fixture.h"

#include "efd/codes/017.h"
#include "efd/engine/edicoes.h"
#include "efd/v018/layout.h"

namespace {

using Linhas = std::vector<std::string>;

} // namespace

// K230 is the production less the leftover lot; the picanha's deboning inputs split its 30 kg by
// their weights (100 and 200 kg); the hind quarter takes its carcass from the rail; the offal
// shares the 10 heads by weight (45 and 15 kg); only what was really withdrawn is an input; the
// carcass itself has no input. K990 counts the block with itself.
TEST_F(BlocoKFixture, TheSlaughterOfAMonthBecomesItsProductionAndConsumption) {
    empresa();
    abate();
    estoqueMinimo();
    EXPECT_EQ(
        blocoK(apuracaoK(0, 0)),
        (Linhas{"|K001|0|", "|K010|1|", "|K100|01032024|31032024|",
                "|K200|31032024|M960|12,500|0||", "|K230|05032024|05032024|AB-202403|1002|500,000|",
                "|K230|05032024|05032024|AB-202403|1003|120,000|", "|K235|05032024|1002|120,000||",
                "|K230|05032024|06032024|DS-202403|2001|30,000|", "|K235|05032024|1002|10,000||",
                "|K235|06032024|1003|20,000||", "|K235|06032024|M950|40,000||",
                "|K230|05032024|06032024|DS-202403|2002|60,000|", "|K235|05032024|1002|20,000||",
                "|K235|06032024|1003|40,000||", "|K230|05032024|05032024|MI-202403|3001|45,000|",
                "|K235|05032024|1001|7,500||", "|K230|05032024|05032024|MI-202403|3002|15,000|",
                "|K235|05032024|1001|2,500||", "|K990|19|"}));
    EXPECT_EQ(linha("9900|K235"), "|9900|K235|8|");
    // Every item block K names is in 0200, with its unit in 0190.
    for (const char *item : {"1001", "1002", "1003", "2001", "2002", "3001", "3002", "M950"})
        EXPECT_NE(linha("0200|" + std::string(item)), "") << item;
    EXPECT_NE(linha("0190|UN"), "");
}

// A carcass weighed in February and quartered in March is an input no other source names.
TEST_F(BlocoKFixture, ACarcassRailOnlyInputReachesTheItemKeysAndRecord0200) {
    empresa();
    estoqueMinimo();
    produto(1001, "Boi gordo", "UN");
    produto(1002, "Carcaça bovina", "KG");
    produto(1003, "Traseiro bovino", "KG");
    especie(1, 1002, 1001);
    linhaProducao(1, "A");
    linhaProducao(4, "Q");
    familia(4, "QT");
    ordem({40, 4, 4, data(2024, 3, 1), data(2024, 3, 1)});
    abate(1, 1, 1, data(2024, 2, 29));
    carcaca(501, 1, 250, data(2024, 2, 29));
    lote(401, 40, 1003, 125, 1, data(2024, 3, 1));
    quarteio(1, 501, 401, 125);
    const Linhas k = blocoK(apuracaoK(0, 0));
    EXPECT_EQ(deRegistro(k, "K235"), (Linhas{"|K235|01032024|1002|125,000||"}));
    EXPECT_GT(chaves("CHAVE = 10 AND CARACTER = '1002'"), 0);
    EXPECT_GT(chaves("CHAVE = 15 AND CARACTER = '1002'"), 0);
    EXPECT_GT(chaves("CHAVE = 14 AND CARACTER = 'QT-202403'"), 0);
    EXPECT_EQ(linha("0200|1002").substr(0, 26), "|0200|1002|Carcaca bovina|");
}

// Balances at the period end: the latest of each warehouse up to the last day, positive ones
// only, summed per item, ownership and participant; a material with a main product is the
// product, one without is "M" + its code; only stock item types; a warehouse of another CNPJ
// stays out.
TEST_F(BlocoKFixture, K200HoldsThePositiveBalancesPerItemOwnershipAndParticipant) {
    empresa();
    outraEmpresa();
    produto(2001, "Picanha", "KG");
    produto(2002, "Alcatra", "KG");
    material(950, "Bandeja", "UN", "07");
    material(961, "Caixa", "UN", "06");
    const long cliente = builder().addEntity(
        {.name = "Cliente Depositante", .cpfCnpj = "60701190000104", .uf = "MS"});
    almoxarifado(1, 0);
    almoxarifado(2, 2, cliente);
    almoxarifado(3, 0);
    almoxarifado(9, 0, std::nullopt, 2);
    saldo(1, 1901, data(2024, 2, 1), 5, 99);
    saldo(1, 1901, data(2024, 3, 20), 10, 25.5);
    saldo(1, 1901, data(2024, 4, 1), 11, 30);
    saldo(3, 1901, data(2024, 3, 2), 2, 1.25);
    saldo(2, 1901, data(2024, 3, 2), 1, 4.5);
    saldo(1, 1902, data(2024, 3, 2), 0, 0);
    saldo(3, 1902, data(2024, 3, 2), -1, -3);
    saldo(1, 950, data(2024, 3, 2), 100, 0);
    saldo(1, 961, data(2024, 3, 31), 100, 0);
    saldo(9, 1901, data(2024, 3, 2), 10, 70, 2);
    const Linhas k = blocoK(apuracaoK(1, 0));
    EXPECT_EQ(deRegistro(k, "K200"),
              (Linhas{"|K200|31032024|2001|26,750|0||",
                      "|K200|31032024|2001|4,500|2|" + std::to_string(cliente) + "|",
                      "|K200|31032024|M961|100,000|0||"}));
    EXPECT_NE(linha("0150|" + std::to_string(cliente)), "");
}

struct CasoAjuste {
    const char *nome;
    int gera;
    std::optional<int> completo;
    bool estoque;
    std::vector<std::string> linhas;
};

void PrintTo(const CasoAjuste &c, std::ostream *os) {
    *os << c.nome;
}

class AjustesBlocoK : public BlocoKFixture, public ::testing::WithParamInterface<CasoAjuste> {};

TEST_P(AjustesBlocoK, DecideTheOpenerTheLayoutAndTheRecords) {
    const CasoAjuste &c = GetParam();
    empresa();
    if (c.estoque)
        estoqueMinimo();
    produto(2001, "Picanha", "KG");
    linhaProducao(2, "D");
    familia(2, "DS");
    ordem({20, 2, 2, data(2024, 3, 5), data(2024, 3, 6)});
    lote(201, 20, 2001, 30, 12, data(2024, 3, 6));
    const long id =
        apuracao(2024, 3,
                 {{"GERA_BLOCO_K", c.gera},
                  {"BLOCO_K_COMPLETO", c.completo ? db::Value(*c.completo) : db::Value()},
                  {"TIPO_DOC_BLOCO_K", 0}});
    EXPECT_EQ(blocoK(id), c.linhas);
    // Production codes and the produced item are collected only for the complete layout with
    // stock: without stock the block has no K230 to name them.
    const bool k230 = c.gera == 1 && c.completo == 0 && c.estoque;
    EXPECT_EQ(chaves("CHAVE = 14"), k230 ? 1 : 0);
    EXPECT_EQ(linha("0200|2001") != "", k230);
}

const std::vector<std::string> kSoSaldos(const char *leiaute) {
    return {"|K001|0|", std::string("|K010|") + leiaute + "|", "|K100|01032024|31032024|",
            "|K200|31032024|M960|12,500|0||", "|K990|5|"};
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AjustesBlocoK,
    ::testing::Values(CasoAjuste{"SemBlocoK", 0, 0, true, {"|K001|1|", "|K990|2|"}},
                      CasoAjuste{"SemSaldo", 1, 0, false, {"|K001|1|", "|K990|2|"}},
                      CasoAjuste{"Completo",
                                 1,
                                 0,
                                 true,
                                 {"|K001|0|", "|K010|1|", "|K100|01032024|31032024|",
                                  "|K200|31032024|M960|12,500|0||",
                                  "|K230|05032024|06032024|DS-202403|2001|30,000|", "|K990|6|"}},
                      CasoAjuste{"Restrito", 1, 1, true, kSoSaldos("2")},
                      CasoAjuste{"Simplificado", 1, 2, true, kSoSaldos("0")},
                      CasoAjuste{"Nulo", 1, std::nullopt, true, kSoSaldos("2")}),
    [](const auto &i) { return std::string(i.param.nome); });

// Month, day and order keys: one K230 per product and key.
TEST_F(BlocoKFixture, TheDocumentKeyGroupsPerMonthDayOrOrder) {
    empresa();
    estoqueMinimo();
    produto(2001, "Picanha", "KG");
    linhaProducao(2, "D");
    familia(2, "DS");
    ordem({20, 2, 2, data(2024, 3, 5), data(2024, 3, 6)});
    ordem({21, 2, 2, data(2024, 3, 7), data(2024, 3, 7)});
    lote(201, 20, 2001, 30, 12, data(2024, 3, 6));
    lote(202, 20, 2001, 1.5, 1, data(2024, 3, 7));
    lote(203, 21, 2001, 10, 4, data(2024, 3, 7));
    const std::pair<int, Linhas> casos[] = {
        {0, {"|K230|05032024|07032024|DS-202403|2001|41,500|"}},
        {1,
         {"|K230|05032024|06032024|DS-20240306|2001|30,000|",
          "|K230|05032024|06032024|DS-20240307|2001|1,500|",
          "|K230|07032024|07032024|DS-20240307|2001|10,000|"}},
        {2,
         {"|K230|05032024|06032024|DS-20|2001|31,500|",
          "|K230|07032024|07032024|DS-21|2001|10,000|"}},
    };
    for (const auto &[tipo, esperado] : casos) {
        executa("DELETE FROM KORVA_FIS.APURACAO_ICMS");
        EXPECT_EQ(deRegistro(blocoK(apuracaoK(0, tipo)), "K230"), esperado) << tipo;
    }
}

struct CasoDatas {
    db::DateTime inicio;
    std::optional<db::DateTime> fim;
    const char *datas; // DT_INI_OP and DT_FIN_OP
};

// An order's dates held to March: a start before it is 1 March and one after it 31 March; an end
// before it is 1 March and one after it (or none) is left empty.
TEST_F(BlocoKFixture, OrderDatesAreHeldToThePeriod) {
    empresa();
    estoqueMinimo();
    produto(2001, "Picanha", "KG");
    linhaProducao(2, "D");
    familia(2, "DS");
    const CasoDatas casos[] = {
        {data(2024, 2, 20), data(2024, 3, 10), "|01032024|10032024|"},
        {data(2024, 3, 4), data(2024, 4, 2), "|04032024||"},
        {data(2024, 4, 2), data(2024, 4, 5), "|31032024||"},
        {data(2024, 2, 1), data(2024, 2, 25), "|01032024|01032024|"},
        {data(2024, 3, 4), std::nullopt, "|04032024||"},
        {data(2024, 3, 1), data(2024, 3, 31), "|01032024|31032024|"},
    };
    for (const CasoDatas &c : casos) {
        executa("DELETE FROM KORVA_FIS.APURACAO_ICMS");
        executa("DELETE FROM KORVA_PCP.TABELA_PCP");
        executa("DELETE FROM KORVA_PCP.LOTE_ENTRADA");
        ordem({20, 2, 2, c.inicio, c.fim});
        lote(201, 20, 2001, 30, 12, data(2024, 3, 15));
        EXPECT_EQ(deRegistro(blocoK(apuracaoK(0, 0)), "K230"),
                  (Linhas{std::string("|K230") + c.datas + "DS-202403|2001|30,000|"}))
            << c.datas;
    }
}

// Two joint-production groups on the same day: each group's K292 holds its own inputs only.
// Company 2 (another CNPJ) quarters its own carcass into a lot of the second group's product on
// that day: neither its order nor its carcass appears.
TEST_F(BlocoKFixture, EachJointProductionGroupListsItsOwnInputs) {
    empresa();
    outraEmpresa();
    estoqueMinimo();
    produto(1001, "Boi gordo", "UN");
    produto(1002, "Carcaça bovina", "KG");
    produto(1102, "Dianteiro", "KG");
    produto(1202, "Costela", "KG");
    produto(2101, "Acém", "KG", 21);
    produto(2102, "Peito", "KG", 21);
    produto(2201, "Costela em tiras", "KG", 22);
    material(952, "Saco", "UN", "07");
    especie(1, 1002, 1001);
    linhaProducao(5, "D");
    linhaProducao(9, "D", 2);
    linhaProducao(1, "A");
    familia(5, "CJ1");
    familia(6, "CJ2");
    ordem({50, 5, 5, data(2024, 3, 7), data(2024, 3, 7), "P", true});
    ordem({60, 5, 6, data(2024, 3, 7), data(2024, 3, 7), "P", true});
    ordem({90, 9, 6, data(2024, 3, 7), data(2024, 3, 7), "P", true});
    lote(501, 50, 2101, 15, 3, data(2024, 3, 7));
    lote(502, 50, 2102, 5, 1, data(2024, 3, 7));
    lote(601, 60, 2201, 40, 8, data(2024, 3, 7));
    desossa(1, 50, 1102, 21, 25, data(2024, 3, 7));
    desossa(2, 60, 1202, 22, 50, data(2024, 3, 7));
    requisicao(1, 50, 2101, data(2024, 3, 7), {{952, 10}});
    abate(1, 1, 1, data(2024, 3, 6));
    carcaca(701, 1, 240, data(2024, 3, 6));
    quarteio(1, 701, 601, 40);
    abate(2, 1, 1, data(2024, 3, 6), 2);
    carcaca(702, 2, 230, data(2024, 3, 6));
    lote(901, 90, 2201, 33, 7, data(2024, 3, 7));
    quarteio(2, 702, 901, 33);
    builder().insert("KORVA_PCP.TRANSFORMACAO_PRODUTO", {{"ID_TRANSFORMACAO_PRODUTO", 1},
                                                         {"CODIGO_EMPRESA", 2},
                                                         {"CODIGO_PRODUTO_ORIGEM", 2101},
                                                         {"CODIGO_PRODUTO_DESTINO", 2102},
                                                         {"PESO", 2},
                                                         {"QUANTIDADE", 1},
                                                         {"DATA_ENCERRAMENTO", data(2024, 3, 8)}});
    const Linhas k = blocoK(apuracaoK(0, 0));
    Linhas conjunta;
    for (const std::string &l : k)
        if (l.rfind("|K29", 0) == 0 || l.rfind("|K22", 0) == 0)
            conjunta.push_back(l);
    EXPECT_EQ(conjunta, (Linhas{"|K290|07032024|07032024|CJ1-202403|", "|K291|2101|15|",
                                "|K291|2102|5|", "|K292|1102|25,000|", "|K292|M952|10,000|",
                                "|K290|07032024|07032024|CJ2-202403|", "|K291|2201|40|",
                                "|K292|1202|50,000|", "|K292|1002|40,000|"}));
    EXPECT_EQ(linha("9900|K292"), "|9900|K292|4|");
}

// Transformations, processing by outside parties (single and joint, with returned inputs) and
// reprocessing, whose K265 writes 0 as the quantity returned.
TEST_F(BlocoKFixture, TransformationsOutsideProcessingAndReprocessing) {
    empresa();
    estoqueMinimo();
    produto(1003, "Traseiro bovino", "KG");
    produto(2001, "Picanha", "KG", 1);
    produto(2002, "Alcatra", "KG", 1);
    produto(2101, "Acém", "KG");
    produto(2102, "Peito", "KG");
    material(950, "Bandeja", "UN", "01");
    material(951, "Filme", "UN", "01");
    material(961, "Sal refinado", "KG", "01");
    linhaProducao(2, "D");
    linhaProducao(8, "B");
    familia(2, "DS");
    familia(8, "TR");
    // Reprocessing of picanha: 14 kg weighed in, 12 kg back, from 6 kg of hind quarter.
    ordem({70, 2, 2, data(2024, 3, 12), data(2024, 3, 13), "R"});
    lote(701, 70, 2001, 12, 5, data(2024, 3, 13), false, "REP");
    desossa(1, 70, 2001, 1, 14, data(2024, 3, 12));
    desossa(2, 70, 1003, 1, 6, data(2024, 3, 12));
    requisicao(1, 70, 2001, data(2024, 3, 12), {{950, 5}});
    // Alcatra made by an outside party with trays returned; the sheet's substitute is picanha.
    ordem({80, 8, 8, data(2024, 3, 14), data(2024, 3, 15)});
    lote(801, 80, 2002, 20, 8, data(2024, 3, 15));
    auto retorno = [&](int id, int ordem, int produto, int material, const char *tipo, int direta,
                       double qtd) {
        builder().insert("KORVA_PCP.TABELA_PCP_RET_BENEFICIAMENTO", {{"ID_RET_BENEFICIAMENTO", id},
                                                                     {"ID_TABELA_PCP", ordem},
                                                                     {"CODIGO_PRODUTO", produto},
                                                                     {"CODIGO_MATERIAL", material},
                                                                     {"TIPO", tipo},
                                                                     {"APLICACAO_DIRETA", direta},
                                                                     {"QUANTIDADE", qtd}});
    };
    retorno(1, 80, 2002, 950, "A", 0, 3);
    retorno(2, 80, 2002, 951, "D", 0, 9);
    retorno(3, 80, 2002, 951, "A", 1, 9);
    builder().insert("KORVA_PCP.FICHA_TECNICA",
                     {{"ID_FICHA_TECNICA", 1}, {"CODIGO_PRODUTO", 2002}});
    builder().insert(
        "KORVA_PCP.FICHA_TECNICA_ITEM",
        {{"ID_FICHA_TECNICA_ITEM", 1}, {"ID_FICHA_TECNICA", 1}, {"CODIGO_MATERIAL", 950}});
    builder().insert("KORVA_PCP.FICHA_TECNICA_ITEM_SUB",
                     {{"ID_FICHA_TECNICA_ITEM", 1}, {"CODIGO_PRODUTO_SUBSTITUTO", 2001}});
    // Joint processing by the outside party, closed on 16 March.
    ordem({81, 8, 8, data(2024, 3, 14), data(2024, 3, 16), "P", true});
    lote(811, 81, 2101, 7, 2, data(2024, 3, 16));
    lote(812, 81, 2102, 3, 1, data(2024, 3, 16));
    retorno(4, 81, 2101, 951, "A", 0, 2);
    // A reclassification, a closed transformation and a composed incoming item.
    builder().insert("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 85},
                                              {"ID_LINHA_PRODUCAO", 2},
                                              {"ID_FAMILIA", 2},
                                              {"DATA_PROGRAMACAO", data(2024, 3, 21)},
                                              {"DATA_ENCERRAMENTO", data(2024, 3, 21)},
                                              {"OPERACAO", "C"},
                                              {"CODIGO_PRODUTO_ORIGEM", 2001}});
    lote(851, 85, 2002, 2, 1, data(2024, 3, 21));
    builder().insert("KORVA_PCP.TRANSFORMACAO_PRODUTO", {{"ID_TRANSFORMACAO_PRODUTO", 1},
                                                         {"CODIGO_EMPRESA", 1},
                                                         {"CODIGO_PRODUTO_ORIGEM", 2002},
                                                         {"CODIGO_PRODUTO_DESTINO", 2001},
                                                         {"PESO", 4},
                                                         {"QUANTIDADE", 2},
                                                         {"DATA_ENCERRAMENTO", data(2024, 3, 20)}});
    erpdb::ItemData sal;
    sal.material = 960;
    sal.quantity = 10;
    sal.unitPrice = 2;
    const long nota =
        builder().addIncoming({.company = 1,
                               .entity = builder().addEntity({.name = "Salinas", .uf = "MS"}),
                               .number = 77,
                               .issued = data(2024, 3, 10)},
                              {sal});
    builder().insert("KORVA_MAT.ITEM_ENTRADA_COMPOSTO", {{"ID_ITEM_ENTRADA_COMPOSTO", 1},
                                                         {"SEQUENCIAL_NOTA_ENTRADA", nota},
                                                         {"CODIGO_MATERIAL", 960},
                                                         {"CODIGO_MATERIAL_COMPOSTO", 961},
                                                         {"QUANTIDADE", 10}});
    const Linhas k = blocoK(apuracaoK(0, 0));
    Linhas outros;
    for (const std::string &l : k)
        if (l.rfind("|K22", 0) == 0 || l.rfind("|K25", 0) == 0 || l.rfind("|K26", 0) == 0 ||
            l.rfind("|K30", 0) == 0)
            outros.push_back(l);
    EXPECT_EQ(
        outros,
        (Linhas{"|K220|10032024|M960|M961|10,000|10,000|", "|K220|20032024|2002|2001|4,000|4,000|",
                "|K220|21032024|2001|2002|2,000|2,000|", "|K250|15032024|2002|20,000|",
                "|K255|15032024|M950|3,000|2001|", "|K260|70|2001|12032024|14,000|13032024|12,000|",
                "|K265|1003|12,000|0|", "|K265|M950|5,000|0|", "|K300|16032024|",
                "|K301|2101|7,000|", "|K301|2102|3,000|", "|K302|M951|2,000|"}));
    for (const char *item : {"M950", "M951", "M960", "M961", "2101", "2102"})
        EXPECT_NE(linha("0200|" + std::string(item)), "") << item;
}

// Layout 017 inherits block K as 018 declares it.
TEST(Layout312BlocoK, DeclaresTheSameBlockKAs018) {
    efd::Layout l316 = efd::Layout316();
    efd::Layout l312 = efd::Layout312();
    for (const char *codigo : {"K010", "K100", "K200", "K220", "K230", "K235", "K250", "K255",
                               "K260", "K265", "K290", "K291", "K292", "K300", "K301", "K302"}) {
        const efd::Registro *a = efd::EncontraRegistro(l316, codigo);
        const efd::Registro *b = efd::EncontraRegistro(l312, codigo);
        ASSERT_NE(a, nullptr) << codigo;
        ASSERT_NE(b, nullptr) << codigo;
        EXPECT_EQ(a->sql, b->sql) << codigo;
        EXPECT_EQ(a->campos, b->campos) << codigo;
    }
}

// The published field counts of block K.
TEST(Layout316BlocoK, DeclaresThePublishedFieldCounts) {
    efd::Layout l = efd::Layout316();
    const std::pair<const char *, int> campos[] = {
        {"K010", 2}, {"K100", 3}, {"K200", 6}, {"K220", 6}, {"K230", 6}, {"K235", 5},
        {"K250", 4}, {"K255", 5}, {"K260", 7}, {"K265", 4}, {"K290", 4}, {"K291", 3},
        {"K292", 3}, {"K300", 2}, {"K301", 3}, {"K302", 3}};
    for (const auto &[codigo, n] : campos)
        EXPECT_EQ(efd::EncontraRegistro(l, codigo)->campos, n) << codigo;
}
