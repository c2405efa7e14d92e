#include "efd/v004/primeira_geracao_fixture.h"

#include "efd/codes/003.h"

namespace {

// Company 1 with the exercises of 2009 to 2011: the transport documents of 002, 003 and 004.
class BlocoD003 : public PrimeiraGeracaoFixture {
protected:
    BlocoD003() : PrimeiraGeracaoFixture(2009, efd::kVersao003) {}
    void SetUp() override {
        PrimeiraGeracaoFixture::SetUp();
        erpdb::Builder b = builder();
        b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
                 {{"ID_MODELO_DOCUMENTO_EFD", 908}, {"CODIGO", "08"}});
        b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
                 {{"ID_MODELO_DOCUMENTO_EFD", 957}, {"CODIGO", "57"}});
        b.insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 957},
                                                {"DESCRICAO", "CT-e"},
                                                {"LIVRO_FISCAL", 1},
                                                {"ID_MODELO_DOCUMENTO_EFD", 957},
                                                {"EFD_REGISTRO0150", 1},
                                                {"EFD_REGISTROD100", 1}});
        erpdb::Columns c = {
            {"DESCRICAO", "Frete"}, {"LIVRO_FISCAL", 1}, {"ID_MODELO_DOCUMENTO_EFD", 908}};
        for (const char *r : {"0150", "D100", "D160", "D162"})
            c[std::string("EFD_REGISTRO") + r] = 1;
        c["CATEGORIA"] = 908;
        b.insert("KORVA_VEN.CATEGORIA_PEDIDO", c);
        c.erase("CATEGORIA");
        c["SEQUENCIAL_CATEGORIA_ENTRADA"] = 908;
        b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", c);
        c = {{"CATEGORIA", 909}, {"DESCRICAO", "Venda"}, {"LIVRO_FISCAL", 1}};
        b.insert("KORVA_VEN.CATEGORIA_PEDIDO", c);
        // The freight's cities, and those of the parties' postal codes.
        for (const auto &[codigo, uf] : {std::pair{3550308, "SP"}, std::pair{5003207, "MS"}})
            b.insert("KORVA_FIN.CIDADE",
                     {{"CODIGO_MUNICIPIO", codigo}, {"UF", uf}, {"CODIGO_MUNICIPIO_IBGE", codigo}});
        for (const auto &[cep, codigo] :
             {std::pair{"01001-000", 3550308}, std::pair{"79002-000", 5002704}})
            b.insert("KORVA_FIN.CEP", {{"CEP", cep}, {"CODIGO_MUNICIPIO", codigo}});
        remetente = b.addEntity({.name = "Remetente",
                                 .cpfCnpj = "60.701.190/0001-04",
                                 .stateReg = "110.042.490.114",
                                 .uf = "SP",
                                 .municipality = 3550308,
                                 .customer = true,
                                 .extra = {{"CEP", "01001-000"}}});
        destinatario = b.addEntity({.name = "Destinatario",
                                    .cpfCnpj = "529.982.247-25",
                                    .stateReg = "ISENTO",
                                    .uf = "MS",
                                    .municipality = 5002704,
                                    .personType = "F",
                                    .customer = true,
                                    .extra = {{"CEP", "79002-000"}}});
    }
    // In March of `ano`: a CT-e of model 08 issued on the 9th (80) carrying sale 70 of 12,5
    // volumes, the same cancelled (81), one received (82) that its electronic note records as of
    // the company's own issue, with a stored key, and a model 57 CT-e (83), all of freight mode 0.
    void documentos(int ano) {
        erpdb::Builder b = builder();
        erpdb::NoteData venda;
        venda.entity = destinatario;
        venda.number = 70;
        venda.issued = data(ano, 3, 8);
        venda.category = 909;
        venda.extra = {
            {"QUANTIDADE_VOLUMES", 12.5}, {"PESO_BRUTO", 130.0}, {"PESO_LIQUIDO", 125.0}};
        erpdb::ItemData item;
        item.quantity = 125;
        item.unitPrice = 2;
        const long carga = b.addOutgoing(venda, {item});
        for (const auto &[numero, situacao, modelo] :
             {std::tuple{80L, "N", "08"}, std::tuple{81L, "C", "08"}, std::tuple{83L, "N", "57"}}) {
            erpdb::NoteData n;
            n.entity = remetente;
            n.model = modelo;
            n.number = numero;
            n.issued = data(ano, 3, 9);
            n.situation = situacao;
            n.category = numero == 83 ? 957 : 908;
            n.extra = {{"VALOR_TOTAL", 200.0}, {"MODALIDADE_FRETE", 0}};
            b.insert("KORVA_PEC.FRETE_CTRC", {{"ID_FRETE_CTRC", numero * 10000 + ano},
                                              {"SEQUENCIAL_NOTA_SAIDA", b.addOutgoing(n, {})},
                                              {"SEQUENCIAL_NOTA_CARGA", carga},
                                              {"CODIGO_EMPRESA", 1},
                                              {"NUMERO_CTRC", numero},
                                              {"SERIE", "1"},
                                              {"DATA_EMISSAO", data(ano, 3, 9)},
                                              {"CODIGO_MUNICIPIO_COLETA", 3550308},
                                              {"CODIGO_MUNICIPIO_ENTREGA", 5003207},
                                              {"VALOR_FRETE", 200.0},
                                              {"ID_ENTIDADE_REMETENTE", remetente},
                                              {"ID_ENTIDADE_DESTINATARIO", destinatario}});
        }
        erpdb::NoteData recebido;
        recebido.entity = remetente;
        recebido.model = "08";
        recebido.number = 82;
        recebido.issued = data(ano, 3, 10);
        recebido.category = 908;
        recebido.ownIssue = true;
        recebido.extra = {{"VALOR_TOTAL", 90.0},
                          {"MODALIDADE_FRETE", 0},
                          {"CHAVE_ACESSO", "50100311222333000181570010000000821008020100"}};
        b.addIncoming(recebido, {});
        // Voided CT-e numbers: 15 and 16 of the company in March, 17 in April, 18 of company 2.
        for (const auto &[id, empresa, primeiro, ultimo, dia] :
             {std::tuple{ano * 10 + 1, 1, 15, 16, data(ano, 3, 20)},
              std::tuple{ano * 10 + 2, 1, 17, 17, data(ano, 4, 1)},
              std::tuple{ano * 10 + 3, 2, 18, 18, data(ano, 3, 20)}})
            b.insert("KORVA_MAT.INUTILIZACAO_CTE", {{"ID_INUTILIZACAO_CTE", id},
                                                    {"CODIGO_EMPRESA", empresa},
                                                    {"SERIE", " 2"},
                                                    {"NUMERO_INICIAL", primeiro},
                                                    {"NUMERO_FINAL", ultimo},
                                                    {"DATA_INUTILIZACAO", dia}});
    }
    long remetente = 0, destinatario = 0;
};

