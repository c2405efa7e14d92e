#include "sintegra_fixture.h"

namespace {
const char *const kConcluido = "Processamento Concluído!";
}

// A company outside MS with no documents: records 10 and 11 and the two lines of 90.
TEST_F(SintegraFixture, AMonthWithoutDocumentsWritesTheInformantAndTheTotals) {
    empresas("GO");
    gera({}, "GO");
    EXPECT_EQ(mensagens, std::vector<std::string>{kConcluido});
    const std::vector<std::string> esperado = {
        "1011222333000181283456780     Frigorífico Teste Ltda             Campo Grande           "
        "       GO67332145682024030120240331331",
        "11Rua das Flores 100                00000S/N                   Centro         79002000"
        "X                           006733214567",
        "9011222333000181283456780     5000000000510000000053000000005400000000600000000061000"
        "00000700000000071000000007400000000     2",
        "9011222333000181283456780     75000000007600000000770000000085000000008600000000880000"
        "00009900000004                         2"};
    EXPECT_EQ(linhas(), esperado);
    for (const std::string &l : linhas())
        EXPECT_EQ(common::Utf8ParaWindows1252(l).size(), 126u) << l;
    EXPECT_EQ(bytes().substr(bytes().size() - 3), "  2");
}

// Every record of a month with one document of each kind: 126 characters a line, and each
// total of record 90 counts its own lines.
TEST_F(SintegraFixture, EveryLineHasItsWidthAndEveryTotalCountsItsLines) {
    movimento();
    gera(todasAsOpcoes);
    EXPECT_EQ(mensagens, std::vector<std::string>{kConcluido});
    for (const std::string &l : linhas())
        EXPECT_EQ(common::Utf8ParaWindows1252(l).size(), 126u) << l;
    int soma = 0;
    for (const char *t :
         {"50", "51", "53", "54", "61", "70", "71", "74", "75", "76", "77", "85", "86", "88"}) {
        EXPECT_EQ(total90(t), static_cast<int>(registro(t).size())) << t;
        soma += total90(t);
    }
    EXPECT_EQ(total90("60"), 0);
    EXPECT_EQ(total90("99"), soma + 4);
}
