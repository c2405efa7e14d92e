#include "bloco_c_fixture.h"

#include <QLocale>

namespace {

// Company 1's stock on 31/03/2024: product 1001 (100,5 kg in its own warehouse, 20 kg of a
// customer's in warehouse 2) and material 3001 (12 units), with each cost the writer can use.
class BlocoH : public BlocoCFixture {
protected:
    void SetUp() override {
        BlocoCFixture::SetUp();
        terceiro = participante("SP");
        insere("KORVA_MAT.FAMILIA", {{"CODIGO_FAMILIA", 1}, {"IMPRIME_INVENTARIO", 1}});
        insere("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 1001},
                                      {"NOME", "Alcatra"},
                                      {"UNIDADE_MEDIDA", "KG"},
                                      {"TIPO_MATERIAL", "P"},
                                      {"CODIGO_FAMILIA", 1},
                                      {"SITUACAO", "A"}});
        insere("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", 1001},
                                     {"CODIGO_MATERIAL", 1001},
                                     {"SEQUENCIAL_PRODUTO", 77},
                                     {"DESCRICAO", "Alcatra bovina"},
                                     {"PRINCIPAL", 1}});
        insere("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 3001},
                                      {"NOME", "Faca de desossa"},
                                      {"UNIDADE_MEDIDA", "UN"},
                                      {"TIPO_MATERIAL", "M"},
                                      {"CODIGO_FAMILIA", 1},
                                      {"CUSTO_MERCADO", 3.3333333},
                                      {"SITUACAO", "A"}});
        insere("KORVA_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 1}, {"CODIGO_EMPRESA", 1}});
        insere("KORVA_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 2},
                                          {"CODIGO_EMPRESA", 1},
                                          {"TERCEIROS", 2},
                                          {"ID_ENTIDADE_RELACIONADA", terceiro}});
        estoque(1, 1001, 100.5);
        estoque(2, 1001, 20);
        estoque(1, 3001, 12);
        insere("KORVA_PCP.CUSTO_PRODUTO",
               {{"CODIGO_PRODUTO", 1001}, {"DATA", data(2024, 3, 1)}, {"CUSTO", 10.456}});
        insere("KORVA_MAT.CUSTO_MEDIO_MATERIAL", {{"CODIGO_EMPRESA", 1},
                                                  {"CODIGO_MATERIAL", 1001},
                                                  {"DATA", data(2024, 3, 1)},
                                                  {"CUSTO_MEDIO", 9.1}});
        insere("KORVA_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", 5},
                                          {"NUMERO_TABELA", 40},
                                          {"DESCRICAO", "Estoque"},
                                          {"CANCELADO", 0}});
        insere("KORVA_VEN.PRECO_ITEM", {{"TABELA_PRECO", 5},
                                        {"SEQUENCIAL_PRODUTO", 77},
                                        {"DATA_VIGENCIA", data(2024, 1, 1)},
                                        {"PRECO", 12.5}});
        erpdb::ItemData compra = item(1, 8.75);
        entrada(nota(terceiro, 4), {compra});
    }
    void estoque(int almoxarifado, int material, double quantidade) {
        insere("KORVA_MAT.ESTOQUE", {{"CODIGO_ALMOXARIFADO", almoxarifado},
                                     {"CODIGO_MATERIAL", material},
                                     {"DATA_MOVIMENTO", data(2024, 3, 10)},
                                     {"QUANTIDADE", quantidade}});
    }
    // March 2024 written with block H ticked and the options `opcoes` sets; block H's lines.
    std::vector<std::string> blocoH(const std::function<void(efd::TF_ExportacaoEFD316 &)> &opcoes,
                                    const std::optional<std::string> &conta = std::nullopt) {
        const long id = apuracao(2024, 3);
        efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, data(2024, 3, 1),
                                   data(2024, 3, 31), caminho, conta);
        f.showModeless();
        f.CheckBox2->setChecked(true);
        f.CheckBox2Click();
        if (opcoes)
            opcoes(f);
        ui::guarded([&] { f.B_Imprime->click(); });
        EXPECT_TRUE(f.ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            if (l.rfind("|H", 0) == 0)
                out.push_back(l);
        return out;
    }
    long terceiro = 0;
};

