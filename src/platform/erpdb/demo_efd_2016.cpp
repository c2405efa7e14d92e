// Demonstration rows for the layout 010 and 011 writers: March 2016 of company 1, created and
// still open, with a seasoning bought without NCM and two sales to consumers of other states,
// one with DIFAL and FCP (São Paulo), one with DIFAL alone (Paraná), picanha processed by an
// outside party, own and third parties' stock and an aggregated asset; March 2017, open too,
// with ribs bought in boxes, a sale to a consumer of São Paulo, a purchase with the rate
// differential whose category has no adjustment code, a purchase paid by an advance, a cattle
// settlement, an export, outside processing of a table of origin "B" and a manual note of a
// CF-e SAT. Both write block K whole.
#include "demo_efd_2016.h"
#include "demo_itens.h"

#include "functions.h"

#include "db/datetime.h"

namespace erpdb {
namespace {

constexpr int kTempero = 2016;

db::DateTime dia(int d, int ano = 2016) {
    return db::dates::encode(ano, 3, d);
}

long pessoa(Builder &b, const char *nome, const std::string &cpf, const char *uf, int cidade) {
    EntityData e;
    e.name = nome;
    e.cpfCnpj = cpf;
    e.uf = uf;
    e.municipality = cidade;
    e.stateReg = "ISENTO";
    e.personType = "F";
    e.customer = true;
    return b.addEntity(e);
}

using demo::item;

// A sale of picanha to a consumer of another state: the destination state takes `destino` of
// the rate difference (40% in 2016, 60% in 2017), the company's own the rest; `fcp` is the
// destination's poverty-fund rate.
void vendaAConsumidor(Builder &b, long consumidor, long numero, db::DateTime emissao,
                      double quantidade, double interna, double fcp, double destino = 0.40) {
    ItemData i = item(1004, "Picanha bovina congelada", "02023000", 6107, quantidade, 62.50, 12);
    const double base = quantidade * 62.50;
    const double diferenca = base * (interna - 12) / 100;
    i.extra = {{"BASE_CALCULO_ICMS_UF_DESTINO", base},
               {"ALIQUOTA_ICMS_INTER", 12.0},
               {"ALIQ_ICMS_INTERNA_UF_DESTINO", interna},
               {"ALIQUOTA_FCP_UF_DESTINO", fcp},
               {"VALOR_ICMS_INTER_UF_DESTINO", round2(diferenca * destino)},
               {"VALOR_ICMS_INTER_UF_REM", round2(diferenca * (1 - destino))},
               {"VALOR_COMBATE_POBREZA", round2(base * fcp / 100)}};
    NoteData n;
    n.company = 1;
    n.entity = consumidor;
    n.number = numero;
    n.issued = emissao;
    n.extra = {{"CONSUMIDOR_FINAL", 1}};
    b.addOutgoing(n, {i});
}

// An entity of the 2024 months by its name.
long entidade(Builder &b, const char *nome) {
    auto cur = b.connection().query("SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE NOME = :n",
                                    {{"n", std::string(nome), db::DataType::Text}});
    cur->next();
    return cur->value(0).toInteger();
}

// The ID_NOTA_FISCAL of an incoming note by its sequence.
long documento(Builder &b, long sequencial) {
    auto cur = b.connection().query(
        "SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :s",
        {{"s", sequencial, db::DataType::Float}});
    cur->next();
    return cur->value(0).toInteger();
}

NoteData nota(long entidade, long numero, db::DateTime emissao, const char *modelo = "55") {
    NoteData n;
    n.company = 1;
    n.entity = entidade;
    n.number = numero;
    n.issued = emissao;
    n.model = modelo;
    return n;
}

// March 2017's other documents: cutting gloves bought in São Paulo for own use (no credit) with the
// rate differential due, of a category without its adjustment code (the report lists the note);
// seasoning bought on a model "01" note paid by an advance due before it; cattle whose settlement
// names the producer's own note; an export of picanha.
void documentos2017(Builder &b, long fornecedor) {
    NoteData luvas = nota(entidade(b, "Ferrotela Proteção Industrial Ltda"), 1703, dia(6, 2017));
    luvas.category = 4;
    ItemData luva = item(1012, "Luva de malha de aço inox", "73262000", 2556, 20, 185.00, 0);
    luva.unit = "UN";
    luva.extra = {{"VALOR_ICMS_OUTRAS", 3700.00},
                  {"DIFERENCIAL_ALIQUOTA_ICMS", 10.0},
                  {"ALIQUOTA_ICMS_DIFERENCIAL", 10.0},
                  {"BASE_CALCULO_ICMS_DIFERENCIAL", 3700.00},
                  {"VALOR_DIFAL", 370.00},
                  {"VALOR_ICMS_DIFERENCIAL", 370.00}};
    const long idLuvas = documento(b, b.addIncoming(luvas, {luva}));
    b.insert("KORVA_FIS.OBSERVACAO_LIVRO", {{"ID_OBSERVACAO_LIVRO", 17031},
                                            {"ID_NOTA_FISCAL", idLuvas},
                                            {"DESCRICAO", "Dif. Aliquota no vr de 370,00"}});

    const long idTempero = documento(
        b, b.addIncoming(nota(fornecedor, 1704, dia(8, 2017), "01"),
                         {item(kTempero, "Tempero para carne bovina", "", 1101, 40, 18.75, 17)}));
    b.insert("KORVA_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", 17041},
                                        {"CODIGO_EMPRESA", 1},
                                        {"ID_ENTIDADE", fornecedor},
                                        {"ID_NOTA_FISCAL", idTempero},
                                        {"TIPO_TITULO", "DUP"},
                                        {"DOCUMENTO", "1704-ADT"},
                                        {"DATA_EMISSAO", dia(1, 2017)},
                                        {"DATA_VENCIMENTO", dia(1, 2017)},
                                        {"ADIANTAMENTO", 1},
                                        {"VALOR", 750.00}});

