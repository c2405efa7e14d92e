/*
 * Runs the file writer over stored notes and compares the text it produces for block C: item codes
 * in C170, the FCP split in C191, payment form and merchandise in C100, and the class fields of
 * energy bills in C500 and C510. Each test stores its rows through the fixture first and then
 * calls blocoC(), which generates the file and hands back the lines. Expectations are mostly whole
 * lines, so a shift in a neighbouring field fails the test too. The parameterised cases carry
 * their inputs and expected text together and take their test names from the field nome.
 */
#include "efd/v018/bloco_c_fixture.h"

#include <optional>

struct CasoCodigoItem {
    const char *nome;
    std::optional<long> produto; // the item's product code; none for an item without product
    bool cadastrado;             // KORVA_VEN.PRODUTO holds that code
    // The code expected both in field 3 of C170 and in field 2 of 0200; the test holds the two
    // records to the same value.
    const char *esperado;
};

// GoogleTest finds this overload through the argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const CasoCodigoItem &c, std::ostream *os) {
    *os << c.nome;
}

class CodigoItem : public BlocoCFixture, public ::testing::WithParamInterface<CasoCodigoItem> {};

TEST_P(CodigoItem, C170NamesTheItemUnderTheCodeBlock0ListsIt) {
    const CasoCodigoItem &c = GetParam();
    // The material is stored in every case and matches the 1001 that item() sets, so the cases
    // differ only in the product.
    insere("KORVA_MAT.MATERIAL",
           {{"CODIGO_MATERIAL", 1001}, {"NOME", "Alcatra bovina"}, {"UNIDADE_MEDIDA", "KG"}});
    // The product code is dereferenced here, so a case may set cadastrado only when produto holds
    // a value.
    if (c.cadastrado)
        insere(
            "KORVA_VEN.PRODUTO",
            {{"CODIGO_PRODUTO", *c.produto}, {"CODIGO_MATERIAL", 1001}, {"DESCRICAO", "Alcatra"}});
    erpdb::ItemData i = item(100, 10);
    // The column is passed even without a product, with a default Value in place of the code.
    i.extra = {{"CODIGO_PRODUTO", c.produto ? db::Value(*c.produto) : db::Value()}};
    saida(nota(participante("MS"), 5, "01"), {i});
    const auto c170 = de(blocoC(), "C170");
    // An ASSERT rather than an EXPECT, because c170[0] below must not be read from an empty
    // vector.
    ASSERT_EQ(c170.size(), 1u);
    EXPECT_EQ(campo(c170[0], 3), c.esperado);
    std::vector<std::string> codigos0200;
    // Record 0200 lies outside block C, so blocoC() filters it out and the whole file is searched
    // instead. linhas() has this run's lines only because blocoC() was called above.
    for (const std::string &l : linhas())
        if (l.rfind("|0200|", 0) == 0)
            codigos0200.push_back(campo(l, 2));
    // Comparing the whole list also proves that the item is listed once: a second 0200 line, even
    // with the right code, would fail.
    EXPECT_EQ(codigos0200, std::vector<std::string>{c.esperado});
}

// Product 501 gives "501" when it is registered. The same 501 without a PRODUTO row falls back to
// "M" plus the material, "M1001", exactly as an item with no product does.
INSTANTIATE_TEST_SUITE_P(Casos, CodigoItem,
                         ::testing::Values(CasoCodigoItem{"ProdutoCadastrado", 501, true, "501"},
                                           CasoCodigoItem{"CodigoSemProduto", 501, false, "M1001"},
                                           CasoCodigoItem{"SemProduto", std::nullopt, false,
                                                          "M1001"}),
                         [](const auto &info) { return std::string(info.param.nome); });

