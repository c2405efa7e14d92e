// Demonstration rows for EFD block K: March 2024 of company 1 writes the complete layout, per
// month. Twenty head slaughtered on 4 March, weighed into carcasses and quartered; the hind and
// fore quarters deboned on 5 March in two joint-production groups; offal per head; a packaging
// requisition; a reprocessing order; tallow made by an outside party and a joint processing of
// hides and tallow there, with packaging returned; a transformation; an incoming note whose
// packaging is composed of film; and the stock at the month's end in an own cold store, a
// general warehouse holding own stock and a deposit of a customer's goods. Every order is closed.
#include "demo_efd_blocok.h"

#include "db/datetime.h"
#include "db/error.h"

namespace erpdb {
namespace {

// Writes one month of a meat packer's production as linked rows: orders, the lots they yield, the
// inputs weighed into them, packaging drawn or returned, and the closing stock. The small helpers
// each insert one kind of row with a key chosen by the caller, and addEfdBlocoKDemo() calls them
// in production order. Orders tie the rows together through ID_TABELA_PCP, while lines, families
// and material groups classify them. The month's assessment, the products up to 1008 and an
// incoming March note of company 1 must exist before it runs.
db::DateTime dia(int d) {
    return db::dates::encode(2024, 3, d);
}

// Products of block K beyond the demo's own (whose codes are their materials').
enum : int {
    // Codes up to 1008 are expected in the database already; 1013 to 1018 are inserted by
    // produtos(). A code added here needs a row there too, or the orders would name a material
    // that does not exist.
    Boi = 1001,
    Carcaca = 1002,
    Alcatra = 1003,
    Picanha = 1004,
    Costela = 1005,
    Couro = 1006,
    Sebo = 1007,
    Embalagem = 1008,
    Figado = 1013,
    Coracao = 1014,
    Traseiro = 1015,
    Dianteiro = 1016,
    Filme = 1017,
    Bandeja = 1018,
};

// Inserts the six materials and, for the four meat items, a product under the same code, so that
// one constant can stand for either in the rows that follow.
void produtos(Builder &b) {
    const std::tuple<int, const char *, const char *, const char *, const char *> novos[] = {
        {Figado, "Fígado bovino congelado", "02062200", "KG", "04"},
        {Coracao, "Coração bovino congelado", "02062900", "KG", "04"},
        {Traseiro, "Traseiro bovino resfriado", "02012020", "KG", "04"},
        {Dianteiro, "Dianteiro bovino resfriado", "02012030", "KG", "04"},
        {Filme, "Filme plástico para embalagem", "39201099", "UN", "02"},
        {Bandeja, "Bandeja de isopor", "39231090", "UN", "02"},
    };
    for (const auto &[code, name, ncm, unit, type] : novos) {
        b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", code},
                                        {"NOME", name},
                                        {"NCM", ncm},
                                        {"UNIDADE_MEDIDA", unit},
                                        {"TIPO_ITEM", type},
                                        {"SITUACAO", "A"}});
        // Film and trays are used up as materials and not produced by an order, so they get no
        // product row.
        if (code != Filme && code != Bandeja)
            b.insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", code},
                                           {"CODIGO_MATERIAL", code},
                                           {"DESCRICAO", name},
                                           {"SITUACAO", "A"}});
    }
}

// Inserts a production order already closed: SITUACAO is fixed at E and both closing dates take
// fim, so an open order cannot be made with this helper. The defaults give an ordinary order with
// separate production; joint orders and the reprocessing order pass their own values.
void ordem(Builder &b, int id, int linha, int familia, int inicio, int fim,
           const char *operacao = "P", bool conjunta = false) {
    b.insert("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", id},
                                      {"ID_LINHA_PRODUCAO", linha},
                                      {"ID_FAMILIA", familia},
                                      {"DATA_PROGRAMACAO", dia(inicio)},
                                      {"DATA_ENCERRAMENTO", dia(fim)},
                                      {"DATA_FECHAMENTO", dia(fim)},
                                      {"SITUACAO", "E"},
                                      {"OPERACAO", operacao},
                                      {"PRODUCAO_CONJUNTA", conjunta ? 1 : 0}});
}

