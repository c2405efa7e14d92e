// Demonstration rows for the layout 009 and 008 writers: March 2015 and March 2014 of company 1,
// both closed with the totals their computation gives. 2015 writes block K: a slaughter on 3
// March, a deboning order of picanha (its carcass weighed in and quartered into it, trays
// withdrawn), an offal order of liver, hamburgers made by an outside party, own and
// a depositor's stock at the month's end, and a hamburger whose technical sheet has a
// sub-sheet. 2014 has a reversed credit of its ST assessment and an export invoiced in February
// and shipped in March. Each month has an NFC-e.
#include "demo_efd_2015.h"
#include "demo_itens.h"

#include "functions.h"

#include "db/datetime.h"

namespace erpdb {
namespace {

// The demo's products of block K (their codes are their materials').
enum : int {
    // Material and product rows share one code, so the same enumerator fills both CODIGO_MATERIAL
    // and CODIGO_PRODUTO below. Only Hamburguer has its MATERIAL and PRODUTO rows inserted here;
    // Picanha, Costela, Figado, Filme, Bandeja and Carcaca are merely referred to by code.
    Boi = 1001,
    Carcaca = 1002,
    Picanha = 1004,
    Costela = 1005,
    Figado = 1013,
    Filme = 1017,
    Bandeja = 1018,
    Hamburguer = 1501,
};

// A whole day, with no hour given. The closing stamps in fechado call encode directly because they
// need a time as well.
db::DateTime dia(int ano, int mes, int d) {
    return db::dates::encode(ano, mes, d);
}

using demo::item;

// An NFC-e of 10 kg of picanha at 30,00 (36,00 of ICMS) to a consumer on the 12th.
void nfce(Builder &b, long consumidor, int ano, long numero) {
    // The month is fixed to March; only the year and the number vary, so the same sale can stand
    // in both years.
    NoteData n;
    n.company = 1;
    n.entity = consumidor;
    n.model = "65";
    n.number = numero;
    n.issued = dia(ano, 3, 12);
    n.extra = {{"CONSUMIDOR_FINAL", 1}};
    // 10 kg x 30,00 = 300,00, and 12% of that is 36,00. fechado books this very amount as the
    // month's debit, so a change of quantity, price or rate here must be carried over there.
    b.addOutgoing(n, {item(Picanha, "Picanha bovina congelada", "02023000", 5102, 10, 30, 12)});
}

// Closed on 6 April with 36,00 of debits and nothing else.
Columns fechado(const Columns &contador, int ano) {
    // Works on a copy: the accountant's columns pass through untouched, and the caller can use the
    // same contador for the other year.
    Columns c = contador;
    // One instant serves both the assessment and its closing.
    const auto em = db::dates::encode(ano, 4, 6, 16, 0, 0);
    // The totals are typed in, not computed from the notes, and must agree among themselves: debit
    // 36,00 less credit 0,00 leaves a balance due of 36,00, all of it to pay, with no credit
    // carried forward. The pair type is spelled out so that numbers, dates and text can sit in one
    // list as db::Value.
    for (const auto &[coluna, valor] : std::initializer_list<std::pair<const char *, db::Value>>{
             {"VALOR_SAIDA", 36.0},
             {"TOTAL_DEBITO", 36.0},
             {"VALOR_ENTRADA", 0.0},
             {"TOTAL_CREDITO", 0.0},
             {"SALDO_DEVEDOR", 36.0},
             {"IMPOSTO_RECOLHER", 36.0},
             {"SALDO_CREDOR_TRANSPORTAR", 0.0},
             {"DATA_VENCIMENTO_RECOLHER", dia(ano, 4, 10)},
             {"USUARIO_APURACAO", "GERENTE"},
             {"DATA_APURACAO", em},
             {"USUARIO_FECHAMENTO", "GERENTE"},
             {"DATA_FECHAMENTO", em}})
        c[coluna] = valor;
    // Returned by value, so a caller may still add columns of its own before the assessment is
    // inserted, as 2015 does for block K.
    return c;
}

// Keys are fixed numbers from 1501 up and start again in each table, so an equal number does not
// mean a link: lot 1502 belongs to table 1501, not to table 1502. Follow the ID_ column of each
// row instead. A second run on the same database would insert the same keys again.
void fabrica2015(Builder &b) {
    // Days of March 2015 only; the stock rows at the end cross into April and call dia themselves.
    auto d = [](int n) { return dia(2015, 3, n); };
    b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", Hamburguer},
                                    {"NOME", "Hambúrguer bovino congelado"},
                                    {"NCM", "16025000"},
                                    {"UNIDADE_MEDIDA", "KG"},
                                    {"TIPO_ITEM", "04"},
                                    {"SITUACAO", "A"}});
    // PESO_LIQUIDO is the 5 kg to which the quantities of the technical sheet refer.
    // RENDIMENTO_PADRAO is the 80% that the outside processing below follows: 25 kg in, 20 kg out.
    b.insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", Hamburguer},
                                   {"CODIGO_MATERIAL", Hamburguer},
                                   {"DESCRICAO", "Hambúrguer bovino congelado"},
                                   {"PESO_LIQUIDO", 5},
                                   {"GRUPO_MATERIA_PRIMA", 1},
                                   {"RENDIMENTO_PADRAO", 80},
                                   {"SITUACAO", "A"}});
    // Its sheet: 10 trays per 5 kg, and a packing sub-sheet of 2,5 films.
    b.insert("KORVA_PCP.FICHA_TECNICA",
             {{"ID_FICHA_TECNICA", 1501}, {"CODIGO_PRODUTO", Hamburguer}, {"SITUACAO", "A"}});
    // The sub-sheet names no product, so it is found only through the component line of sheet
    // 1501.
    b.insert("KORVA_PCP.FICHA_TECNICA", {{"ID_FICHA_TECNICA", 1502}, {"SITUACAO", "A"}});
    // 10 trays per 5 kg are 2 per kg: 20 kg of hamburgers stand for 40 trays.
    b.insert("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 1501},
                                              {"ID_FICHA_TECNICA", 1501},
                                              {"CODIGO_MATERIAL", Bandeja},
                                              {"QUANTIDADE", 10}});
    // A line of the other kind: it names a component sheet in place of a material and a quantity.
    // Whoever sums up the materials has to go down into sheet 1502 to find the film.
    b.insert("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 1502},
                                              {"ID_FICHA_TECNICA", 1501},
                                              {"ID_FICHA_TECNICA_COMPONENTE", 1502}});
    // This line hangs on sheet 1502, not on 1501. Its 2,5 per 5 kg make 0,5 per kg, or 10 for 20
    // kg of hamburgers.
    b.insert("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 1503},
                                              {"ID_FICHA_TECNICA", 1502},
                                              {"CODIGO_MATERIAL", Filme},
                                              {"QUANTIDADE", 2.5}});
    // The orders' products have sheets of their own.
    for (const auto &[id, produto] : {std::pair{1503, Picanha}, std::pair{1504, Figado}})
        b.insert("KORVA_PCP.FICHA_TECNICA",
                 {{"ID_FICHA_TECNICA", id}, {"CODIGO_PRODUTO", produto}, {"SITUACAO", "A"}});

    // The slaughter of 3 March (the slaughter line 11 and species 1 of the 2024 plant).
    b.insert("KORVA_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", 1501},
                                      {"CODIGO_EMPRESA", 1},
                                      {"ID_LINHA_PRODUCAO", 11},
                                      {"ID_ESPECIE", 1},
                                      {"DATA_ABATE", d(3)},
                                      {"QUANTIDADE_CABECAS", 8}});
    // The quartering row below draws its 12 kg from this weighing, so its key is used again there.
    b.insert("KORVA_PEC.CARCACA_PESAGEM", {{"ID_CARCACA_PESAGEM", 1501},
                                           {"ID_LOTE_ABATE", 1501},
                                           {"DATA_PESAGEM", d(3)},
                                           {"PESO", 240.5}});
    // Deboning (line 12, family 12) and offal (line 13, family 14) tables and their orders.
    const std::tuple<int, int, int, int, int> tabelas[] = {{1501, 12, 12, 3, 4},
                                                           {1502, 13, 14, 3, 3}};
    // The tuple holds key, line, family, first and last day. The last day fills both
    // DATA_ENCERRAMENTO and DATA_FECHAMENTO, so each table is closed on the day its production
    // ends: the 4th for deboning, the 3rd for offal.
    for (const auto &[id, linha, familia, inicio, fim] : tabelas)
        b.insert("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", id},
                                          {"ID_LINHA_PRODUCAO", linha},
                                          {"ID_FAMILIA", familia},
                                          {"DATA_PROGRAMACAO", d(inicio)},
                                          {"DATA_ENCERRAMENTO", d(fim)},
                                          {"DATA_FECHAMENTO", d(fim)},
                                          {"SITUACAO", "E"},
                                          {"OPERACAO", "P"},
                                          {"PRODUCAO_CONJUNTA", 0}});
    // Key, number, table, product, first and last day. The days repeat those of the order's table
    // and have to be changed in both lists.
    const std::tuple<int, const char *, int, int, int, int> ordens[] = {
        {1501, "OP-2015-0301-DESOSSA", 1501, Picanha, 3, 4},
        {1502, "OP-2015-0301-MIUDOS", 1502, Figado, 3, 3}};
    for (const auto &[id, numero, tabela, produto, inicio, fim] : ordens)
        b.insert("KORVA_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", id},
                                              {"CODIGO_EMPRESA", 1},
                                              {"NUMERO_OP", numero},
                                              {"ID_TABELA_PCP", tabela},
                                              {"CODIGO_PRODUTO", produto},
                                              {"DATA_INICIO", d(inicio)},
                                              {"DATA_FIM", d(fim)}});
    // Key, table, product, weight, pieces and day of March. Table 1501 yields 40 kg of picanha, 12
    // on the 3rd and 28 on the 4th; table 1502 yields 36 kg of liver. Each day lies within the
    // span of its table.
    const std::tuple<int, int, int, double, double, int> lotes[] = {
        {1501, 1501, Picanha, 28, 22, 4},
        {1502, 1501, Picanha, 12, 9, 3},
        {1503, 1502, Figado, 36, 8, 3}};
    // A lot names its table but no order; the order is reached through the table they share.
    for (const auto &[id, tabela, produto, peso, pecas, n] : lotes)
        b.insert("KORVA_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", id},
                                            {"ID_TABELA_PCP", tabela},
                                            {"CODIGO_PRODUTO", produto},
                                            {"ESPECIE_MOVIMENTO", "PRD"},
                                            {"PESO", peso},
                                            {"QUANTIDADE", pecas},
                                            {"DATA_PRODUCAO", d(n)}});
    // A carcass side quartered straight into picanha; the rest weighed in for deboning.
    b.insert("KORVA_PCP.QUARTEIO", {{"ID_QUARTEIO", 1501},
                                    {"ID_CARCACA_PESAGEM", 1501},
                                    {"ID_LOTE_ENTRADA", 1502},
                                    {"PESO", 12}});
    // The 96,5 kg weighed in here and the 12 kg quartered above are two separate inputs of
    // carcass, 108,5 kg together, against 40 kg of picanha. The quartered weight equals that of
    // lot 1502, so change the two together.
    b.insert("KORVA_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", 1501},
                                           {"ID_TABELA_PCP", 1501},
                                           {"ID_ORDEM_PRODUCAO", 1501},
                                           {"CODIGO_PRODUTO", Carcaca},
                                           {"GRUPO_MATERIA_PRIMA", 1},
                                           {"DATA_PESAGEM", d(4)},
                                           {"PESO", 96.5}});
    // Liver weighed off the offal line.
    b.insert("KORVA_PCP.PESAGEM_PRODUTO", {{"ID_PESAGEM_PRODUTO", 1501},
                                           {"CODIGO_EMPRESA", 1},
                                           {"ID_TABELA_PCP", 1502},
                                           {"CODIGO_PRODUTO", Figado},
                                           {"DATA_PESAGEM", d(3)},
                                           {"PESO", 4.5}});
    // The withdrawal points to the table and the product, not to the order, and falls on the last
    // day of deboning.
    b.insert("KORVA_MAT.REQUISICAO", {{"ID_REQUISICAO", 1501},
                                      {"CODIGO_EMPRESA", 1},
                                      {"ID_TABELA_PCP", 1501},
                                      {"CODIGO_PRODUTO", Picanha},
                                      {"DATA_REQUISICAO", d(4)}});
    // Material and quantity are on the item, while date, table and product are on the requisition,
    // so both rows are needed to tell what the 45 trays were for.
    b.insert("KORVA_MAT.ITEM_REQUISICAO", {{"ID_ITEM_REQUISICAO", 1501},
                                           {"ID_REQUISICAO", 1501},
                                           {"CODIGO_MATERIAL", Bandeja},
                                           {"QUANTIDADE", 45}});

    // An outside party makes 20 kg of hamburgers (the processing line 14, family 15) from
    // 25 kg of picanha sent on 9 March, at a yield of 80%; they come back on the 10th.
    b.insert("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 1503},
                                      {"ID_LINHA_PRODUCAO", 14},
                                      {"ID_FAMILIA", 15},
                                      {"DATA_PROGRAMACAO", d(9)},
                                      {"DATA_ENCERRAMENTO", d(10)},
                                      {"DATA_FECHAMENTO", d(10)},
                                      {"SITUACAO", "E"},
                                      {"OPERACAO", "P"},
                                      {"PRODUCAO_CONJUNTA", 0}});
    // 25 kg at 80% give the 20 kg of the return below; the three figures, with the product's
    // yield, have to stay in step.
    b.insert("KORVA_PCP.TABELA_PCP_REM_BENEFICIAMENTO", {{"ID_REM_BENEFICIAMENTO", 1501},
                                                         {"CODIGO_EMPRESA", 1},
                                                         {"ID_TABELA_PCP", 1503},
                                                         {"CODIGO_PRODUTO", Picanha},
                                                         {"QUANTIDADE", 25},
                                                         {"DATA_SAIDA_ENTRADA", d(9)}});
    // The return has no date column filled: the 10th appears only as the closing day of table
    // 1503.
    b.insert("KORVA_PCP.TABELA_PCP_RET_BENEFICIAMENTO", {{"ID_RET_BENEFICIAMENTO", 1501},
                                                         {"ID_TABELA_PCP", 1503},
                                                         {"CODIGO_PRODUTO", Hamburguer},
                                                         {"CODIGO_MATERIAL", Hamburguer},
                                                         {"TIPO", "A"},
                                                         {"APLICACAO_DIRETA", 0},
                                                         {"QUANTIDADE", 20}});

    // Stock on 31 March: picanha and hamburgers in the cold store, a depositor's ribs. All gone
    // on 1 April: the later months read the stock of their own rows alone.
    const std::tuple<int, int, double, double, int, int> saldos[] = {
        {1, Picanha, 20, 25.5, 3, 31}, {1, Hamburguer, 8, 40, 3, 31}, {3, Costela, 2, 18.75, 3, 31},
        {1, Picanha, 0, 0, 4, 1},      {1, Hamburguer, 0, 0, 4, 1},   {3, Costela, 0, 0, 4, 1}};
    // Uses dia with the row's own month, since d knows only March. Each March balance has a zero
    // row for 1 April with the same warehouse and material; a balance added to the list needs its
    // own zero row too, or nothing records that the stock has gone.
    for (const auto &[almoxarifado, material, pecas, peso, mes, n] : saldos)
        b.insert("KORVA_MAT.SALDO_ALMOXARIFADO", {{"CODIGO_EMPRESA", 1},
                                                  {"CODIGO_ALMOXARIFADO", almoxarifado},
                                                  {"CODIGO_MATERIAL", material},
                                                  {"DATA", dia(2015, mes, n)},
                                                  {"QUANTIDADE", pecas},
                                                  {"PESO", peso}});
}