// The same documents through 002, 003 and 004: 003 keys a CT-e it issued from its freight
// record whatever its model (none when cancelled), a received one is issued by another (1)
// without key; D160 takes the freight's cities and the registrations without separators; D162
// the volumes as stored. 002 writes no key nor type; 004 keys only the model 57 CT-e and gives
// the model 08 one a single blank, typed "0", and the received one no key though its note
// stores one; it keeps the issuer of the note, the postal codes' cities and whole volumes, and
// lists the company's CT-e numbers voided in the period without children. Every code writes
// IND_FRT 9 whatever the freight mode.
TEST_F(BlocoD003, TransportDocumentsOfTheThreeCodes) {
    struct Caso {
        const efd::VersaoEfd *versao;
        int ano;
        std::vector<std::string> linhas;
    };
    const std::vector<Caso> casos = {
        {&efd::kVersao003,
         2010,
         {"|D100|0|1|1|08|00|1||82||10032010|10032010|||90,00|0,00|9|90,00|0,00|0,00|90,00|||",
          "|D100|1|0|1|08|00|1||80|50100311222333000181570010000000801008020106|09032010|"
          "09032010|0||200,00|0,00|9|200,00|0,00|0,00|200,00|||",
          "|D160||60701190000104|110042490114|3550308|52998224725|ISENTO|5003207|",
          "|D162|08|1|70|08032010|250,00||12,5|130,00|125,00|",
          "|D100|1|0||08|02|1||81|||||||||||||||",
          "|D100|1|0|1|57|00|1||83|50100311222333000181570010000000831008320101|09032010|"
          "09032010|0||200,00|0,00|9|200,00|0,00|0,00|200,00|||"}},
        {&efd::kVersao002,
         2009,
         {"|D100|0|1|1|08|00|1||82||10032009|10032009|||90,00|0,00|9|90,00|0,00|0,00|90,00|||",
          "|D100|1|0|1|08|00|1||80||09032009|09032009|||200,00|0,00|9|200,00|0,00|0,00|200,00|||",
          "|D160||60701190000104|110042490114|3550308|52998224725|ISENTO|5003207|",
          "|D162|08|1|70|08032009|250,00||12,5|130,00|125,00|",
          "|D100|1|0||08|02|1||81|||||||||||||||",
          "|D100|1|0|1|57|00|1||83||09032009|09032009|||200,00|0,00|9|200,00|0,00|0,00|200,00|||"}},
        {&efd::kVersao203,
         2011,
         {"|D100|0|0|1|08|00|1||82||10032011|10032011|||90,00|0,00|9|90,00|0,00|0,00|90,00|||",
          "|D100|1|0|1|08|00|1||80||09032011|09032011|0||200,00|0,00|9|200,00|0,00|0,00|200,00|||",
          "|D160||60701190000104|110042490114|3550308|52998224725||5002704|",
          "|D162|08|1|70|08032011|250,00||12|130,00|125,00|",
          "|D100|1|0||08|02|1||81|||||||||||||||",
          "|D100|1|0|1|57|00|1||83|50110311222333000181570010000000831008320111|09032011|"
          "09032011|0||200,00|0,00|9|200,00|0,00|0,00|200,00|||",
          "|D100|1|0||57|05|2||15|||||||||||||||", "|D100|1|0||57|05|2||16|||||||||||||||"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.versao->codigo);
        documentos(c.ano);
        ASSERT_TRUE(rodaMarco(c.ano, *c.versao)) << ::testing::PrintToString(mensagens);
        std::vector<std::string> d;
        for (const std::string &l : linhas())
            if (l.rfind("|D1", 0) == 0)
                d.push_back(l);
        EXPECT_EQ(d, c.linhas);
        ExpectValidaEfd(bytes());
    }
}

// A cancelled bill issued (60, series " U1") and a bill received in a 0460 category with a
// text (61), through 003, 002 and 004: 003 keeps the series and makes the cancelled bill a
// subscriber's; the received bill points at its text for the tax authority (0450) and its line
// names its 0460 code (in 002 too, whose 2009 profile "B" leaves the issued bill out). 004 removes
// the blanks of the series, points at the complementary text and names no observation. No code
// lists a cancelled bill's items.
TEST_F(BlocoD003, CommunicationBillsOfTheTwoCodes) {
    executa("UPDATE KORVA_FIS.EMPRESA SET PERFIL_EFD = 'A' WHERE CODIGO_EMPRESA = 1");
    erpdb::Builder b = builder();
    b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
             {{"ID_MODELO_DOCUMENTO_EFD", 922}, {"CODIGO", "22"}});
    erpdb::Columns c = {
        {"DESCRICAO", "Telefone"}, {"LIVRO_FISCAL", 1}, {"ID_MODELO_DOCUMENTO_EFD", 922}};
    for (const char *r : {"0150", "0450", "0460", "D500", "D510", "D590"})
        c[std::string("EFD_REGISTRO") + r] = 1;
    c["CATEGORIA"] = 922;
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", c);
    c.erase("CATEGORIA");
    c["SEQUENCIAL_CATEGORIA_ENTRADA"] = 922;
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", c);
    b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 1009},
                                    {"NOME", "Telefonia"},
                                    {"UNIDADE_MEDIDA", "UN"},
                                    {"TIPO_MATERIAL", "S"},
                                    {"CLASSE_COMUNICACAO", "0101"}});
    erpdb::ItemData servico;
    servico.material = 1009;
    servico.unit = "UN";
    servico.cfop = 5303;
    servico.quantity = 1;
    servico.unitPrice = 80.55;
    servico.icmsRate = 25;
    struct Caso {
        const efd::VersaoEfd *versao;
        int ano;
        std::vector<std::string> linhas;
    };
    const std::vector<Caso> casos = {
        {&efd::kVersao003,
         2010,
         {"|0450|000002|Telefonia fixa|", "|0460|000002|Conta 61|",
          "|D500|0|1|1|22|00|1||61|04032010|04032010|80,55|0,00|80,55|0|0|0|80,55|20,14|000002||||"
          "1|",
          "|D590|000|1303|25,00|80,55|80,55|20,14|0,00|0,00|0,00|000002|",
          "|D500|1|0||22|02| U1||60|04032010||||||||||||||1|"}},
        {&efd::kVersao002,
         2009,
         {"|0450|000004|Telefonia fixa|", "|0460|000004|Conta 61|",
          "|D500|0|1|1|22|00|1||61|04032009|04032009|80,55|0,00|80,55|0|0|0|80,55|20,14|000004||||",
          "|D590|000|1303|25,00|80,55|80,55|20,14|0,00|0,00|0,00|000004|"}},
        {&efd::kVersao203,
         2011,
         {"|0450|000006|Conta 61|",
          "|D500|0|1|1|22|00|1||61|04032011|04032011|80,55|0,00|80,55|0|0|0|80,55|20,14|000006||||"
          "1|",
          "|D590|000|1303|25,00|80,55|80,55|20,14|0,00|0,00|0,00||",
          "|D500|1|0||22|02|U1||60|04032011|||||||||||||||"}},
    };
    for (const Caso &x : casos) {
        SCOPED_TRACE(x.versao->codigo);
        erpdb::NoteData conta;
        conta.entity = destinatario;
        conta.model = "22";
        conta.series = " U1";
        conta.number = 60;
        conta.issued = data(x.ano, 3, 4);
        conta.situation = "C";
        conta.category = 922;
        conta.extra = {{"INF_COMPLEMENTARES", "Conta 60"}};
        b.addOutgoing(conta, {servico});
        conta.entity = remetente;
        conta.series = "1";
        conta.number = 61;
        conta.situation = "N";
        conta.extra = {{"INF_COMPLEMENTARES", "Conta 61"},
                       {"INFORMACOES_ADICIONAIS_FISCO", "Telefonia fixa"}};
        servico.cfop = 1303;
        b.addIncoming(conta, {servico});
        servico.cfop = 5303;
        ASSERT_TRUE(rodaMarco(x.ano, *x.versao)) << ::testing::PrintToString(mensagens);
        std::vector<std::string> d;
        for (const std::string &l : linhas())
            if (l.rfind("|D5", 0) == 0 || l.rfind("|04", 0) == 0)
                d.push_back(l);
        EXPECT_EQ(d, x.linhas);
        ExpectValidaEfd(bytes());
    }
}

