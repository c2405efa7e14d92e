/*
 * Builds fixed assets with their ICMS credit installments in a test database, generates the fiscal
 * file and compares the block G records, and the block 0 records that depend on them, with exact
 * expected lines. Each test first inserts its data through bem, plus sales where a ratio is
 * needed, then calls arquivo, and last reads the result through de, linha and contagem. Rows
 * inserted after arquivo would not reach the lines it returned. The fixture's accounts, categories
 * and cost centres are shared by the tests, so changing one of them changes expected lines in
 * several places.
 */
#include "efd/v018/bloco_c_fixture.h"

#include <optional>

namespace {

// Assets of company 1 with their March 2024 installment, bought from one supplier; the
// category's acquisition account and two cost centres.
class BlocoG : public BlocoCFixture {
protected:
    // The base SetUp runs first, and the supplier is stored in fornecedor because bem issues its
    // notes from it and the G130 check prints its code.
    void SetUp() override {
        BlocoCFixture::SetUp();
        fornecedor = participante("MS", "33445566000164");
        insere("KORVA_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", "123"},
                                            {"CODIGO_EMPRESA", 1},
                                            {"CLASSIFICACAO", "1.2.3"},
                                            {"DESCRICAO", "Imobilizado"},
                                            {"NATUREZA", "01"}});
        insere("KORVA_FIS.CONTA_CONTABIL", {{"CODIGO_CONTA_CONTABIL", "1231"},
                                            {"CODIGO_EMPRESA", 1},
                                            {"CLASSIFICACAO", "1.2.3.01"},
                                            {"DESCRICAO", "Máquinas   e equipamentos"},
                                            {"NATUREZA", "01"},
                                            {"DATA_CADASTRO", data(2015, 1, 2)}});
        insere("KORVA_FIS.CATEGORIA",
               {{"ID_CATEGORIA_BEM", 1}, {"CODIGO_CONTA_AQUISICAO", "1231"}});
        insere("KORVA_FIS.CATEGORIA", {{"ID_CATEGORIA_BEM", 2}}); // no account
        insere("KORVA_MAT.UNIDADE_MEDIDA", {{"UNIDADE_MEDIDA", "UN"}, {"DESCRICAO", "Unidade"}});
        // The loop index is also the day of registration, so the two 0600 lines differ in date:
        // 01052016 for CC1 and 02052016 for CC2.
        for (int i : {1, 2})
            insere("KORVA_GER.OBJETO_CUSTO", {{"ID_OBJETO_CUSTO", i},
                                              {"CODIGO", "CC" + std::to_string(i)},
                                              {"DESCRICAO", "Centro " + std::to_string(i)},
                                              {"DATA_CADASTRO", data(2016, 5, i)},
                                              {"ATIVO", 1}});
    }
    // Tests fill this positionally, so reordering or inserting a field silently shifts their
    // arguments. The id must be unique within a test, since the material, note number, access key,
    // asset code and installment id derive from it.
    struct Bem {
        int id;
        db::DateTime compra;
        // The third decimal of parcela checks truncation: G125 expects 100,12 for 100.129, where
        // rounding would give 100,13.
        double credito = 4800, parcela = 100.129;
        // Goes to the installment row, not to the asset.
        int ativo = 1;
        std::optional<db::DateTime> baixa{};
        std::optional<int> centro = 1;
        int categoria = 1;
        // Holds the id of the main asset, not its code; bem adds the 100.
        std::optional<int> principal{};
    };
    // The asset (code 100 + id) from an incoming note of its purchase, with installment id.
    void bem(const Bem &b) {
        erpdb::ItemData i;
        i.material = 2000 + b.id;
        i.description = "Máquina " + std::to_string(b.id);
        i.ncm = "84388090";
        i.cfop = 1551;
        i.unit = "UN";
        // Four decimals on purpose: G140 expects 2,12300, so the fourth is dropped before the
        // value is padded to five.
        i.quantity = 2.1234;
        i.unitPrice = 1000;
        i.cstIcms = "090";
        // With no ICMS on the note, the 4800,00 expected in G125 and G140 has to come from
        // VALOR_ORIGINAL_CIAP on the asset.
        i.icmsBase = 0;
        i.icmsValue = 0;
        i.extra = {{"CODIGO_PRODUTO", db::Value()}};
        erpdb::NoteData n = nota(fornecedor, 1, "55", 1, 2020);
        n.number = 500 + b.id;
        n.issued = b.compra;
        n.extra = {{"CHAVE_ACESSO", "5020" + std::to_string(b.id)}};
        insere(
            "KORVA_MAT.MATERIAL",
            {{"CODIGO_MATERIAL", i.material}, {"NOME", i.description}, {"UNIDADE_MEDIDA", "UN"}});
        // The note has to exist before the asset, whose SEQUENCIAL_ITEM_ENTRADA is looked up from
        // it. The lookup expects a single row, which holds because the note has one item.
        const long seq = builder().addIncoming(n, {i});
        erpdb::Columns c{{"ID_BEM", b.id},
                         {"CODIGO_BEM", 100 + b.id},
                         {"CODIGO_EMPRESA", 1},
                         {"DESCRICAO", "Máquina " + std::to_string(b.id)},
                         {"ID_CATEGORIA_BEM", b.categoria},
                         {"DATA_AQUISICAO", b.compra},
                         {"VALOR_ORIGINAL_CIAP", b.credito},
                         {"VIDA_UTIL", 10},
                         {"SEQUENCIAL_ITEM_ENTRADA",
                          escalar("SELECT ID_ITEM_NOTA FROM KORVA_MAT.ITEM_ENTRADA WHERE "
                                  "SEQUENCIAL_NOTA_ENTRADA = " +
                                  std::to_string(seq))}};
        // Unset optionals leave their column out of the insert.
        if (b.baixa)
            c["DATA_BAIXA"] = *b.baixa;
        if (b.centro)
            c["ID_OBJETO_CUSTO"] = *b.centro;
        if (b.principal)
            c["CODIGO_BEM_PRINCIPAL"] = 100 + *b.principal;
        insere("KORVA_FIS.BEM", c);
        insere("KORVA_FIS.CONTA_CORRENTE_CIAP", {{"ID_CONTA_CORRENTE_CIAP", b.id},
                                                 {"ID_BEM", b.id},
                                                 {"NUMERO_PARCELA", 7},
                                                 {"VALOR", b.parcela},
                                                 {"DATA_REFERENCIA", data(2024, 3, 31)},
                                                 {"ATIVO", b.ativo}});
    }
    // Converts the generated lines to UTF-8 so that literals such as "Máquina 1" compare equal.
    std::vector<std::string> arquivo() {
        blocoC();
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    long fornecedor = 0;
};

