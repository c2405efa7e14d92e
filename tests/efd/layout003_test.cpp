/*
 * Checks the layout of code 003 twice over: first by reading its declared blocks, records and
 * queries, then by exporting through the form and comparing the written lines. The fixture class
 * only sets the year and the version; the rows come from builder() and venda, a run from roda or
 * rodaMarco, and the result is read back by record code with de. The two comparison tests post the
 * same sale in 2010 and in 2011 and export each year with its own version, so one expected value
 * per version shows the difference. The texts in `mensagens` are shared by the runs of a test and
 * serve both as an expected result and as the explanation of a failed run.
 */
#include "primeira_geracao_fixture.h"

#include "efd/layout003.h"

namespace {

// Company 1 with the exercise of 2010 and 2011, written through the form of code 003.
class Layout003 : public PrimeiraGeracaoFixture {
protected:
    Layout003() : PrimeiraGeracaoFixture(2010, efd::kVersao003) {}
};

} // namespace

TEST(Layout003Declaracao, Is004WithoutWhat2011Added) {
    const efd::Layout l = efd::Layout003();
    EXPECT_EQ(l.codigo, "003");
    // A block is recognised by the code of its opening record, so the absence of block G is
    // checked on `abertura` here, apart from the lookups by record code below.
    for (const efd::Bloco &b : l.blocos)
        EXPECT_NE(b.abertura.codigo, "G001");
    for (const char *ausente : {"C114", "C400", "1400", "0300", "G110"})
        EXPECT_EQ(efd::EncontraRegistro(l, ausente), nullptr) << ausente;
    EXPECT_EQ(l.testes.count("G110"), 0u);
    EXPECT_EQ(l.consultas.count("Q_ValidaRegistroC400"), 0u);
    // at() throws when the query is missing, so this also requires Q_Inscricao to exist; only the
    // condition on the key has to be gone from its text.
    EXPECT_EQ(std::string(l.consultas.at("Q_Inscricao")).find("CHAVE = 12"), std::string::npos);
    // Every incoming note is dated by the CASE, none by GREATEST.
    EXPECT_EQ(std::string(efd::EncontraRegistro(l, "C100")->sql).find("GREATEST("),
              std::string::npos);
    // The macro's text is searched for literally: even a change of spacing in the SQL of C100
    // makes this fail. Together with the check above it proves which expression is there, not just
    // which one is absent.
    EXPECT_NE(std::string(efd::EncontraRegistro(l, "C100")->sql).find(EFD1_DATA_ENTRADA_CASE),
              std::string::npos);
    const efd::VersaoEfd *v = efd::EncontraVersaoEfd("003");
    // ASSERT and not EXPECT, because the next lines dereference the pointer.
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->classe, "TF_ExportacaoEFD");
    EXPECT_EQ(v->vizinho, "004");
}

// 003 refuses a period touching 2011 (start or end) and writes December 2010.
TEST_F(Layout003, RefusesTheDatesOf2011AndWritesCode003) {
    const std::string mensagem = "Período não permitido nesta versão. Para datas a partir de "
                                 "01/01/2011 utilizar a nova versão";
    // The first period lies wholly in 2011; the second starts in December 2010 and passes the
    // limit by one day, so its end date alone must cause the refusal.
    for (const auto &[inicio, fim] :
         {std::pair{"01/01/2011", "31/01/2011"}, std::pair{"01/12/2010", "01/01/2011"}}) {
        SCOPED_TRACE(fim);
        // The comparison below wants exactly one message, so one left by the previous period would
        // break it.
        mensagens.clear();
        EXPECT_FALSE(roda(inicio, fim));
        EXPECT_EQ(mensagens, std::vector<std::string>{mensagem});
        EXPECT_FALSE(existe());
    }
    mensagens.clear();
    // The accepted period runs last: a file written earlier would spoil the existe() checks of the
    // refused ones.
    ASSERT_TRUE(roda("01/12/2010", "31/12/2010")) << ::testing::PrintToString(mensagens);
    EXPECT_EQ(de("0000").at(0).substr(0, 10), "|0000|003|");
    EXPECT_TRUE(de("G001").empty());
    // Indicator 1 opens a block without data. H001 is thus still written for an empty block, while
    // G001 above must not appear at all.
    EXPECT_EQ(linha("H001"), "|H001|1|");
    ExpectValidaEfd(bytes());
}