// A model 07 transport note with a product's service item and one without items: 003 codes
// the item "P" + its product's code, 004 by the material's type; the note without items is one
// "SERVICO TRANSPORTE".
TEST_F(BlocoD003, Model07ItemsOfTheTwoCodes) {
    erpdb::Builder b = builder();
    b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
             {{"ID_MODELO_DOCUMENTO_EFD", 907}, {"CODIGO", "07"}});
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 907},
                                            {"DESCRICAO", "Transporte"},
                                            {"LIVRO_FISCAL", 1},
                                            {"ID_MODELO_DOCUMENTO_EFD", 907},
                                            {"EFD_REGISTRO0150", 1},
                                            {"EFD_REGISTROD100", 1},
                                            {"EFD_REGISTROD110", 1},
                                            {"EFD_REGISTRO0190", 1},
                                            {"EFD_REGISTRO0200", 1}});
    b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 77},
                                    {"NOME", "Frete"},
                                    {"UNIDADE_MEDIDA", "UN"},
                                    {"TIPO_MATERIAL", "S"}});
    b.insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", 77},
                                   {"CODIGO_MATERIAL", 77},
                                   {"DESCRICAO", "Frete"},
                                   {"PRINCIPAL", 1}});
    erpdb::ItemData frete;
    frete.material = 77;
    frete.unit = "UN";
    frete.cfop = 5353;
    frete.quantity = 1;
    frete.unitPrice = 150;
    for (const auto &[versao, ano, codigo] :
         {std::tuple{&efd::kVersao003, 2010, "P77"}, std::tuple{&efd::kVersao203, 2011, "M77"}}) {
        SCOPED_TRACE(versao->codigo);
        erpdb::NoteData n;
        n.entity = remetente;
        n.model = "07";
        n.number = 90;
        n.issued = data(ano, 3, 9);
        n.category = 907;
        b.addOutgoing(n, {frete});
        n.number = 91;
        n.extra = {{"VALOR_TOTAL", 40.0}};
        b.addOutgoing(n, {});
        ASSERT_TRUE(rodaMarco(ano, *versao)) << ::testing::PrintToString(mensagens);
        EXPECT_EQ(de("D110"),
                  (std::vector<std::string>{std::string("|D110|1|") + codigo + "|150,00|0|",
                                            "|D110|1|SERVICO TRANSPORTE|40,00|0|"}));
        // 0200 lists the item D110 names, and 0190 its unit.
        size_t listado = 0;
        for (const std::string &l : de("0200"))
            listado += l.rfind(std::string("|0200|") + codigo + "|", 0) == 0;
        EXPECT_EQ(listado, 1u);
        EXPECT_EQ(de("0190"), std::vector<std::string>{"|0190|UN|UN|"});
    }
}

