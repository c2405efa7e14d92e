#include "efd/v004/primeira_geracao_fixture.h"

#include "efd/codes/003.h"
#include "efd/engine/edicoes.h"
#include "efd/v004/layout.h"

#include "ui/dbgrid.h"

#include <sstream>

namespace {

// Company 1 with the exercises of 2008 to 2011, written through the forms of codes 002 to 004.
class Layout002 : public PrimeiraGeracaoFixture {
protected:
    Layout002() : PrimeiraGeracaoFixture(2008, efd::kVersao002) {}
    long cliente(const std::string &inscricao) {
        erpdb::EntityData e;
        e.name = "Cliente";
        e.cpfCnpj = "60701190000104";
        e.stateReg = inscricao;
        e.uf = "MS";
        e.customer = true;
        return builder().addEntity(e);
    }
    void categoriaDeVendas() {
        builder().insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 90},
                                                        {"DESCRICAO", "Venda"},
                                                        {"LIVRO_FISCAL", 1},
                                                        {"EFD_REGISTRO0150", 1},
                                                        {"EFD_REGISTROC100", 1},
                                                        {"EFD_REGISTROC190", 1}});
    }
};

TEST(Layout002Declaracao, Is003WithoutTheRegistrationCheckAndTheContingencyRecords) {
    const efd::Layout l = efd::Layout002();
    EXPECT_EQ(l.codigo, "002");
    for (const char *ausente : {"1700", "1710", "C114", "G110"})
        EXPECT_EQ(efd::EncontraRegistro(l, ausente), nullptr) << ausente;
    for (const char *consulta :
         {"Q_Inscricao_0150", "Q_inscricao_estadual_0015", "Q_Incluir_Inscricao_0150"})
        EXPECT_EQ(l.consultas.count(consulta), 0u) << consulta;
    // Its inconsistency report names the notes without a category alone, none of the keys.
    const std::string relatorio = l.consultas.at("Q_Inscricao");
    EXPECT_NE(relatorio.find("'Notas sem Categoria (fora do arquivo)' RELATORIO"),
              std::string::npos);
    EXPECT_EQ(relatorio.find("CLAUSULA_IN C"), std::string::npos);
    for (const char *acao : {"inscrições 0015", "limpa a tabela 0150", "participantes 0150"})
        EXPECT_THROW(efd::EncontraAcao(const_cast<efd::Layout &>(l), acao), std::logic_error);
    EXPECT_EQ(std::string(efd::EncontraRegistro(l, "0150")->sql).find("TEMP_INSCRICAO"),
              std::string::npos);
    EXPECT_EQ(efd::CamposDe(*efd::EncontraRegistro(l, "C190")), 11);
    const efd::VersaoEfd *v = efd::EncontraVersaoEfd("002");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->classe, "TF_ExportacaoEFD202");
    EXPECT_EQ(v->caption, "Escrituração Fiscal Digital  - V. 2.0.2");
    EXPECT_EQ(v->vizinho, "003");
}

// 002 has no period guard (2008 is written), checks the exercise as 003 does and writes the
// profile "B" whatever the company's.
TEST_F(Layout002, WritesAnyPeriodWithAnExerciseAndRefusesOneWithout) {
    executa("UPDATE KORVA_FIS.EMPRESA SET PERFIL_EFD = 'A' WHERE CODIGO_EMPRESA = 1");
    ASSERT_TRUE(roda("01/03/2008", "31/03/2008")) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(de("0000").at(0).substr(0, 24), "|0000|002|0|01032008|310");
    const std::string l0000 = de("0000").at(0);
    EXPECT_EQ(l0000.substr(l0000.size() - 5), "|B|0|");
    EXPECT_EQ(linha("1001"), "|1001|1|");
    EXPECT_TRUE(de("1700").empty());
    ExpectValidaEfd(bytes());

    mensagens.clear();
    EXPECT_FALSE(roda("01/03/2012", "31/03/2012"));
    EXPECT_EQ(mensagens,
              std::vector<std::string>{"Não existe Configuração do Exercício cadastrada para o Ano "
                                       "relativo ao período selecionado! "});
}