// SALDO_IN_ICMS is 7500 + 5400 + 3600 = 16500, without asset 1, which enters as IM during the
// month. The installments add up to 100,12 + 156,25 + 112,50 + 75,30 = 444,17.
TEST_F(BlocoG, EachMovementTypeOfTheAssetsHasItsG125Line) {
    bem({1, data(2024, 3, 8), 4800, 100.129});                       // bought in March
    bem({2, data(2022, 6, 15), 7500, 156.25});                       // older
    // Its installment is inactive, yet it still yields SI and BA lines because the asset was
    // written off; compare the inactive installment of an asset in service further down.
    bem({3, data(2021, 9, 20), 5400, 112.5, 0, data(2024, 2, 10)});  // written off before
    bem({4, data(2021, 1, 5), 3600, 75.3, 1, data(2024, 3, 20), 2}); // written off in March
    const std::vector<std::string> l = arquivo();
    EXPECT_EQ(de(l, "G125"),
              (std::vector<std::string>{"|G125|101|08032024|IM|4800,00|0,00|0,00|0,00|007|100,12|",
                                        "|G125|102|01032024|SI|7500,00|0,00|0,00|0,00|007|156,25|",
                                        "|G125|103|01032024|SI|5400,00|0,00|0,00|0,00|007|112,50|",
                                        "|G125|103|31032024|BA|0,00|0,00|0,00|0,00||0,00|",
                                        "|G125|104|01032024|SI|3600,00|0,00|0,00|0,00|007|75,30|",
                                        "|G125|104|31032024|BA|0,00|0,00|0,00|0,00||0,00|",
                                        "|G125|104|20032024|OT|0,00|0,00|0,00|0,00||0,00|"}));
    // The document of each movement but BA, with its item and the G125 line's four values.
    const std::vector<std::string> g130 = de(l, "G130");
    // Seven G125 lines less the two BA ones. Asset 104 counts twice, for SI and OT. The assertion
    // is fatal because g130[0] is read next.
    ASSERT_EQ(g130.size(), 5u);
    const std::string part = std::to_string(fornecedor);
    EXPECT_EQ(g130[0], "|G130|1|" + part + "|55|1|501|50201|08032024||");
    EXPECT_EQ(de(l, "G140")[0], "|G140|1|M2001|2,12300|UN|4800,00|0,00|0,00|0,00|");
    EXPECT_EQ(de(l, "G140").size(), 5u);
    // SALDO_IN_ICMS sums the SI lines, SOM_PARC every installment.
    EXPECT_EQ(de(l, "G110")[0].substr(0, 40), "|G110|01032024|31032024|16500,00|444,17|");
    EXPECT_EQ(contagem("G125"), 7);
    EXPECT_EQ(contagem("G130"), 5);
    EXPECT_EQ(contagem("G140"), 5);
    // G001, G110, 7 G125, 5 G130, 5 G140 and G990 itself make 20.
    EXPECT_EQ(linha("G990"), "|G990|20|");
    // The supplier, the items and their unit reach block 0.
    EXPECT_EQ(de(l, "0150").size(), 1u);
    // One per asset's material, although asset 104 repeats its item in G140.
    EXPECT_EQ(de(l, "0200").size(), 4u);
    EXPECT_EQ(de(l, "0190"), std::vector<std::string>{"|0190|UN|Unidade|"});
}

