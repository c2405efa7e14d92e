// The demo's rows for block C of the EFD: what the March documents carry besides their items
// (references, titles, carriers, book notes, adjustment codes) and the receipts, bills and
// coupons of March. Nothing here changes a figure of the assessment: the notes added carry no
// ICMS of their own and the adjustment values sit where the procedures do not read them.
#include "demo_blococ.h"

#include "functions.h"

#include "db/datetime.h"
#include "db/error.h"

namespace erpdb {
namespace {

db::DateTime marco(int dia, int hora = 0, int minuto = 0) {
    return db::dates::encode(2024, 3, dia, hora, minuto, 0);
}

long entidade(db::Connection &c, const std::string &nome) {
    return demoKey(c, "SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE NOME = '" + nome + "'");
}

struct Nota {
    long id;  // ID_NOTA_FISCAL
    long seq; // SEQUENCIAL_NOTA_ENTRADA / SEQUENCIAL_NOTA_SAIDA
};

Nota saida(db::Connection &c, int empresa, long numero) {
    const std::string onde =
        " FROM KORVA_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = " + std::to_string(empresa) +
        " AND DOCUMENTO = " + std::to_string(numero);
    return {demoKey(c, "SELECT ID_NOTA_FISCAL" + onde),
            demoKey(c, "SELECT SEQUENCIAL_NOTA_SAIDA" + onde)};
}

Nota entrada(db::Connection &c, int empresa, long numero) {
    const std::string onde =
        " FROM KORVA_MAT.NOTA_ENTRADA WHERE CODIGO_EMPRESA = " + std::to_string(empresa) +
        " AND DOCUMENTO = " + std::to_string(numero);
    return {demoKey(c, "SELECT ID_NOTA_FISCAL" + onde),
            demoKey(c, "SELECT SEQUENCIAL_NOTA_ENTRADA" + onde)};
}

Nota nota(db::Connection &c, const std::string &tabela, long seq) {
    const bool e = tabela == "KORVA_MAT.NOTA_ENTRADA";
    return {demoKey(c, "SELECT ID_NOTA_FISCAL FROM " + tabela + " WHERE " +
                           (e ? "SEQUENCIAL_NOTA_ENTRADA" : "SEQUENCIAL_NOTA_SAIDA") + " = " +
                           std::to_string(seq)),
            seq};
}

void atualiza(db::Connection &c, const std::string &sql) {
    c.execute(sql, {});
}

ItemData isento(int material, const char *descricao, int cfop, double quantidade, double preco,
                const char *cst = "040") {
    ItemData i;
    i.material = material;
    i.description = descricao;
    i.ncm = "02013000";
    i.cfop = cfop;
    i.quantity = quantidade;
    i.unit = "KG";
    i.unitPrice = preco;
    i.icmsRate = 0;
    i.cstIcms = cst;
    return i;
}

long observacao(Builder &b, long id, long nota, const std::string &texto) {
    b.insert("KORVA_FIS.OBSERVACAO_LIVRO",
             {{"ID_OBSERVACAO_LIVRO", id}, {"ID_NOTA_FISCAL", nota}, {"DESCRICAO", texto}});
    return id;
}

void notasFiscais(Builder &b, db::Connection &c) {
    constexpr int alcatra = 1003, costela = 1005;
    const long acougue = entidade(c, "Açougue Ipê Roxo Ltda");
    const long transportadora = entidade(c, "Transportes Boiadeira do Taboco Ltda");

    // The customer's return refers to both of March's sales to it: two C110 lines, each with
    // the two referenced sales under it.
    const Nota devolucao = entrada(c, 1, 1201);
    const Nota venda1 = saida(c, 1, 12001), venda2 = saida(c, 1, 12002);
    atualiza(c, "UPDATE KORVA_MAT.NOTA_ENTRADA SET OBSERVACOES = 'Devolução parcial das notas "
                "12001 e 12002 - produto avariado' WHERE SEQUENCIAL_NOTA_ENTRADA = " +
                    std::to_string(devolucao.seq));
    for (const Nota &v : {venda1, venda2})
        b.insert("KORVA_MAT.NOTA_ENTRADA_DOCUMENTOS", {{"SEQUENCIAL_NOTA_ENTRADA", devolucao.seq},
                                                       {"ID_NOTA_FISCAL_REFERENCIADA", v.id}});
    b.insert("KORVA_NFE.NOTA_FISCAL_DEVOLUCAO",
             {{"ID_NOTA_FISCAL", devolucao.id}, {"ID_NOTA_FISCAL_DEVOLVIDA", venda1.id}});

    // The FUNDERSUL of the first sale goes into its C197 lines, after its book note.
    atualiza(c, "UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET VALOR_FUNDERSUL = ROUND(TOTAL_ITEM * "
                "0.015, 2) WHERE SEQUENCIAL_NOTA_SAIDA = " +
                    std::to_string(venda1.seq));
    observacao(b, 9001, venda1.id, "Recolhimento da contribuição destinada ao FUNDERSUL");
    observacao(b, 9002, venda1.id, "Mercadoria entregue no endereço do destinatário");

    // The cutting gloves: the rate differential with its adjustment code and a presumed credit,
    // which the assessment books under their codes as the C197 lines declare them, and
    // relieved ICMS, an informative code.
    const Nota luvas = entrada(c, 1, 40219);
    atualiza(c, "UPDATE KORVA_MAT.ITEM_ENTRADA SET COD_AJUSTE_DIFAL = 'MS40000001', "
                "COD_AJUSTE_CREDITO_PRESUMIDO = 'MS10000001', ALIQUOTA_CREDITO_PRESUMIDO = 2, "
                "BASE_CREDITO_PRESUMIDO = 11100, VALOR_CREDITO_PRESUMIDO = 222, "
                "COD_AJUSTE_ICMS_DESONERADO = 'MS90000007', "
                "ALIQUOTA_DESONERACAO_ICMS = 7, BASE_DESONERACAO_ICMS = 11100, "
                "VALOR_DESONERACAO_ICMS = 777 WHERE SEQUENCIAL_NOTA_ENTRADA = " +
                    std::to_string(luvas.seq));
    observacao(b, 9003, luvas.id, "Dif. Aliquota no vr de 1.110,00");
    atualiza(c, "UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1, CONS_DIF_ALIQUOTA_C197 = "
                "'I' WHERE CODIGO_EMPRESA IN (1, 2)");
    atualiza(c, "UPDATE KORVA_FIS.APURACAO_ICMS SET GERA_REGISTRO_C197 = 1 WHERE "
                "CODIGO_EMPRESA = 1 AND DATA_INICIAL = TO_DATE('01/03/2024', 'DD/MM/YYYY')");

    // A model 01 sale to the butcher, written for the coupons of the 27th: no ICMS of its own
    // (CFOP 5929). It carries the ECF receipt, the NFC-e and the CF-e it stands for, the
    // delivery place of its order, its carrier, a title in two installments and an ISSQN.
    NoteData n;
    n.company = 1;
    n.entity = acougue;
    n.model = "01";
    n.series = "U";
    n.number = 480;
    n.issued = marco(27);
    n.category = 1;
    n.extra = {{"OBSERVACOES", "Nota referente aos cupons do dia 27/03/2024"},
               {"SEQUENCIAL_PEDIDO", 7001},
               {"ID_ENTIDADE_TRANSPORTADORA", transportadora},
               {"PLACA_VEICULO", "HQX4B21"},
               {"UF_VEICULO", "MS"},
               {"QUANTIDADE_VOLUMES", 18.0},
               {"PESO_BRUTO", 412.4},
               {"PESO_LIQUIDO", 396.0},
               {"COO_CUPOM_FISCAL", 1877},
               {"DATA_CUPOM_FISCAL", marco(27)}};
    const Nota manual = nota(
        c, "KORVA_MAT.NOTA_SAIDA",
        b.addOutgoing(n, {isento(alcatra, "Alcatra bovina resfriada", 5929, 396, 39.90, "060")}));
    atualiza(c, "UPDATE KORVA_MAT.NOTA_SAIDA SET SEQUENCIAL_PDV = 1 WHERE SEQUENCIAL_NOTA_SAIDA "
                "= " +
                    std::to_string(manual.seq));
    b.insert("KORVA_VEN.LOCAL_ENTREGA_PEDIDO",
             {{"SEQUENCIAL_PEDIDO", 7001},
              {"CNPJ_COLETA", cnpjWithCheckDigits("451234560001")},
              {"IE_COLETA", stateRegistrationWithCheckDigits("MS", "28345678")},
              {"CODIGO_MUNICIPIO_COLETA", 5002704},
              {"CNPJ_ENTREGA", cnpjWithCheckDigits("194567890001")},
              {"IE_ENTREGA", stateRegistrationWithCheckDigits("MS", "28567890")},
              {"CODIGO_MUNICIPIO_ENTREGA", 5002704}});
    b.insert("KORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 1},
                                          {"ID_NOTA_FISCAL", manual.id},
                                          {"TIPO_TITULO", "DUP"},
                                          {"DOCUMENTO", "480"},
                                          {"VALOR", 15800.40}});
    b.insert("KORVA_FIN.PARCELA_TITULO_RECEBER",
             {{"SEQUENCIAL_TITULO_RECEBER", 1},
              {"PARCELA", 1},
              {"DATA_VENCIMENTO", db::dates::encode(2024, 4, 26)},
              {"VALOR", 7900.20}});
    b.insert("KORVA_FIN.PARCELA_TITULO_RECEBER",
             {{"SEQUENCIAL_TITULO_RECEBER", 1},
              {"PARCELA", 2},
              {"DATA_VENCIMENTO", db::dates::encode(2024, 5, 26)},
              {"VALOR", 7900.20}});
    b.insert("KORVA_MAT.NOTA_SAIDA_RETENCAO", {{"SEQUENCIAL_NOTA_SAIDA", manual.seq},
                                               {"TIPO_IMPOSTO", 11},
                                               {"BASE_CALCULO", 350.00},
                                               {"VALOR", 17.50}});
    const std::pair<int, const char *> cupons[] = {{1, "65"}, {2, "59"}};
    for (const auto &[id, modelo] : cupons) {
        b.insert("KORVA_PDV.CUPOM",
                 {{"ID_CUPOM", id},
                  {"CODIGO_EMPRESA", 1},
                  {"DATA_EMISSAO", marco(27, 10, 15)},
                  {"STATUS", "A"},
                  {"SEQUENCIAL_PDV", std::string(modelo) == "59" ? 3 : 2},
                  {"MODELO", modelo},
                  {"NUMERO", 3100 + id},
                  {"CHAVE_ACESSO", std::string(modelo) == "59"
                                       ? "35240345123456000190590001234560031021234567"
                                       : "50240345123456000190650010000031011000031015"},
                  {"VALOR", 89.70}});
        b.insert("KORVA_MAT.NOTA_SAIDA_CUPOM",
                 {{"SEQUENCIAL_NOTA_SAIDA", manual.seq}, {"ID_CUPOM", id}});
    }