    const long pecuarista = entidade(b, "João Batista Ferreira - Fazenda Santa Rita");
    NoteData gado = nota(pecuarista, 1705, dia(9, 2017));
    gado.ownIssue = true;
    gado.extra = {{"OBSERVACOES", "Acerto de compra de gado - NF produtor 8812"}};
    ItemData boi = item(1001, "Boi gordo para abate", "01022990", 1101, 10, 2900.00, 0);
    boi.unit = "CB";
    boi.cstIcms = "051";
    const long idGado = documento(b, b.addIncoming(gado, {boi}));
    b.insert("KORVA_PEC.NOTA_FISCAL_PRODUTOR", {{"ID_NOTA_FISCAL_PRODUTOR", 17051},
                                                {"ID_NOTA_FISCAL", idGado},
                                                {"ID_ENTIDADE", pecuarista},
                                                {"MODELO", 4},
                                                {"SERIE", "1"},
                                                {"NUMERO", 8812},
                                                {"DATA_EMISSAO", dia(8, 2017)}});

    NoteData exportacao = nota(entidade(b, "Qamar Valley Provisions LLC"), 17032, dia(20, 2017));
    exportacao.extra = {{"SEQUENCIAL_PEDIDO", 1707}};
    b.addOutgoing(exportacao,
                  {item(1004, "Picanha bovina congelada", "02023000", 7101, 500, 40.00, 0)});
    b.insert("KORVA_VEN.PEDIDO",
             {{"SEQUENCIAL_PEDIDO", 1707}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "F"}});
    b.insert("KORVA_VEN.ORDEM_VENDA",
             {{"ID_ORDEM_VENDA", 1707}, {"CODIGO_EMPRESA", 1}, {"PAIS_DESTINO", 2445}});
    b.insert("KORVA_VEN.INVOICE", {{"ID_INVOICE", 1707},
                                   {"ID_ORDEM_VENDA", 1707},
                                   {"TIPO_DECLARACAO_EXP", 0},
                                   {"NUMERO_DECLARACAO_EXP", "2170700001"},
                                   {"DATA_DECLARACAO_EXP", dia(21, 2017)},
                                   {"NUMERO_RE", "17/0707001-001"},
                                   {"NUMERO_BL", "MSCU1707"},
                                   {"DATA_BL", dia(23, 2017)},
                                   {"DATA_AVERBACAO_SD", dia(27, 2017)}});
    b.insert("KORVA_VEN.CONTAINER", {{"ID_CONTAINER", 17070},
                                     {"SEQUENCIAL_PEDIDO", 1707},
                                     {"ID_INVOICE", 1707},
                                     {"EXPORTACAO_INDIRETA", 0}});
}

// The products of the outside processing both months show: charque (a product of the
// picanha's raw-material group, yield 60%) and the salted beef it is made of; the charque's
// sheet holds trays, the salted beef and the packing sub-sheet of film.
enum : int {
    kPicanha = 1004,
    kFilme = 1017,
    kBandeja = 1018,
    kCharque = 1631,
    kCarneSalgada = 1632,
};