TEST_F(BlocoG, WithoutInstallmentsBlockGHasNoDataAndBlockZeroNoAssetRecords) {
    bem({1, data(2024, 1, 8)});
    // Moves the installment to the month before, so March has none.
    executa("UPDATE KORVA_FIS.CONTA_CORRENTE_CIAP SET DATA_REFERENCIA = TO_DATE('29/02/2024')");
    const std::vector<std::string> l = arquivo();
    EXPECT_EQ(linha("G001"), "|G001|1|");
    EXPECT_EQ(linha("G990"), "|G990|2|");
    for (const char *r : {"0300", "0305", "0500", "0600", "G110", "G125"}) {
        EXPECT_TRUE(de(l, r).empty()) << r;
        // A record absent from the file has a count of -1, not 0.
        EXPECT_EQ(contagem(r), -1) << r;
    }
    EXPECT_EQ(chaves("CHAVE = 2 AND CARACTER IN ('0300', '0305', '0500', '0600')"), 0);
}

// The March installment row is enough to open the block with a G110, even though it produces no
// G125. The 26 characters compared end after the two empty fields that follow the dates.
TEST_F(BlocoG, AG110WithoutG125LinesLeavesItsBalanceFieldsEmpty) {
    // An inactive installment of an asset still in service is no credit.
    bem({1, data(2023, 1, 8), 4800, 100, 0});
    arquivo();
    EXPECT_EQ(linha("G001"), "|G001|0|");
    EXPECT_EQ(linha("G110").substr(0, 26), "|G110|01032024|31032024|||");
    EXPECT_EQ(contagem("G125"), -1);
}

// The numerator is 4.000 + 6.000, and the exempt 3.000 joins the total alone. The ratio is rounded
// to four decimals before multiplying: the unrounded one would give 304,81 instead of 304,80.
TEST_F(BlocoG, TheOutputRatioCountsEachDocumentOnceAndAnExportWhole) {
    bem({1, data(2024, 3, 8), 4800, 240});
    bem({2, data(2022, 6, 15), 7500, 156.25});
    const long cliente = participante("SP");
    saida(nota(cliente, 5), {item(10, 100), item(30, 100)}); // 4.000,00, ICMS on both items
    erpdb::NoteData exportacao = nota(cliente, 6);
    // Links the note to the CATEGORIA_PEDIDO row with SUB_OPERACAO "exp", which has to be inserted
    // before arquivo runs.
    exportacao.category = 2;
    saida(exportacao, {item(60, 100, 0, "041", 7101)}); // 6.000,00
    saida(nota(cliente, 7), {item(30, 100, 0, "040")}); // 3.000,00 exempt
    insere("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 2}, {"SUB_OPERACAO", "exp"}});
    arquivo();
    // 10.000,00 of 13.000,00 is 0,7692; 396,25 of installments times it is 304,7955.
    EXPECT_EQ(linha("G110"), "|G110|01032024|31032024|7500,00|396,25|10000,00|13000,00|0,7692|"
                             "304,80|0,00|");
}

TEST_F(BlocoG, AssetsAccountsAndCostCentresAreDeclaredInBlockZero) {
    bem({1, data(2024, 3, 8)});
    bem({2, data(2022, 6, 15), 7500, 156.25, 1, std::nullopt, 2, 1, 1});      // part of asset 101
    bem({3, data(2020, 6, 15), 7500, 156.25, 1, data(2024, 2, 1)});           // written off before
    bem({4, data(2020, 2, 1), 3000, 62.5, 1, std::nullopt, std::nullopt, 2}); // last, no centre
    const std::vector<std::string> l = arquivo();
    // Asset 103, written off in February, is missing despite its active March installment. Asset
    // 102 is type 2 and names 101 as its main asset; asset 104 has an empty account because
    // category 2 has none.
    EXPECT_EQ(de(l, "0300"), (std::vector<std::string>{"|0300|101|1|Máquina 1||1.2.3.01|48|",
                                                       "|0300|102|2|Máquina 2|101|1.2.3.01|48|",
                                                       "|0300|104|1|Máquina 4|||48|"}));
    // The 120 is VIDA_UTIL, 10 years, in months. Asset 104 has no cost centre and so no 0305 line.
    EXPECT_EQ(de(l, "0305"), (std::vector<std::string>{"|0305|CC1|.|120|", "|0305|CC2|.|120|"}));
    EXPECT_EQ(de(l, "0500"),
              std::vector<std::string>{"|0500|02012015|01|A|4|1.2.3.01|Maquinas e equipamentos|"});
    // The last asset has no cost centre: the others' are declared all the same.
    EXPECT_EQ(de(l, "0600"), (std::vector<std::string>{"|0600|01052016|CC1|Centro 1|",
                                                       "|0600|02052016|CC2|Centro 2|"}));
    EXPECT_EQ(contagem("0305"), 2);
    EXPECT_EQ(contagem("0600"), 2);
}

} // namespace