    // Imported casings with PIS and COFINS, entered on a model 01 note: C120.
    const long fornecedor =
        demoKey(c, "SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE NOME = 'Qamar Valley "
                   "Provisions LLC'");
    NoteData imp;
    imp.company = 1;
    imp.entity = fornecedor;
    imp.model = "01";
    imp.number = 77;
    imp.issued = marco(14);
    imp.ownIssue = true;
    ItemData tripa = isento(costela, "Tripa bovina salgada importada", 3102, 800, 12.50, "100");
    tripa.extra = {
        {"CST_PIS", "50"},        {"VALOR_PIS", 165.00},         {"CST_COFINS", "50"},
        {"VALOR_COFINS", 760.00}, {"BASE_CALCULO_PIS", 10000.0}, {"BASE_CALCULO_COFINS", 10000.0}};
    const Nota importacao = nota(c, "KORVA_MAT.NOTA_ENTRADA", b.addIncoming(imp, {tripa}));
    b.insert("KORVA_MAT.DECLARACAO_IMPORTACAO", {{"ID_DECLARACAO_IMPORTACAO", 1},
                                                 {"SEQUENCIAL_NOTA_ENTRADA", importacao.seq},
                                                 {"TIPO_DOCUMENTO_IMPORTACAO", 0},
                                                 {"NUMERO_DECLARACAO", "2403456789"}});
}

// An outgoing coupon without ICMS of its own (goods taxed before, CST "060"), with PIS and
// COFINS; its ID_NOTA_FISCAL.
long cupom(Builder &b, db::Connection &c, int empresa, const char *modelo, const char *serie,
           long numero, db::DateTime emissao, double quantidade, const char *situacao = "N") {
    NoteData n;
    n.company = empresa;
    n.model = modelo;
    n.series = serie;
    n.number = numero;
    n.issued = emissao;
    n.situation = situacao;
    ItemData i = isento(1004, "Picanha bovina congelada", 5405, quantidade, 69.90, "060");
    const double total = quantidade * 69.90;
    i.extra = {{"CST_PIS", "01"},
               {"VALOR_PIS", static_cast<double>(static_cast<long>(total * 0.65 + 0.5)) / 100},
               {"CST_COFINS", "01"},
               {"VALOR_COFINS", static_cast<double>(static_cast<long>(total * 3 + 0.5)) / 100}};
    return nota(c, "KORVA_MAT.NOTA_SAIDA", b.addOutgoing(n, {i})).id;
}

// ECF receipts of company 1 with two Z reductions on the 27th; SAT coupons of company 1
// (profile "A", one by one) and of company 3 (profile "B", per day).
void cuponsEReducoes(Builder &b, db::Connection &c) {
    const std::pair<const char *, const char *> totalizadores[] = {
        {"F1", "Substituição tributária"}, {"I1", "Isento"}, {"Can-T", "Cancelamentos"}};
    for (const auto &[codigo, descricao] : totalizadores)
        b.insert("KORVA_FIS.TIPO_TOTALIZADOR_ECF",
                 {{"CODIGO_TOTALIZADOR", codigo}, {"DESCRICAO", descricao}, {"TRIBUTADO", 0}});
    b.insert("KORVA_FIS.TIPO_TOTALIZADOR_ECF", {{"CODIGO_TOTALIZADOR", "01T1700"},
                                                {"DESCRICAO", "Tributado a 17%"},
                                                {"NUMERO_TOTALIZADOR", "01"},
                                                {"TRIBUTADO", 1}});
    struct Reducao {
        long id;
        int dia, hora, crz;
        long coo;
        double bruta;
    };
    const Reducao reducoes[] = {{1, 27, 14, 101, 1850, 2795.98},
                                {2, 27, 22, 102, 1900, 1397.99},
                                {3, 28, 22, 103, 1950, 699.00}};
    double grandeTotal = 1284500.00;
    for (const Reducao &z : reducoes) {
        grandeTotal += z.bruta;
        b.insert("KORVA_FIS.REDUCAO_Z", {{"ID_REDUCAO_Z", z.id},
                                         {"CODIGO_EMPRESA", 1},
                                         {"SEQUENCIAL_PDV", 1},
                                         {"DATA_EMISSAO", marco(z.dia, z.hora)},
                                         {"NUMERO_CRO", 2},
                                         {"NUMERO_CRZ", z.crz},
                                         {"NUMERO_COO", z.coo},
                                         {"GRANDE_TOTAL", grandeTotal},
                                         {"VALOR_VENDA_BRUTA", z.bruta}});
        b.insert("KORVA_FIS.REDUCAO_Z_ITEM", {{"ID_REDUCAO_Z_ITEM", z.id * 10 + 1},
                                              {"ID_REDUCAO_Z", z.id},
                                              {"CODIGO_TOTALIZADOR", "F1"},
                                              {"VALOR", z.bruta}});
    }
    b.insert("KORVA_FIS.REDUCAO_Z_ITEM", {{"ID_REDUCAO_Z_ITEM", 12},
                                          {"ID_REDUCAO_Z", 1},
                                          {"CODIGO_TOTALIZADOR", "Can-T"},
                                          {"VALOR", 69.90}});
    // Receipts 1840 and 1849 before the first reduction of the 27th, 1870 before the second,
    // 1930 on the 28th; 1845 was cancelled.
    cupom(b, c, 1, "2D", "E01", 1840, marco(27, 9, 12), 20);
    cupom(b, c, 1, "2D", "E01", 1845, marco(27, 10, 40), 1, "C");
    cupom(b, c, 1, "2D", "E01", 1849, marco(27, 11, 5), 20);
    cupom(b, c, 1, "2D", "E01", 1870, marco(27, 17, 30), 20);
    cupom(b, c, 1, "2D", "E01", 1930, marco(28, 15, 0), 10);

    // SAT coupons, each with the coupon row naming its equipment.
    b.insert("KORVA_FIN.PDV", {{"SEQUENCIAL_PDV", 4},
                               {"CODIGO_EMPRESA", 3},
                               {"CODIGO_PDV", "SAT02"},
                               {"MODELO_EFD", "59"},
                               {"NUMERO_CAIXA", "001"},
                               {"SAT_NUMERO_SERIE_EQUIPAMENTO", "900007777"}});
    struct Sat {
        int empresa, pdv;
        long numero;
        int dia;
        double quantidade;
        const char *situacao;
    };
    const Sat sats[] = {{1, 3, 3201, 27, 3, "N"},
                        {1, 3, 3202, 27, 2, "C"},
                        {3, 4, 501, 26, 4, "N"},
                        {3, 4, 502, 26, 1, "N"},
                        {3, 4, 503, 27, 2, "N"}};
    long idCupom = 10;
    for (const Sat &s : sats) {
        const db::DateTime emissao = marco(s.dia, 12);
        const long id =
            cupom(b, c, s.empresa, "59", "1", s.numero, emissao, s.quantidade, s.situacao);
        const std::string chave =
            "5" + std::string(s.empresa == 1 ? "0" : "2") + "2403" +
            std::string(s.empresa == 1 ? "45123456000190" : "33987654000155") + "59" +
            std::string(s.empresa == 1 ? "900004019" : "900007777") + "00" +
            std::to_string(s.numero) + "1" + std::string(s.numero < 1000 ? "0000000" : "000000");
        atualiza(c, "UPDATE KORVA_MAT.NOTA_SAIDA SET CHAVE_ACESSO = '" + chave.substr(0, 44) +
                        "' WHERE ID_NOTA_FISCAL = " + std::to_string(id));
        b.insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", ++idCupom},
                                     {"CODIGO_EMPRESA", s.empresa},
                                     {"ID_NOTA_FISCAL", id},
                                     {"DATA_EMISSAO", emissao},
                                     {"STATUS", "A"},
                                     {"SEQUENCIAL_PDV", s.pdv},
                                     {"MODELO", "59"},
                                     {"NUMERO", s.numero}});
        if (s.situacao == std::string("N"))
            observacao(b, 9100 + idCupom, id,
                       "Produto sujeito a ST - ICMS recolhido anteriormente");
    }
}

} // namespace

