// The plant's production and stock of a generated month, for the years whose EFD writes block K:
// twelve head slaughtered on the 3rd and their four carcasses weighed; the carcasses deboned on
// the 4th and 5th into alcatra, picanha and ribs, the picanha packed in boxes withdrawn for it;
// picanha reprocessed on the 12th; fat rendered into tallow by an outside party on the 15th;
// picanha turned into alcatra on the 20th; and the stock on the month's last day in the own cold
// store, in a warehouse of a participant holding own ribs, and a participant's alcatra kept here.
#include "generator_cases.h"

#include "db/datetime.h"

namespace erpdb {
namespace {

// The products and materials block K names, of codes of their own: the demo's materials of the
// ordinary notes' codes may be other things (its fixed assets).
enum : int {
    Cattle = 2071,
    Box = 2072,
    Carcass = 2081,
    Alcatra = 2082,
    Picanha = 2083,
    Ribs = 2084,
    Tallow = 2085,
    Fat = 2086,
};

// The raw-material group the cuts are deboned from.
constexpr int kCutsGroup = 7001;
constexpr int kSpecies = 70;

// The registrations a generated company's block K needs once: products of the materials sold,
// the cattle and the boxes, the species, the slaughter and deboning lines, their families, the
// warehouses.
void registrations(Builder &b, int company, long holder, long depositor) {
    db::Connection &c = b.connection();
    const std::tuple<int, const char *, const char *, const char *, const char *> materials[] = {
        {Cattle, "Bovino vivo para abate", "01022990", "UN", "01"},
        {Box, "Caixa de papelão ondulado", "48191000", "UN", "02"},
        {Carcass, "Carcaça bovina para desossa", "02012010", "KG", "03"},
        {Alcatra, "Alcatra bovina embalada", "02013000", "KG", "04"},
        {Picanha, "Picanha bovina embalada", "02013000", "KG", "04"},
        {Ribs, "Costela bovina embalada", "02022090", "KG", "04"},
        {Tallow, "Sebo bovino refinado", "15021011", "KG", "04"},
        {Fat, "Gordura bovina bruta", "15021019", "KG", "01"},
    };
    for (const auto &[code, name, ncm, unit, type] : materials) {
        if (!insertMaterialOnce(b, code, name, ncm, unit, type) || code == Cattle || code == Box ||
            code == Fat)
            continue;
        // Each made good its own main product, the cuts deboned from one group; and its sheet
        // without items, which the first block-K layout's consumption asks for.
        b.insert("KORVA_VEN.PRODUTO",
                 {{"CODIGO_PRODUTO", code},
                  {"CODIGO_MATERIAL", code},
                  {"DESCRICAO", name},
                  {"SITUACAO", "A"},
                  {"PRINCIPAL", 1},
                  {"GRUPO_MATERIA_PRIMA", code == Carcass ? db::Value() : db::Value(kCutsGroup)}});
        b.insert(
            "KORVA_PCP.FICHA_TECNICA",
            {{"ID_FICHA_TECNICA", 700000 + code}, {"CODIGO_PRODUTO", code}, {"SITUACAO", "A"}});
    }
    for (const auto &[unit, text] : {std::pair{"UN", "Unidade"}, std::pair{"KG", "Quilograma"}})
        insertOnce(b, "KORVA_MAT.UNIDADE_MEDIDA", "UNIDADE_MEDIDA",
                   {{"UNIDADE_MEDIDA", unit}, {"DESCRICAO", text}});
    insertOnce(b, "KORVA_PEC.ESPECIE", "ID_ESPECIE",
               {{"ID_ESPECIE", kSpecies}, {"DESCRICAO", "Bovino"}, {"CODIGO_PRODUTO", Carcass}});
    const long line = 700000 + company * 10L;
    if (!hasRow(c, "KORVA_PCP.LINHA_PRODUCAO", "ID_LINHA_PRODUCAO", line + 1)) {
        const std::tuple<long, const char *, const char *> lines[] = {
            {line + 1, "Abate", "A"}, {line + 2, "Desossa", "D"}, {line + 3, "Graxaria", "B"}};
        for (const auto &[id, name, process] : lines)
            b.insert("KORVA_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", id},
                                                  {"CODIGO_EMPRESA", company},
                                                  {"DESCRICAO", name},
                                                  {"DIAS_PRODUCAO", 1},
                                                  {"TIPO_PROCESSO", process}});
    }
    for (const auto &[id, costOrder] :
         {std::pair{700001, "ABT"}, std::pair{700002, "DSS"}, std::pair{700003, "BEN"}})
        insertOnce(b, "KORVA_PCP.FAMILIA", "ID_FAMILIA",
                   {{"ID_FAMILIA", id},
                    {"DESCRICAO", costOrder},
                    {"ORDEM_CUSTO", costOrder},
                    {"MIUDOS", 0}});
    const long store = 7000 + company * 10L;
    if (!hasRow(c, "KORVA_MAT.ALMOXARIFADO", "CODIGO_ALMOXARIFADO", store + 1)) {
        const std::tuple<long, const char *, int, db::Value> stores[] = {
            {store + 1, "Câmara fria", 0, db::Value()},
            {store + 2, "Armazém geral", 1, db::Value(holder)},
            {store + 3, "Depósito de terceiros", 2, db::Value(depositor)}};
        for (const auto &[code, name, third, entity] : stores)
            b.insert("KORVA_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", code},
                                                {"CODIGO_EMPRESA", company},
                                                {"DESCRICAO", name},
                                                {"TERCEIROS", third},
                                                {"ID_ENTIDADE", entity}});
    }
}

} // namespace