// Transport documents without items of model 07 (exit 95, purchase 96, a cancelled exit 97)
// and of a purchase category without D110 (98, model 08), with ICMS tax rows (exempt first,
// then taxed) and an IPI row that counts nowhere; exit 94 (model 08) lists an item of CST 090
// beside its own tax row. 004 writes a row per CFOP and rate of the exit's tax rows and the
// smallest type's CST; 003 and 002 one row per note from its totals and its first row's type.
// 004 counts no base on a 040 or 090 line. D100 takes a document's base and tax from its note
// when it has no items.
TEST_F(BlocoD003, D190OfTransportDocumentsWithoutItems) {
    erpdb::Builder b = builder();
    b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
             {{"ID_MODELO_DOCUMENTO_EFD", 917}, {"CODIGO", "07"}});
    erpdb::Columns c = {{"DESCRICAO", "Transporte"},      {"LIVRO_FISCAL", 1},
                        {"ID_MODELO_DOCUMENTO_EFD", 917}, {"EFD_REGISTRO0150", 1},
                        {"EFD_REGISTRO0190", 1},          {"EFD_REGISTRO0200", 1},
                        {"EFD_REGISTROD100", 1},          {"EFD_REGISTROD110", 1}};
    c["CATEGORIA"] = 917;
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", c);
    c.erase("CATEGORIA");
    c["SEQUENCIAL_CATEGORIA_ENTRADA"] = 917;
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", c);
    c["SEQUENCIAL_CATEGORIA_ENTRADA"] = 918;
    c["ID_MODELO_DOCUMENTO_EFD"] = 908;
    c["EFD_REGISTROD110"] = 0;
    c["EFD_REGISTROD190"] = 1;
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", c);
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 919},
                                            {"DESCRICAO", "Frete com itens"},
                                            {"LIVRO_FISCAL", 1},
                                            {"ID_MODELO_DOCUMENTO_EFD", 908},
                                            {"EFD_REGISTRO0150", 1},
                                            {"EFD_REGISTROD100", 1},
                                            {"EFD_REGISTROD190", 1}});
    erpdb::ItemData frete;
    frete.cfop = 5353;
    frete.cstIcms = "090";
    frete.unitPrice = 150;
    frete.icmsRate = 12;
    struct Tributo {
        int imposto, tipo;
        double base, valor;
        int cfop;
        double aliquota, correspondente;
    };
    long id = 0;
    auto tributos = [&](long nota, bool entrada, const std::vector<Tributo> &ts) {
        for (const Tributo &t : ts) {
            erpdb::Columns r = {
                {entrada ? "ID_TRIBUTACAO_ENTRADA" : "ID_TRIBUTACAO_SAIDA", ++id},
                {entrada ? "SEQUENCIAL_NOTA_ENTRADA" : "SEQUENCIAL_NOTA_SAIDA", nota},
                {"CODIGO_TIPO_IMPOSTO", t.imposto},
                {"CODIGO_TIPO_TRIBUTACAO", t.tipo},
                {"BASE_CALCULO", t.base},
                {entrada ? "IMPOSTO_CREDITADO" : "IMPOSTO_DEBITADO", t.valor},
                {"CODIGO_NATUREZA_OPERACAO", t.cfop},
                {"ALIQUOTA", t.aliquota}};
            if (!entrada)
                r["ALIQUOTA_ICMS_CORRESP"] = t.correspondente;
            b.insert(entrada ? "KORVA_MAT.TRIBUTACAO_ENTRADA" : "KORVA_FIS.TRIBUTACAO_SAIDA", r);
        }
    };
    struct Caso {
        const efd::VersaoEfd *versao;
        int ano;
        std::vector<std::string> linhas;
    };
    const std::vector<Caso> casos = {
        {&efd::kVersao203,
         2011,
         {"D100 96 200,00 24,00 110,00", "|D190|000|2353|12,00|310,00|200,00|24,00|0,00||",
          "D100 98 270,00 32,40 0,00", "|D190|000|2352|12,00|270,00|270,00|32,40|0,00||",
          "D100 94 150,00 18,00 0,00", "|D190|090|5353|12,00|150,00|0,00|18,00|0,00||",
          "D100 95 401,50 48,18 130,00", "|D190|000|6353|12,00|401,50|401,50|48,18|0,00||",
          "|D190|040|5352|7,00|130,00|0,00|0,00|0,00||", "D100 97   "}},
        {&efd::kVersao003,
         2010,
         {"D100 96 200,00 24,00 110,00", "|D190|040|2353|12,00|310,00|200,00|24,00|0,00||",
          "D100 98 270,00 32,40 0,00", "|D190|000|2352|12,00|270,00|270,00|32,40|0,00||",
          "D100 94 150,00 18,00 0,00", "|D190|090|5353|12,00|150,00|150,00|18,00|0,00||",
          "D100 95 401,50 48,18 130,00", "|D190|040|6353|12,00|531,50|401,50|48,18|0,00||",
          "D100 97   "}},
        {&efd::kVersao002,
         2009,
         {"D100 96 200,00 24,00 110,00", "|D190|040|2353|12,00|310,00|200,00|24,00|0,00||",
          "D100 98 270,00 32,40 0,00", "|D190|000|2352|12,00|270,00|270,00|32,40|0,00||",
          "D100 94 150,00 18,00 0,00", "|D190|090|5353|12,00|150,00|150,00|18,00|0,00||",
          "D100 95 401,50 48,18 130,00", "|D190|040|6353|12,00|531,50|401,50|48,18|0,00||",
          "D100 97   "}},
    };
    for (const Caso &x : casos) {
        SCOPED_TRACE(x.versao->codigo);
        erpdb::NoteData n;
        n.entity = remetente;
        n.model = "08";
        n.number = 94;
        n.issued = data(x.ano, 3, 12);
        n.category = 919;
        tributos(b.addOutgoing(n, {frete}), false, {{1, 1, 150.0, 18.0, 5353, 12, 0}});
        n.model = "07";
        n.number = 95;
        n.category = 917;
        n.extra = {{"VALOR_TOTAL", 531.5}};
        const std::vector<Tributo> saida = {{1, 2, 130.0, 0, 5352, 0, 7},
                                            {1, 1, 380.0, 45.6, 6353, 12, 0},
                                            {1, 1, 21.5, 2.58, 6353, 12, 0},
                                            {2, 1, 999.0, 99.0, 7949, 10, 0}};
        tributos(b.addOutgoing(n, {}), false, saida);
        n.number = 97;
        n.situation = "C";
        tributos(b.addOutgoing(n, {}), false, saida);
        n.situation = "N";
        n.number = 96;
        n.extra = {{"VALOR_TOTAL", 310.0}};
        tributos(b.addIncoming(n, {}), true,
                 {{1, 2, 110.0, 0, 1352, 0, 0},
                  {1, 1, 200.0, 24.0, 2353, 12, 0},
                  {2, 1, 888.0, 88.0, 3949, 10, 0}});
        n.model = "08";
        n.number = 98;
        n.category = 918;
        n.extra = {{"VALOR_TOTAL", 270.0}};
        tributos(b.addIncoming(n, {}), true, {{1, 1, 270.0, 32.4, 2352, 12, 0}});
        ASSERT_TRUE(rodaMarco(x.ano, *x.versao)) << ::testing::PrintToString(mensagens);
        // Each D190 under its document's number, base, tax and untaxed amount.
        std::vector<std::string> d;
        for (const std::string &l : linhas())
            if (l.rfind("|D190", 0) == 0) {
                d.push_back(l);
            } else if (l.rfind("|D100", 0) == 0) {
                std::vector<std::string> f;
                for (size_t p = 1, q; (q = l.find('|', p)) != std::string::npos; p = q + 1)
                    f.push_back(l.substr(p, q - p));
                d.push_back("D100 " + f[8] + " " + f[18] + " " + f[19] + " " + f[20]);
            }
        EXPECT_EQ(d, x.linhas);
        ExpectValidaEfd(bytes());
    }
}

} // namespace