// 0150 straight from the note: an invalid registration goes in as the note has it, with
// nothing under key 7 and no report question; 003 checks it and lists its participant.
TEST_F(Layout002, WritesAParticipantsRegistrationAsTheNoteHasIt) {
    categoriaDeVendas();
    builder().insert("KORVA.CONFIG_KORVA", {{"ID_CONFIG", 1}, {"VALIDAR_INSCRICAO_ESTADUAL", 1}});
    const long c = cliente("281234567");
    for (const auto &[versao, ano, chave7] :
         {std::tuple{&efd::kVersao002, 2009, 0}, std::tuple{&efd::kVersao003, 2010, 1}}) {
        SCOPED_TRACE(versao->codigo);
        erpdb::ItemData i;
        i.material = 1;
        i.cfop = 5101;
        i.quantity = 2;
        i.unitPrice = 10;
        venda(c, ano, 90, i);
        mensagens.clear();
        ASSERT_TRUE(rodaMarco(ano, *versao)) << ::testing::PrintToString(mensagens);
        EXPECT_EQ(escalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 7").toInteger(),
                  chave7);
        if (chave7 == 0) {
            ASSERT_EQ(de("0150").size(), 1u);
            EXPECT_NE(de("0150").at(0).find("|281234567|"), std::string::npos) << de("0150").at(0);
            // The fixture's file breaks six of the validator's rules (addresses, the
            // accountant, the sale's key).
            EXPECT_EQ(mensagens, std::vector<std::string>{"Arquivo gerado, mas 6 regras do "
                                                          "validador não são atendidas. Deseja "
                                                          "visualizá-las ?"});
        }
    }
}

// C190 of one item with freight through the three codes: the operation is the document's, the
// freight in (002 without COD_OBS).
TEST_F(Layout002, C190ThroughTheThreeCodes) {
    categoriaDeVendas();
    const long c = cliente("ISENTO");
    for (const auto &[versao, ano, c190] :
         {std::tuple{&efd::kVersao002, 2009, "|C190|000|5101|12,00|110,01|"},
          std::tuple{&efd::kVersao003, 2010, "|C190|000|5101|12,00|110,01|"},
          std::tuple{&efd::kVersao203, 2011, "|C190|000|5101|12,00|110,01|"}}) {
        SCOPED_TRACE(versao->codigo);
        erpdb::ItemData i;
        i.material = 1;
        i.cfop = 5101;
        i.quantity = 1;
        i.unitPrice = 100.01;
        i.icmsRate = 12;
        i.extra = {{"VALOR_FRETE", 10.0}};
        venda(c, ano, 90, i);
        ASSERT_TRUE(rodaMarco(ano, *versao)) << ::testing::PrintToString(mensagens);
        ASSERT_EQ(de("C190").size(), 1u);
        const std::string l = de("C190").at(0);
        EXPECT_EQ(l.substr(0, std::string(c190).size()), c190);
        EXPECT_EQ(std::count(l.begin(), l.end(), '|'), versao == &efd::kVersao002 ? 12 : 13);
    }
}

// An own NF-e cancelled in March: its line keeps its identification alone, and from January 2011
// (004) its access key too.
TEST_F(Layout002, ACancelledOwnNfeGivesItsKeyFrom2011) {
    categoriaDeVendas();
    const long c = cliente("ISENTO");
    for (const auto &[versao, ano, chave] :
         {std::tuple{&efd::kVersao003, 2010, ""},
          std::tuple{&efd::kVersao203, 2011, "50110345123456000187550010000020111000020110"}}) {
        SCOPED_TRACE(versao->codigo);
        erpdb::NoteData n;
        n.entity = c;
        n.number = ano;
        n.issued = data(ano, 3, 10);
        n.category = 90;
        n.situation = "C";
        n.extra = {{"CHAVE_ACESSO",
                    "50" + std::to_string(ano % 100) + "0345123456000187550010000020111000020110"}};
        erpdb::ItemData i;
        i.material = 1;
        i.cfop = 5101;
        i.quantity = 1;
        i.unitPrice = 10;
        builder().addOutgoing(n, {i});
        ASSERT_TRUE(rodaMarco(ano, *versao)) << ::testing::PrintToString(mensagens);
        ASSERT_EQ(de("C100").size(), 1u);
        std::vector<std::string> campos;
        std::istringstream in(de("C100").at(0).substr(1));
        for (std::string x; std::getline(in, x, '|');)
            campos.push_back(x);
        ASSERT_EQ(campos.size(), 29u);
        EXPECT_EQ(campos[5], "02");
        EXPECT_EQ(campos[8], chave);
        EXPECT_EQ(campos[9], "");
    }
}