// One sale with an item per CST: each C190 line is followed by the FCP of its own CST, split
// into own operation, substitution and retained; "070" counts as both, an unlisted CST as none.
TEST_F(BlocoCFixture, C191SplitsTheFcpOfEachC190LineByItsCst) {
    // The amounts all differ, so a value landing under the wrong CST or in the wrong column shows
    // up. CST 070 appears twice to prove that the items are summed: 1.70 + 0.05 = 1.75.
    const std::pair<const char *, double> itens[] = {
        {"000", 1.10}, {"010", 1.20}, {"020", 1.30}, {"030", 1.40}, {"040", 2.50},
        {"051", 1.50}, {"060", 1.60}, {"070", 1.70}, {"070", 0.05}, {"090", 1.80},
        {"201", 1.90}, {"202", 2.10}, {"203", 2.20}, {"500", 2.30}, {"900", 2.40}};
    std::vector<erpdb::ItemData> v;
    // Rate 12 and CFOP 6101 are the same for each item, which leaves the CST as the one thing that
    // separates the C190 groups.
    for (const auto &[cst, fcp] : itens) {
        erpdb::ItemData i = item(100, 10, 12, cst, 6101);
        i.extra = {{"VALOR_COMBATE_POBREZA", fcp}};
        v.push_back(i);
    }
    saida(nota(participante("SP"), 5), v);
    // Each C190 opens an entry such as "000:" and the C191 after it is appended to that entry. A
    // missing C191 leaves a bare "000:", and a second one makes the entry too long, so both fail
    // the comparison. A C190 has to come first, since back() needs an existing entry.
    std::vector<std::string> c191;
    for (const std::string &l : blocoC())
        if (l.rfind("|C190|", 0) == 0)
            c191.push_back(campo(l, 2) + ":");
        else if (l.rfind("|C191|", 0) == 0)
            c191.back() += l;
    // CST 040 carries 2.50 in the data, yet its line is still written with three zeros. CST 070
    // shows its 1,75 in the first two columns.
    EXPECT_EQ(c191,
              (std::vector<std::string>{"000:|C191|1,10|0,00|0,00|", "010:|C191|1,20|0,00|0,00|",
                                        "020:|C191|1,30|0,00|0,00|", "030:|C191|0,00|1,40|0,00|",
                                        "040:|C191|0,00|0,00|0,00|", "051:|C191|1,50|0,00|0,00|",
                                        "060:|C191|0,00|0,00|1,60|", "070:|C191|1,75|1,75|0,00|",
                                        "090:|C191|0,00|1,80|0,00|", "201:|C191|0,00|1,90|0,00|",
                                        "202:|C191|0,00|2,10|0,00|", "203:|C191|0,00|2,20|0,00|",
                                        "500:|C191|0,00|0,00|2,30|", "900:|C191|0,00|2,40|0,00|"}));
    // Fifteen items give fourteen lines because the two of CST 070 share one.
    EXPECT_EQ(contagem("C190"), 14);
    EXPECT_EQ(contagem("C191"), 14);
}

struct CasoMercadoria {
    const char *nome;
    bool entrada;
    // Stored in the note's ORIGEM column, which takes part in choosing the source of the
    // merchandise value.
    const char *origem;
    double ipi;                          // IPI rate: the note's total exceeds its items'
    std::optional<double> totalProdutos; // the products total the note records
    // Without a value the column is left out of the note; 0 is a real payment form and not a way
    // to say "none".
    std::optional<int> formaPagamento;
    bool titulo; // a title of the note
    const char *esperado;
};

void PrintTo(const CasoMercadoria &c, std::ostream *os) {
    *os << c.nome;
}

class C100Mercadoria : public BlocoCFixture,
                       public ::testing::WithParamInterface<CasoMercadoria> {};