void charque(Builder &b) {
    const std::tuple<int, const char *, const char *> produtos[] = {
        {kCharque, "Charque bovino", "04"}, {kCarneSalgada, "Carne bovina salgada", "03"}};
    for (const auto &[codigo, nome, tipo] : produtos) {
        b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", codigo},
                                        {"NOME", nome},
                                        {"NCM", "02102000"},
                                        {"UNIDADE_MEDIDA", "KG"},
                                        {"TIPO_ITEM", tipo},
                                        {"TIPO_MATERIAL", "P"},
                                        {"SITUACAO", "A"}});
        b.insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", codigo},
                                       {"CODIGO_MATERIAL", codigo},
                                       {"DESCRICAO", nome},
                                       {"GRUPO_MATERIA_PRIMA", 1},
                                       {"RENDIMENTO_COMPOSTO", 0},
                                       {"RENDIMENTO_PADRAO", 60},
                                       {"PRINCIPAL", 1},
                                       {"SITUACAO", "A"}});
    }
    b.insert("KORVA_PCP.FICHA_TECNICA",
             {{"ID_FICHA_TECNICA", 1631}, {"CODIGO_PRODUTO", kCharque}, {"SITUACAO", "A"}});
    b.insert("KORVA_PCP.FICHA_TECNICA", {{"ID_FICHA_TECNICA", 1632}, {"SITUACAO", "A"}});
    const std::tuple<int, int, db::Value, db::Value, double> itens[] = {
        {16311, 1631, kBandeja, db::Value(), 4},
        {16312, 1631, kCarneSalgada, db::Value(), 1.2},
        {16313, 1631, db::Value(), 1632, 1},
        {16321, 1632, kFilme, db::Value(), 0.5}};
    for (const auto &[id, ficha, material, componente, quantidade] : itens)
        b.insert("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", id},
                                                  {"ID_FICHA_TECNICA", ficha},
                                                  {"CODIGO_MATERIAL", material},
                                                  {"ID_FICHA_TECNICA_COMPONENTE", componente},
                                                  {"QUANTIDADE", quantidade}});
}

// A production table of the outside processing line (14, family 15) from the 8th to `fim`.
void beneficiamento(Builder &b, int id, int ano, int inicio, int fim, const char *origem) {
    b.insert("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", id},
                                      {"ID_LINHA_PRODUCAO", 14},
                                      {"ID_FAMILIA", 15},
                                      {"DATA_PROGRAMACAO", dia(inicio, ano)},
                                      {"DATA_ENCERRAMENTO", dia(fim, ano)},
                                      {"DATA_FECHAMENTO", dia(fim, ano)},
                                      {"SITUACAO", "E"},
                                      {"OPERACAO", "P"},
                                      {"ORIGEM", origem ? db::Value(origem) : db::Value()},
                                      {"PRODUCAO_CONJUNTA", 0}});
}

// Block K balances of the 31st (warehouse, material, pieces, weight), gone on 1 April.
void saldos(Builder &b, int ano, std::initializer_list<std::tuple<int, int, double, double>> l) {
    for (const auto &[almoxarifado, material, pecas, peso] : l)
        for (const auto &[data, fator] :
             {std::pair{dia(31, ano), 1.0}, std::pair{db::dates::encode(ano, 4, 1), 0.0}})
            b.insert("KORVA_MAT.SALDO_ALMOXARIFADO", {{"CODIGO_EMPRESA", 1},
                                                      {"CODIGO_ALMOXARIFADO", almoxarifado},
                                                      {"CODIGO_MATERIAL", material},
                                                      {"DATA", data},
                                                      {"QUANTIDADE", pecas * fator},
                                                      {"PESO", peso * fator}});
}