// Inserts what an order yields. Weight comes before pieces in the arguments, and as both are
// doubles the compiler won't notice a swap. The species must suit the order: the default goes with
// production, REP with the reprocessing order 105.
void lote(Builder &b, int id, int ordem, int produto, double peso, double pecas, int d,
          const char *especie = "PRD") {
    b.insert("KORVA_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", id},
                                        {"ID_TABELA_PCP", ordem},
                                        {"CODIGO_PRODUTO", produto},
                                        {"ESPECIE_MOVIMENTO", especie},
                                        {"PESO", peso},
                                        {"QUANTIDADE", pecas},
                                        {"DATA_PRODUCAO", dia(d)}});
}

// Inserts what an order consumes, the counterpart of lote(): here produto is the input weighed in,
// not the output. The group has to match the GRUPO_MATERIA_PRIMA of the products cut from it,
// since the row names no output product.
void desossa(Builder &b, int id, int ordem, int produto, int grupo, double peso, int d) {
    b.insert("KORVA_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", id},
                                           {"ID_TABELA_PCP", ordem},
                                           {"CODIGO_PRODUTO", produto},
                                           {"GRUPO_MATERIA_PRIMA", grupo},
                                           {"DATA_PESAGEM", dia(d)},
                                           {"PESO", peso}});
}

// Inserts packaging that comes back from the outside party, tied to the order and to the product
// it was sent for. The quantity is in the material's own unit, which for trays is UN.
void retorno(Builder &b, int id, int ordem, int produto, int material, double quantidade) {
    b.insert("KORVA_PCP.TABELA_PCP_RET_BENEFICIAMENTO", {{"ID_RET_BENEFICIAMENTO", id},
                                                         {"ID_TABELA_PCP", ordem},
                                                         {"CODIGO_PRODUTO", produto},
                                                         {"CODIGO_MATERIAL", material},
                                                         {"TIPO", "A"},
                                                         {"APLICACAO_DIRETA", 0},
                                                         {"QUANTIDADE", quantidade}});
}

// Inserts a requisition with a single item and uses one id as the key of both rows. A requisition
// with several items would need separate item keys.
void requisicao(Builder &b, int id, int ordem, int produto, int d, int material, double qtd) {
    b.insert("KORVA_MAT.REQUISICAO", {{"ID_REQUISICAO", id},
                                      {"CODIGO_EMPRESA", 1},
                                      {"ID_TABELA_PCP", ordem},
                                      {"CODIGO_PRODUTO", produto},
                                      {"DATA_REQUISICAO", dia(d)}});
    b.insert("KORVA_MAT.ITEM_REQUISICAO", {{"ID_ITEM_REQUISICAO", id},
                                           {"ID_REQUISICAO", id},
                                           {"CODIGO_MATERIAL", material},
                                           {"QUANTIDADE", qtd}});
}

} // namespace