// The reduction of a sale's items through the three codes, in C190 and C390 (categories that
// feed both). 003 and 004: a complementary note's ("A") item is reduced on its base, which loses
// it; a price-listed item of another category at its list price; any other on its total. 002:
// C190 takes the list price whenever there is one and keeps the base; C390 reduces totals.
// Note 1 (regular): 3 x 15,50 x 40% = 18,60 (on its total 24,00) and 25,00 x 20% = 5,00; a
// listed item without a rate alone under 5102. Note 2 ("A"): 30,60 x 40% = 12,24 and 16,00 x
// 25% = 4,00 (002: 4 x 3,50 x 25% = 3,50 in C190, 20,00 x 25% = 5,00 in C390, 51,00 x 40% =
// 20,40). Note 3 (complementary category, no "A"): 40,00 x 10% = 4,00 (002's C190: 5 x 6,00 x
// 10% = 3,00).
TEST_F(Layout002, TheReductionOfASalesItemsThroughTheThreeCodes) {
    for (const auto &[categoria, complemento] : {std::pair{97, 0}, std::pair{98, 1}})
        builder().insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", categoria},
                                                        {"DESCRICAO", "Venda"},
                                                        {"LIVRO_FISCAL", 1},
                                                        {"NOTA_COMPLEMENTO", complemento},
                                                        {"EFD_REGISTROC100", 1},
                                                        {"EFD_REGISTROC190", 1},
                                                        {"EFD_REGISTROC350", 1},
                                                        {"EFD_REGISTROC390", 1}});
    const long c = cliente("ISENTO");
    auto item = [](double quantidade, double unitario, double base, int cfop,
                   erpdb::Columns extra) {
        erpdb::ItemData i;
        i.cfop = cfop;
        i.quantity = quantidade;
        i.unitPrice = unitario;
        i.icmsRate = 12;
        i.icmsBase = base;
        i.extra = std::move(extra);
        return i;
    };
    struct Caso {
        const efd::VersaoEfd *versao;
        int ano;
        std::vector<std::string> c190, c390;
    };
    // 003 and 004 reduce alike.
    const std::vector<std::string> c190 = {
        "|C190|000|5101|12,00|85,00|61,40|7,37|0,00|0,00|23,60|0,00||",
        "|C190|000|5102|12,00|7,00|7,00|0,84|0,00|0,00|0,00|0,00||",
        "|C190|000|5101|12,00|71,00|30,36|5,59|0,00|0,00|16,24|0,00||",
        "|C190|000|5101|12,00|40,00|40,00|4,80|0,00|0,00|4,00|0,00||"};
    const std::vector<std::string> c390 = {"|C390|000|5101|12,00|85,00|61,40|7,37|23,6||",
                                           "|C390|000|5102|12,00|7,00|7,00|0,84|0||",
                                           "|C390|000|5101|12,00|71,00|30,36|5,59|16,24||",
                                           "|C390|000|5101|12,00|40,00|40,00|4,80|4||"};
    const std::vector<Caso> casos = {
        {&efd::kVersao203, 2011, c190, c390},
        {&efd::kVersao003, 2010, c190, c390},
        {&efd::kVersao002,
         2009,
         {"|C190|000|5101|12,00|85,00|61,40|7,37|0,00|0,00|23,60|0,00|",
          "|C190|000|5102|12,00|7,00|7,00|0,84|0,00|0,00|0,00|0,00|",
          "|C190|000|5101|12,00|71,00|46,60|5,59|0,00|0,00|23,90|0,00|",
          "|C190|000|5101|12,00|40,00|40,00|4,80|0,00|0,00|3,00|0,00|"},
         {"|C390|000|5101|12,00|85,00|61,40|7,37|29||", "|C390|000|5102|12,00|7,00|7,00|0,84|||",
          "|C390|000|5101|12,00|71,00|46,60|5,59|25,4||",
          "|C390|000|5101|12,00|40,00|40,00|4,80|4||"}},
    };
    for (const Caso &x : casos) {
        SCOPED_TRACE(x.versao->codigo);
        const std::vector<std::pair<erpdb::NoteData, std::vector<erpdb::ItemData>>> notas = {
            {{.entity = c, .number = 1, .issued = data(x.ano, 3, 10), .category = 97},
             {item(3, 20, 41.4, 5101,
                   {{"VALOR_UNITARIO_PAUTA", 15.5}, {"REDUCAO_BASE_ICMS", 40.0}}),
              item(2, 12.5, 20, 5101, {{"REDUCAO_BASE_ICMS", 20.0}}),
              item(1, 7, 7, 5102, {{"VALOR_UNITARIO_PAUTA", 9.0}})}},
            {{.entity = c,
              .number = 2,
              .issued = data(x.ano, 3, 11),
              .category = 98,
              .extra = {{"ORIGEM", "A"}}},
             {item(2, 25.5, 30.6, 5101, {{"REDUCAO_BASE_ICMS", 40.0}}),
              item(4, 5, 16, 5101, {{"VALOR_UNITARIO_PAUTA", 3.5}, {"REDUCAO_BASE_ICMS", 25.0}})}},
            {{.entity = c, .number = 3, .issued = data(x.ano, 3, 12), .category = 98},
             {item(5, 8, 40, 5101, {{"VALOR_UNITARIO_PAUTA", 6.0}, {"REDUCAO_BASE_ICMS", 10.0}})}},
        };
        for (const auto &[nota, itens] : notas)
            builder().addOutgoing(nota, itens);
        ASSERT_TRUE(rodaMarco(x.ano, *x.versao)) << ::testing::PrintToString(mensagens);
        EXPECT_EQ(de("C190"), x.c190);
        EXPECT_EQ(de("C390"), x.c390);
    }
}