// March 2016's block K and CIAP: 30 kg of picanha sent on the 8th to be made into charque, 18 kg
// back on the 15th; picanha in stock on the 31st, own and a depositor's (block K), own and a
// customer's in the rooms of block H; a cooling room bought in July 2015 and its evaporator,
// aggregated to it, bought in November, each with the month's installment.
void blocoKECiap2016(Builder &b) {
    charque(b);
    beneficiamento(b, 1631, 2016, 8, 15, nullptr);
    b.insert("KORVA_PCP.TABELA_PCP_REM_BENEFICIAMENTO", {{"ID_REM_BENEFICIAMENTO", 1631},
                                                         {"CODIGO_EMPRESA", 1},
                                                         {"ID_TABELA_PCP", 1631},
                                                         {"CODIGO_PRODUTO", kPicanha},
                                                         {"QUANTIDADE", 30},
                                                         {"DATA_SAIDA_ENTRADA", dia(8)}});
    b.insert("KORVA_PCP.TABELA_PCP_RET_BENEFICIAMENTO", {{"ID_RET_BENEFICIAMENTO", 1631},
                                                         {"ID_TABELA_PCP", 1631},
                                                         {"CODIGO_PRODUTO", kCharque},
                                                         {"CODIGO_MATERIAL", kCharque},
                                                         {"QUANTIDADE", 18}});
    saldos(b, 2016, {{1, kPicanha, 18, 21.6}, {2, kPicanha, 6, 7.2}});
    for (const auto &[almoxarifado, quantidade] : {std::pair{10, 21.6}, std::pair{11, 7.2}})
        for (const auto &[data, q] :
             {std::pair{dia(20), quantidade}, std::pair{db::dates::encode(2016, 4, 1), 0.0}})
            b.insert("KORVA_MAT.ESTOQUE", {{"CODIGO_ALMOXARIFADO", almoxarifado},
                                           {"CODIGO_MATERIAL", kPicanha},
                                           {"DATA_MOVIMENTO", data},
                                           {"QUANTIDADE", q}});
    b.insert(
        "KORVA_PCP.CUSTO_PRODUTO",
        {{"CODIGO_PRODUTO", kPicanha}, {"DATA", db::dates::encode(2016, 1, 4)}, {"CUSTO", 27.40}});

    b.insert("KORVA_GER.OBJETO_CUSTO", {{"ID_OBJETO_CUSTO", 16},
                                        {"CODIGO", "CC-RESFRIAMENTO"},
                                        {"DESCRICAO", "Resfriamento de carcaças"},
                                        {"DATA_CADASTRO", db::dates::encode(2015, 7, 1)},
                                        {"ATIVO", 1}});
    struct Bem {
        int id, codigo;
        const char *descricao;
        db::DateTime compra;
        double credito;
        int parcela;
        db::Value principal;
    };
    const Bem bens[] = {{1601, 161, "Câmara de resfriamento de carcaças",
                         db::dates::encode(2015, 7, 10), 9600, 9, db::Value()},
                        {1602, 162, "Evaporador da câmara de resfriamento",
                         db::dates::encode(2015, 11, 20), 2400, 5, db::Value(161)}};
    for (const Bem &x : bens) {
        b.insert("KORVA_FIS.BEM", {{"ID_BEM", x.id},
                                   {"CODIGO_BEM", x.codigo},
                                   {"CODIGO_EMPRESA", 1},
                                   {"DESCRICAO", x.descricao},
                                   {"ID_CATEGORIA_BEM", 1},
                                   {"DATA_AQUISICAO", x.compra},
                                   {"CODIGO_BEM_PRINCIPAL", x.principal},
                                   {"VALOR_ICMS", x.credito},
                                   {"VALOR_ORIGINAL_CIAP", x.credito},
                                   {"VALOR_BASE_CIAP", x.credito / 0.12},
                                   {"ID_OBJETO_CUSTO", 16},
                                   {"LOCALIZACAO", "Câmara de resfriamento 2"},
                                   {"VIDA_UTIL", 10}});
        b.insert("KORVA_FIS.CONTA_CORRENTE_CIAP", {{"ID_CONTA_CORRENTE_CIAP", x.id},
                                                   {"ID_BEM", x.id},
                                                   {"NUMERO_PARCELA", x.parcela},
                                                   {"VALOR", x.credito / 48},
                                                   {"DATA_REFERENCIA", dia(31)},
                                                   {"ATIVO", 1}});
    }
}