void addBlockKCases(Builder &b, const GeneratorOptions &o,
                    const std::vector<std::pair<long, std::string>> &parties) {
    if (o.year < kFirstBlockKYear || parties.size() < 3)
        return;
    const int co = o.companyCode;
    registrations(b, co, parties[1].first, parties[2].first);
    // Ids of the month's rows: a hundred a month from 700000.
    const long m = 700000 + ((o.year - kFirstGeneratedYear) * 12L + o.month - 1) * 100;
    const long line = 700000 + co * 10L;
    auto day = [&](int d) { return db::dates::encode(o.year, o.month, d); };
    auto order = [&](long id, long productionLine, int family, int start, int end,
                     const char *operation = "P") {
        b.insert("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", id},
                                          {"ID_LINHA_PRODUCAO", productionLine},
                                          {"ID_FAMILIA", family},
                                          {"DATA_PROGRAMACAO", day(start)},
                                          {"DATA_ENCERRAMENTO", day(end)},
                                          {"DATA_FECHAMENTO", day(end)},
                                          {"SITUACAO", "E"},
                                          {"OPERACAO", operation},
                                          {"PRODUCAO_CONJUNTA", 0}});
    };
    // The deboning order as the first block-K layout reads it, one per product.
    auto plantOrder = [&](long id, long table, int product, int start, int end) {
        b.insert("KORVA_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", id},
                                              {"CODIGO_EMPRESA", co},
                                              {"NUMERO_OP", "OP-" + std::to_string(table)},
                                              {"ID_TABELA_PCP", table},
                                              {"CODIGO_PRODUTO", product},
                                              {"DATA_INICIO", day(start)},
                                              {"DATA_FIM", day(end)}});
    };
    auto requisition = [&](long id, long table, int product, int d, int material, double qty) {
        b.insert("KORVA_MAT.REQUISICAO", {{"ID_REQUISICAO", id},
                                          {"CODIGO_EMPRESA", co},
                                          {"ID_TABELA_PCP", table},
                                          {"CODIGO_PRODUTO", product},
                                          {"DATA_REQUISICAO", day(d)}});
        b.insert("KORVA_MAT.ITEM_REQUISICAO", {{"ID_ITEM_REQUISICAO", id},
                                               {"ID_REQUISICAO", id},
                                               {"CODIGO_MATERIAL", material},
                                               {"QUANTIDADE", qty}});
    };

    // The slaughter: the cattle withdrawn for the carcasses weighed.
    order(m + 1, line + 1, 700001, 3, 3);
    b.insert("KORVA_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", m + 1},
                                      {"CODIGO_EMPRESA", co},
                                      {"ID_LINHA_PRODUCAO", line + 1},
                                      {"ID_ESPECIE", kSpecies},
                                      {"DATA_ABATE", day(3)},
                                      {"QUANTIDADE_CABECAS", 12}});
    const double carcasses[] = {251.5, 246.0, 258.25, 243.75};
    for (int i = 0; i < 4; ++i)
        b.insert("KORVA_PEC.CARCACA_PESAGEM", {{"ID_CARCACA_PESAGEM", m + 1 + i},
                                               {"ID_LOTE_ABATE", m + 1},
                                               {"DATA_PESAGEM", day(3)},
                                               {"PESO", carcasses[i]}});
    requisition(m + 1, m + 1, Carcass, 3, Cattle, 12);

    // The deboning of the carcasses into cuts, boxes for the picanha.
    order(m + 2, line + 2, 700002, 4, 5);
    const std::tuple<int, double, double> cuts[] = {
        {Alcatra, 310.4, 124}, {Picanha, 95.6, 80}, {Ribs, 402.3, 40}};
    int k = 0;
    for (const auto &[product, weight, pieces] : cuts) {
        ++k;
        plantOrder(m + 1 + k, m + 2, product, 4, 5);
        b.insert("KORVA_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", m + k},
                                            {"ID_TABELA_PCP", m + 2},
                                            {"CODIGO_PRODUTO", product},
                                            {"ESPECIE_MOVIMENTO", "PRD"},
                                            {"PESO", weight},
                                            {"QUANTIDADE", pieces},
                                            {"DATA_PRODUCAO", day(5)}});
    }
    b.insert("KORVA_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", m + 1},
                                           {"ID_TABELA_PCP", m + 2},
                                           {"ID_ORDEM_PRODUCAO", m + 2},
                                           {"CODIGO_PRODUTO", Carcass},
                                           {"GRUPO_MATERIA_PRIMA", kCutsGroup},
                                           {"DATA_PESAGEM", day(4)},
                                           {"PESO", 999.5}});
    requisition(m + 2, m + 2, Picanha, 5, Box, 16);

    // Picanha reprocessed on the 12th with some alcatra: 13,2 kg out, 11,8 kg back.
    order(m + 4, line + 2, 700002, 12, 12, "R");
    b.insert("KORVA_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", m + 5},
                                        {"ID_TABELA_PCP", m + 4},
                                        {"CODIGO_PRODUTO", Picanha},
                                        {"ESPECIE_MOVIMENTO", "REP"},
                                        {"PESO", 11.8},
                                        {"QUANTIDADE", 10},
                                        {"DATA_PRODUCAO", day(12)}});
    for (const auto &[id, product, weight] :
         {std::tuple{m + 2, Picanha, 13.2}, std::tuple{m + 3, Alcatra, 2.4}})
        b.insert("KORVA_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", id},
                                               {"ID_TABELA_PCP", m + 4},
                                               {"CODIGO_PRODUTO", product},
                                               {"GRUPO_MATERIA_PRIMA", kCutsGroup},
                                               {"DATA_PESAGEM", day(12)},
                                               {"PESO", weight}});

    // Fat rendered into tallow by an outside party on the 14th and 15th.
    order(m + 3, line + 3, 700003, 14, 15);
    b.insert("KORVA_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", m + 4},
                                        {"ID_TABELA_PCP", m + 3},
                                        {"CODIGO_PRODUTO", Tallow},
                                        {"ESPECIE_MOVIMENTO", "PRD"},
                                        {"PESO", 182.4},
                                        {"QUANTIDADE", 8},
                                        {"DATA_PRODUCAO", day(15)}});
    b.insert("KORVA_PCP.TABELA_PCP_RET_BENEFICIAMENTO", {{"ID_RET_BENEFICIAMENTO", m + 1},
                                                         {"ID_TABELA_PCP", m + 3},
                                                         {"CODIGO_PRODUTO", Tallow},
                                                         {"CODIGO_MATERIAL", Fat},
                                                         {"TIPO", "A"},
                                                         {"APLICACAO_DIRETA", 0},
                                                         {"QUANTIDADE", 240.0}});

    // Picanha turned into alcatra.
    b.insert("KORVA_PCP.TRANSFORMACAO_PRODUTO", {{"ID_TRANSFORMACAO_PRODUTO", m + 1},
                                                 {"CODIGO_EMPRESA", co},
                                                 {"CODIGO_PRODUTO_ORIGEM", Picanha},
                                                 {"CODIGO_PRODUTO_DESTINO", Alcatra},
                                                 {"PESO", 7.5},
                                                 {"QUANTIDADE", 6},
                                                 {"DATA_ENCERRAMENTO", day(20)}});

    // The stock on the month's last day: pieces and weight.
    const long store = 7000 + co * 10L;
    const std::tuple<long, int, double, double> balances[] = {
        {store + 1, Carcass, 2, 497.25}, {store + 1, Alcatra, 61, 152.8},
        {store + 1, Picanha, 33, 39.45}, {store + 1, Box, 184, 0},
        {store + 2, Ribs, 12, 118.6},    {store + 3, Alcatra, 9, 21.35},
    };
    for (const auto &[warehouse, material, pieces, weight] : balances)
        b.insert("KORVA_MAT.SALDO_ALMOXARIFADO",
                 {{"CODIGO_EMPRESA", co},
                  {"CODIGO_ALMOXARIFADO", warehouse},
                  {"CODIGO_MATERIAL", material},
                  {"DATA", day(db::dates::daysInMonth(o.year, o.month))},
                  {"QUANTIDADE", pieces},
                  {"PESO", weight}});
}

} // namespace erpdb