// C190's operation: 2010 sums the rounded item totals, 2.0.3 adds the item's freight.
TEST_F(Layout003, C190sOperationIsTheItemTotalsIn2010) {
    builder().insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 90},
                                                    {"DESCRICAO", "Venda"},
                                                    {"LIVRO_FISCAL", 1},
                                                    {"EFD_REGISTROC100", 1},
                                                    {"EFD_REGISTROC190", 1}});
    const long cliente = builder().addEntity(
        {.name = "Cliente", .cpfCnpj = "60701190000104", .uf = "MS", .customer = true});
    // The item is worth 10 x 10 = 100,00 in both years; the freight of 10 raises only the second
    // operation to 110,00. The versions are held by pointer so that the tuples don't copy them.
    for (const auto &[versao, ano, vlOpr] : {std::tuple{&efd::kVersao003, 2010, "100,00"},
                                             std::tuple{&efd::kVersao203, 2011, "110,00"}}) {
        SCOPED_TRACE(versao->codigo);
        erpdb::ItemData i;
        i.material = 1;
        i.cfop = 5101;
        i.quantity = 10;
        i.unitPrice = 10;
        i.icmsRate = 12;
        i.extra = {{"VALOR_FRETE", 10.0}};
        venda(cliente, ano, 90, i);
        ASSERT_TRUE(rodaMarco(ano, *versao)) << ::testing::PrintToString(mensagens);
        // Nothing in the loop removes the sale of 2010, so a single C190 in the second pass also
        // shows that the export keeps to its own year.
        ASSERT_EQ(de("C190").size(), 1u);
        const std::string c190 = std::string("|C190|000|5101|12,00|") + vlOpr + "|";
        // Only the fields up to the operation value are compared; what follows in C190 is left
        // open.
        EXPECT_EQ(de("C190").at(0).substr(0, c190.size()), c190);
    }
}

// An item sold on a model 01 note is "P" + its product's code in 2010 (in 0200 as in C170);
// 2.0.3 codes it by its material's type.
TEST_F(Layout003, AProductIsPAndItsCodeIn2010) {
    // Id 901 ties this model to the category below, and its code "01" is the one later passed to
    // venda.
    builder().insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
                     {{"ID_MODELO_DOCUMENTO_EFD", 901}, {"CODIGO", "01"}});
    builder().insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 90},
                                                    {"DESCRICAO", "Venda"},
                                                    {"LIVRO_FISCAL", 1},
                                                    {"ID_MODELO_DOCUMENTO_EFD", 901},
                                                    {"EFD_REGISTRO0150", 1},
                                                    {"EFD_REGISTRO0190", 1},
                                                    {"EFD_REGISTRO0400", 1},
                                                    {"EFD_REGISTROC190", 1},
                                                    {"EFD_REGISTRO0200", 1},
                                                    {"EFD_REGISTROC100", 1},
                                                    {"EFD_REGISTROC170", 1}});
    builder().insert("KORVA_MAT.NATUREZA_OPERACAO", {{"CFOP", 5101}, {"DESCRICAO", "Venda"}});
    builder().insert("KORVA_MAT.UNIDADE_MEDIDA",
                     {{"UNIDADE_MEDIDA", "KG"}, {"DESCRICAO", "Quilograma"}});
    // Material and product share the number 77 on purpose: the digits are equal in both versions
    // and only the prefix can differ.
    builder().insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 77},
                                            {"NOME", "Cupim"},
                                            {"UNIDADE_MEDIDA", "KG"},
                                            {"TIPO_MATERIAL", "P"},
                                            {"SITUACAO", "A"}});
    builder().insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", 77},
                                           {"CODIGO_MATERIAL", 77},
                                           {"DESCRICAO", "Cupim resfriado"},
                                           {"PRINCIPAL", 1}});
    const long cliente = builder().addEntity(
        {.name = "Cliente", .cpfCnpj = "60701190000104", .uf = "MS", .customer = true});
    for (const auto &[versao, ano, codigo] :
         {std::tuple{&efd::kVersao003, 2010, "P77"}, std::tuple{&efd::kVersao203, 2011, "77"}}) {
        SCOPED_TRACE(versao->codigo);
        erpdb::ItemData i;
        i.material = 77;
        i.cfop = 5101;
        i.quantity = 3;
        i.unitPrice = 21;
        venda(cliente, ano, 90, i, "01");
        ASSERT_TRUE(rodaMarco(ano, *versao)) << ::testing::PrintToString(mensagens);
        ASSERT_EQ(de("C170").size(), 1u);
        // 9 is the length of "|C170|1|" plus the closing bar: with P77 the first 12 characters are
        // compared. Taking in the bar keeps a longer code, such as 770, from passing as 77.
        EXPECT_EQ(de("C170").at(0).substr(0, 9 + std::string(codigo).size()),
                  std::string("|C170|1|") + codigo + "|");
        ASSERT_EQ(de("0200").size(), 1u);
        // Same reckoning with "|0200|": 6 characters, the code and the bar, so 9 for 77. The item
        // must carry the same code here as in C170.
        EXPECT_EQ(de("0200").at(0).substr(0, 7 + std::string(codigo).size()),
                  std::string("|0200|") + codigo + "|");
        ExpectValidaEfd(bytes());
    }
}
