// What the demonstration's March needs for every Sintegra record of company 1 (categories
// flagged for their records, notes of model 02, transport and service documents, voided CT-e
// numbers, the export's declaration, the stock at the month's end, a cattle purchase with the
// producer's note, the accountant, the developer settings) and, when the São Paulo company 4
// is there, a GRF category with entries carried by truck. The new documents carry no ICMS, so
// the month's assessment keeps its figures.
#include "demo_sintegra.h"
#include "functions.h"

#include "db/datetime.h"

namespace erpdb::detail {

namespace {

db::DateTime march(int d) {
    return db::dates::encode(2024, 3, d);
}

ItemData exempt(int material, const char *description, int cfop, double qty, double price) {
    ItemData i;
    i.material = material;
    i.description = description;
    i.cfop = cfop;
    i.quantity = qty;
    i.unitPrice = price;
    i.cstIcms = "040";
    i.unit = "UN";
    i.ncm = "00000000";
    return i;
}

bool exists(db::Connection &c, const std::string &sql) {
    auto cur = c.query(sql, {});
    return cur->next() && cur->value(0).toInteger() > 0;
}

} // namespace

void addSintegraDemo(db::Connection &conn, Builder &b) {
    auto run = [&](const std::string &sql) { conn.execute(sql, {}); };
    run("UPDATE KORVA.CONFIG_KORVA SET SINTEGRA_DESENVOLVEDOR_NOME = 'Sistemas Campo Verde Ltda', "
        "SINTEGRA_DESENVOLVEDOR_CNPJ = '11444777000161', SINTEGRA_DESENVOLVEDOR_CPF = "
        "'52998224725', SINTEGRA_DESENVOLVEDOR_FONE = '67933214400', "
        "SINTEGRA_DESENVOLVEDOR_EMAIL = 'suporte@campoverde.example'");
    run("UPDATE KORVA_FIS.EMPRESA SET IDENTIFICACAO_EMPRESA = 'Galpão 3', DIRETOR = 'Marcos "
        "Vinícius Arruda', NUMERO = 'km 12', FONE = '(67) 3345-1200' WHERE CODIGO_EMPRESA IN (1, 2)");

    // The books' categories and what each goes to.
    run("UPDATE KORVA_MAT.CATEGORIA_NOTA_ENTRADA SET REGISTRO_50 = 1, REGISTRO_54 = 1, "
        "REGISTRO_75 = 1, REGISTRO_88 = 1, TIPO_REGISTRO_54 = 'I', TIPO_REGISTRO_75 = 'I', "
        "TIPO_REGISTRO_88 = 'I'");
    run("UPDATE KORVA_MAT.CATEGORIA_NOTA_ENTRADA SET REGISTRO_88ST = 1 WHERE "
        "SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    run("UPDATE KORVA_MAT.CATEGORIA_NOTA_ENTRADA SET REGISTRO_51 = 1, REGISTRO_53 = 1, "
        "INCIDE_IPI = 1 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 4");
    run("UPDATE KORVA_VEN.CATEGORIA_PEDIDO SET REGISTRO_50 = 1, REGISTRO_51 = 1, REGISTRO_53 = 1, "
        "REGISTRO_75 = 1, REGISTRO_88 = 1, INCIDE_IPI = 1, TIPO_REGISTRO_54 = 'I', "
        "TIPO_REGISTRO_75 = 'I', TIPO_REGISTRO_88 = 'I'");
    run("UPDATE KORVA_VEN.CATEGORIA_PEDIDO SET REGISTRO_85 = 1, REGISTRO_86 = 1 WHERE CATEGORIA = 2");
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 21},
                                            {"DESCRICAO", "Venda balcão (modelo 02)"},
                                            {"LIVRO_FISCAL", 1},
                                            {"REGISTRO_61", 1},
                                            {"OPERACAO_CATEGORIA", "V"}});
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 22},
                                            {"DESCRICAO", "Frete próprio (CT-e)"},
                                            {"LIVRO_FISCAL", 1},
                                            {"REGISTRO_70", 1},
                                            {"REGISTRO_71", 1}});
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 21},
                                                  {"DESCRICAO", "Serviço de comunicação"},
                                                  {"LIVRO_FISCAL", 1},
                                                  {"REGISTRO_76", 1},
                                                  {"REGISTRO_77", 1},
                                                  {"TIPO_REGISTRO_76", 0},
                                                  {"TIPO_REGISTRO_77", 0}});
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 22},
                                                  {"DESCRICAO", "Serviço de telecomunicação"},
                                                  {"LIVRO_FISCAL", 1},
                                                  {"REGISTRO_76", 1},
                                                  {"REGISTRO_77", 1},
                                                  {"TIPO_REGISTRO_76", 1},
                                                  {"TIPO_REGISTRO_77", 1}});

    EntityData e;
    e.name = "Comunicações Aroeira S.A.";
    e.cpfCnpj = cnpjWithCheckDigits("098765430001");
    e.stateReg = stateRegistrationWithCheckDigits("MS", "28901234");
    e.uf = "MS";
    e.municipality = 5002704;
    e.supplier = true;
    const long telecom = b.addEntity(e);
    e.name = "Pecuária Rio Negro Ltda";
    e.cpfCnpj = cnpjWithCheckDigits("219876540001");
    e.stateReg = stateRegistrationWithCheckDigits("MS", "28876543");
    e.customer = true;
    const long cliente = b.addEntity(e);

    NoteData n;
    n.company = 1;
    n.model = "02";
    n.series = "D1";
    n.category = 21;
    for (const auto &[numero, dia] : {std::pair{501L, 5}, {502L, 5}, {503L, 6}}) {
        n.number = numero;
        n.issued = march(dia);
        b.addOutgoing(n, {exempt(1007, "Sebo bovino industrial", 5102, 40, 3.5)});
    }

    // Two transport documents of the company's own trucks; the first has its CT-e record.
    n.model = "57";
    n.series = "1";
    n.category = 22;
    n.entity = cliente;
    n.number = 34001;
    n.issued = march(8);
    const long cte =
        b.addOutgoing(n, {exempt(1010, "Frete de carcaças - Campo Grande", 5353, 1, 2400)});
    b.insert("KORVA_FIS.CTE",
             {{"ID_CTE", 1}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_NOTA_SAIDA", cte}});
    // Its freight record names the sale it carries: record 71's covered note.
    b.insert("KORVA_PEC.FRETE_CTRC",
             {{"ID_FRETE_CTRC", 101},
              {"SEQUENCIAL_NOTA_SAIDA", cte},
              {"SEQUENCIAL_NOTA_CARGA",
               demoValue(conn,
                         "SELECT MIN(SEQUENCIAL_NOTA_SAIDA) FROM KORVA_MAT.NOTA_SAIDA "
                         "WHERE CODIGO_EMPRESA = 1 AND MODELO = '55' AND DATA_EMISSAO "
                         "BETWEEN :d1 AND :d2",
                         {{"d1", march(1)}, {"d2", march(8)}})}});
    n.number = 34002;
    n.issued = march(19);
    b.addOutgoing(n, {exempt(1010, "Frete de couros - Três Lagoas", 5353, 1, 1850)});
    for (long numero : {34003L, 34004L})
        b.insert("KORVA_FIS.CTE_INUTILIZADO", {{"CODIGO_EMPRESA", 1},
                                               {"SERIE", "1"},
                                               {"NUMERO", numero},
                                               {"DATA_CRIACAO", march(25)}});

    // Communication and telecommunication services (models 21 and 22).
    NoteData s;
    s.company = 1;
    s.entity = telecom;
    s.series = "U";
    for (const auto &[modelo, numero, categoria] :
         {std::tuple{"21", 88120L, 21L}, std::tuple{"22", 4410233L, 22L}}) {
        s.model = modelo;
        s.number = numero;
        s.issued = march(10);
        s.category = categoria;
        b.addIncoming(s, {exempt(1009, "Serviço de comunicação de dados", 1303, 1, 1290)});
    }

    // March's export: its invoice gets the export declaration's number and dates (record 85)
    // and the approval of its registration (86), and its country the central bank's code.
    run("UPDATE KORVA_VEN.INVOICE SET NUMERO_SD = NUMERO_DECLARACAO_EXP, DATA_SD = "
        "DATA_DECLARACAO_EXP, DATA_APROVACAO_DOCUMENTO = DATA_DECLARACAO_EXP + 1 WHERE "
        "ID_INVOICE IN (SELECT C.ID_INVOICE FROM KORVA_VEN.CONTAINER C JOIN KORVA_MAT.NOTA_SAIDA "
        "NS ON NS.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO WHERE NS.CODIGO_EMPRESA = 1 AND "
        "NS.CATEGORIA = 2 AND NS.DATA_EMISSAO >= TO_DATE('01/03/2024'))");
    run("INSERT INTO KORVA_FIS.PAIS (CODIGO_PAIS, NOME, CODIGO_BACEN) SELECT CODIGO_PAIS, NOME, "
        "TO_NUMBER(CODIGO_BACEN) FROM KORVA_VEN.PAIS WHERE CODIGO_PAIS IN (SELECT O.PAIS_DESTINO "
        "FROM KORVA_VEN.ORDEM_VENDA O WHERE O.CODIGO_EMPRESA = 1)");

    // Stock at the month's end, priced by the company's stock price table.
    b.insert("KORVA_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"TABELA_PRECO_ESTOQUE", 1}});
    run("UPDATE KORVA_VEN.PRODUTO SET SEQUENCIAL_PRODUTO = CODIGO_PRODUTO, "
        "CODIGO_UNIDADE_MEDIDA = 'KG'");
    for (const auto &[material, quantidade, preco] :
         {std::tuple{1003, 1820.5, 38.90}, std::tuple{1004, 940.0, 61.50},
          std::tuple{1005, 12600.0, 24.90}}) {
        b.insert("KORVA_MAT.SALDO_ESTOQUE", {{"CODIGO_EMPRESA", 1},
                                             {"CODIGO_MATERIAL", material},
                                             {"DATA", march(31)},
                                             {"QUANTIDADE", quantidade}});
        b.insert("KORVA_VEN.PRECO_ITEM", {{"TABELA_PRECO", 1},
                                          {"SEQUENCIAL_PRODUTO", material},
                                          {"DATA_VIGENCIA", db::dates::encode(2024, 1, 1)},
                                          {"PRECO", preco}});
    }

    // The first cattle purchase of March: its order, reception, weighing and producer's note.
    run("UPDATE KORVA_MAT.NOTA_ENTRADA SET ORIGEM = 'F', ID_ORDEM_COMPRA_GADO = 9001, "
        "ID_PROPRIEDADE_RURAL = 9001 WHERE SEQUENCIAL_NOTA_ENTRADA = (SELECT "
        "MIN(SEQUENCIAL_NOTA_ENTRADA) FROM KORVA_MAT.NOTA_ENTRADA WHERE CODIGO_EMPRESA = 1 AND "
        "SEQUENCIAL_CATEGORIA_ENTRADA = 1 AND DATA_SAIDA_ENTRADA >= TO_DATE('01/03/2024'))");
    b.insert("KORVA_PEC.ORDEM_COMPRA_GADO",
             {{"ID_ORDEM_COMPRA_GADO", 9001}, {"CODIGO_EMPRESA", 1}, {"DATA_ORDEM", march(1)}});
    b.insert("KORVA_PEC.RECEBIMENTO_GADO", {{"ID_RECEBIMENTO_GADO", 9001},
                                            {"ID_ORDEM_COMPRA_GADO", 9001},
                                            {"DATA_RECEBIMENTO", march(4)}});
    b.insert("KORVA_PEC.PESAGEM_GADO",
             {{"ID_PESAGEM_GADO", 9001}, {"ID_RECEBIMENTO_GADO", 9001}, {"PESO", 64800.0}});
    b.insert("KORVA_PEC.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 9001},
                                             {"NOME", "Fazenda Santa Rita"},
                                             {"INSCRICAO_PRODUTOR", "287112239"}});
    b.insert("KORVA_PEC.NOTA_FISCAL_PRODUTOR", {{"ID_NOTA_FISCAL_PRODUTOR", 9001},
                                                {"ID_ORDEM_COMPRA_GADO", 9001},
                                                {"ID_PROPRIEDADE_RURAL", 9001},
                                                {"NUMERO_NOTA_FISCAL_PRODUTOR", 3317}});

    // The accountant of the year, with the entity that holds his telephone and e-mail.
    if (!exists(conn, "SELECT COUNT(*) FROM KORVA_FIS.CONFIGURACAO_EXERCICIO WHERE "
                      "CODIGO_EMPRESA = 1"))
        b.insert("KORVA_FIS.CONFIGURACAO_EXERCICIO",
                 {{"ID_CONFIGURACAO_EXERCICIO", 9001},
                  {"CODIGO_EMPRESA", 1},
                  {"DATA_INICIO", db::dates::encode(2024, 1, 1)},
                  {"DATA_FINAL", db::dates::encode(2024, 12, 31)},
                  {"CONTADOR_NOME", "Luiz Fernando Prado"},
                  {"CONTADOR_CRC", "MS012345O7"}});
    e.name = "Luiz Fernando Prado";
    e.cpfCnpj = cpfWithCheckDigits("518273649");
    e.stateReg = "ISENTO";
    e.personType = "F";
    e.customer = e.supplier = false;
    e.extra = {{"FONE", "(67) 99812-3344"}, {"E_MAIL", "luiz.prado@contabil.example"}};
    b.addEntity(e);

    // São Paulo: a GRF category, and entries of it carried by a truck.
    if (!exists(conn, "SELECT COUNT(*) FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 4 AND UF = "
                      "'SP'"))
        return;
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 23},
                                                  {"DESCRICAO", "Compra de carne (GRF)"},
                                                  {"LIVRO_FISCAL", 1},
                                                  {"REGISTRO_50", 1},
                                                  {"REGISTRO_54", 1},
                                                  {"TIPO_REGISTRO_54", "I"},
                                                  {"REGISTRO_88_GRF", 1}});
    b.insert("KORVA_MAT.MODALIDADE_TRANSPORTE", {{"ID_MODALIDADE_TRANSPORTE", 1},
                                                 {"DESCRICAO", "Rodoviário"},
                                                 {"CODIGO_MODALIDADE_TRANSPORTE", 1},
                                                 {"UTILIZA_PLACA", 1}});
    b.insert("KORVA_VEN.TRANSPORTADORA", {{"CODIGO_TRANSPORTADORA", 1},
                                          {"RAZAO_SOCIAL", "Expresso Serra do Mar Ltda"},
                                          {"CGC", "61.234.567/0001-90"},
                                          {"UF", "SP"},
                                          {"INSCRICAO_ESTADUAL", "110.234.567.118"},
                                          {"PLACA_VEICULO", "FRG 4A21"},
                                          {"UF_PLACA", "SP"}});
    b.insert("KORVA_FIS.PRODUTO_SEFAZ_GRF",
             {{"CODIGO_MATERIAL", 1003}, {"CODIGO_PRODUTO_GRF", "0201300010"}});
    e = EntityData{};
    e.name = "Frigorífico Vale do Paraíba Ltda";
    e.cpfCnpj = cnpjWithCheckDigits("601234560001");
    e.stateReg = stateRegistrationWithCheckDigits("SP", "6451234561");
    e.uf = "SP";
    e.municipality = 3549904;
    e.supplier = true;
    const long fornecedor = b.addEntity(e);
    conn.execute("UPDATE KORVA_MAT.FORNECEDOR SET CGC = :c WHERE ID_ENTIDADE = :e",
                 {{"c", e.cpfCnpj, db::DataType::Text}, {"e", fornecedor, db::DataType::Integer}});
    NoteData g;
    g.company = 4;
    g.entity = fornecedor;
    g.category = 23;
    g.number = 77801;
    g.issued = march(12);
    g.entered = march(13);
    // The first is bought FOB (freight on the company), the second CIF.
    g.extra = {{"CODIGO_TRANSPORTADORA", 1}, {"PLACA_VEICULO", "GHT 7B90"},
               {"UF_PLACA", "MG"},           {"DATA_LIVRO", march(13)},
               {"TIPO_FRETE", "F"},          {"MODALIDADE_FRETE", 1}};
    ItemData alcatra = exempt(1003, "Alcatra bovina resfriada", 2102, 1200, 36.5);
    alcatra.unit = "KG";
    ItemData picanha = exempt(1004, "Picanha bovina congelada", 2102, 300, 58.0);
    picanha.unit = "KG";
    b.addIncoming(g, {alcatra, picanha});
    g.number = 77855;
    g.issued = march(26);
    g.entered = march(26);
    g.extra = {{"CODIGO_TRANSPORTADORA", 1},
               {"DATA_LIVRO", march(26)},
               {"TIPO_FRETE", "C"},
               {"MODALIDADE_FRETE", 0}};
    b.addIncoming(g, {alcatra});
}

} // namespace erpdb::detail