// C120 of 2009: the incoming note itself, of 5 fields, with its items' PIS and COFINS; no
// import declaration is read.
TEST_F(Layout002, C120IsTheIncomingNoteWithItsPisAndCofins) {
    builder().insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
                     {{"ID_MODELO_DOCUMENTO_EFD", 901}, {"CODIGO", "01"}});
    builder().insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 91},
                                                          {"DESCRICAO", "Compra"},
                                                          {"ID_MODELO_DOCUMENTO_EFD", 901},
                                                          {"LIVRO_FISCAL", 1},
                                                          {"EFD_REGISTROC100", 1},
                                                          {"EFD_REGISTROC120", 1}});
    erpdb::NoteData n;
    n.entity = cliente("ISENTO");
    n.model = "01";
    n.number = 4455;
    n.issued = data(2009, 3, 10);
    n.category = 91;
    erpdb::ItemData a, b;
    a.unitPrice = 100;
    a.extra = {{"VALOR_PIS", 1.65}, {"VALOR_COFINS", 7.6}};
    b.unitPrice = 200;
    b.extra = {{"VALOR_PIS", 3.3}, {"VALOR_COFINS", 15.2}};
    builder().addIncoming(n, {a, b});
    ASSERT_TRUE(roda("01/03/2009", "31/03/2009")) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(de("C120"), std::vector<std::string>{"|C120|1|4455|4,95|22,80|"});
}

// Company 1's stock on 31/03/2009: 12 knives at 3,3333333, 5 steels at 2 and 4 aprons at
// 1,25.
class Layout002Selecao : public Layout002 {
protected:
    void SetUp() override {
        Layout002::SetUp();
        builder().insert("KORVA_MAT.FAMILIA", {{"CODIGO_FAMILIA", 1}, {"IMPRIME_INVENTARIO", 1}});
        builder().insert("KORVA_MAT.ALMOXARIFADO",
                         {{"CODIGO_ALMOXARIFADO", 1}, {"CODIGO_EMPRESA", 1}});
        for (const auto &[material, nome, custo, quantidade] :
             {std::tuple{3001, "Faca de desossa", 3.3333333, 12.0},
              std::tuple{3002, "Chaira", 2.0, 5.0}, std::tuple{3003, "Avental", 1.25, 4.0}}) {
            builder().insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", material},
                                                    {"NOME", nome},
                                                    {"UNIDADE_MEDIDA", "UN"},
                                                    {"TIPO_MATERIAL", "M"},
                                                    {"CODIGO_FAMILIA", 1},
                                                    {"CUSTO_MERCADO", custo},
                                                    {"SITUACAO", "A"}});
            builder().insert("KORVA_MAT.ESTOQUE", {{"CODIGO_ALMOXARIFADO", 1},
                                                   {"CODIGO_MATERIAL", material},
                                                   {"DATA_MOVIMENTO", data(2009, 3, 10)},
                                                   {"QUANTIDADE", quantidade}});
        }
    }
};