// A reversed credit of 4,50 in the ST assessment of MS, and an export invoiced on 20
// February and shipped on 5 March.
void marco2014(db::Connection &c, Builder &b, long apuracao, long consumidor) {
    // The reversal hangs on a history, so that comes first and its key is kept for the item below.
    // Type C together with the reversal flag is what marks it as a credit taken back.
    HistoryData h;
    h.description = "Estorno de crédito do ICMS ST";
    h.type = "C";
    h.reversal = true;
    const long historico = b.addHistory(h);
    // ST sales are 0,00, so the reversed credit alone makes the balance: 0,00 + 4,50 = 4,50 due
    // and to pay. The row belongs to the ICMS assessment passed in, which therefore has to be
    // inserted beforehand.
    b.insert("KORVA_FIS.APURACAO_ICMS_ST", {{"ID_APURACAO_ICMS_ST", 2014},
                                            {"ID_APURACAO_ICMS", apuracao},
                                            {"UF", "MS"},
                                            {"VALOR_SAIDA", 0.0},
                                            {"ESTORNO_CREDITO", 4.5},
                                            {"SALDO_DEVEDOR", 4.5},
                                            {"IMPOSTO_RECOLHER", 4.5},
                                            {"SALDO_CREDOR_TRANSPORTAR", 0.0},
                                            {"ID_TABELA_OBRIGACAO_ICMS", 1},
                                            {"DATA_VENCIMENTO_RECOLHER", dia(2014, 4, 9)},
                                            {"CODIGO_RECEITA_EFD", "100099"}});
    // Explains the 4,50 of ESTORNO_CREDITO above; the two amounts must match. It carries the keys
    // of both the ST and the ICMS assessment, and takes its own from the sequence.
    b.insert("KORVA_FIS.APURACAO_ICMS_ST_ITEM",
             {{"ID_APURACAO_ICMS_ST_ITEM", b.nextval("KORVA_FIS.SQ_APURACAO_ICMS_ST_ITEM")},
              {"ID_APURACAO_ICMS_ST", 2014},
              {"ID_APURACAO_ICMS", apuracao},
              {"ID_HISTORICO_ICMS", historico},
              {"OBSERVACAO", "Estorno do crédito de ST da devolução de 07/03"},
              {"VALOR", 4.5},
              {"CODIGO_AJUSTE", "MS039999"}});

    // 1000 kg at 12,50 make 12.500,00 at a rate of 0, so the note brings no ICMS debit. Being
    // dated February, it also stays apart from the sale behind March's 36,00.
    NoteData n;
    n.company = 1;
    n.entity = consumidor;
    n.number = 14021;
    n.issued = dia(2014, 2, 20);
    const long nota = b.addOutgoing(
        n, {item(Costela, "Costela bovina congelada", "02022090", 7101, 1000, 12.5, 0)});
    // The note's key is known only once addOutgoing returns, so the link to order 2014 is written
    // afterwards, straight through the connection.
    c.execute("UPDATE KORVA_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = :p WHERE "
              "SEQUENCIAL_NOTA_SAIDA = :n",
              {{"p", 2014, db::DataType::Float}, {"n", nota, db::DataType::Float}});
    // From here one number, 2014, is the key of the order, the sales order and the invoice alike.
    // The note leads to the order, the container joins order and invoice, and the invoice leads to
    // the sales order.
    b.insert("KORVA_VEN.PEDIDO",
             {{"SEQUENCIAL_PEDIDO", 2014}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "F"}});
    // The country of destination is held here, so it is reached from the note only by way of
    // container and invoice.
    b.insert("KORVA_VEN.ORDEM_VENDA",
             {{"ID_ORDEM_VENDA", 2014}, {"CODIGO_EMPRESA", 1}, {"PAIS_DESTINO", 2445}});
    // The dates tell the story: note on 20 February, declaration on the 21st, shipment on 5 March
    // and DATA_AVERBACAO_SD on the 10th. The last two are what bring a February note into March;
    // moving them out of the month would undo the case.
    b.insert("KORVA_VEN.INVOICE", {{"ID_INVOICE", 2014},
                                   {"ID_ORDEM_VENDA", 2014},
                                   {"TIPO_DECLARACAO_EXP", 0},
                                   {"NUMERO_DECLARACAO_EXP", "14020145501"},
                                   {"DATA_DECLARACAO_EXP", dia(2014, 2, 21)},
                                   {"NUMERO_RE", "140201/0001-001"},
                                   {"NUMERO_BL", "MSCU2014"},
                                   {"DATA_BL", dia(2014, 3, 5)},
                                   {"DATA_AVERBACAO_SD", dia(2014, 3, 10)}});
    // The one row that ties the order, and through it the note, to the invoice and its export
    // dates.
    b.insert("KORVA_VEN.CONTAINER", {{"ID_CONTAINER", 20140},
                                     {"SEQUENCIAL_PEDIDO", 2014},
                                     {"ID_INVOICE", 2014},
                                     {"EXPORTACAO_INDIRETA", 0}});
}

} // namespace

