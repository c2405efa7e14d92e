#include "efd/v018/bloco_h_fixture.h"

#include "efd/versoes.h"

#include <QLocale>
#include <QTest>

#include <filesystem>

namespace {

struct CasoCusto {
    int custo;
    const char *unitario, *proprio, *terceiros, *total;
};

void PrintTo(const CasoCusto &c, std::ostream *os) {
    *os << "custo " << c.custo;
}

class CustoInventario : public BlocoH, public ::testing::WithParamInterface<CasoCusto> {};

TEST_P(CustoInventario, ValuesProductsByTheChosenCostAndMaterialsAtMarketCost) {
    const CasoCusto &c = GetParam();
    const std::vector<std::string> h = blocoH([&](efd::TF_ExportacaoEFD316 &f) {
        f.cxRadioGroup2ValorUnitario->setItemIndex(c.custo);
        f.Ed_TabelaPreco->setValue("40");
    });
    const std::string t = std::to_string(terceiro);
    EXPECT_EQ(h, (std::vector<std::string>{
                     "|H001|0|", std::string("|H005|31032024|") + c.total + "|01|",
                     std::string("|H010|1001|KG|100,500|") + c.unitario + "|" + c.proprio +
                         "|0|||246|" + c.proprio + "|",
                     std::string("|H010|1001|KG|20,000|") + c.unitario + "|" + c.terceiros + "|2|" +
                         t + "||246|" + c.terceiros + "|",
                     "|H010|M3001|UN|12,000|3,333333|39,99|0|||246|39,99|", "|H990|6|"}));
    // Its items, units and the other party reach block 0.
    EXPECT_FALSE(linha("0200|1001").empty());
    EXPECT_FALSE(linha("0200|M3001").empty());
    EXPECT_EQ(chaves("CHAVE = 13 AND NUMERO = " + t), 1);
}

INSTANTIATE_TEST_SUITE_P(
    BlocoH, CustoInventario,
    ::testing::Values(CasoCusto{0, "10,460000", "1051,23", "209,20", "1300,42"},
                      CasoCusto{1, "9,100000", "914,55", "182,00", "1136,54"},
                      CasoCusto{2, "12,500000", "1256,25", "250,00", "1546,24"},
                      CasoCusto{3, "8,750000", "879,37", "175,00", "1094,36"}));

// Code 010 keeps the inventory per item, ownership and participant: the product's own stock and
// the customer's in warehouse 2 are two lines.
TEST_F(BlocoH, Code010WritesOwnAndThirdPartyStockOfAnItemOnTwoLines) {
    const std::vector<std::string> h = blocoH({}, std::nullopt, efd::kVersao218);
    const std::string t = std::to_string(terceiro);
    EXPECT_EQ(h, (std::vector<std::string>{
                     "|H001|0|", "|H005|31032024|1300,42|01|",
                     "|H010|1001|KG|100,500|10,460000|1051,23|0|||246|1051,23|",
                     "|H010|1001|KG|20,000|10,460000|209,20|2|" + t + "||246|209,20|",
                     "|H010|M3001|UN|12,000|3,333333|39,99|0|||246|39,99|", "|H990|6|"}));
    EXPECT_FALSE(linha("0150|" + t).empty());
}

TEST_F(BlocoH, TheAccountPassedToTheWriterIsEveryItemsAccount) {
    const std::vector<std::string> h = blocoH({}, std::string("1141"));
    ASSERT_EQ(h.size(), 6u);
    EXPECT_EQ(h[4], "|H010|M3001|UN|12,000|3,333333|39,99|0|||1141|39,99|");
}

TEST_F(BlocoH, TheTotalIsTheSumOfTheItemsWithTwoDecimalsWhateverTheLocale) {
    executa("DELETE FROM KORVA_MAT.ESTOQUE WHERE CODIGO_MATERIAL = 1001");
    executa("UPDATE KORVA_MAT.MATERIAL SET CUSTO_MERCADO = 123.45 WHERE CODIGO_MATERIAL = 3001");
    executa("UPDATE KORVA_MAT.ESTOQUE SET QUANTIDADE = 10");
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<std::string> h = blocoH({});
    QLocale::setDefault(antes);
    EXPECT_EQ(h, (std::vector<std::string>{
                     "|H001|0|", "|H005|31032024|1234,50|01|",
                     "|H010|M3001|UN|10,000|123,450000|1234,50|0|||246|1234,50|", "|H990|4|"}));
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

// Layout 012 reads the typed price table inside the run, after the exercise check.
class TabelaPreco221 : public BlocoH {
protected:
    void SetUp() override {
        BlocoH::SetUp();
        executa("UPDATE KORVA_MAT.ESTOQUE SET DATA_MOVIMENTO = TO_DATE('10/03/2018', "
                "'DD/MM/YYYY')");
        executa("UPDATE KORVA_VEN.PRECO_ITEM SET DATA_VIGENCIA = TO_DATE('01/01/2018', "
                "'DD/MM/YYYY')");
    }
    // March 2018 through 012, block H valued by the price table typed (the field never left).
    bool gera221(const std::string &tabela) {
        const long id = apuracao(2018, 3);
        efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, data(2018, 3, 1),
                                   data(2018, 3, 31), caminho, std::nullopt, efd::kVersao221);
        f.showModeless();
        f.CheckBox2->setChecked(true);
        f.CheckBox2Click();
        f.cxRadioGroup2ValorUnitario->setItemIndex(2);
        f.Ed_TabelaPreco->setValue(tabela);
        ui::guarded([&] { f.B_Imprime->click(); });
        descricao = f.L_DescricaoTabela->caption();
        return f.ArquivoGerado();
    }
    std::string descricao;
};

TEST_F(TabelaPreco221, ATypedTablePricesBlockH) {
    ASSERT_TRUE(gera221("40"));
    EXPECT_EQ(descricao, "Estoque");
    EXPECT_EQ(linha("H010|1001").substr(0, 38), "|H010|1001|KG|100,500|12,500000|1256,2");
}

TEST_F(TabelaPreco221, AnUnknownTableEndsTheRunWithoutAFile) {
    EXPECT_FALSE(gera221("99"));
    EXPECT_EQ(mensagens, (std::vector<std::string>{
                             "Atenção: o cadastro da empresa 1 - Frigorífico Teste Ltda não tem "
                             "logradouro, número nem bairro. O registro 0005 sairá sem eles e o "
                             "arquivo não será aceito; a geração continua.",
                             "Tabela de Preço não cadastrada ou está cancelada!",
                             "Erro ao tentar gerar o arquivo!"}));
    EXPECT_FALSE(existe());
}

// The base date is typed over the proposed one under its mask. One after the period's end is
// refused before anything is written (no file, no "Processamento Concluído!"); a day that does
// not exist too; the period's last day goes into H005.
TEST_F(BlocoH, ABaseDateAfterThePeriodIsRefusedBeforeAnythingIsWritten) {
    struct Caso {
        const char *digitada, *mostrada;
        const char *mensagem; // nullptr: the file is written
    };
    const Caso casos[] = {
        {"01042024", "01/04/2024",
         "A Data Base do inventário (01/04/2024) não pode ser posterior ao fim do período "
         "(31/03/2024)."},
        {"31122030", "31/12/2030",
         "A Data Base do inventário (31/12/2030) não pode ser posterior ao fim do período "
         "(31/03/2024)."},
        {"31022024", "31/02/2024", "Data Base: '31/02/2024' não é uma data válida."},
        {"31032024", "31/03/2024", nullptr},
    };
    const long id = apuracao(2024, 3);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitada);
        std::filesystem::remove(caminho);
        mensagens.clear();
        efd::TF_ExportacaoEFD316 f(nullptr, 1, static_cast<int>(id), 1, data(2024, 3, 1),
                                   data(2024, 3, 31), caminho, std::nullopt);
        f.showModeless();
        f.CheckBox2->setChecked(true);
        f.CheckBox2Click();
        ASSERT_EQ(f.cxdDataBase->value(), "31/03/2024");
        f.cxdDataBase->setCursorPosition(0);
        QTest::keyClicks(f.cxdDataBase, c.digitada);
        EXPECT_EQ(f.cxdDataBase->value(), c.mostrada);
        ui::guarded([&] { f.B_Imprime->click(); });
        if (c.mensagem) {
            EXPECT_EQ(mensagens, std::vector<std::string>{c.mensagem});
            EXPECT_FALSE(existe());
            EXPECT_FALSE(f.ArquivoGerado());
        } else {
            EXPECT_TRUE(f.ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
            EXPECT_EQ(linha("H005"), "|H005|31032024|1300,42|01|");
        }
    }
}

} // namespace
