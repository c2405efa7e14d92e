#include "sintegra_fixture.h"
#include "soma_arquivos.h"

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

// The records that name one another find each other: a service note's 77 its 76 (a series of
// letters is "1" in both), the CT-e's 71 its 70 and the sale it carries; a note the company
// received is a third party's ("T") in record 50.
TEST_F(SintegraFixture, LinkedRecordsFindEachOtherAndAReceivedNoteIsAThirdPartys) {
    movimento();
    erpdb::NoteData s;
    s.model = "22";
    s.series = "U";
    s.category = 13;
    s.number = 901;
    s.issued = data(2024, 3, 12);
    erpdb::ItemData servico;
    servico.material = 3001;
    servico.description = "Serviço de comunicação";
    servico.cfop = 5307;
    servico.quantity = 1;
    servico.unitPrice = 45;
    builder().addOutgoing(s, {}, {servico});
    gera(todasAsOpcoes);
    ASSERT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
    EXPECT_EQ(soma::Sintegra(linhas()), soma::Faltas{});

    std::map<std::string, std::string> emitente; // number: issuer
    for (const std::string &l : registro("50"))
        emitente[l.substr(45, 6)] = l.substr(55, 1);
    EXPECT_EQ(emitente["234567"], "P"); // the sale
    EXPECT_EQ(emitente["004321"], "T"); // the salt bought

    std::vector<std::string> series76, series77;
    for (const std::string &l : registro("76"))
        if (l.substr(36, 10) == "0000000901")
            series76.push_back(l.substr(30, 6));
    for (const std::string &l : registro("77"))
        if (l.substr(22, 10) == "0000000901")
            series77.push_back(l.substr(16, 6));
    EXPECT_EQ(series76, std::vector<std::string>{"221   "});
    EXPECT_EQ(series77, std::vector<std::string>{"221   "});

    const auto r71 = registro("71");
    const auto cte = std::find_if(r71.begin(), r71.end(),
                                  [](const std::string &l) { return l.substr(45, 6) == "000055"; });
    ASSERT_NE(cte, r71.end());
    EXPECT_EQ(cte->substr(30, 12), "20240304MS57"); // the CT-e's date, state and model
    EXPECT_EQ(cte->substr(81, 8), "20240304");      // the carried sale's date,
    EXPECT_EQ(cte->substr(89, 2), "55");            // model
    EXPECT_EQ(cte->substr(94, 6), "234567");        // and number
}
