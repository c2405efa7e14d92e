#include "efd/engine/edicoes.h"
#include "efd/engine/escritor_fixture.h"
#include "outra_sessao.h"

#include "common/rotinas_banco.h"
#include "efd/forms/exportacao_004.h"
#include "efd/v004/layout.h"
#include "framework/pesquisa_global5.h"
#include "framework/pesquisa_global_instancias.h"
#include "ui/dbgrid.h"
#include "ui/menu.h"

#include <map>
#include <tuple>

namespace {

// What the user types on the form.
struct Entrada {
    std::string inicio = "01/03/2011", fim = "31/03/2011", memo = "1";
    std::optional<std::string> caminho; // the fixture's path when none
};

// Layout 2.0.3 written through its form: company 1 with the exercise of 2011, the run started
// by "&Gerar Arquivo" as a user starts it.
class Layout004 : public EscritorFixture {
protected:
    void SetUp() override {
        EscritorFixture::SetUp();
        empresa();
        builder().addUser(conn().user(), false, false, false, {1});
        builder().insert("KORVA_FIS.CONFIGURACAO_EXERCICIO", {{"ID_CONFIGURACAO_EXERCICIO", 1},
                                                              {"CODIGO_EMPRESA", 1},
                                                              {"DATA_INICIO", data(2011, 1, 1)},
                                                              {"DATA_FINAL", data(2011, 12, 31)},
                                                              {"CONTADOR_NOME", "Luiz Prado"}});
    }
    // A sale of the 7th in C100 (category 901): block C writes its other families only then.
    long vendaC100(const erpdb::ItemData &item) {
        erpdb::Builder b = builder();
        b.insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 901},
                                                {"DESCRICAO", "Venda"},
                                                {"LIVRO_FISCAL", 1},
                                                {"EFD_REGISTRO0150", 1},
                                                {"EFD_REGISTROC100", 1},
                                                {"EFD_REGISTROC190", 1}});
        erpdb::NoteData venda;
        venda.entity = fornecedorSp();
        venda.number = 500;
        venda.issued = data(2011, 3, 7);
        venda.category = 901;
        venda.extra = {{"CHAVE_ACESSO", "50110311222333000181550010000005001000005001"}};
        b.addOutgoing(venda, {item});
        return venda.entity;
    }
    // Product 1004, picanha, of its own material sold by the kilo.
    void produtoPicanha() {
        erpdb::Builder b = builder();
        b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 1004},
                                        {"NOME", "Picanha"},
                                        {"NCM", "02023000"},
                                        {"UNIDADE_MEDIDA", "KG"},
                                        {"TIPO_MATERIAL", "P"}});
        b.insert("KORVA_VEN.PRODUTO",
                 {{"CODIGO_PRODUTO", 1004}, {"CODIGO_MATERIAL", 1004}, {"DESCRICAO", "Picanha"}});
    }
    // One run of the form; true when it reports a written file.
    bool roda(const Entrada &x = {}) {
        efd::TF_ExportacaoEFD203 f(nullptr);
        f.showModeless();
        f.MemoEmpresa->setValue(x.memo);
        f.Edit_Data_Inicial->setValue(x.inicio);
        f.Edit_Data_Final->setValue(x.fim);
        f.Edit1->setValue(x.caminho.value_or(caminho));
        ui::guarded([&] { f.B_Imprime->click(); });
        guardaArtefato();
        return f.ArquivoGerado();
    }
};

TEST(Layout004Declaracao, WritesThePublishedFieldsOfEachRecord) {
    const std::map<std::string, int> campos = {
        {"0000", 15}, {"0005", 10}, {"0015", 3},  {"0100", 14}, {"0150", 13}, {"0190", 3},
        {"0200", 12}, {"0400", 3},  {"0450", 3},  {"C100", 29}, {"C110", 3},  {"C113", 9},
        {"C114", 6},  {"C160", 7},  {"C170", 37}, {"C172", 4},  {"C190", 12}, {"D100", 23},
        {"D190", 9},  {"E100", 3},  {"E110", 15}, {"E111", 4},  {"E200", 4},  {"E210", 15},
        {"E220", 4},  {"E500", 4},  {"E510", 6},  {"E520", 8},  {"H010", 10}, {"0300", 7},
        {"0305", 4},  {"0500", 7},  {"0600", 4},  {"G125", 10}, {"G130", 8},  {"G140", 3},
        {"1100", 12}, {"1105", 7},  {"1700", 8},  {"1710", 3},  {"C115", 10}, {"C120", 6},
        {"C130", 8},  {"C140", 7},  {"C141", 4},  {"C300", 11}, {"C310", 2},  {"C320", 9},
        {"C321", 10}, {"C350", 12}, {"C370", 7},  {"C390", 9},  {"D110", 5},  {"D120", 5},
        {"D130", 14}, {"D160", 8},  {"D162", 10}, {"C500", 27}, {"C510", 21}, {"C590", 11},
        {"D500", 24}, {"D510", 20}, {"D590", 11}, {"C400", 5},  {"C405", 7},  {"C410", 3},
        {"C420", 5},  {"C460", 10}, {"C470", 11}, {"C490", 8}};
    const efd::Layout l = efd::Layout004();
    for (const auto &[codigo, n] : campos) {
        const efd::Registro *r = efd::EncontraRegistro(l, codigo);
        ASSERT_NE(r, nullptr) << codigo;
        EXPECT_EQ(efd::CamposDe(*r), n) << codigo;
    }
    // The fiscal printer's family, between the consumer notes and the bills.
    const efd::Bloco &c = l.blocos[1];
    std::vector<std::string> familias;
    for (const efd::Passo &p : c.corpo)
        familias.push_back(std::get<efd::Registro>(p).codigo);
    EXPECT_EQ(familias, (std::vector<std::string>{"C100", "C300", "C350", "C400", "C500"}));
    EXPECT_EQ(c.abertura.principais, familias);
    auto filhos = [&](const char *codigo) {
        std::vector<std::string> out;
        for (const efd::Registro &f : efd::EncontraRegistro(l, codigo)->filhos)
            out.push_back(f.codigo);
        return out;
    };
    EXPECT_EQ(filhos("C400"), std::vector<std::string>{"C405"});
    EXPECT_EQ(filhos("C405"), (std::vector<std::string>{"C410", "C420", "C460", "C490"}));
    EXPECT_EQ(filhos("C460"), std::vector<std::string>{"C470"});
    // Every record but C114 is written field by field from named columns.
    EXPECT_TRUE(efd::EncontraRegistro(l, "C114")->colunas.empty());
    EXPECT_EQ(efd::EncontraCampo(const_cast<efd::Layout &>(l), "C100", "VL_COFINS_ST").coluna,
              "VL_CONFINS_ST");
}

TEST_F(Layout004, EachGuardStopsTheRunWithItsMessageAndNoFile) {
    struct Caso {
        const char *nome;
        Entrada entrada;
        std::string mensagem;
    };
    const std::string antes = "Período não permitido nesta versão. Para datas até 31/12/2010 "
                              "utilizar a versão anterior";
    const std::string depois = "Período não permitido nesta versão. Para datas maiores de "
                               "31/12/2011 utilizar a versão anterior (2.0.3)";
    const Caso casos[] = {
        {"start in 2010", {.inicio = "31/12/2010"}, antes},
        {"end in 2012", {.fim = "01/01/2012"}, depois},
        {"blank memo", {.memo = " \n  \n"}, "É necessário informar a empresa!"},
        {"unknown company", {.memo = "1\n9"}, "Empresa (9) não cadastrada!"},
        {"no path",
         {.caminho = std::string()},
         "Por favor especifique o arquivo antes de continuar."},
    };
    for (const Caso &c : casos) {
        mensagens.clear();
        EXPECT_FALSE(roda(c.entrada)) << c.nome;
        EXPECT_EQ(mensagens, std::vector<std::string>{c.mensagem}) << c.nome;
        EXPECT_FALSE(existe()) << c.nome;
    }
}

TEST_F(Layout004, WithoutTheExerciseOrTheCompanysCityNoFileIsWritten) {
    executa("UPDATE KORVA_FIS.CONFIGURACAO_EXERCICIO SET DATA_FINAL = DATA_INICIO");
    EXPECT_FALSE(roda());
    EXPECT_EQ(mensagens, std::vector<std::string>{
                             "Não existe Configuração do Exercício cadastrada para o Ano relativo "
                             "ao período selecionado! "});
    EXPECT_FALSE(existe());

    executa("UPDATE KORVA_FIS.CONFIGURACAO_EXERCICIO SET DATA_FINAL = DATA_INICIO + 364");
    executa("UPDATE KORVA_FIS.EMPRESA SET CEP = '79999-999' WHERE CODIGO_EMPRESA = 1");
    mensagens.clear();
    EXPECT_FALSE(roda());
    EXPECT_EQ(mensagens,
              std::vector<std::string>{"Não foi possível gerar o registro 0000: o CEP 79999-999 "
                                       "da empresa 1 - Frigorífico Teste Ltda não está "
                                       "cadastrado!"});
    EXPECT_FALSE(existe());
}