struct CasoCusto {
    int custo;
    const char *unitario, *proprio, *terceiros, *total;
};

class CustoInventario : public BlocoH, public ::testing::WithParamInterface<CasoCusto> {};

} // namespace

TEST_P(CustoInventario, ValuesProductsByTheChosenCostAndMaterialsAtMarketCost) {
    const CasoCusto &c = GetParam();
    const std::vector<std::string> h = blocoH([&](efd::TF_ExportacaoEFD316 &f) {
        f.cxRadioGroup2ValorUnitario->setItemIndex(c.custo);
        f.Ed_TabelaPreco->setValue("40");
    });
    const std::string t = std::to_string(terceiro);
    EXPECT_EQ(h, (std::vector<std::string>{
                     "|H001|0|",
                     std::string("|H005|31032024|") + c.total + "|01|",
                     std::string("|H010|1001|KG|100,5|") + c.unitario + "|" + c.proprio +
                         "|0|||246|" + c.proprio + "|",
                     std::string("|H010|1001|KG|20|") + c.unitario + "|" + c.terceiros + "|2|" +
                         t + "||246|" + c.terceiros + "|",
                     "|H010|M3001|UN|12|3,333333|39,99|0|||246|39,99|",
                     "|H990|6|"}));
    // Its items, units and the other party reach block 0.
    EXPECT_FALSE(linha("0200|1001").empty());
    EXPECT_FALSE(linha("0200|M3001").empty());
    EXPECT_EQ(chaves("CHAVE = 13 AND NUMERO = " + t), 1);
}

INSTANTIATE_TEST_SUITE_P(
    BlocoH, CustoInventario,
    ::testing::Values(CasoCusto{0, "10,460000", "1051,23", "209,2", "1300,42"},
                      CasoCusto{1, "9,100000", "914,55", "182", "1136,54"},
                      CasoCusto{2, "12,500000", "1256,25", "250", "1546,24"},
                      CasoCusto{3, "8,750000", "879,37", "175", "1094,36"}));

TEST_F(BlocoH, TheAccountPassedToTheWriterIsEveryItemsAccount) {
    const std::vector<std::string> h = blocoH({}, std::string("1141"));
    ASSERT_EQ(h.size(), 6u);
    EXPECT_EQ(h[4], "|H010|M3001|UN|12|3,333333|39,99|0|||1141|39,99|");
}

TEST_F(BlocoH, TheTotalIsTheSumOfTheItemsWithTwoDecimalsWhateverTheLocale) {
    executa("DELETE FROM KORVA_MAT.ESTOQUE WHERE CODIGO_MATERIAL = 1001");
    executa("UPDATE KORVA_MAT.MATERIAL SET CUSTO_MERCADO = 123.45 WHERE CODIGO_MATERIAL = 3001");
    executa("UPDATE KORVA_MAT.ESTOQUE SET QUANTIDADE = 10");
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<std::string> h = blocoH({});
    QLocale::setDefault(antes);
    EXPECT_EQ(h, (std::vector<std::string>{"|H001|0|", "|H005|31032024|1234,50|01|",
                                           "|H010|M3001|UN|10|123,450000|1234,5|0|||246|1234,5|",
                                           "|H990|4|"}));
}

TEST_F(BlocoH, WithoutTheOptionOrWithoutValueBlockHHasNoData) {
    // Not ticked: the inventory is not read.
    apuracao_ = apuracao(2024, 3);
    blocoC();
    EXPECT_EQ(linha("H001"), "|H001|1|");
    EXPECT_EQ(linha("H990"), "|H990|2|");
    EXPECT_TRUE(linha("0200|M3001").empty());
}

TEST_F(BlocoH, AnInventoryWorthNothingPutsNoItemIntoBlockZero) {
    executa("DELETE FROM KORVA_PCP.CUSTO_PRODUTO");
    executa("UPDATE KORVA_MAT.MATERIAL SET CUSTO_MERCADO = NULL");
    const std::vector<std::string> h = blocoH({});
    EXPECT_EQ(h, (std::vector<std::string>{"|H001|1|", "|H990|2|"}));
    EXPECT_TRUE(linha("0200|M3001").empty());
    EXPECT_EQ(contagem("H005"), -1);
}