void addBlocoCDemo(Builder &b, db::Connection &c) {
    // The equipment of company 1: an ECF with its notes' series, an NFC-e point and a SAT.
    b.insert("KORVA_FIN.PDV", {{"SEQUENCIAL_PDV", 1},
                               {"CODIGO_EMPRESA", 1},
                               {"CODIGO_PDV", "E01"},
                               {"MODELO_ECF", "MP-4000 TH FI"},
                               {"NUMERO_SERIE", "BE091710100011239874"},
                               {"SERIE", "E01"},
                               {"MODELO_EFD", "2D"},
                               {"NUMERO_CAIXA", "001"}});
    b.insert("KORVA_FIN.PDV", {{"SEQUENCIAL_PDV", 2},
                               {"CODIGO_EMPRESA", 1},
                               {"CODIGO_PDV", "NFCE01"},
                               {"SERIE", "1"},
                               {"MODELO_EFD", "65"},
                               {"NUMERO_CAIXA", "002"}});
    b.insert("KORVA_FIN.PDV", {{"SEQUENCIAL_PDV", 3},
                               {"CODIGO_EMPRESA", 1},
                               {"CODIGO_PDV", "SAT01"},
                               {"MODELO_EFD", "59"},
                               {"NUMERO_CAIXA", "003"},
                               {"SAT_NUMERO_SERIE_EQUIPAMENTO", "900004019"}});
    atualiza(c, "UPDATE KORVA_FIS.EMPRESA SET PERFIL_EFD = 'A' WHERE CODIGO_EMPRESA IN (1, 2)");
    atualiza(c, "UPDATE KORVA_FIS.EMPRESA SET PERFIL_EFD = 'B' WHERE CODIGO_EMPRESA = 3");
    notasFiscais(b, c);
    cuponsEReducoes(b, c);
}

} // namespace erpdb