TEST_F(Layout004, AnEmptyMonthCountsItsLinesInBlock9AndTwoRunsWriteOneFile) {
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    const std::string primeiro = bytes();
    const std::vector<std::string> l = linhas();
    // Blocks 0 to 1, then 9001 and one 9900 per code with lines.
    const auto bloco9 = std::find(l.begin(), l.end(), std::string("|9001|0|"));
    ASSERT_NE(bloco9, l.end());
    const long antes = bloco9 - l.begin();
    const long codigos = std::count_if(bloco9, l.end(), [](const std::string &x) {
        return x.rfind("|9900|", 0) == 0 && x.rfind("|9900|9900|", 0) != 0 &&
               x.rfind("|9900|9990|", 0) != 0 && x.rfind("|9900|9999|", 0) != 0;
    });
    EXPECT_NE(std::find(l.begin(), l.end(), "|9900|9900|" + std::to_string(codigos + 3) + "|"),
              l.end());
    EXPECT_EQ(l[l.size() - 2], "|9990|" + std::to_string(codigos + 6) + "|");
    EXPECT_EQ(l.back(), "|9999|" + std::to_string(antes + codigos + 6) + "|");
    EXPECT_EQ(de("0000"), std::vector<std::string>{"|0000|004|0|01032011|31032011|Frigorífico "
                                                   "Teste Ltda|11222333000181||MS|283456780|"
                                                   "5002704|||A|0|"});
    EXPECT_EQ(linha("C001"), "|C001|1|");
    EXPECT_EQ(linha("H001"), "|H001|1|");

    ASSERT_TRUE(roda());
    EXPECT_EQ(bytes(), primeiro);
    ExpectValidaEfd(bytes());
}

// Two contingency runs of series 1: each 1700 line names its run and its authorization, and is
// followed by the numbers voided inside it; a note outside any run is a run of its own.
TEST_F(Layout004, EachContingencyRunIsA1700WithTheNumbersVoidedInIt) {
    erpdb::Builder b = builder();
    b.insert(
        "KORVA_VEN.CATEGORIA_PEDIDO",
        {{"CATEGORIA", 901}, {"DESCRICAO", "Venda"}, {"LIVRO_FISCAL", 1}, {"EFD_REGISTROC100", 1}});
    const long cliente = fornecedorSp();
    for (const auto &[numero, forma] :
         {std::pair{10L, "5"}, std::pair{21L, "2"}, std::pair{30L, "2"}, std::pair{40L, "1"}}) {
        erpdb::NoteData n;
        n.entity = cliente;
        n.number = numero;
        n.issued = data(2011, 3, 10);
        n.category = 901;
        n.extra = {{"FORMA_EMISSAO", forma}};
        erpdb::ItemData i;
        i.unitPrice = 10;
        b.addOutgoing(n, {i});
    }
    for (const auto &[id, inicio, fim, autorizacao] :
         {std::tuple{1, 10, 12, "A-10"}, std::tuple{2, 20, 22, "A-20"}})
        b.insert("KORVA_NFE.SEQUENCIA_CONTINGENCIA", {{"ID_SEQUENCIA_CONTINGENCIA", id},
                                                      {"CODIGO_EMPRESA", 1},
                                                      {"SERIE", "1"},
                                                      {"NUMERO_INICIAL", inicio},
                                                      {"NUMERO_FINAL", fim},
                                                      {"AUTORIZACAO", autorizacao}});
    for (const auto &[id, numero] : {std::pair{1, 12}, std::pair{2, 22}, std::pair{3, 50}})
        b.insert("KORVA_MAT.INUTILIZACAO_NFE", {{"ID_INUTILIZACAO_NFE", id},
                                                {"CODIGO_EMPRESA", 1},
                                                {"SERIE", "1"},
                                                {"NUMERO_INICIAL", numero},
                                                {"NUMERO_FINAL", numero},
                                                {"DATA_INUTILIZACAO", data(2011, 3, 20)}});
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    std::vector<std::string> bloco1;
    for (const std::string &l : linhas())
        if (l.rfind("|17", 0) == 0 || l.rfind("|1001|", 0) == 0)
            bloco1.push_back(l);
    EXPECT_EQ(bloco1, (std::vector<std::string>{"|1001|0|", "|1700|01|55|1||10|12|A-10|",
                                                "|1710|12|12|", "|1700|02|55|1||21|22|A-20|",
                                                "|1710|22|22|", "|1700|02|55|1||30|30|0|"}));
}

// A model 01 purchase with a payable title 6, then a model 01 sale with two receivable titles,
// the first due being title 6: each C140 is its note's first due, each C141 its own title's
// row, not the one of the same key of the other kind.
TEST_F(Layout004, EachModel01NoteWritesItsFirstDueTitleAndThatTitlesInstallment) {
    erpdb::Builder b = builder();
    b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
             {{"ID_MODELO_DOCUMENTO_EFD", 901}, {"CODIGO", "01"}});
    erpdb::Columns flags = {{"DESCRICAO", "Modelo 1"},        {"LIVRO_FISCAL", 1},
                            {"ID_MODELO_DOCUMENTO_EFD", 901}, {"EFD_REGISTROC100", 1},
                            {"EFD_REGISTROC140", 1},          {"EFD_REGISTROC141", 1}};
    flags["CATEGORIA"] = 901;
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", flags);
    flags.erase("CATEGORIA");
    flags["SEQUENCIAL_CATEGORIA_ENTRADA"] = 902;
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", flags);
    const long parte = fornecedorSp();
    erpdb::NoteData n;
    n.entity = parte;
    n.model = "01";
    n.number = 70;
    n.issued = data(2011, 3, 8);
    n.category = 901;
    erpdb::ItemData i;
    i.unitPrice = 30;
    b.addOutgoing(n, {i});
    n.number = 71;
    n.issued = data(2011, 3, 9);
    n.category = 902;
    b.addIncoming(n, {i});
    const auto nota = [&](const char *tabela, long numero) {
        return escalar(std::string("SELECT ID_NOTA_FISCAL FROM ") + tabela +
                       " WHERE DOCUMENTO = " + std::to_string(numero));
    };
    for (const auto &[chave, documento, dia, valor] :
         {std::tuple{5L, "70-2", 28, 12.0}, std::tuple{6L, "70-1", 14, 18.0}}) {
        b.insert("KORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", chave},
                                              {"ID_NOTA_FISCAL", nota("KORVA_MAT.NOTA_SAIDA", 70)},
                                              {"TIPO_TITULO", "CHQ"},
                                              {"DOCUMENTO", documento},
                                              {"VALOR", valor}});
        b.insert("KORVA_FIN.PARCELA_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", chave},
                                                      {"PARCELA", 1},
                                                      {"DATA_VENCIMENTO", data(2011, 4, dia)},
                                                      {"VALOR", valor}});
    }
    b.insert("KORVA_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", 6},
                                        {"CODIGO_EMPRESA", 1},
                                        {"DOCUMENTO", "71"},
                                        {"DATA_VENCIMENTO", data(2011, 4, 9)},
                                        {"VALOR", 30.0},
                                        {"ID_NOTA_FISCAL", nota("KORVA_MAT.NOTA_ENTRADA", 71)},
                                        {"TIPO_TITULO", "BOL"}});
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    std::vector<std::string> titulos;
    for (const std::string &l : linhas())
        if (l.rfind("|C14", 0) == 0)
            titulos.push_back(l);
    EXPECT_EQ(titulos, (std::vector<std::string>{
                           "|C140|1|99|Outros|71|1|30,00|", "|C141|1|09042011|30,00|",
                           "|C140|0|01|Cheque|70-1|1|18,00|", "|C141|1|14042011|18,00|"}));
}