// The selection: the load's first mark, the grid's marks and buttons decide block H; the run
// closes the grid's query and "&Gerar Arquivo" waits for a new load.
TEST_F(Layout002Selecao, OnlyTheMarkedRowsCountAndAreWritten) {
    using Form = efd::TF_ExportacaoEFD203;
    struct Caso {
        const char *nome;
        bool seleciona;
        int opcao; // 0 "Marcar Todos", 1 "Desmarcar Todos"
        std::function<void(Form &)> marca;
        std::vector<std::string> h010;
        const char *h005;
    };
    const std::string faca = "|H010|M3001|UN|12,000|3,333333|39,99|0|||246|";
    const std::string chaira = "|H010|M3002|UN|5,000|2,000000|10,00|0|||246|";
    const std::string avental = "|H010|M3003|UN|4,000|1,250000|5,00|0|||246|";
    const std::vector<Caso> casos = {
        {"unticked: the whole stock", false, 0, {}, {faca, chaira, avental}, "54,99"},
        {"Marcar Todos", true, 0, {}, {faca, chaira, avental}, "54,99"},
        {"Desmarcar Todos, no mark", true, 1, {}, {}, nullptr},
        {"Marcar Todos, then b_DesmarcarTodos",
         true,
         0,
         [](Form &f) { f.b_DesmarcarTodos->click(); },
         {},
         nullptr},
        {"two marks of three",
         true,
         1,
         [](Form &f) {
             f.cxGrid1->toggleCheck(0, 3);
             f.cxGrid1->toggleCheck(2, 3);
         },
         {faca, avental},
         "44,99"},
        {"one unmarked, then inverted",
         true,
         0,
         [](Form &f) {
             f.cxGrid1->toggleCheck(1, 3);
             f.b_InverterSelecao->click();
         },
         {chaira},
         "10,00"},
        {"Desmarcar Todos, then b_SelecionarTodos",
         true,
         1,
         [](Form &f) { f.b_SelecionarTodos->click(); },
         {faca, chaira, avental},
         "54,99"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Form f(nullptr, efd::kVersao002);
        f.GerenciarExportacaoEFD(1, data(2009, 3, 1), data(2009, 3, 31), caminho);
        f.showModeless();
        f.CheckBox2->setChecked(true);
        f.CheckBox2Click();
        if (c.seleciona) {
            f.CheckBox1->setChecked(true);
            f.CheckBox1Click();
            EXPECT_FALSE(f.B_Imprime->isEnabled());
            EXPECT_TRUE(f.cxRadioGroup2->isVisible());
            f.cxRadioGroup2->setItemIndex(c.opcao);
            ui::guarded([&] { f.SpeedButton1->click(); });
            ASSERT_EQ(f.cxGrid1->rowCount(), 3);
            EXPECT_EQ(f.cxGrid1->cellText(0, 1), "Faca de desossa");
            if (c.marca)
                c.marca(f);
        }
        mensagens.clear();
        ui::guarded([&] { f.B_Imprime->click(); });
        ASSERT_TRUE(f.ArquivoGerado()) << ::testing::PrintToString(mensagens);
        EXPECT_EQ(de("H010"), c.h010);
        if (c.h005) {
            EXPECT_EQ(linha("H001"), "|H001|0|");
            EXPECT_EQ(linha("H005"), std::string("|H005|31032009|") + c.h005 + "|");
        } else {
            EXPECT_EQ(linha("H001"), "|H001|1|");
            EXPECT_TRUE(de("H005").empty());
        }
        // Keys 10 and 11 hold the written items alone: 0200 lists them.
        EXPECT_EQ(de("0200").size(), c.h010.size());
        if (c.seleciona) {
            EXPECT_FALSE(f.Q_RegistroH005_H010.active());
            EXPECT_FALSE(f.B_Imprime->isEnabled());
        }
        ExpectValidaEfd(bytes());
    }
}

// The same month in 2009 and 2010: a complementary consumer note of an adjustment ("A") with a
// reduced base (C390), and a power bill received in a 0460 category with a text (C500, C590).
// 003 reduces the note's base and takes the reduction on it; 002 reduces the total and keeps
// the base and names the bill's 0460 code in C590 (padded as 0460 writes it). C500's connection
// type and voltage group (fields 26 and 27, empty) and D500's subscriber type (field 24) are the
// layout's from January 2010: 2009's lines end before them. The ids: 2010's sale 1, note 2, bill
// 3, phone bill 4; 2009's from 5.
TEST_F(Layout002, ConsumerNotesAndBillsOf2009) {
    categoriaDeVendas();
    executa("INSERT INTO KORVA_FIS.MODELO_DOCUMENTO_EFD (ID_MODELO_DOCUMENTO_EFD, CODIGO) VALUES "
            "(901, '01')");
    executa("UPDATE KORVA_VEN.CATEGORIA_PEDIDO SET ID_MODELO_DOCUMENTO_EFD = 901 WHERE "
            "CATEGORIA = 90");
    builder().insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 95},
                                                    {"DESCRICAO", "Complemento"},
                                                    {"LIVRO_FISCAL", 1},
                                                    {"NOTA_COMPLEMENTO", 1},
                                                    {"EFD_REGISTROC350", 1},
                                                    {"EFD_REGISTROC390", 1}});
    builder().insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 96},
                                                          {"DESCRICAO", "Energia"},
                                                          {"LIVRO_FISCAL", 1},
                                                          {"EFD_REGISTRO0150", 1},
                                                          {"EFD_REGISTRO0460", 1},
                                                          {"EFD_REGISTROC500", 1},
                                                          {"EFD_REGISTROC590", 1}});
    builder().insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 97},
                                                          {"DESCRICAO", "Telefone"},
                                                          {"LIVRO_FISCAL", 1},
                                                          {"EFD_REGISTRO0150", 1},
                                                          {"EFD_REGISTROD500", 1}});
    const long c = cliente("ISENTO");
    struct Caso {
        const efd::VersaoEfd *versao;
        int ano;
        std::vector<std::string> linhas;
    };
    const std::vector<Caso> casos = {
        {&efd::kVersao003,
         2010,
         {"|0460|000003|Leitura de 28/02 a 31/03.|",
          "|C390|000|5101|12,00|51,00|18,36|3,67|12,24||",
          "|C500|0|1|1|06|00|1|||31|12032010|12032010|100,00|0,00|100,00|0|0||100,00|17,00|0|0||||"
          "||",
          "|C590|000|1252|17,00|100,00|100,00|17,00||0,00|0||",
          "|D500|0|1|1|22|00|1||32|13032010|13032010|40,00|0,00|40,00|0|0|0|0,00|0,00|||||1|"}},
        {&efd::kVersao002,
         2009,
         {"|0460|000007|Leitura de 28/02 a 31/03.|", "|C390|000|5101|12,00|51,00|30,60|3,67|20,4||",
          "|C500|0|1|1|06|00|1|||31|12032009|12032009|100,00|0,00|100,00|0|0||100,00|17,00|0|0||||",
          "|C590|000|1252|17,00|100,00|100,00|17,00||0,00|0|000007|",
          "|D500|0|1|1|22|00|1||32|13032009|13032009|40,00|0,00|40,00|0|0|0|0,00|0,00|||||"}},
    };
    for (const Caso &x : casos) {
        SCOPED_TRACE(x.versao->codigo);
        erpdb::ItemData i;
        i.material = 1;
        i.cfop = 5101;
        i.quantity = 1;
        i.unitPrice = 10;
        venda(c, x.ano, 90, i, "01");
        erpdb::NoteData n;
        n.model = "02";
        n.number = 30;
        n.issued = data(x.ano, 3, 11);
        n.category = 95;
        n.extra = {{"ORIGEM", "A"}};
        erpdb::ItemData r;
        r.quantity = 2;
        r.unitPrice = 25.5;
        r.icmsRate = 12;
        r.icmsBase = 30.6;
        r.extra = {{"REDUCAO_BASE_ICMS", 40.0}};
        builder().addOutgoing(n, {r});
        erpdb::NoteData conta;
        conta.entity = c;
        conta.model = "06";
        conta.number = 31;
        conta.issued = data(x.ano, 3, 12);
        conta.category = 96;
        conta.extra = {{"INF_COMPLEMENTARES", "Leitura de 28/02 a 31/03."}};
        erpdb::ItemData kwh;
        kwh.cfop = 1252;
        kwh.quantity = 50;
        kwh.unitPrice = 2;
        kwh.icmsRate = 17;
        builder().addIncoming(conta, {kwh});
        erpdb::NoteData fone;
        fone.entity = c;
        fone.model = "22";
        fone.number = 32;
        fone.issued = data(x.ano, 3, 13);
        fone.category = 97;
        erpdb::ItemData servico;
        servico.cfop = 1303;
        servico.quantity = 1;
        servico.unitPrice = 40;
        builder().addIncoming(fone, {servico});
        ASSERT_TRUE(rodaMarco(x.ano, *x.versao)) << ::testing::PrintToString(mensagens);
        std::vector<std::string> d;
        for (const std::string &l : linhas())
            if (l.rfind("|C390|", 0) == 0 || l.rfind("|C5", 0) == 0 || l.rfind("|0460|", 0) == 0 ||
                l.rfind("|D500|", 0) == 0)
                d.push_back(l);
        EXPECT_EQ(d, x.linhas);
        // 003 declares the bill's text in 0460 and names it nowhere (its C590 has no COD_OBS).
        if (x.versao == &efd::kVersao002)
            ExpectValidaEfd(bytes());
    }
}

