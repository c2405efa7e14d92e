// Demonstration rows for the layout 012 and 013 writers (demo_efd_2018.h).
#include "demo_efd_2018.h"
#include "demo_itens.h"

#include "functions.h"

#include "db/datetime.h"

namespace erpdb {
namespace {

constexpr int kPicanha = 1004;
constexpr int kFrete = 1010; // the demo's transport service material
constexpr int kLuvas = 1012; // the cutting gloves (use and consumption)

db::DateTime dia(int ano, int d) {
    return db::dates::encode(ano, 3, d);
}

long empresa(Builder &b, const char *nome, const char *cnpj, const char *uf, const char *ie,
             int municipio) {
    EntityData e;
    e.name = nome;
    e.cpfCnpj = cnpjWithCheckDigits(cnpj);
    e.stateReg = stateRegistrationWithCheckDigits(uf, ie);
    e.uf = uf;
    e.municipality = municipio;
    e.customer = e.supplier = true;
    return b.addEntity(e);
}

using demo::item;

ItemData servico(const char *descricao, int cfop, double valor, const char *conta) {
    ItemData i = item(kFrete, descricao, "00000000", cfop, 1, valor, 0, "UN");
    i.cstIcms = "040";
    i.extra = {{"COD_CTA_ITEM", conta}};
    return i;
}

NoteData nota(long entidade, long numero, db::DateTime emissao, const char *modelo = "55") {
    NoteData n;
    n.company = 1;
    n.entity = entidade;
    n.model = modelo;
    n.number = numero;
    n.issued = emissao;
    return n;
}

long idDaSaida(db::Connection &conn, long seq) {
    return demoKey(conn, "SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_SAIDA WHERE "
                         "SEQUENCIAL_NOTA_SAIDA = " +
                             std::to_string(seq));
}

long idDaEntrada(db::Connection &conn, long seq) {
    return demoKey(conn, "SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_ENTRADA WHERE "
                         "SEQUENCIAL_NOTA_ENTRADA = " +
                             std::to_string(seq));
}

void marco2018(Builder &b, db::Connection &conn, const Columns &contador) {
    const int ano = 2018;
    const long casa =
        empresa(b, "Casa de Carnes Aroeira Ltda", "731045820001", "MS", "28391045", 5002704);
    const long atacado =
        empresa(b, "Atacadão Paulista de Carnes Ltda", "684120930001", "SP", "1109876501", 3550308);
    const long transportadora =
        empresa(b, "Transportes Cerrado Ltda", "598713240001", "MS", "28377120", 5003702);
    const long telefonia =
        empresa(b, "Telefônica Pantanal S.A.", "402817360001", "MS", "28301456", 5002704);

    // The issuer's own freight (mode 0).
    NoteData venda = nota(casa, 18031, dia(ano, 5));
    venda.extra = {{"MODALIDADE_FRETE", 0}};
    b.addOutgoing(venda,
                  {item(kPicanha, "Picanha bovina congelada", "02023000", 5101, 120, 58.40, 12)});
    // A sale with substitution to São Paulo, whose registration 0015 lists; no DIFAL there.
    ItemData st = item(kPicanha, "Picanha bovina congelada", "02023000", 6401, 200, 57.90, 12);
    st.extra = {{"ALIQUOTA_ICMS_ST", 18.0},
                {"BASE_CALCULO_ICMS_ST", 13896.00},
                {"VALOR_ICMS_ST", 1111.68},
                {"UF_ST", "SP"}};
    b.addOutgoing(nota(atacado, 18032, dia(ano, 8)), {st});
    // Its own CT-e of two services booked on two accounts.
    b.addOutgoing(nota(casa, 18041, dia(ano, 9), "57"),
                  {servico("Frete de carne - Casa Aroeira", 5353, 480.00, "3.1.05.001"),
                   servico("Pedágio do frete", 5353, 35.00, "3.1.05.002")});
    // An incoming CT-e, Dourados to Campo Grande.
    NoteData cte = nota(transportadora, 77120, dia(ano, 12), "57");
    cte.entered = dia(ano, 13);
    cte.extra = {{"MODALIDADE_FRETE", 1},
                 {"CODIGO_MUNICIPIO_ORIGEM", 5003702},
                 {"CODIGO_MUNICIPIO_DESTINO", 5002704}};
    b.addIncoming(cte, {servico("Frete de bovinos", 1353, 1350.00, "4.1.02.001")});
    // A phone bill: voice and data on two accounts.
    NoteData conta = nota(telefonia, 5518203, dia(ano, 15), "22");
    conta.series = "U";
    conta.entered = dia(ano, 16);
    b.addIncoming(conta, {servico("Telefonia fixa", 1303, 189.90, "4.2.03.001"),
                          servico("Internet dedicada", 1303, 320.00, "4.2.03.002")});

    const long marco = b.addAssessment(1, ano, 3, contador);
    HistoryData feef;
    feef.description = "FEEF - Fundo Estadual de Equilíbrio Fiscal";
    feef.type = "D";
    b.addAdjustment(marco, b.addHistory(feef), 85.30,
                    {{"CODIGO_AJUSTE", "MS050001"},
                     {"ORIGEM", "F"},
                     {"OBSERVACAO", "FEEF de março de 2018 sobre as saídas incentivadas"}});
    (void)conn;
}

void marco2019(Builder &b, db::Connection &conn, const Columns &contador) {
    const int ano = 2019;
    const long casa =
        demoKey(conn, "SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE NOME = 'Casa de Carnes "
                      "Aroeira Ltda'");
    const long luvas =
        empresa(b, "Ferramentas Tatuapé Ltda", "639158270001", "SP", "1104567801", 3550308);

    // A sale with FUNDERSUL and its book note.
    ItemData fundersul =
        item(kPicanha, "Picanha bovina congelada", "02023000", 5101, 150, 59.80, 12);
    fundersul.extra = {{"VALOR_FUNDERSUL", 134.55}};
    const long venda = idDaSaida(conn, b.addOutgoing(nota(casa, 19031, dia(ano, 6)), {fundersul}));
    b.insert("KORVA_FIS.OBSERVACAO_LIVRO",
             {{"ID_OBSERVACAO_LIVRO", 19031},
              {"ID_NOTA_FISCAL", venda},
              {"DESCRICAO", "Recolhimento da contribuição destinada ao FUNDERSUL: 134,55"}});
    // Two equal gloves bought with the rate differential, with its book note. Their C197 lines
    // carry it among the other values, under the category's informative code; the debit is the
    // typed entry below.
    ItemData luva = item(kLuvas, "Luva de malha de aço", "73269090", 2556, 1, 240.00, 0, "UN");
    luva.cstIcms = "090";
    luva.extra = {{"VALOR_ICMS_OUTRAS", 240.00},
                  {"DIFERENCIAL_ALIQUOTA_ICMS", 10.0},
                  {"VALOR_DIFAL", 24.00},
                  {"VALOR_ICMS_DIFERENCIAL", 24.00},
                  {"COD_AJUSTE_DIFAL", "MS90000001"},
                  {"BASE_CALCULO_ICMS_DIFERENCIAL", 240.00},
                  {"ALIQUOTA_ICMS_DIFERENCIAL", 10.0}};
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 1901},
                                                  {"DESCRICAO", "Uso e consumo de outro estado"},
                                                  {"CODIGO_AJUSTE_DIF_ALIQUOTA", "MS90000001"},
                                                  {"EFD_REGISTRO0200", 1},
                                                  {"LIVRO_FISCAL", 1},
                                                  {"DEVOLUCAO", 0}});
    NoteData compraLuvas = nota(luvas, 40712, dia(ano, 11));
    compraLuvas.category = 1901;
    const long compra = idDaEntrada(conn, b.addIncoming(compraLuvas, {luva, luva}));
    b.insert("KORVA_FIS.OBSERVACAO_LIVRO", {{"ID_OBSERVACAO_LIVRO", 19041},
                                            {"ID_NOTA_FISCAL", compra},
                                            {"DESCRICAO", "Dif. Aliquota no vr de 48,00"}});
    // A sale inside the state with FCP (no C101).
    ItemData fcp = item(kPicanha, "Picanha bovina congelada", "02023000", 5101, 40, 61.00, 12);
    fcp.extra = {{"VALOR_COMBATE_POBREZA", 48.80}};
    b.addOutgoing(nota(casa, 19032, dia(ano, 14)), {fcp});
    // A card sale on the last evening: its fare's operator is the card company.
    const long cartoes =
        empresa(b, "Cartões Guaicurus S.A.", "307418250001", "MS", "28318802", 5002704);
    b.insert("KORVA_PDV.CARTAO_OPERADORA",
             {{"ID_CARTAO_OPERADORA", 1}, {"ID_ENTIDADE", cartoes}, {"NOME", "Guaicurus"}});
    b.insert(
        "KORVA_PDV.CARTAO_TARIFA",
        {{"ID_TARIFA_CARTAO", 1901}, {"ID_CARTAO_OPERADORA", 1}, {"DESCRICAO", "Crédito à vista"}});
    b.insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", 190331},
                                 {"CODIGO_EMPRESA", 1},
                                 {"DATA_EMISSAO", db::dates::encode(ano, 3, 31, 21, 36, 0)},
                                 {"STATUS", "A"},
                                 {"ID_TARIFA_CARTAO", 1901},
                                 {"TIPO_CARTAO", "C"},
                                 {"VALOR_TOTAL", 212.40}});

    // A cattle purchase with the ICMS deferred (the FUNDERSUL on purchases) and the note that
    // complements its price, settled with it.
    const long pecuarista =
        demoKey(conn, "SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE NOME = 'João Batista "
                      "Ferreira - Fazenda Santa Rita'");
    ItemData boi = item(1001, "Boi gordo para abate", "01022990", 1101, 12, 3100.00, 0, "CB");
    boi.cstIcms = "051";
    NoteData gado = nota(pecuarista, 19051, dia(ano, 18));
    gado.ownIssue = true;
    const long idGado = idDaEntrada(conn, b.addIncoming(gado, {boi}));
    NoteData complemento = nota(pecuarista, 19052, dia(ano, 25));
    complemento.ownIssue = true;
    complemento.extra = {{"OBSERVACOES", "Complemento de preço da nota 19051"}};
    boi.quantity = 1;
    boi.unitPrice = 840.00;
    const long idComplemento = idDaEntrada(conn, b.addIncoming(complemento, {boi}));
    b.insert("KORVA_PEC.ACERTO_NOTA_FISCAL", {{"ID_ACERTO_NOTA_FISCAL", 1901},
                                              {"ID_NOTA_FISCAL", idComplemento},
                                              {"ID_NOTA_FISCAL_ORIGEM", idGado},
                                              {"TIPO", "C"}});

    const long marco = b.addAssessment(1, ano, 3, contador);
    HistoryData outros;
    outros.description = "Outros débitos";
    outros.type = "D";
    b.addAdjustment(marco, b.addHistory(outros), 17.45, {{"CODIGO_AJUSTE", "MS000001"}});
    HistoryData difal;
    difal.description = "Diferencial de alíquota - uso e consumo";
    difal.type = "D";
    b.addAdjustment(marco, b.addHistory(difal), 48.00, {{"CODIGO_AJUSTE", "MS000002"}});
    // The contribution on February's deferred cattle purchases, due on a later day than the
    // sales' FUNDERSUL.
    HistoryData compras;
    compras.description = "FUNDERSUL sobre aquisições com diferimento";
    compras.type = "D";
    compras.extraAssessment = true;
    b.addAdjustment(marco, b.addHistory(compras), 61.20,
                    {{"CODIGO_AJUSTE", "MS050002"},
                     {"ORIGEM", "U"},
                     {"DATA_VENCIMENTO", db::dates::encode(ano, 4, 25)},
                     {"OBSERVACAO", "FUNDERSUL das aquisições de bovinos de fevereiro"}});

    // The stock of 31/03/2019 for block H: the picanha in the cold store and a customer's
    // picanha in the room of third parties' goods, both gone the next day.
    for (const auto &[almoxarifado, quantidade] : {std::pair{10, 850.0}, std::pair{11, 300.0}})
        for (const auto &[data, q] :
             {std::pair{dia(ano, 20), quantidade}, std::pair{db::dates::encode(ano, 4, 1), 0.0}})
            b.insert("KORVA_MAT.ESTOQUE", {{"CODIGO_ALMOXARIFADO", almoxarifado},
                                           {"CODIGO_MATERIAL", kPicanha},
                                           {"DATA_MOVIMENTO", data},
                                           {"QUANTIDADE", q}});
    b.insert("KORVA_PCP.CUSTO_PRODUTO",
             {{"CODIGO_PRODUTO", kPicanha}, {"DATA", dia(ano, 1)}, {"CUSTO", 31.20}});
    // Picanha turned into costela on the 22nd, and block K's stock of the 31st in the cold store
    // and the depositors' room, gone the next day like the rooms' stock above.
    constexpr int kCostela = 1005;
    b.insert("KORVA_PCP.TRANSFORMACAO_PRODUTO", {{"ID_TRANSFORMACAO_PRODUTO", 1901},
                                                 {"CODIGO_EMPRESA", 1},
                                                 {"CODIGO_PRODUTO_ORIGEM", kPicanha},
                                                 {"CODIGO_PRODUTO_DESTINO", kCostela},
                                                 {"PESO", 45},
                                                 {"QUANTIDADE", 3},
                                                 {"DATA_ENCERRAMENTO", dia(ano, 22)}});
    struct Saldo {
        int almoxarifado, material;
        double pecas, peso;
    };
    for (const Saldo &l :
         {Saldo{1, kPicanha, 34, 850}, Saldo{3, kPicanha, 12, 300}, Saldo{1, kCostela, 3, 45}})
        for (const auto &[data, fator] :
             {std::pair{dia(ano, 31), 1.0}, std::pair{db::dates::encode(ano, 4, 1), 0.0}})
            b.insert("KORVA_MAT.SALDO_ALMOXARIFADO", {{"CODIGO_EMPRESA", 1},
                                                      {"CODIGO_ALMOXARIFADO", l.almoxarifado},
                                                      {"CODIGO_MATERIAL", l.material},
                                                      {"DATA", data},
                                                      {"QUANTIDADE", l.pecas * fator},
                                                      {"PESO", l.peso * fator}});
}

} // namespace

void addEfd2018Demo(Builder &b, db::Connection &conn, const Columns &contador) {
    marco2018(b, conn, contador);
    marco2019(b, conn, contador);
}

} // namespace erpdb