// Consumer notes of series D on the 5th (10; 11 cancelled; 12 with a reduced base) and the 6th
// (13), and a cancelled note 11 of series E on the 5th: each day of D is a C300 whose C310
// names its own cancelled number alone and whose C320 and C321 read its own notes. No C100
// note is needed for them.
TEST_F(Layout004, EachDayOfASeriesIsASummaryOfItsOwnNotes) {
    erpdb::Builder b = builder();
    erpdb::Columns consumidor = {
        {"CATEGORIA", 902}, {"DESCRICAO", "Consumidor"}, {"LIVRO_FISCAL", 1}};
    for (const char *r : {"0190", "0200", "C300", "C310", "C320", "C321"})
        consumidor[std::string("EFD_REGISTRO") + r] = 1;
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", consumidor);
    produtoPicanha();
    erpdb::ItemData picanha;
    picanha.material = 1004;
    picanha.quantity = 1.5;
    picanha.unitPrice = 40;
    picanha.icmsRate = 12;
    erpdb::ItemData reduzida = picanha;
    reduzida.quantity = 2;
    reduzida.unitPrice = 25.5;
    reduzida.icmsBase = 30.6;
    reduzida.extra = {{"REDUCAO_BASE_ICMS", 40.0}};
    struct Nota {
        const char *serie;
        long numero;
        int dia;
        const char *situacao;
        erpdb::ItemData item;
    };
    for (const Nota &x : {Nota{"D", 10, 5, "N", picanha}, Nota{"D", 11, 5, "C", picanha},
                          Nota{"D", 12, 5, "N", reduzida}, Nota{"D", 13, 6, "N", picanha},
                          Nota{"E", 11, 5, "C", picanha}}) {
        erpdb::NoteData n;
        n.model = "02";
        n.series = x.serie;
        n.number = x.numero;
        n.issued = data(2011, 3, x.dia);
        n.situation = x.situacao;
        n.category = 902;
        b.addOutgoing(n, {x.item});
    }
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(linha("C001"), "|C001|0|");
    EXPECT_TRUE(de("C100").empty());
    std::vector<std::string> consumo;
    for (const std::string &l : linhas())
        if (l.rfind("|C3", 0) == 0)
            consumo.push_back(l);
    EXPECT_EQ(consumo, (std::vector<std::string>{
                           "|C300|02|D||10|12|05032011|111,00|0,00|0,00||",
                           "|C310|11|",
                           "|C320|000|5101|12,00|111,00|90,60|10,87|20,4||",
                           "|C321|1004|3,500|KG|111,00|0,00|90,60|10,87|||",
                           "|C300|02|D||13|13|06032011|60,00|0,00|0,00||",
                           "|C320|000|5101|12,00|60,00|60,00|7,20|0||",
                           "|C321|1004|1,500|KG|60,00|0,00|60,00|7,20|||",
                       }));
    ExpectValidaEfd(bytes());
}

// Register 1 (series ECF) with reductions on the 10th and the 11th: the 10th's coupons are 1,
// with a cut whose charges and discount make its operation value and a sliver of 0,0004 kg, and
// 2, cancelled; a coupon of company 2 with the same series and day is not this register's.
// Register 2 has a reduction but no coupon of its series, register 3 coupons but its reduction
// in April. No C100 note: the coupons alone give block C its movement.
TEST_F(Layout004, EachRegisterWritesItsReductionsWithTheDaysCoupons) {
    erpdb::Builder b = builder();
    erpdb::Columns cupons = {{"CATEGORIA", 903},
                             {"DESCRICAO", "Cupom fiscal"},
                             {"LIVRO_FISCAL", 1},
                             {"ID_MODELO_DOCUMENTO_EFD", 990}};
    for (const char *r : {"0190", "0200", "C400"})
        cupons[std::string("EFD_REGISTRO") + r] = 1;
    b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
             {{"ID_MODELO_DOCUMENTO_EFD", 990}, {"CODIGO", "2D"}, {"DESCRICAO", "Cupom"}});
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", cupons);
    produtoPicanha();
    for (const auto &[pdv, serie] : {std::pair{1, "ECF"}, std::pair{2, "XYZ"}, std::pair{3, "EC3"}})
        b.insert("KORVA_FIN.PDV", {{"SEQUENCIAL_PDV", pdv},
                                   {"CODIGO_EMPRESA", 1},
                                   {"CODIGO_PDV", "0012"},
                                   {"MODELO_ECF", "IF ST2000"},
                                   {"NUMERO_SERIE", "BE0911101000112034567890"},
                                   {"SERIE", serie}});
    struct Reducao {
        int id, pdv, mes, dia;
        long crz, coo;
        double grandeTotal, bruta;
    };
    for (const Reducao &z : {Reducao{1, 1, 3, 10, 123456, 98765432, 1000.5, 190},
                             Reducao{2, 1, 3, 11, 58, 1300, 1050, 0},
                             Reducao{3, 2, 3, 10, 7, 70, 10, 0}, Reducao{4, 3, 4, 1, 9, 90, 10, 0}})
        b.insert("KORVA_FIS.REDUCAO_Z",
                 {{"ID_REDUCAO_Z", z.id},
                  {"CODIGO_EMPRESA", 1},
                  {"SEQUENCIAL_PDV", z.pdv},
                  {"DATA_EMISSAO", db::dates::encode(2011, z.mes, z.dia, 19, 30, 0)},
                  {"NUMERO_CRO", 1234},
                  {"NUMERO_CRZ", z.crz},
                  {"NUMERO_COO", z.coo},
                  {"GRANDE_TOTAL", z.grandeTotal},
                  {"VALOR_VENDA_BRUTA", z.bruta}});
    for (const auto &[codigo, descricao, tributado] :
         {std::tuple{"01T1700", "Tributado a 17%", 1}, std::tuple{"F1", "Substituição", 0}})
        b.insert(
            "KORVA_FIS.TIPO_TOTALIZADOR_ECF",
            {{"CODIGO_TOTALIZADOR", codigo}, {"DESCRICAO", descricao}, {"TRIBUTADO", tributado}});
    for (const auto &[id, codigo, valor] :
         {std::tuple{1, "F1", 37.5}, std::tuple{2, "01T1700", 100.0},
          std::tuple{3, "01T1700", 50.0}})
        b.insert("KORVA_FIS.REDUCAO_Z_ITEM", {{"ID_REDUCAO_Z_ITEM", id},
                                              {"ID_REDUCAO_Z", 1},
                                              {"CODIGO_TOTALIZADOR", codigo},
                                              {"VALOR", valor}});
    erpdb::ItemData corte;
    corte.material = 1004;
    corte.cfop = 5102;
    corte.quantity = 2.5;
    corte.unitPrice = 40;
    corte.discount = 2;
    corte.icmsRate = 17;
    corte.extra = {{"VALOR_FRETE", 1.1},
                   {"VALOR_SEGURO", 0.2},
                   {"DESPESAS_ACESSORIAS", 0.3},
                   {"VALOR_PIS", 0.65},
                   {"VALOR_COFINS", 3.0}};
    erpdb::ItemData lasca = corte;
    lasca.quantity = 0.0004;
    lasca.unitPrice = 100;
    lasca.discount = 0;
    lasca.extra = {};
    erpdb::ItemData cancelado = corte;
    cancelado.discount = 0;
    cancelado.extra = {{"VALOR_PIS", 0.2}, {"VALOR_COFINS", 0.9}};
    struct Cupom {
        int empresa;
        const char *serie;
        long numero;
        int mes, dia;
        const char *situacao;
        std::vector<erpdb::ItemData> itens;
    };
    for (const Cupom &c :
         {Cupom{1, "ECF", 1, 3, 10, "N", {corte, lasca}},
          Cupom{1, "ECF", 2, 3, 10, "C", {cancelado}}, Cupom{2, "ECF", 3, 3, 10, "N", {cancelado}},
          Cupom{1, "EC3", 4, 3, 10, "N", {cancelado}}}) {
        erpdb::NoteData n;
        n.company = c.empresa;
        n.model = "2D";
        n.series = c.serie;
        n.number = c.numero;
        n.issued = data(2011, c.mes, c.dia);
        n.situation = c.situacao;
        n.category = 903;
        b.addOutgoing(n, c.itens);
    }
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    std::vector<std::string> ecf;
    for (const std::string &l : linhas())
        if (l.rfind("|C4", 0) == 0 || l.rfind("|C001|", 0) == 0)
            ecf.push_back(l);
    EXPECT_EQ(ecf, (std::vector<std::string>{
                       "|C001|0|",
                       "|C400|2D|IF ST2000|BE091110100011203456|001|",
                       "|C405|10032011|123|123456|987654|1000,50|190,00|",
                       "|C410|0,65|3,00|",
                       "|C420|01T1700|150,00|1|1 - Tributado a 17%|",
                       "|C420|F1|37,50|||",
                       "|C460|2D|00|1|10032011|98,34|0,65|3,00|||",
                       "|C470|1004|2,500|000|KG|98,00|000|5102|17,00|0,65|3,00|",
                       "|C460|2D|02|2|||||||",
                       "|C490|000|5102|17,00|97,64|98,04|16,67||",
                       "|C405|11032011|123|58|1300|1050,00|0,00|",
                       "|C410|||",
                   }));
    for (const char *l : {"|9900|C400|1|", "|9900|C405|2|", "|9900|C410|2|", "|9900|C420|2|",
                          "|9900|C460|2|", "|9900|C470|1|", "|9900|C490|1|", "|0200|1004|"})
        EXPECT_NE(bytes().find(l), std::string::npos) << l;
    ExpectValidaEfd(bytes());
}