// The order of calls follows the keys: the customer before the notes that name it, and the 2014
// assessment before the ST rows that hang on it.
void addEfd2015Demo(db::Connection &c, Builder &b, const Columns &contador) {
    // A single consumer, a natural person with a CPF, serves the NFC-e of both years and the
    // export of 2014.
    EntityData e;
    e.name = "Renata Albuquerque Saldanha";
    e.cpfCnpj = cpfWithCheckDigits("274185396");
    e.uf = "MS";
    e.municipality = 5002704;
    e.stateReg = "ISENTO";
    e.personType = "F";
    e.customer = true;
    const long consumidor = b.addEntity(e);

    fabrica2015(b);
    nfce(b, consumidor, 2015, 15031);
    Columns marco2015 = fechado(contador, 2015);
    // Set on 2015's own columns only; 2014 builds a fresh set from contador and so goes without
    // the flag.
    marco2015["GERA_BLOCO_K"] = 1;
    b.addAssessment(1, 2015, 3, marco2015);

    nfce(b, consumidor, 2014, 14031);
    // The key is kept because marco2014 hangs its ST assessment and the reversal item on it.
    const long marco = b.addAssessment(1, 2014, 3, fechado(contador, 2014));
    marco2014(c, b, marco, consumidor);
}

} // namespace erpdb