// Inserts the reference rows first (products, groups, species, lines, families), then the orders
// by number, the transformation, the note's composition and the stock. The keys are literals, so a
// second run on the same database would repeat them.
void addEfdBlocoKDemo(db::Connection &c, Builder &b, long depositante) {
    // Changes the assessment row of March 2024 and does not create it; if that row is absent the
    // statement succeeds without touching anything.
    c.execute("UPDATE KORVA_FIS.APURACAO_ICMS SET GERA_BLOCO_K = 1, TIPO_DOC_BLOCO_K = 0, "
              "BLOCO_K_COMPLETO = 0 WHERE CODIGO_EMPRESA = 1 AND ANO = 2024 AND MES = 3",
              {});
    produtos(b);
    // These groups are the link between input and output in deboning: group 1 ties hind quarters
    // to alcatra and picanha, group 2 ties fore quarters to ribs. The desossa() calls below pass
    // the same numbers.
    for (const auto &[produto, grupo] :
         {std::pair{Alcatra, 1}, std::pair{Picanha, 1}, std::pair{Costela, 2}})
        c.execute("UPDATE KORVA_VEN.PRODUTO SET GRUPO_MATERIA_PRIMA = :g WHERE CODIGO_PRODUTO = :p",
                  {{"g", grupo, db::DataType::Float}, {"p", produto, db::DataType::Float}});
    // The species joins both ends of the slaughter: the live animal as received and the carcass as
    // produced.
    b.insert("KORVA_PEC.ESPECIE", {{"ID_ESPECIE", 1},
                                   {"DESCRICAO", "Bovino"},
                                   {"CODIGO_PRODUTO", Carcaca},
                                   {"CODIGO_PRODUTO_RECEBIMENTO", Boi}});
    const std::tuple<int, const char *, const char *> linhas[] = {
        {11, "Abate", "A"}, {12, "Desossa", "D"}, {13, "Miúdos", "D"}, {14, "Beneficiamento", "B"}};
    for (const auto &[id, nome, tipo] : linhas)
        b.insert("KORVA_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", id},
                                              {"CODIGO_EMPRESA", 1},
                                              {"DESCRICAO", nome},
                                              {"DIAS_PRODUCAO", 1},
                                              {"TIPO_PROCESSO", tipo}});
    // The second value is written twice, as the description and as ORDEM_CUSTO. Only the offal
    // family has the last flag set.
    const std::tuple<int, const char *, int> familias[] = {
        {11, "ABT", 0}, {12, "DST", 0}, {13, "DSD", 0}, {14, "MIU", 1}, {15, "BEN", 0}};
    for (const auto &[id, ordemCusto, miudos] : familias)
        b.insert("KORVA_PCP.FAMILIA", {{"ID_FAMILIA", id},
                                       {"DESCRICAO", ordemCusto},
                                       {"ORDEM_CUSTO", ordemCusto},
                                       {"MIUDOS", miudos}});

    // The slaughter: four carcasses weighed, quartered into hind and fore quarters.
    ordem(b, 101, 11, 11, 4, 4);
    b.insert("KORVA_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", 1},
                                      {"CODIGO_EMPRESA", 1},
                                      {"ID_LINHA_PRODUCAO", 11},
                                      {"ID_ESPECIE", 1},
                                      {"DATA_ABATE", dia(4)},
                                      {"QUANTIDADE_CABECAS", 20}});
    // The four weighings add up to 1017. After the 5 taken off each, the quarters come to 997:
    // 493.5 of hind and 503.5 of fore quarters.
    const double carcacas[] = {255.0, 248.5, 262.0, 251.5};
    // The index builds the keys that join the rows. For i = 0, carcass 11 weighs 255, lot 111
    // holds 250 of hind quarters in 2 pieces, and quartering 11 points to both.
    for (int i = 0; i < 4; ++i) {
        b.insert("KORVA_PEC.CARCACA_PESAGEM", {{"ID_CARCACA_PESAGEM", 11 + i},
                                               {"ID_LOTE_ABATE", 1},
                                               {"DATA_PESAGEM", dia(4)},
                                               {"PESO", carcacas[i]}});
        lote(b, 111 + i, 101, i < 2 ? Traseiro : Dianteiro, carcacas[i] - 5, 2, 4);
        // The weight repeats the lot's, not the carcass's; a change to the deduction of 5 has to
        // be made in both places.
        b.insert("KORVA_PCP.QUARTEIO", {{"ID_QUARTEIO", 11 + i},
                                        {"ID_CARCACA_PESAGEM", 11 + i},
                                        {"ID_LOTE_ENTRADA", 111 + i},
                                        {"PESO", carcacas[i] - 5}});
    }
    // Two joint-production groups: hind quarters into alcatra and picanha, fore quarters into
    // ribs; packaging withdrawn for the picanha.
    ordem(b, 102, 12, 12, 5, 5, "P", true);
    // The two cuts weigh 95 + 30 = 125 against 180 of hind quarters weighed in, so the outputs
    // stay below the input. The ribs of order 103 do the same with 150 out of 200.
    lote(b, 121, 102, Alcatra, 95, 38, 5);
    lote(b, 122, 102, Picanha, 30, 25, 5);
    desossa(b, 1, 102, Traseiro, 1, 180, 5);
    requisicao(b, 1, 102, Picanha, 5, Bandeja, 60);
    ordem(b, 103, 12, 13, 5, 5, "P", true);
    lote(b, 131, 103, Costela, 150, 15, 5);
    desossa(b, 2, 103, Dianteiro, 2, 200, 5);
    // Offal of the day's heads.
    ordem(b, 104, 13, 14, 4, 4);
    // The piece count equals the 20 heads of the slaughter lot, one liver and one heart for each
    // animal.
    lote(b, 141, 104, Figado, 90, 20, 4);
    lote(b, 142, 104, Coracao, 30, 20, 4);
    // Reprocessing of picanha with some hind quarter.
    ordem(b, 105, 12, 12, 12, 12, "R");
    // Picanha is both input and output of this order: 14 of it and 6 of hind quarter go in, 20
    // together, and 12 come out.
    lote(b, 151, 105, Picanha, 12, 10, 12, "REP");
    desossa(b, 3, 105, Picanha, 1, 14, 12);
    desossa(b, 4, 105, Traseiro, 1, 6, 12);
    // An outside party renders tallow, then hides and tallow jointly; packaging comes back.
    ordem(b, 106, 14, 15, 14, 15);
    lote(b, 161, 106, Sebo, 40, 2, 15);
    retorno(b, 1, 106, Sebo, Bandeja, 10);
    ordem(b, 107, 14, 15, 18, 19, "P", true);
    // Hides are counted and not weighed, hence weight 0 with 20 pieces. Code that looks at the
    // weight alone would miss this output.
    lote(b, 171, 107, Couro, 0, 20, 19);
    lote(b, 172, 107, Sebo, 35, 2, 19);
    retorno(b, 2, 107, Sebo, Bandeja, 5);
    // Picanha turned into alcatra.
    b.insert("KORVA_PCP.TRANSFORMACAO_PRODUTO", {{"ID_TRANSFORMACAO_PRODUTO", 1},
                                                 {"CODIGO_EMPRESA", 1},
                                                 {"CODIGO_PRODUTO_ORIGEM", Picanha},
                                                 {"CODIGO_PRODUTO_DESTINO", Alcatra},
                                                 {"PESO", 8},
                                                 {"QUANTIDADE", 6},
                                                 {"DATA_ENCERRAMENTO", dia(20)}});
    // The month's first incoming note of company 1 holds the packaging made of film.
    auto nota = c.query("SELECT MIN(SEQUENCIAL_NOTA_ENTRADA) FROM KORVA_MAT.NOTA_ENTRADA WHERE "
                        "CODIGO_EMPRESA = 1 AND SITUACAO = 'N' AND DATA_SAIDA_ENTRADA >= :i AND "
                        "DATA_SAIDA_ENTRADA < :f + 1",
                        {{"i", dia(1), db::DataType::Date}, {"f", dia(31), db::DataType::Date}});
    // MIN over no matching notes still returns one row, holding null, so testing next() alone
    // would let a missing note through. Failing here stops the composition row from being written
    // with a null note number.
    if (!nota->next() || nota->value(0).isNull())
        throw db::Error("demo: no incoming note of March for block K");
    // A copy of its own, so that the number outlives the cursor released on the next line.
    const db::Value sequencial = nota->value(0);
    nota.reset();
    // The composition hangs on the note and the material, not on an item key: 100 of film make up
    // the packaging received with that note.
    b.insert("KORVA_MAT.ITEM_ENTRADA_COMPOSTO", {{"ID_ITEM_ENTRADA_COMPOSTO", 1},
                                                 {"SEQUENCIAL_NOTA_ENTRADA", sequencial},
                                                 {"CODIGO_MATERIAL", Embalagem},
                                                 {"CODIGO_MATERIAL_COMPOSTO", Filme},
                                                 {"QUANTIDADE", 100}});

    // Stock on 31 March.
    const std::tuple<int, const char *, int, db::Value> almoxarifados[] = {
        {1, "Câmara fria", 0, db::Value()},
        {2, "Armazém geral", 1, db::Value(depositante)},
        {3, "Depósito de terceiros", 2, db::Value(depositante)}};
    // The company's own store has a null entity; the other two name the depositor. TERCEIROS tells
    // the three cases apart, 0, 1 and 2.
    for (const auto &[codigo, nome, terceiros, entidade] : almoxarifados)
        b.insert("KORVA_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", codigo},
                                            {"CODIGO_EMPRESA", 1},
                                            {"DESCRICAO", nome},
                                            {"TERCEIROS", terceiros},
                                            {"ID_ENTIDADE", entidade}});
    // Warehouse, material, pieces, weight: the last two are in the opposite order to lote(). Trays
    // have pieces and no weight because their unit is UN.
    const std::tuple<int, int, double, double> saldos[] = {
        {1, Picanha, 35, 42.5}, {1, Alcatra, 40, 80},   {1, Bandeja, 300, 0},
        {2, Sebo, 1, 20},       {3, Costela, 5, 50.25},
    };
    for (const auto &[almoxarifado, material, pecas, peso] : saldos)
        b.insert("KORVA_MAT.SALDO_ALMOXARIFADO", {{"CODIGO_EMPRESA", 1},
                                                  {"CODIGO_ALMOXARIFADO", almoxarifado},
                                                  {"CODIGO_MATERIAL", material},
                                                  {"DATA", dia(31)},
                                                  {"QUANTIDADE", pecas},
                                                  {"PESO", peso}});
}

} // namespace erpdb