// A month whose documents are a consumer note written alone, then also a power bill received:
// with no C100 note, each family still gives block C its movement and is written.
TEST_F(Layout004, AFamilyWithoutNotesStillGivesBlockCItsMovement) {
    erpdb::Builder b = builder();
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 905},
                                            {"DESCRICAO", "Consumidor identificado"},
                                            {"LIVRO_FISCAL", 1},
                                            {"EFD_REGISTROC350", 1}});
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 906},
                                                  {"DESCRICAO", "Energia"},
                                                  {"LIVRO_FISCAL", 1},
                                                  {"EFD_REGISTROC500", 1}});
    erpdb::ItemData item;
    item.quantity = 2;
    item.unitPrice = 25;
    erpdb::NoteData nota;
    nota.model = "02";
    nota.series = "D";
    nota.number = 601;
    nota.issued = data(2011, 3, 25);
    nota.category = 905;
    b.addOutgoing(nota, {item});
    const auto bloco = [&] {
        std::vector<std::string> c;
        for (const std::string &l : linhas())
            if (l.rfind("|C001|", 0) == 0 || l.rfind("|C350|", 0) == 0 || l.rfind("|C500|", 0) == 0)
                c.push_back(l.rfind("|C001|", 0) == 0 ? l : l.substr(0, 6));
        return c;
    };
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(bloco(), (std::vector<std::string>{"|C001|0|", "|C350|"}));

    erpdb::NoteData conta;
    conta.model = "06";
    conta.number = 77;
    conta.issued = data(2011, 3, 5);
    conta.category = 906;
    item.cfop = 1252;
    b.addIncoming(conta, {item});
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(bloco(), (std::vector<std::string>{"|C001|0|", "|C350|", "|C500|"}));
}

// A cancelled power bill received keeps its identification alone and still gets its analytic
// line; a bill issued is written only once the taxpayer's profile is not "B", with its items.
TEST_F(Layout004, EachBillIsWrittenByItsSituationAndTheTaxpayersProfile) {
    erpdb::Builder b = builder();
    erpdb::Columns flags = {{"DESCRICAO", "Energia"},
                            {"LIVRO_FISCAL", 1},
                            {"EFD_REGISTROC500", 1},
                            {"EFD_REGISTROC510", 1},
                            {"EFD_REGISTROC590", 1}};
    flags["SEQUENCIAL_CATEGORIA_ENTRADA"] = 903;
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", flags);
    flags.erase("SEQUENCIAL_CATEGORIA_ENTRADA");
    flags["CATEGORIA"] = 904;
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", flags);
    b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 1009},
                                    {"NOME", "Energia"},
                                    {"UNIDADE_MEDIDA", "KWH"},
                                    {"TIPO_MATERIAL", "M"},
                                    {"CLASSE_COMUNICACAO", "0101"}});
    erpdb::ItemData kwh;
    kwh.material = 1009;
    kwh.unit = "KWH";
    kwh.quantity = 50;
    kwh.unitPrice = 2;
    kwh.icmsRate = 17;
    const std::string parte = std::to_string(vendaC100(kwh));
    erpdb::NoteData conta;
    conta.entity = std::stol(parte);
    conta.model = "06";
    conta.number = 77;
    conta.issued = data(2011, 3, 5);
    conta.situation = "C";
    conta.category = 903;
    kwh.cfop = 1252;
    b.addIncoming(conta, {kwh});
    conta.number = 88;
    conta.issued = data(2011, 3, 6);
    conta.situation = "N";
    conta.category = 904;
    kwh.cfop = 5252;
    b.addOutgoing(conta, {kwh});
    const auto contas = [&] {
        std::vector<std::string> c;
        for (const std::string &l : linhas())
            if (l.rfind("|C5", 0) == 0)
                c.push_back(l);
        return c;
    };
    const std::vector<std::string> recebida = {
        "|C500|0|1||06|02|1|||77|05032011|" + std::string(16, '|'),
        "|C590|000|1252|17,00|100,00|100,00|17,00||0,00|0||"};
    executa("UPDATE KORVA_FIS.EMPRESA SET PERFIL_EFD = 'B' WHERE CODIGO_EMPRESA = 1");
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(contas(), recebida);

    executa("UPDATE KORVA_FIS.EMPRESA SET PERFIL_EFD = 'A' WHERE CODIGO_EMPRESA = 1");
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    std::vector<std::string> todas = recebida;
    todas.push_back(
        "|C500|1|0|" + parte +
        "|06|00|1|||88|06032011|06032011|100,00|0,00|100,00|0|0||100,00|17,00|0|0||||||");
    todas.push_back("|C510|1|M1009|0101|50,000|KWH|100,00|0,00|000|5252|100,00|17,00|17,00|||0,00|"
                    "0|" +
                    parte + "||||");
    todas.push_back("|C590|000|5252|17,00|100,00|100,00|17,00||0,00|0||");
    EXPECT_EQ(contas(), todas);
}

// A model 07 transport note without service items is one service of its total (D110) with its
// freight's route (D120); a model 08 one gets its freight (D130) and, its addressee being no
// registered entity, no D160 or D162.
TEST_F(Layout004, EachTransportNoteGetsTheChildrenOfItsModel) {
    erpdb::Builder b = builder();
    for (const auto &[id, modelo] : {std::pair{907, "07"}, std::pair{908, "08"}}) {
        b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
                 {{"ID_MODELO_DOCUMENTO_EFD", id}, {"CODIGO", modelo}});
        erpdb::Columns c = {{"CATEGORIA", id},
                            {"DESCRICAO", modelo},
                            {"LIVRO_FISCAL", 1},
                            {"ID_MODELO_DOCUMENTO_EFD", id}};
        for (const char *r : {"0190", "0200", "D100", "D110", "D120", "D130", "D160", "D162"})
            c[std::string("EFD_REGISTRO") + r] = 1;
        b.insert("KORVA_VEN.CATEGORIA_PEDIDO", c);
    }
    const long parte = fornecedorSp();
    for (const auto &[numero, categoria, total] :
         {std::tuple{70L, 907L, 180.0}, std::tuple{80L, 908L, 200.0}}) {
        erpdb::NoteData n;
        n.entity = parte;
        n.model = categoria == 907 ? "07" : "08";
        n.number = numero;
        n.issued = data(2011, 3, 9);
        n.category = categoria;
        n.extra = {{"VALOR_TOTAL", total}};
        b.insert("KORVA_PEC.FRETE_CTRC", {{"ID_FRETE_CTRC", numero},
                                          {"SEQUENCIAL_NOTA_SAIDA", b.addOutgoing(n, {})},
                                          {"CODIGO_MUNICIPIO_COLETA", 5002704},
                                          {"CODIGO_MUNICIPIO_ENTREGA", 5002704},
                                          {"PLACA", " ABC1234"},
                                          {"UF_PLACA", "MS"},
                                          {"CODIGO_PAGADOR", 1},
                                          {"VALOR_SEC_CAT", 1.0},
                                          {"VALOR_DESPESAS", 2.0},
                                          {"VALOR_PEDAGIO", 3.0},
                                          {"VALOR_OUTROS", 4.0},
                                          {"VALOR_FRETE", total},
                                          {"ID_ENTIDADE_REMETENTE", parte},
                                          {"ID_ENTIDADE_DESTINATARIO", 999}});
    }
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    std::vector<std::string> filhos;
    for (const std::string &l : linhas())
        if (l.rfind("|D1", 0) == 0 && l.rfind("|D100|", 0) != 0)
            filhos.push_back(l);
    EXPECT_EQ(filhos, (std::vector<std::string>{
                          "|D110|1|SERVICO TRANSPORTE|180,00|0|",
                          "|D120|5002704|5002704|ABC1234|MS|",
                          "|D130|||2|5002704|5002704|ABC1234|200,00|1,00|2,00|3,00|4,00|200,00|MS|",
                      }));
    // Block 0 declares the service and its unit for the model 07 note alone.
    EXPECT_EQ(de("0200"), std::vector<std::string>{"|0200|SERVICO TRANSPORTE|SERVICO TRANSPORTE"
                                                   "|||UN|09|||00||0,00|"});
    EXPECT_EQ(de("0190"), std::vector<std::string>{"|0190|UN|UN|"});
}