// March 2017's block K and SAT reference: charque made from 40 kg of salted beef by the outside
// processing line, 24 kg back on the 16th from a table of origin "B", 12 kg of it in stock on
// the 31st; a manual note of the 22nd for an operation recorded on a CF-e SAT.
void blocoKESat2017(Builder &b) {
    beneficiamento(b, 1731, 2017, 6, 16, "B");
    b.insert("KORVA_PCP.ITEM_TABELA_PCP", {{"ID_ITEM_TABELA_PCP", 1731},
                                           {"ID_TABELA_PCP", 1731},
                                           {"CODIGO_PRODUTO", kCharque},
                                           {"MOVIMENTO_MANUAL", 0},
                                           {"PESO", 24},
                                           {"QUANTIDADE", 2},
                                           {"DATA_MOVIMENTO", dia(16, 2017)}});
    b.insert("KORVA_PCP.TABELA_PCP_RET_BENEFICIAMENTO", {{"ID_RET_BENEFICIAMENTO", 1731},
                                                         {"ID_TABELA_PCP", 1731},
                                                         {"CODIGO_PRODUTO", kCharque},
                                                         {"CODIGO_MATERIAL", kCarneSalgada},
                                                         {"TIPO", "A"},
                                                         {"APLICACAO_DIRETA", 0},
                                                         {"QUANTIDADE", 40}});
    saldos(b, 2017, {{1, kCharque, 6, 12}});

    NoteData n = nota(entidade(b, "Açougue Ipê Roxo Ltda"), 17041, dia(22, 2017));
    n.extra = {{"OBSERVACOES", "Operação registrada no CF-e SAT 4501"}};
    ItemData picanha = item(kPicanha, "Picanha bovina congelada", "02023000", 5929, 6, 62.50, 0);
    picanha.cstIcms = "060";
    picanha.icmsBase = 0;
    picanha.icmsValue = 0;
    const long seq = b.addOutgoing(n, {picanha});
    b.insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", 1741},
                                 {"CODIGO_EMPRESA", 1},
                                 {"DATA_EMISSAO", dia(21, 2017)},
                                 {"STATUS", "A"},
                                 {"SEQUENCIAL_PDV", 3},
                                 {"MODELO", "59"},
                                 {"NUMERO", 4501},
                                 {"CHAVE_ACESSO", "50170345123456000187599000040190045011000000"},
                                 {"VALOR", 375.00}});
    b.insert("KORVA_MAT.NOTA_SAIDA_CUPOM", {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"ID_CUPOM", 1741}});
}

} // namespace

void addEfd2016Demo(Builder &b, const Columns &contador) {
    b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", kTempero},
                                    {"NOME", "Tempero para carne bovina"},
                                    {"UNIDADE_MEDIDA", "KG"},
                                    {"TIPO_ITEM", "01"},
                                    {"SITUACAO", "A"}});
    EntityData f;
    f.name = "Condimentos Pantanal Ltda";
    f.cpfCnpj = cnpjWithCheckDigits("551234870001");
    f.uf = "MS";
    f.municipality = 5002704;
    f.stateReg = stateRegistrationWithCheckDigits("MS", "28345671");
    f.supplier = true;
    const long fornecedor = b.addEntity(f);
    const long sp =
        pessoa(b, "Marina Costa Ribeiro", cpfWithCheckDigits("318274659"), "SP", 3550308);
    const long pr =
        pessoa(b, "Paulo Henrique Kowalski", cpfWithCheckDigits("417263598"), "PR", 4106902);

    NoteData compra;
    compra.company = 1;
    compra.entity = fornecedor;
    compra.number = 1607;
    compra.issued = dia(3);
    b.addIncoming(compra, {item(kTempero, "Tempero para carne bovina", "", 1101, 80, 18.75, 17)});
    vendaAConsumidor(b, sp, 16031, dia(10), 30, 18, 2);
    vendaAConsumidor(b, pr, 16032, dia(17), 24, 18, 0);
    // Block K written whole, the production orders grouped per month.
    Columns blocoK = contador;
    blocoK["GERA_BLOCO_K"] = 1;
    blocoK["BLOCO_K_COMPLETO"] = 0;
    blocoK["TIPO_DOC_BLOCO_K"] = 0;
    b.addAssessment(1, 2016, 3, blocoK);
    blocoKECiap2016(b);

    // 2017: 25 boxes of 20 kg of ribs (the material's conversion to "CX"), a sale to São Paulo.
    NoteData caixas;
    caixas.company = 1;
    caixas.entity = fornecedor;
    caixas.number = 1702;
    caixas.issued = dia(2, 2017);
    ItemData costela = item(1005, "Costela bovina congelada", "02022090", 1101, 25, 480.00, 17);
    costela.unit = "CX";
    b.addIncoming(caixas, {costela});
    vendaAConsumidor(b, sp, 17031, dia(14, 2017), 40, 18, 2, 0.60);
    documentos2017(b, fornecedor);
    b.addAssessment(1, 2017, 3, blocoK);
    blocoKESat2017(b);
}

} // namespace erpdb