// ST sales into SP and MS, and an ST assessment of SP with a credit item: in 002 and 003 each
// state's E210 reads its own assessment (MS none: zeros), with no returned ST and the credit
// item as its other credits.
TEST_F(Layout002, E210OfTwoStates) {
    categoriaDeVendas();
    const long credito = builder().addHistory({.description = "Crédito ST", .type = "C"});
    for (const auto &[versao, ano] :
         {std::pair{&efd::kVersao002, 2009}, std::pair{&efd::kVersao003, 2010}}) {
        SCOPED_TRACE(versao->codigo);
        for (const char *uf : {"SP", "MS"}) {
            erpdb::EntityData e;
            e.name = std::string("Cliente ") + uf;
            e.cpfCnpj = "60701190000104";
            e.stateReg = "ISENTO";
            e.uf = uf;
            e.customer = true;
            erpdb::ItemData i;
            i.material = 1;
            i.cfop = 5401;
            i.quantity = 1;
            i.unitPrice = 100;
            i.stValue = 18;
            i.extra = {{"ALIQUOTA_ICMS_ST", 18.0}, {"BASE_CALCULO_ICMS_ST", 100.0}};
            venda(builder().addEntity(e), ano, 90, i, "01");
        }
        const long st = builder().addAssessment(1, ano, 3,
                                                {{"TIPO", "S"},
                                                 {"UF", "SP"},
                                                 {"SALDO_CREDOR_PERIODO_ANTERIOR", 2.25},
                                                 {"VALOR_SAIDA", 18.0},
                                                 {"SALDO_DEVEDOR", 12.0},
                                                 {"IMPOSTO_RECOLHER", 12.0}});
        builder().insert("KORVA_FIS.APURACAO_ICMS_ITEM", {{"ID_APURACAO_ICMS_ITEM", st},
                                                          {"ID_APURACAO_ICMS", st},
                                                          {"ID_HISTORICO_ICMS", credito},
                                                          {"VALOR", 3.75}});
        ASSERT_TRUE(rodaMarco(ano, *versao)) << ::testing::PrintToString(mensagens);
        std::vector<std::string> e2;
        for (const std::string &l : linhas())
            if (l.rfind("|E2", 0) == 0)
                e2.push_back(common::Windows1252ParaUtf8(l));
        const std::string periodo =
            "|0103" + std::to_string(ano) + "|3103" + std::to_string(ano) + "|";
        EXPECT_EQ(
            e2, (std::vector<std::string>{
                    "|E200|MS" + periodo,
                    "|E210|1|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                    "|E200|SP" + periodo,
                    "|E210|1|2,25|0,00|0,00|3,75|0,00|18,00|0,00|0,00|12,00|0,00|12,00|0,00|0,00|",
                    "|E220|MS129999|Crédito ST|3,75|", "|E250||12,00|||||||"}));
    }
}