// Record 1400: the items bought from exempt ranchers of MT by their municipality, and the
// freights collected in MT as the transport service by the collection city; a rancher of MS,
// a cancelled purchase and a freight collected in MS stay out. Block 0 declares what 1400
// names.
TEST_F(Layout004, Record1400SumsTheRanchersOfMTAndTheFreightsCollectedThere) {
    erpdb::Builder b = builder();
    erpdb::Columns flags = {{"DESCRICAO", "Compra de gado"},
                            {"LIVRO_FISCAL", 1},
                            {"EFD_REGISTRO0200", 1},
                            {"EFD_REGISTRO1400", 1}};
    flags["SEQUENCIAL_CATEGORIA_ENTRADA"] = 905;
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", flags);
    flags.erase("SEQUENCIAL_CATEGORIA_ENTRADA");
    flags["CATEGORIA"] = 906;
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", flags);
    b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 2001},
                                    {"NOME", "Boi gordo"},
                                    {"NCM", "01022990"},
                                    {"UNIDADE_MEDIDA", "CB"},
                                    {"TIPO_MATERIAL", "M"}});
    const auto pecuarista = [&](const char *uf, int municipio) {
        return b.addEntity({.name = std::string("Pecuarista ") + uf,
                            .cpfCnpj = "52998224725",
                            .stateReg = "ISENTO",
                            .uf = uf,
                            .municipality = municipio,
                            .personType = "F",
                            .supplier = true});
    };
    const long mt = pecuarista("MT", 5103403), ms = pecuarista("MS", 5002704);
    erpdb::ItemData boi;
    boi.material = 2001;
    boi.unit = "CB";
    boi.cfop = 1101;
    boi.ncm = "01022990";
    boi.extra = {{"CODIGO_PRODUTO", db::Value()}};
    const auto compra = [&](long entidade, long numero, const char *situacao,
                            std::vector<std::pair<double, double>> cabecas) {
        erpdb::NoteData n;
        n.entity = entidade;
        n.number = numero;
        n.issued = data(2011, 3, 4);
        n.situation = situacao;
        n.category = 905;
        n.extra = {{"ORIGEM", "FE"}};
        std::vector<erpdb::ItemData> itens;
        for (const auto &[quantidade, preco] : cabecas) {
            erpdb::ItemData i = boi;
            i.quantity = quantidade;
            i.unitPrice = preco;
            itens.push_back(i);
        }
        b.addIncoming(n, itens);
    };
    compra(mt, 10, "N", {{10, 150.03}, {12, 191.7}});
    compra(mt, 11, "N", {{1, 0.25}});
    compra(mt, 12, "C", {{3, 1000}});
    compra(ms, 13, "N", {{4, 1000}});
    b.insert("KORVA_FIN.CIDADE", {{"CODIGO_MUNICIPIO", 5107909},
                                  {"ID_CIDADE", 77},
                                  {"NOME", "Sinop"},
                                  {"UF", "MT"},
                                  {"CODIGO_MUNICIPIO_IBGE", 5107909}});
    b.insert("KORVA_FIN.CIDADE", {{"CODIGO_MUNICIPIO", 5003702},
                                  {"ID_CIDADE", 78},
                                  {"NOME", "Dourados"},
                                  {"UF", "MS"},
                                  {"CODIGO_MUNICIPIO_IBGE", 5003702}});
    for (const auto &[numero, cidade, valor] :
         {std::tuple{20L, 77, 480.0}, std::tuple{21L, 77, 20.5}, std::tuple{22L, 78, 300.0}}) {
        erpdb::NoteData n;
        n.entity = mt;
        n.number = numero;
        n.issued = data(2011, 3, 15);
        n.category = 906;
        erpdb::ItemData frete;
        frete.unitPrice = valor;
        b.insert("KORVA_PEC.FRETE_CTRC",
                 {{"ID_FRETE_CTRC", numero},
                  {"SEQUENCIAL_NOTA_SAIDA_FRETE", b.addOutgoing(n, {}, {frete})},
                  {"ID_CIDADE_COLETA", cidade}});
    }
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    std::vector<std::string> bloco1;
    for (const std::string &l : linhas())
        if (l.rfind("|1", 0) == 0)
            bloco1.push_back(l);
    EXPECT_EQ(bloco1,
              (std::vector<std::string>{"|1001|0|", "|1400|E2001|5103403|3800,95|",
                                        "|1400|SERVICO TRANSPORTE|5107909|500,50|", "|1990|4|"}));
    EXPECT_EQ(de("0200"), (std::vector<std::string>{
                              "|0200|E2001|Boi gordo|||CB|01|01022990||||0,00|",
                              "|0200|SERVICO TRANSPORTE|SERVICO TRANSPORTE|||UN|09|||00||0,00|"}));
    EXPECT_EQ(de("0190"), (std::vector<std::string>{"|0190|CB|CB|", "|0190|UN|UN|"}));
    ExpectValidaEfd(bytes());
}

// The ST credited on returns goes to VL_DEVOL_ST of its supplier's state (or of every state
// when the supplier has none), apart from the assessment's credit adjustments, which alone
// are VL_OUT_CRED_ST: a return of another CFOP, state or of no credited base, a cancelled one,
// and a meat packer's own rural return kept out of the books count nothing.
TEST_F(Layout004, EachStateGetsTheSTCreditedOnItsReturns) {
    erpdb::Builder b = builder();
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO",
             {{"CATEGORIA", 901}, {"DESCRICAO", "Venda ST"}, {"LIVRO_FISCAL", 1}});
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 902},
                                                  {"DESCRICAO", "Devolução"},
                                                  {"LIVRO_FISCAL", 1},
                                                  {"IMPRIME_NOTA_DEVOLUCAO", 0}});
    b.insert("KORVA_PEC.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"IMPRIME_IMPOSTO_LIVROS", 0}});
    const long ms = b.addEntity({.name = "Mercado MS",
                                 .cpfCnpj = "66223344000178",
                                 .stateReg = "285566776",
                                 .uf = "MS",
                                 .municipality = 5002704,
                                 .customer = true});
    const long semUf = b.addEntity({.name = "Mercado sem UF", .cpfCnpj = "45123456000187"});
    executa("UPDATE KORVA_VEN.ENTIDADE SET UF = NULL WHERE ID_ENTIDADE = " + std::to_string(semUf));
    const long sp = fornecedorSp();
    erpdb::NoteData venda;
    venda.entity = ms;
    venda.number = 40;
    venda.issued = data(2011, 3, 2);
    venda.category = 901;
    erpdb::ItemData st;
    st.unitPrice = 100;
    st.stValue = 18;
    b.addOutgoing(venda, {st});
    struct Devolucao {
        long entidade;
        double cfop;
        const char *situacao, *origem;
        std::optional<double> base;
        double creditado;
    };
    const Devolucao devolucoes[] = {
        {ms, 1410, "N", "M", 100.0, 12.35}, // counts
        {semUf, 2661.1, "N", "M", {}, 3.1}, // no state, no base: counts
        {sp, 2411, "N", "M", 50.0, 6.0},    // another state
        {ms, 1102, "N", "M", 50.0, 7.0},    // not a return
        {ms, 1411, "C", "M", 50.0, 8.0},    // cancelled
        {ms, 1411, "N", "M", 0.0, 9.0},     // no base
        {ms, 1414, "N", "F", 40.0, 4.8},    // the rural return
    };
    long numero = 60;
    for (const Devolucao &d : devolucoes) {
        erpdb::NoteData n;
        n.entity = d.entidade;
        n.number = ++numero;
        n.issued = data(2011, 3, 20);
        n.situation = d.situacao;
        n.category = 902;
        n.extra = {{"CODIGO_NATUREZA_OPERACAO", d.cfop},
                   {"DATA_LIVRO", data(2011, 3, 21)},
                   {"ORIGEM", d.origem}};
        erpdb::ItemData i;
        i.cfop = static_cast<int>(d.cfop);
        i.unitPrice = 100;
        const long seq = b.addIncoming(n, {i});
        b.insert("KORVA_MAT.TRIBUTACAO_ENTRADA",
                 {{"ID_TRIBUTACAO_ENTRADA", numero},
                  {"SEQUENCIAL_NOTA_ENTRADA", seq},
                  {"CODIGO_TIPO_IMPOSTO", 1},
                  {"CODIGO_TIPO_TRIBUTACAO", 5},
                  {"BASE_CALCULO", d.base ? db::Value(*d.base) : db::Value()},
                  {"IMPOSTO_CREDITADO", d.creditado}});
    }
    for (int cfop : {1410, 1411, 1414, 2411, 2661, 1102})
        b.insert("KORVA_MAT.NATUREZA_OPERACAO", {{"CFOP", cfop}, {"DESCRICAO", "Operação"}});
    // The state's ST assessment: a credit adjustment of 1,75 (E220).
    const long apuracao = b.addAssessment(1, 2011, 3, {{"TIPO", "S"}, {"UF", "MS"}});
    const long credito = b.addHistory({.description = "Outro crédito ST", .type = "C"});
    b.insert("KORVA_FIS.APURACAO_ICMS_ITEM", {{"ID_APURACAO_ICMS_ITEM", 1},
                                              {"ID_APURACAO_ICMS", apuracao},
                                              {"ID_HISTORICO_ICMS", credito},
                                              {"VALOR", 1.75}});
    const auto e210 = [&] { return std::vector<std::string>{linha("E200"), linha("E210")}; };
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(e210(), (std::vector<std::string>{
                          "|E200|MS|01032011|31032011|",
                          "|E210|1|0,00|20,25|0,00|1,75|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"
                          "0,00|0,00|"}));

    executa("UPDATE KORVA_FIS.EMPRESA SET RAMO_ATIVIDADE = 'FRIG' WHERE CODIGO_EMPRESA = 1");
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(e210()[1],
              "|E210|1|0,00|15,45|0,00|1,75|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|");
}

} // namespace

