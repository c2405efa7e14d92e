#include "sintegra_fixture.h"

#include <QTest>

namespace {

const char *const kConcluido = "Processamento Concluído!";

std::vector<std::string> tipos(const std::vector<std::string> &linhas) {
    std::vector<std::string> out;
    for (const std::string &l : linhas)
        out.push_back(l.substr(0, 2) == "88" ? l.substr(0, 4) : l.substr(0, 2));
    return out;
}

} // namespace

// The direction chosen in "Gerar Arquivos" selects the documents of every record; the voided
// transport-document numbers of record 70 stay in every file.
TEST_F(SintegraFixture, TheDirectionChoosesEntriesOutputsOrBoth) {
    movimento();
    struct Caso {
        int item;
        int r50, r70, r71;
        bool sme, sms;
    };
    for (const Caso &c : {Caso{0, 2, 1, 0, false, true}, Caso{1, 2, 3, 2, true, false},
                          Caso{2, 4, 3, 2, false, false}}) {
        mensagens.clear();
        gera([&](declaracoes::TF_ExportacaoSintegra &f) { f.tpArquivo->setItemIndex(c.item); });
        ASSERT_EQ(mensagens, std::vector<std::string>{kConcluido}) << c.item;
        EXPECT_EQ(registro("50").size(), static_cast<size_t>(c.r50)) << c.item;
        EXPECT_EQ(registro("70").size(), static_cast<size_t>(c.r70)) << c.item;
        EXPECT_EQ(registro("71").size(), static_cast<size_t>(c.r71)) << c.item;
        EXPECT_EQ(registro("88SME").size(), c.sme ? 1u : 0u) << c.item;
        EXPECT_EQ(registro("88SMS").size(), c.sms ? 1u : 0u) << c.item;
        EXPECT_EQ(registro("70").back().substr(0, 2 + 14 + 14 + 8),
                  "70" + std::string(14, '0') + std::string(14, ' ') + "20240310")
            << c.item;
    }
}

// The state typed in "UF" keeps only the documents of participants of that state.
TEST_F(SintegraFixture, TheStateFieldKeepsItsParticipantsOnly) {
    movimento();
    gera([](declaracoes::TF_ExportacaoSintegra &f) {
        QTest::keyClicks(f.Edit1, "sp");
        EXPECT_EQ(f.Edit1->value(), "SP");
    });
    for (const std::string &l : registro("50"))
        EXPECT_EQ(l.substr(38, 2), "SP") << l;
    EXPECT_EQ(registro("50").size(), 2u);
}

// "Tipo 88 GRF" fixes the other options and leaves out the records a GRF file does not carry.
TEST_F(SintegraFixture, TheGrfModeFixesTheOptionsAndLeavesTheExcludedRecordsOut) {
    movimento();
    categoriaEntrada(30, {{"REGISTRO_50", 1},
                          {"REGISTRO_88_GRF", 1},
                          {"REGISTRO_54", 1},
                          {"TIPO_REGISTRO_54", "I"}});
    declaracoes::TF_ExportacaoSintegra f(nullptr);
    f.showModeless();
    ASSERT_TRUE(f.CheckBox3->isVisible());
    f.CheckBox2->click();
    f.tpArquivo->setItemIndex(2);
    f.CheckBox3->click();
    EXPECT_TRUE(f.CheckBox1->isChecked());
    EXPECT_FALSE(f.CheckBox1->isEnabled());
    EXPECT_FALSE(f.CheckBox2->isChecked());
    EXPECT_FALSE(f.CheckBox2->isEnabled());
    EXPECT_FALSE(f.Edit_Data_Base->isVisible());
    EXPECT_EQ(f.tpArquivo->itemIndex(), 0);
    EXPECT_FALSE(f.tpArquivo->isEnabled());
    f.CheckBox3->click();
    EXPECT_TRUE(f.CheckBox1->isEnabled());
    EXPECT_TRUE(f.CheckBox2->isEnabled());
    EXPECT_TRUE(f.tpArquivo->isEnabled());
    EXPECT_EQ(f.tpArquivo->itemIndex(), 0);

    // Company 1's entries are not flagged for GRF, and the company is in MS: records 50 and 54
    // are empty, 53 to 86 but the voided numbers absent, the MS subtypes but 88-01, 88-02 and
    // 88-ST written, and the GRF branch gives its "no movement" line.
    gera([](declaracoes::TF_ExportacaoSintegra &g) { g.CheckBox3->click(); });
    ASSERT_EQ(mensagens, std::vector<std::string>{kConcluido});
    EXPECT_EQ(tipos(linhas()), (std::vector<std::string>{"10", "11", "70", "88SM", "88EC", "88SF",
                                                         "88M1", "90", "90"}));
    EXPECT_EQ(registro("88M").front(),
              "88M11222333000181Sem Movimento de Entradas/Saídas" + std::string(77, ' '));
    EXPECT_EQ(total90("70"), 1);
    EXPECT_EQ(total90("88"), 4);
    EXPECT_EQ(total90("54"), 0);
}

// Unchecking "Tipo 54, 75" after a run with it gives a file whose 54 and 75 totals are zero.
TEST_F(SintegraFixture, TheRecord54And75OptionDecidesTheirLinesAndTotals) {
    movimento();
    gera([](declaracoes::TF_ExportacaoSintegra &f) { f.CheckBox1->click(); });
    EXPECT_EQ(total90("54"), 5);
    EXPECT_EQ(total90("75"), 3);
    EXPECT_EQ(total90("74"), 0);
    gera();
    EXPECT_EQ(total90("54"), 0);
    EXPECT_EQ(total90("75"), 0);
    EXPECT_TRUE(registro("54").empty());
    EXPECT_TRUE(registro("75").empty());
}

// Record 74 with no stock at the date writes nothing and record 75 lists no inventory product.
TEST_F(SintegraFixture, AnInventoryDateWithoutStockWritesNoRecord74) {
    movimento();
    gera([](declaracoes::TF_ExportacaoSintegra &f) {
        todasAsOpcoes(f);
        f.Edit_Data_Base->setValue("29/03/2024");
    });
    EXPECT_TRUE(registro("74").empty());
    EXPECT_EQ(total90("74"), 0);
    EXPECT_EQ(registro("75").size(), 3u);
}