// Two IPI sales of one total, CFOP and IPI situation: 002 and 003 sum each document's total
// into E510 (the documents are two, whatever their totals).
TEST_F(Layout002, E510OfTwoNotesOfOneTotal) {
    categoriaDeVendas();
    for (const auto &[versao, ano] :
         {std::pair{&efd::kVersao002, 2009}, std::pair{&efd::kVersao003, 2010}}) {
        SCOPED_TRACE(versao->codigo);
        erpdb::ItemData i;
        i.material = 1;
        i.cfop = 5101;
        i.quantity = 1;
        i.unitPrice = 100;
        i.ipiRate = 10;
        i.extra = {{"CST_IPI", "50"}};
        venda(cliente("ISENTO"), ano, 90, i, "01");
        venda(cliente("ISENTO"), ano, 90, i, "01");
        ASSERT_TRUE(rodaMarco(ano, *versao)) << ::testing::PrintToString(mensagens);
        EXPECT_EQ(de("E510"), std::vector<std::string>{"|E510|5101|50|220|200|20|"});
    }
}

// The same items of March 2010 through 003 and 002: a product whose description has a double
// blank, a producer's cattle on a complementary note with an NCM of ".", and two exports (one
// of company 1's finished order, one of company 2's order finished with company 1's note, one
// of company 1's open order). 002 keeps the blanks, gives the complement type 01 and lists the
// exports of the order's company; neither lists an open order's.
TEST_F(Layout002, Its0200TrimsTextsAndListsTheExportsOfTheOrdersCompany) {
    erpdb::Builder b = builder();
    const auto categoria = [&](long id, bool entrada, erpdb::Columns extra) {
        erpdb::Columns c = {{"DESCRICAO", "Categoria"}, {"LIVRO_FISCAL", 1}};
        c[entrada ? "SEQUENCIAL_CATEGORIA_ENTRADA" : "CATEGORIA"] = id;
        for (const auto &[k, v] : extra)
            c[k] = v;
        b.insert(entrada ? "KORVA_MAT.CATEGORIA_NOTA_ENTRADA" : "KORVA_VEN.CATEGORIA_PEDIDO", c);
    };
    const erpdb::Columns livro = {{"EFD_REGISTRO0150", 1}, {"EFD_REGISTRO0190", 1},
                                  {"EFD_REGISTRO0200", 1}, {"EFD_REGISTRO0400", 1},
                                  {"EFD_REGISTROC100", 1}, {"EFD_REGISTROC170", 1},
                                  {"EFD_REGISTROC190", 1}};
    b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
             {{"ID_MODELO_DOCUMENTO_EFD", 901}, {"CODIGO", "01"}});
    erpdb::Columns venda01 = livro;
    venda01["ID_MODELO_DOCUMENTO_EFD"] = 901;
    categoria(90, false, venda01);
    erpdb::Columns complemento = livro;
    complemento["NOTA_COMPLEMENTO"] = 1;
    categoria(92, true, complemento);
    categoria(95, false, {{"EFD_REGISTRO0200", 1}, {"EFD_REGISTRO1105", 1}});
    b.insert("KORVA_MAT.UNIDADE_MEDIDA", {{"UNIDADE_MEDIDA", "KG"}, {"DESCRICAO", "Quilograma"}});
    for (const auto &[cfop, nome] : {std::pair{5101, "Venda"}, std::pair{1101, "Compra"}})
        b.insert("KORVA_MAT.NATUREZA_OPERACAO", {{"CFOP", cfop}, {"DESCRICAO", nome}});
    b.insert("KORVA_VEN.PAIS", {{"CODIGO_PAIS", 1600}, {"CODIGO_SISCOMEX", "160"}});
    for (const auto &[codigo, nome] :
         {std::pair{77, "Cupim  resfriado"}, std::pair{79, "Fraldinha"}, std::pair{80, "Picanha"},
          std::pair{81, "Maminha"}}) {
        b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", codigo},
                                        {"NOME", nome},
                                        {"UNIDADE_MEDIDA", "KG"},
                                        {"TIPO_MATERIAL", "P"}});
        b.insert("KORVA_VEN.PRODUTO",
                 {{"CODIGO_PRODUTO", codigo}, {"CODIGO_MATERIAL", codigo}, {"DESCRICAO", nome}});
    }
    b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 78},
                                    {"NOME", "Boi gordo"},
                                    {"UNIDADE_MEDIDA", "KG"},
                                    {"TIPO_MATERIAL", "M"}});
    const long parte = builder().addEntity({.name = "Produtor",
                                            .cpfCnpj = "60701190000104",
                                            .uf = "MS",
                                            .municipality = 5002704,
                                            .supplier = true,
                                            .customer = true});
    erpdb::ItemData cupim;
    cupim.material = 77;
    cupim.quantity = 2;
    cupim.unitPrice = 100;
    cupim.icmsRate = 12;
    venda(parte, 2010, 90, cupim, "01");
    erpdb::NoteData compra;
    compra.entity = parte;
    compra.number = 5;
    compra.issued = data(2010, 3, 3);
    compra.category = 92;
    compra.extra = {{"ORIGEM", "FE"}};
    erpdb::ItemData boi;
    boi.material = 78;
    boi.ncm = ".";
    boi.cfop = 1101;
    boi.quantity = 450;
    boi.unitPrice = 9;
    b.addIncoming(compra, {boi});
    const long importador =
        builder().addEntity({.name = "Importer", .uf = "EX", .personType = "E", .customer = true});
    // Orders 1 and 2 finished, of companies 1 and 2; order 3 company 1's, still open.
    for (const auto &[pedido, empresa, situacao, material] :
         {std::tuple{1L, 1, "F", 79}, std::tuple{2L, 2, "F", 80}, std::tuple{3L, 1, "A", 81}}) {
        b.insert("KORVA_VEN.PEDIDO",
                 {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", situacao}});
        b.insert("KORVA_VEN.ORDEM_VENDA",
                 {{"ID_ORDEM_VENDA", pedido}, {"CODIGO_EMPRESA", empresa}, {"PAIS_DESTINO", 1600}});
        b.insert("KORVA_VEN.INVOICE", {{"ID_INVOICE", pedido},
                                       {"ID_ORDEM_VENDA", pedido},
                                       {"NUMERO_RE", "10/0123456-00" + std::to_string(pedido)},
                                       {"NUMERO_BL", "BL-" + std::to_string(pedido)},
                                       {"DATA_BL", data(2010, 3, 8)}});
        b.insert("KORVA_VEN.CONTAINER",
                 {{"ID_CONTAINER", pedido}, {"SEQUENCIAL_PEDIDO", pedido}, {"ID_INVOICE", pedido}});
        erpdb::NoteData n;
        n.entity = importador;
        n.number = 100 + pedido;
        n.issued = data(2010, 3, 6);
        n.category = 95;
        n.extra = {{"SEQUENCIAL_PEDIDO", pedido}};
        erpdb::ItemData i;
        i.material = material;
        i.cfop = 7101;
        i.unitPrice = 50;
        b.addOutgoing(n, {i});
    }
    for (const auto &[versao, itens] :
         {std::tuple{
              &efd::kVersao003,
              std::vector<std::string>{"|0200|M78|Boi gordo|||KG|99|||||0,00|",
                                       "|0200|P77|Cupim resfriado|||KG|04|02013000||||12,00|",
                                       "|0200|P79|Fraldinha|||KG|04|02013000||||0,00|",
                                       "|0200|P80|Picanha|||KG|04|02013000||||0,00|"}},
          std::tuple{&efd::kVersao002, std::vector<std::string>{
                                           "|0200|M78|Boi gordo|||KG|01|||||0,00|",
                                           "|0200|P77|Cupim  resfriado|||KG|04|02013000||||12,00|",
                                           "|0200|P79|Fraldinha|||KG|04|02013000||||0,00|"}}}) {
        SCOPED_TRACE(versao->codigo);
        ASSERT_TRUE(rodaMarco(2010, *versao)) << ::testing::PrintToString(mensagens);
        EXPECT_EQ(de("0200"), itens);
        EXPECT_EQ(de("0190"), std::vector<std::string>{"|0190|KG|Quilograma|"});
        ExpectValidaEfd(bytes());
    }
}

} // namespace