namespace {

// Company 1's stock on 31/03/2011: 12 knives at a market cost of 3,3333333 each.
class Layout004Inventario : public Layout004 {
protected:
    void SetUp() override {
        Layout004::SetUp();
        builder().insert("KORVA_MAT.FAMILIA", {{"CODIGO_FAMILIA", 1}, {"IMPRIME_INVENTARIO", 1}});
        builder().insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 3001},
                                                {"NOME", "Faca de desossa"},
                                                {"UNIDADE_MEDIDA", "UN"},
                                                {"TIPO_MATERIAL", "M"},
                                                {"CODIGO_FAMILIA", 1},
                                                {"CUSTO_MERCADO", 3.3333333},
                                                {"SITUACAO", "A"}});
        builder().insert("KORVA_MAT.ALMOXARIFADO",
                         {{"CODIGO_ALMOXARIFADO", 1}, {"CODIGO_EMPRESA", 1}});
        builder().insert("KORVA_MAT.ESTOQUE", {{"CODIGO_ALMOXARIFADO", 1},
                                               {"CODIGO_MATERIAL", 3001},
                                               {"DATA_MOVIMENTO", data(2011, 3, 10)},
                                               {"QUANTIDADE", 12.0}});
    }
    // A run with block H ticked; `opcoes` sets the inventory options and may load.
    bool rodaComInventario(const std::function<void(efd::TF_ExportacaoEFD203 &)> &opcoes = {}) {
        efd::TF_ExportacaoEFD203 f(nullptr);
        // Filled and locked as the detail form starts it (the seam answers its modal show).
        f.GerenciarExportacaoEFD(1, data(2011, 3, 1), data(2011, 3, 31), caminho);
        f.showModeless();
        f.CheckBox2->setChecked(true);
        f.CheckBox2Click();
        if (opcoes)
            opcoes(f);
        ui::guarded([&] { f.B_Imprime->click(); });
        return f.ArquivoGerado();
    }
    static void carrega(efd::TF_ExportacaoEFD203 &f, int opcao) {
        f.CheckBox1->setChecked(true);
        f.CheckBox1Click();
        f.cxRadioGroup3->setItemIndex(opcao);
        f.cxRadioGroup3Click();
        ui::guarded([&] { f.SpeedButton1->click(); });
    }
    long long salvas() {
        return escalar("SELECT COUNT(*) FROM KORVA_FIS.INVENTARIO_EFD WHERE EMPRESA = '1'")
            .toInteger();
    }
};

TEST_F(Layout004Inventario, TheStockOfThePeriodsEndIsBlockHAndItsItemsStandInBlock0) {
    responde = [](const ui::DialogRequest &) { return ui::ModalResult::Ok; };
    ASSERT_TRUE(rodaComInventario()) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(linha("H001"), "|H001|0|");
    EXPECT_EQ(linha("H005"), "|H005|31032011|39,99|");
    EXPECT_EQ(linha("H010"), "|H010|M3001|UN|12,000|3,333333|39,99|0|||246|");
    EXPECT_EQ(linha("0200"), "|0200|M3001|Faca de desossa|||UN|07|||||0,00|");
    EXPECT_EQ(linha("0190"), "|0190|UN|UN|");
    ExpectValidaEfd(bytes());
}

// A base date after the period's end is refused before the file is touched; the period's
// last day is written.
TEST_F(Layout004Inventario, ABaseDateAfterThePeriodIsRefusedBeforeAnythingIsWritten) {
    responde = [](const ui::DialogRequest &) { return ui::ModalResult::Ok; };
    const struct {
        const char *base;
        const char *mensagem; // nullptr: the file is written
    } casos[] = {
        {"01/04/2011", "A Data Base do inventário (01/04/2011) não pode ser posterior ao fim do "
                       "período (31/03/2011)."},
        {"31/12/2030", "A Data Base do inventário (31/12/2030) não pode ser posterior ao fim do "
                       "período (31/03/2011)."},
        {"31/03/2011", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.base);
        std::filesystem::remove(caminho);
        mensagens.clear();
        const bool gerado = rodaComInventario(
            [&](efd::TF_ExportacaoEFD203 &f) { f.cxDateEdit1->setValue(c.base); });
        if (c.mensagem) {
            EXPECT_FALSE(gerado);
            EXPECT_EQ(mensagens, std::vector<std::string>{c.mensagem});
            EXPECT_FALSE(std::filesystem::exists(caminho));
        } else {
            EXPECT_TRUE(gerado) << ::testing::PrintToString(mensagens);
            EXPECT_EQ(linha("H005"), "|H005|31032011|39,99|");
        }
    }
}

TEST_F(Layout004Inventario, EachInclusionOptionRebuildsOrKeepsTheSavedRows) {
    responde = [](const ui::DialogRequest &r) {
        return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::Yes : ui::ModalResult::Ok;
    };
    // "Vazio" empties them: block H has no data.
    ASSERT_TRUE(rodaComInventario([](efd::TF_ExportacaoEFD203 &f) { carrega(f, 2); }));
    EXPECT_EQ(salvas(), 0);
    EXPECT_EQ(linha("H001"), "|H001|1|");

    // "Último Processamento" keeps a saved row and writes it: Qtde 2, Valor 1,5, Total 3,00.
    builder().insert("KORVA_FIS.INVENTARIO_EFD", {{"ID_INVENTARIO_EFD", 1},
                                                  {"EMPRESA", "1"},
                                                  {"DATA_INICIAL", data(2011, 3, 1)},
                                                  {"DATA_FINAL", data(2011, 3, 31)},
                                                  {"DATA_BASE", data(2011, 3, 31)},
                                                  {"COD_ITEM", "M3001"},
                                                  {"DESCRICAO", "Faca de desossa"},
                                                  {"UNID", "UN"},
                                                  {"QTD", 2.0},
                                                  {"VL_UNIT", 1.5},
                                                  {"VL_ITEM", 3.0}});
    ASSERT_TRUE(rodaComInventario([](efd::TF_ExportacaoEFD203 &f) { carrega(f, 1); }));
    EXPECT_EQ(salvas(), 1);
    EXPECT_EQ(linha("H005"), "|H005|31032011|3,00|");
    EXPECT_EQ(linha("H010"), "|H010|M3001|UN|2,000|1,500000|3,00|0|||246|");

    // "Valores do Sistema" replaces them with the stock, Total Item rounded.
    ASSERT_TRUE(rodaComInventario([](efd::TF_ExportacaoEFD203 &f) { carrega(f, 0); }));
    EXPECT_EQ(escalar("SELECT COUNT(*) || ' ' || MAX(QTD) || ' ' || MAX(VL_ITEM) FROM "
                      "KORVA_FIS.INVENTARIO_EFD WHERE EMPRESA = '1'")
                  .toString(),
              "1 12 40");
}