// Field 16 takes the recorded products total in the incoming "FE" case, 1000,50 against items of
// 1000,00. It stays with the items when no total is recorded, when the items already equal the
// note's total (777.77 is ignored), when the origin is "N" and when the note is outgoing. Field 13
// takes the recorded form; with none recorded it is 1 if the note has a title and 0 if not.
TEST_P(C100Mercadoria, TakesThePaymentFormAndTheMerchandiseByOrigin) {
    const CasoMercadoria &c = GetParam();
    erpdb::NoteData n = nota(participante("MS"), 5, "01");
    n.extra = {{"ORIGEM", c.origem}};
    if (c.totalProdutos)
        n.extra["TOTAL_PRODUTOS"] = *c.totalProdutos;
    if (c.formaPagamento)
        n.extra["FORMA_PAGAMENTO"] = *c.formaPagamento;
    // 100 units at 10 give merchandise of 1000,00 and, at 12%, ICMS of 120,00. The CFOP follows
    // the direction of the note.
    erpdb::ItemData i = item(100, 10, 12, "000", c.entrada ? 1101 : 5101);
    i.ipiRate = c.ipi;
    // Both helpers return ID_NOTA_FISCAL, the key by which the title below refers to the note.
    const long id = c.entrada ? entrada(n, {i}) : saida(n, {i});
    // An incoming note has its title among the payables and an outgoing one among the receivables,
    // each table with its own key column.
    if (c.titulo)
        insere(c.entrada ? "KORVA_FIN.TITULO_PAGAR" : "KORVA_FIN.TITULO_RECEBER",
               {{c.entrada ? "SEQUENCIAL_TITULO_PAGAR" : "SEQUENCIAL_TITULO_RECEBER", 1},
                {"ID_NOTA_FISCAL", id},
                {"TIPO_TITULO", "DUP"}});
    const auto c100 = de(blocoC(), "C100");
    ASSERT_EQ(c100.size(), 1u);
    EXPECT_EQ(c100[0], c.esperado);
}

// VL_DOC is field 12, IND_PGTO 13, VL_MERC 16; an IPI of 10% makes the note 1100,00.
INSTANTIATE_TEST_SUITE_P(
    Casos, C100Mercadoria,
    ::testing::Values(
        CasoMercadoria{"ProdutorComIpiUsaOsProdutos", true, "FE", 10, 1000.50, std::nullopt, false,
                       "|C100|0|1|1|01|00|1|1005||05032024|05032024|1100,00|0|0,00|0|1000,50|9|"
                       "0,00|0|0,00|1000,00|120,00|0,00|0,00|100,00|0,00|0,00|0|0|"},
        CasoMercadoria{"ProdutorSemTotalDeProdutos", true, "ES", 10, std::nullopt, std::nullopt,
                       false,
                       "|C100|0|1|1|01|00|1|1005||05032024|05032024|1100,00|0|0,00|0|1000,00|9|"
                       "0,00|0|0,00|1000,00|120,00|0,00|0,00|100,00|0,00|0,00|0|0|"},
        CasoMercadoria{"ProdutorItensIguaisAoTotal", true, "DS", 0, 777.77, std::nullopt, false,
                       "|C100|0|1|1|01|00|1|1005||05032024|05032024|1000,00|0|0,00|0|1000,00|9|"
                       "0,00|0|0,00|1000,00|120,00|0,00|0,00|0,00|0,00|0,00|0|0|"},
        CasoMercadoria{"OutraOrigemUsaOsItens", true, "N", 10, 1000.50, std::nullopt, false,
                       "|C100|0|1|1|01|00|1|1005||05032024|05032024|1100,00|0|0,00|0|1000,00|9|"
                       "0,00|0|0,00|1000,00|120,00|0,00|0,00|100,00|0,00|0,00|0|0|"},
        CasoMercadoria{"SaidaUsaOsItens", false, "FE", 10, 1000.50, 2, false,
                       "|C100|1|0|1|01|00|1|1005||05032024|05032024|1100,00|2|0,00|0|1000,00|9|"
                       "0,00|0|0,00|1000,00|120,00|0,00|0,00|100,00|0,00|0,00|0|0|"},
        // The recorded payment form holds over the titles; without one, titles mean credit.
        CasoMercadoria{"AVistaComTitulo", false, "N", 0, std::nullopt, 0, true,
                       "|C100|1|0|1|01|00|1|1005||05032024|05032024|1000,00|0|0,00|0|1000,00|9|"
                       "0,00|0|0,00|1000,00|120,00|0,00|0,00|0,00|0,00|0,00|0|0|"},
        CasoMercadoria{"SemFormaComTitulo", true, "N", 0, std::nullopt, std::nullopt, true,
                       "|C100|0|1|1|01|00|1|1005||05032024|05032024|1000,00|1|0,00|0|1000,00|9|"
                       "0,00|0|0,00|1000,00|120,00|0,00|0,00|0,00|0,00|0,00|0|0|"}),
    [](const auto &info) { return std::string(info.param.nome); });