// The taxpayer and its stock are the company the form was filled for, not the session's.
TEST_F(Layout004Inventario, TheDispatchedCompanyIsTheTaxpayerWhateverTheSessionCompany) {
    erpdb::CompanyData c;
    c.code = 3;
    c.name = "Outra Empresa Ltda";
    c.cnpj = "60701190000104";
    builder().addCompany(c);
    executa("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(3); END;");
    responde = [](const ui::DialogRequest &) { return ui::ModalResult::Ok; };
    ASSERT_TRUE(rodaComInventario()) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(de("0000").at(0).substr(0, 60),
              "|0000|004|0|01032011|31032011|Frigorífico Teste Ltda|112223");
    EXPECT_EQ(linha("0005").substr(0, 6), "|0005|");
    EXPECT_EQ(linha("H010"), "|H010|M3001|UN|12,000|3,333333|39,99|0|||246|");
}

} // namespace

namespace {

// Company 1's CIAP in March 2011: a cold store bought in April 2007 at its last (48th)
// installment, and its compressor, a component bought in the month on a note (its first); two
// sales, 1.000,00 taxed and 500,00 exempt.
class Layout004Ciap : public Layout004 {
protected:
    void SetUp() override {
        Layout004::SetUp();
        erpdb::Builder b = builder();
        b.insert("KORVA_VEN.CATEGORIA_PEDIDO",
                 {{"CATEGORIA", 901}, {"DESCRICAO", "Venda"}, {"LIVRO_FISCAL", 1}});
        b.insert(
            "KORVA_MAT.CATEGORIA_NOTA_ENTRADA",
            {{"SEQUENCIAL_CATEGORIA_ENTRADA", 901}, {"DESCRICAO", "Ativo"}, {"LIVRO_FISCAL", 1}});
        fornecedor = fornecedorSp();
        for (const auto &[numero, preco, aliquota] :
             {std::tuple{1L, 1000.0, 12.0}, std::tuple{2L, 500.0, 0.0}}) {
            erpdb::NoteData n;
            n.entity = fornecedor;
            n.number = numero;
            n.issued = data(2011, 3, 10);
            n.category = 901;
            erpdb::ItemData i;
            i.unitPrice = preco;
            i.icmsRate = aliquota;
            b.addOutgoing(n, {i});
        }
        for (const auto &[codigo, classificacao, descricao] :
             {std::tuple{"1232", "1.2.3.02", "Câmaras e  equipamentos"},
              std::tuple{"3105", "3.1.05", "Depreciação"}})
            b.insert("KORVA_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", codigo},
                                                  {"CODIGO_EMPRESA", 1},
                                                  {"CLASSIFICACAO", classificacao},
                                                  {"DESCRICAO", descricao},
                                                  {"NATUREZA", "01"},
                                                  {"DATA_CADASTRO", data(2010, 1, 4)}});
        b.insert("KORVA_FIS.CATEGORIA", {{"ID_CATEGORIA_BEM", 1},
                                         {"CODIGO_CONTA_AQUISICAO", "1232"},
                                         {"CONTA_DEBITO_DEPRECIACAO", "3105"}});
        b.insert(
            "KORVA_GER.OBJETO_CUSTO",
            {{"ID_OBJETO_CUSTO", 1}, {"CODIGO", "CC-1"}, {"DESCRICAO", "Estocagem"}, {"ATIVO", 1}});
        b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 3101},
                                        {"NOME", "Compressor"},
                                        {"UNIDADE_MEDIDA", "UN"},
                                        {"TIPO_MATERIAL", "M"}});
        erpdb::NoteData compra;
        compra.entity = fornecedor;
        compra.number = 77;
        compra.issued = data(2011, 3, 15);
        compra.category = 901;
        erpdb::ItemData compressor;
        compressor.material = 3101;
        compressor.unitPrice = 40000;
        const long nota = b.addIncoming(compra, {compressor});
        const db::Value item = escalar("SELECT ID_ITEM_NOTA FROM KORVA_MAT.ITEM_ENTRADA WHERE "
                                       "SEQUENCIAL_NOTA_ENTRADA = " +
                                       std::to_string(nota));
        struct Bem {
            int id;
            const char *descricao;
            db::DateTime compra;
            double credito;
            db::Value item;
            std::vector<std::pair<int, double>> parcelas; // number, value (this month's first)
        };
        const Bem bens[] = {
            {1, "Câmara fria", data(2007, 4, 2), 9600, db::Value(), {{48, 200}}},
            {2, "Compressor", data(2011, 3, 15), 4800, item, {{1, 100}, {48, 100}}}};
        for (const Bem &x : bens) {
            b.insert("KORVA_FIS.BEM", {{"ID_BEM", x.id},
                                       {"CODIGO_BEM", 200 + x.id},
                                       {"CODIGO_EMPRESA", 1},
                                       {"DESCRICAO", x.descricao},
                                       {"ID_CATEGORIA_BEM", 1},
                                       {"DATA_AQUISICAO", x.compra},
                                       {"VALOR_ORIGINAL_CIAP", x.credito},
                                       {"SEQUENCIAL_ITEM_ENTRADA", x.item},
                                       {"ID_OBJETO_CUSTO", 1},
                                       {"LOCALIZACAO", "Câmara 1"},
                                       {"VIDA_UTIL", 10}});
            for (const auto &[numero, valor] : x.parcelas)
                b.insert(
                    "KORVA_FIS.CONTA_CORRENTE_CIAP",
                    {{"ID_CONTA_CORRENTE_CIAP", x.id * 100 + numero},
                     {"ID_BEM", x.id},
                     {"NUMERO_PARCELA", numero},
                     {"VALOR", valor},
                     {"DATA_REFERENCIA",
                      numero == x.parcelas.front().first ? data(2011, 3, 31) : data(2015, 2, 28)}});
        }
        b.insert("KORVA_FIS.BEM_AGREGADO",
                 {{"ID_BEM_AGREGADO", 1}, {"ID_BEM", 1}, {"ID_AGREGADO", 2}});
    }
    long fornecedor = 0;
};

TEST_F(Layout004Ciap, TheAssetsOfThePeriodAreBlockGAndTheirAccountsAndCentresStandInBlock0) {
    ASSERT_TRUE(roda()) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(de("0300"), (std::vector<std::string>{"|0300|201|1|Câmara fria||1.2.3.02|48|",
                                                    "|0300|202|2|Compressor|201|1.2.3.02|48|"}));
    EXPECT_EQ(de("0305"),
              (std::vector<std::string>{"|0305|CC-1|Câmara 1|120|", "|0305|CC-1|Câmara 1|120|"}));
    EXPECT_EQ(de("0500"),
              (std::vector<std::string>{"|0500|04012010|01|A|4|1.2.3.02|Camaras e equipamentos|",
                                        "|0500|04012010|01|A|3|3.1.05|Depreciacao|"}));
    // No creation date: the period's end.
    EXPECT_EQ(de("0600"), std::vector<std::string>{"|0600|31032011|CC-1|Estocagem|"});
    EXPECT_EQ(linha("G001"), "|G001|0|");
    // The credit's share: 1.000,00 of 1.500,00 taxed, 0,6667 of 300,00.
    EXPECT_EQ(linha("G110"),
              "|G110|01032011|31032011|9600,00|300,00|1000,00|1500,00|0,6667|200,01|0,00|");
    // The cold store's last installment also writes it off the CIAP ("BA", no note).
    EXPECT_EQ(de("G125"), (std::vector<std::string>{
                              "|G125|201|01032011|SI|9600,00|0,00|0,00|0,00|048|200,00|",
                              "|G125|201|31032011|BA|||||||",
                              "|G125|202|15032011|IM|4800,00|0,00|0,00|0,00|001|100,00|"}));
    // The compressor's note, of a category without model; the cold store has none.
    EXPECT_EQ(de("G130"), std::vector<std::string>{"|G130|1|" + std::to_string(fornecedor) +
                                                   "||1|77||15032011|"});
    EXPECT_EQ(de("G140"), std::vector<std::string>{"|G140|1|M3101|"});
    EXPECT_EQ(linha("G990"), "|G990|8|");

    // Without installments in the period block G has no data and block 0 no assets.
    executa("DELETE FROM KORVA_FIS.CONTA_CORRENTE_CIAP");
    ASSERT_TRUE(roda());
    EXPECT_EQ(linha("G001"), "|G001|1|");
    EXPECT_EQ(linha("G990"), "|G990|2|");
    for (const char *r : {"0300", "0305", "0500", "0600", "G110", "G125"})
        EXPECT_TRUE(de(r).empty()) << r;
}

} // namespace