struct CasoConta {
    const char *nome;
    const char *situacao;
    // The C500 and C510 lines in file order, so the bill has to come before its items.
    std::vector<std::string> esperado;
};

void PrintTo(const CasoConta &c, std::ostream *os) {
    *os << c.nome;
}

class ContaDeEnergia : public BlocoCFixture, public ::testing::WithParamInterface<CasoConta> {};

// The bill's class, connection and voltage group as recorded; its items' class from the
// product's material, else from the item's own material.
TEST_P(ContaDeEnergia, WritesTheClassConnectionAndVoltageGroupOfTheBill) {
    const CasoConta &c = GetParam();
    // item() gives both items material 1001, so material 1002 can be reached only through product
    // 77.
    insere("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 1001},
                                  {"NOME", "Energia elétrica"},
                                  {"UNIDADE_MEDIDA", "KWH"},
                                  {"CLASSE_COMUNICACAO", "0601"}});
    insere("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 1002},
                                  {"NOME", "Demanda contratada"},
                                  {"UNIDADE_MEDIDA", "KW"},
                                  {"CLASSE_COMUNICACAO", "0602"}});
    // The second item's own material is 1001, but this product points to 1002. Its C510 therefore
    // shows class 0602, which proves that the product's material wins over the item's.
    insere("KORVA_VEN.PRODUTO",
           {{"CODIGO_PRODUTO", 77}, {"CODIGO_MATERIAL", 1002}, {"DESCRICAO", "Demanda"}});
    erpdb::NoteData conta = nota(participante("MS"), 5, "06");
    conta.situation = c.situacao;
    conta.extra = {{"CLASSE_CONSUMO", "04"}, {"TIPO_LIGACAO", 3}, {"GRUPO_TENSAO", "05"}};
    // 1000 at 0.50 is 500,00 with ICMS of 85,00 at 17%; the 200 at 1.25 below are 250,00 with
    // 42,50. C500 sums them to 750,00 and 127,50.
    erpdb::ItemData consumo = item(1000, 0.5, 17, "000", 1252);
    consumo.unit = "KWH";
    erpdb::ItemData demanda = item(200, 1.25, 17, "000", 1252);
    demanda.unit = "KW";
    demanda.extra = {{"CODIGO_PRODUTO", 77}};
    entrada(conta, {consumo, demanda});
    std::vector<std::string> c5xx;
    // Other block C records of the bill are left out, so the comparison concerns these two alone.
    for (const std::string &l : blocoC())
        if (l.rfind("|C500|", 0) == 0 || l.rfind("|C510|", 0) == 0)
            c5xx.push_back(l);
    EXPECT_EQ(c5xx, c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ContaDeEnergia,
    ::testing::Values(
        CasoConta{"Normal",
                  "N",
                  {"|C500|0|1|1|06|00|1||04|1005|05032024|05032024|750,00|0,00|750,00|0,00|0,00|"
                   "0,00|750,00|127,50|0,00|0,00||0,00|0,00|3|05||||||||||||||",
                   "|C510|1|M1001|0601|1000,000|KWH|500,00|0,00|000|1252|500,00|17,00|85,00|0,00|"
                   "0,00|0,00|0|1|0,00|0,00||",
                   "|C510|2|77|0602|200,000|KW|250,00|0,00|000|1252|250,00|17,00|42,50|0,00|0,00|"
                   "0,00|0|1|0,00|0,00||"}},
        // Cancelled: only the identification; the items are not listed.
        CasoConta{"Cancelada", "C", {"|C500|0|1||06|02|1|||1005|||||||||||||||||||||||||||||||"}}),
    [](const auto &info) { return std::string(info.param.nome); });