// Every bind of a record names a parameter its query has.
TEST(Layout004Declaracao, EachBindNamesAParameterOfItsQuery) {
    efd::Layout l = efd::Layout004();
    std::function<void(const efd::Registro &)> confere = [&](const efd::Registro &r) {
        if (r.sql) {
            db::Query q;
            q.setSql(r.sql);
            for (const efd::Vinculo &v : r.vinculos)
                EXPECT_NE(q.params().find(v.parametro), nullptr) << r.codigo << " " << v.parametro;
        }
        for (const efd::Registro &f : r.filhos)
            confere(f);
    };
    for (const efd::Bloco &b : l.blocos)
        for (const efd::Passo &p : b.corpo)
            if (const auto *r = std::get_if<efd::Registro>(&p))
                confere(*r);
}

namespace {

// The saved inventory in the grid, in a database file another user reads: what he sees was
// committed.
class Layout004Grade : public Layout004Inventario {
protected:
    void SetUp() override {
        servidor = ::testing::TempDir() + "grade004_" + std::to_string(::getpid()) + ".db";
        std::remove(servidor.c_str());
        Layout004Inventario::SetUp();
        framework::CriaPesquisasGlobais();
        builder().insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 1004},
                                                {"NOME", "Picanha (material)"},
                                                {"UNIDADE_MEDIDA", "KG"},
                                                {"TIPO_MATERIAL", "P"}});
        builder().insert(
            "KORVA_VEN.PRODUTO",
            {{"CODIGO_PRODUTO", 1004}, {"CODIGO_MATERIAL", 1004}, {"DESCRICAO", "Picanha bovina"}});
    }
    void TearDown() override {
        outra.reset();
        framework::LiberaPesquisasGlobais();
        common::LogAuditoriaAtivo = false;
        Layout004Inventario::TearDown();
    }
    // "item|description|unit|qtd|unit value|value" of company 1's saved rows, by id.
    std::vector<std::string> vistos() {
        if (!outra)
            outra = std::make_unique<OutraSessao>(servidor, erpdb::prepareConnection);
        auto cur = outra->conn().query(
            "SELECT COD_ITEM || '|' || DESCRICAO || '|' || UNID || '|' || TO_CHAR(QTD) || '|' || "
            "TO_CHAR(VL_UNIT) || '|' || TO_CHAR(VL_ITEM) FROM KORVA_FIS.INVENTARIO_EFD "
            "WHERE EMPRESA = '1' ORDER BY ID_INVENTARIO_EFD",
            {});
        std::vector<std::string> out;
        while (cur->next())
            out.push_back(cur->value(0).toString());
        return out;
    }
    static bool digitaNaGrade(ui::DBGrid &g, const char *campo, const std::string &texto) {
        auto *m = g.tableView()->model();
        const int linha = std::max(0, g.tableView()->currentIndex().row());
        return m->setData(m->index(linha, g.columnByField(campo)->index()),
                          QString::fromStdString(texto), Qt::EditRole);
    }
    std::unique_ptr<OutraSessao> outra;
};

TEST_F(Layout004Grade, TheGridAddsSearchesAndDeletesSavedRowsAtOnce) {
    std::string escolhido;
    responde = [&](const ui::DialogRequest &r) {
        if (r.type == ui::DialogRequest::Type::Form) {
            // The writer itself, then the item search.
            if (!escolhido.empty()) {
                framework::TF_PesquisaGlobal5 &p = *framework::F_PesquisaGlobal5;
                EXPECT_TRUE(p.Query.locate("Código", db::Value(escolhido))) << escolhido;
                p.B_OK->click();
            }
            return ui::ModalResult::Cancel;
        }
        return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::Yes : ui::ModalResult::Ok;
    };
    efd::TF_ExportacaoEFD203 f(nullptr);
    f.GerenciarExportacaoEFD(1, data(2011, 3, 1), data(2011, 3, 31), caminho);
    f.showModeless();
    f.CheckBox2->setChecked(true);
    f.CheckBox2Click();
    carrega(f, 2);
    ASSERT_TRUE(f.Q_InventarioEFD.active()) << ::testing::PrintToString(mensagens);
    // Loaded: the company, period and base date stay as they were loaded.
    EXPECT_EQ(f.width(), 835);
    EXPECT_EQ(f.height(), 621);
    for (QWidget *w : std::initializer_list<QWidget *>{f.MemoEmpresa, f.Edit_Data_Inicial,
                                                       f.Edit_Data_Final, f.cxDateEdit1})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    ASSERT_TRUE(f.Q_InventarioEFD.active());
    EXPECT_TRUE(f.Q_InventarioEFD.isEmpty());
    EXPECT_FALSE(f.Modifica3->isEnabled());

    // Typed: the code's description and unit; Qtde 2 and Valor 1,5 give 3,00.
    f.Adiciona3->click();
    ASSERT_EQ(f.Q_InventarioEFD.state(), db::DataSetState::Insert);
    ASSERT_TRUE(digitaNaGrade(*f.cxGrid1, "COD_ITEM", "M3001"));
    EXPECT_EQ(f.Q_InventarioEFD.fieldByName("UNID").asString(), "UN");
    ASSERT_TRUE(digitaNaGrade(*f.cxGrid1, "QTD", "2"));
    ASSERT_TRUE(digitaNaGrade(*f.cxGrid1, "VL_UNIT", "1,5"));
    f.Q_InventarioEFD.post();
    EXPECT_EQ(vistos(), std::vector<std::string>{"M3001|Faca de desossa|UN|2|1,5|3"});

    // Searched by F3: a material of type "P" is its product.
    f.b_AdicionaProduto->click();
    escolhido = "1004";
    f.cxGrid1->setSelectedColumn(0);
    int tecla = Qt::Key_F3;
    f.cxGrid1->onKeyDown(tecla, Qt::NoModifier);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(f.Q_InventarioEFD.fieldByName("DESCRICAO").asString(), "Picanha bovina");
    EXPECT_EQ(f.Q_InventarioEFD.fieldByName("UNID").asString(), "KG");
    f.Q_InventarioEFD.post();

    // An unknown code clears the description and the unit, without a word.
    const size_t avisos = mensagens.size();
    f.Q_InventarioEFD.edit();
    ASSERT_TRUE(digitaNaGrade(*f.cxGrid1, "COD_ITEM", "X1"));
    EXPECT_TRUE(f.Q_InventarioEFD.fieldByName("DESCRICAO").isNull());
    EXPECT_TRUE(f.Q_InventarioEFD.fieldByName("UNID").isNull());
    EXPECT_EQ(mensagens.size(), avisos);
    f.Q_InventarioEFD.cancel();

    // Deleted after its question, at once.
    f.Exclui3->click();
    EXPECT_EQ(mensagens.back(), "Deseja excluir registro?");
    EXPECT_EQ(vistos(), std::vector<std::string>{"M3001|Faca de desossa|UN|2|1,5|3"});

    // Unticking the editing closes the grid.
    f.CheckBox1->setChecked(false);
    f.CheckBox1Click();
    EXPECT_FALSE(f.Q_InventarioEFD.active());
    EXPECT_EQ(f.height(), 350);
}

// 2010's grid finds a typed code by its first letter: "P" a product, with its material's unit.
TEST_F(Layout004Grade, The2010GridLooksTheCodeUpByItsFirstLetter) {
    responde = [](const ui::DialogRequest &r) {
        return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::Yes : ui::ModalResult::Ok;
    };
    efd::TF_ExportacaoEFD203 f(nullptr, efd::kVersao003);
    f.GerenciarExportacaoEFD(1, data(2010, 3, 1), data(2010, 3, 31), caminho);
    f.showModeless();
    f.CheckBox2->setChecked(true);
    f.CheckBox2Click();
    carrega(f, 2);
    ASSERT_TRUE(f.Q_InventarioEFD.active()) << ::testing::PrintToString(mensagens);
    f.b_AdicionaProduto->click();
    const std::tuple<const char *, const char *, const char *> casos[] = {
        {"P1004", "Picanha bovina", "KG"}, {"M3001", "Faca de desossa", "UN"}};
    for (const auto &[codigo, descricao, unidade] : casos) {
        ASSERT_TRUE(digitaNaGrade(*f.cxGrid1, "COD_ITEM", codigo));
        EXPECT_EQ(f.Q_InventarioEFD.fieldByName("DESCRICAO").asString(), descricao) << codigo;
        EXPECT_EQ(f.Q_InventarioEFD.fieldByName("UNID").asString(), unidade) << codigo;
    }
}

} // namespace
