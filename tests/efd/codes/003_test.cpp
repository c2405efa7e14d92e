/*
 * Runs the EFD writer over small scenarios and compares the lines it writes under code 003 with
 * those expected, in many tests beside 2.0.3 on the same scenario. A test inserts categories,
 * items and notes through the builder, runs March of a year with a given version, then reads the
 * lines back by record code. The paired tests loop over 2010 with 003 and 2011 with 2.0.3 and
 * don't empty the database between turns, so the first year's rows are still there in the second,
 * and dates and some keys come from the year. Other tests read the layout's declaration alone, or
 * try the saved inventory's item search through its SQL, its lookup function and the form's grid.
 */
#include "efd/v004/primeira_geracao_fixture.h"

#include "common/rotinas_banco.h"
#include "framework/pesquisa_global5.h"
#include "framework/pesquisa_global_instancias.h"
#include "ui/dbgrid.h"

#include "efd/codes/003.h"
#include "efd/engine/edicoes.h"
#include "efd/forms/itens_inventario_003.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace {

// Company 1 with the exercise of 2010 and 2011, written through the form of code 003.
class Layout003 : public PrimeiraGeracaoFixture {
protected:
    Layout003() : PrimeiraGeracaoFixture(2010, efd::kVersao003) {}
    // The code a note's id gives in 0450 and 0460: its last six digits.
    std::string codigoDaNota(bool entrada, long sequencial) {
        // The builder's add calls give back the note's sequential in its own table, while the code
        // is made from ID_NOTA_FISCAL, so the id has to be read from the entry or exit table after
        // the note is inserted.
        const long id = escalar(std::string("SELECT ID_NOTA_FISCAL FROM ") +
                                (entrada ? "KORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = "
                                         : "KORVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = ") +
                                std::to_string(sequencial))
                            .toInteger();
        // The remainder keeps at most six digits and the format pads shorter ids with zeros: 42
        // gives 000042 and 1234567 gives 234567. Eight bytes hold the six digits and the
        // terminator.
        char seis[8];
        std::snprintf(seis, sizeof seis, "%06ld", id % 1000000);
        return seis;
    }
    // Materials 77 (KG) and 78 (UN), and product 77 of material 77.
    void itensDaPesquisa() {
        // Material 78 has no product, so the code P78 must find nothing while M78 does. The
        // product row carries no unit, so the KG expected for P77 can come only from its material.
        erpdb::Builder b = builder();
        for (const auto &[material, nome, unidade] :
             {std::tuple{77, "Cupim", "KG"}, std::tuple{78, "Boi gordo", "UN"}})
            b.insert("KORVA_MAT.MATERIAL",
                     {{"CODIGO_MATERIAL", material}, {"NOME", nome}, {"UNIDADE_MEDIDA", unidade}});
        b.insert(
            "KORVA_VEN.PRODUTO",
            {{"CODIGO_PRODUTO", 77}, {"CODIGO_MATERIAL", 77}, {"DESCRICAO", "Cupim resfriado"}});
    }
    // The last field of each line of a record.
    std::vector<std::string> ultimosCampos(const std::string &registro) const {
        // Relies on a line that ends in the separator, with no line break after it. The second
        // search starts one character before that closing bar: in |1105|X|P77| the closing bar is
        // at 11, the one before it at 7, and the three characters from 8 are P77. Two bars
        // together give an empty string, which is kept, so the result has one entry per line in
        // the order written and can be compared with a list that has blanks.
        std::vector<std::string> c;
        for (const std::string &l : de(registro)) {
            const auto fim = l.size() - 1;
            const auto inicio = l.rfind('|', fim - 1) + 1;
            c.push_back(l.substr(inicio, fim - inicio));
        }
        return c;
    }
};

// Needs no database, so it is a plain TEST, and it has a suite name of its own because GoogleTest
// does not allow TEST and TEST_F under one suite name. The layout's function is written with its
// namespace since the fixture class here has the same name.
TEST(Layout003Declaracao, Is004WithoutWhat2011Added) {
    const efd::Layout l = efd::Layout003();
    EXPECT_EQ(l.codigo, "003");
    // Block G is looked for by its opening record and not by its position, so the check does not
    // depend on the order of the blocks.
    for (const efd::Bloco &b : l.blocos)
        EXPECT_NE(b.abertura.codigo, "G001");
    for (const char *ausente : {"C114", "C400", "1400", "0300", "G110"})
        EXPECT_EQ(efd::EncontraRegistro(l, ausente), nullptr) << ausente;
    EXPECT_EQ(l.testes.count("G110"), 0u);
    EXPECT_EQ(l.consultas.count("Q_ValidaRegistroC400"), 0u);
    // These checks search the SQL's text, so a change of spacing in the query can alter what they
    // find. A query missing from the map makes at() throw, which also fails the test.
    EXPECT_EQ(std::string(l.consultas.at("Q_Inscricao")).find("CHAVE = 12"), std::string::npos);
    // Every incoming note is dated by the CASE, none by GREATEST.
    EXPECT_EQ(std::string(efd::EncontraRegistro(l, "C100")->sql).find("GREATEST("),
              std::string::npos);
    // The absence of GREATEST would also hold if the date expression were dropped from the query,
    // so the CASE itself has to be found too.
    EXPECT_NE(std::string(efd::EncontraRegistro(l, "C100")->sql).find(EFD1_DATA_ENTRADA_CASE),
              std::string::npos);
    // The version is looked up by its code, as opposed to using the kVersao003 constant, so this
    // also covers its place in the list of versions. The pointer is asserted before its fields are
    // read.
    const efd::VersaoEfd *v = efd::EncontraVersaoEfd("003");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->classe, "TF_ExportacaoEFD");
    EXPECT_EQ(v->vizinho, "004");
}

// 003 refuses a period touching 2011 (start or end) and writes December 2010.
TEST_F(Layout003, RefusesTheDatesOf2011AndWritesCode003) {
    const std::string mensagem = "Período não permitido nesta versão. Para datas a partir de "
                                 "01/01/2011 utilizar a nova versão";
    // The second period starts in December 2010 and has just its last day in 2011, so a check of
    // the start date alone would let it through.
    for (const auto &[inicio, fim] :
         {std::pair{"01/01/2011", "31/01/2011"}, std::pair{"01/12/2010", "01/01/2011"}}) {
        SCOPED_TRACE(fim);
        // The messages pile up in the fixture, and the comparison below expects exactly one, so
        // those of the previous turn must go first.
        mensagens.clear();
        EXPECT_FALSE(roda(inicio, fim));
        EXPECT_EQ(mensagens, std::vector<std::string>{mensagem});
        EXPECT_FALSE(existe());
    }
    mensagens.clear();
    // The last day of 2010 is the highest end date that 003 accepts. Clearing the messages before
    // this run means that a failure prints its own messages and not the refusals above.
    ASSERT_TRUE(roda("01/12/2010", "31/12/2010")) << ::testing::PrintToString(mensagens);
    // The ten characters are the whole of |0000|003|, closing bar included. Block G must leave no
    // line at all, whereas block H still writes its opening.
    EXPECT_EQ(de("0000").at(0).substr(0, 10), "|0000|003|");
    EXPECT_TRUE(de("G001").empty());
    EXPECT_EQ(linha("H001"), "|H001|1|");
    ExpectValidaEfd(bytes());
}

// C190's operation has the item's freight in 2010 as in 2.0.3: VL_DOC is its sum.
TEST_F(Layout003, C190sOperationHasTheFreightIn2010) {
    builder().insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 90},
                                                    {"DESCRICAO", "Venda"},
                                                    {"LIVRO_FISCAL", 1},
                                                    {"EFD_REGISTROC100", 1},
                                                    {"EFD_REGISTROC190", 1}});
    const long cliente = builder().addEntity(
        {.name = "Cliente", .cpfCnpj = "60701190000104", .uf = "MS", .customer = true});
    // Version and year go together because 003 refuses 2011. The value is 10 x 10 = 100 of goods
    // plus 10 of freight, which gives 110,00 in both turns; a result of 100,00 would mean that the
    // freight was left out.
    for (const auto &[versao, ano, vlOpr] : {std::tuple{&efd::kVersao003, 2010, "110,00"},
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
        // By the second turn the 2010 sale is also in the database, so a single line shows that
        // the period keeps the other year's note out.
        ASSERT_EQ(de("C190").size(), 1u);
        // Just the start of the line is compared, up to the operation's value and its closing bar;
        // the fields after it are not this test's concern.
        const std::string c190 = std::string("|C190|000|5101|12,00|") + vlOpr + "|";
        EXPECT_EQ(de("C190").at(0).substr(0, c190.size()), c190);
    }
}

// An item sold on a model 01 note is "P" + its product's code in 2010 (in 0200 as in C170);
// 2.0.3 codes it by its material's type.
TEST_F(Layout003, AProductIsPAndItsCodeIn2010) {
    // The category below points to this row by the id 901, so the two must stay equal for its
    // notes to be taken as model 01.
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
    builder().insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 77},
                                            {"NOME", "Cupim"},
                                            {"UNIDADE_MEDIDA", "KG"},
                                            {"TIPO_MATERIAL", "P"},
                                            {"SITUACAO", "A"}});
    // Product and material share the number 77 on purpose: the expected codes P77 and 77 then
    // differ by the prefix alone.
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
        // |C170|1| has 8 characters and the closing bar is one more, hence 9 plus the code's
        // length: 12 characters for P77. Taking in the closing bar keeps 77 from matching a longer
        // code such as 771. For 0200 the start has 6 characters, hence 7.
        EXPECT_EQ(de("C170").at(0).substr(0, 9 + std::string(codigo).size()),
                  std::string("|C170|1|") + codigo + "|");
        ASSERT_EQ(de("0200").size(), 1u);
        EXPECT_EQ(de("0200").at(0).substr(0, 7 + std::string(codigo).size()),
                  std::string("|0200|") + codigo + "|");
        ExpectValidaEfd(bytes());
    }
}

// Company 1's categories of 2010's tests: a purchase (entry category) or a sale (order
// category) flagged for the records it feeds.
void categoria(erpdb::Builder b, long id, bool entrada, std::initializer_list<const char *> regs,
               erpdb::Columns extra = {}) {
    // The entry flag picks both the table and the name of its key column, so the two choices must
    // change together.
    erpdb::Columns c = {{"DESCRICAO", "Categoria"}, {"LIVRO_FISCAL", 1}};
    c[entrada ? "SEQUENCIAL_CATEGORIA_ENTRADA" : "CATEGORIA"] = id;
    // Each code becomes a column set to 1, so C100 gives EFD_REGISTROC100. A code not listed is
    // left out of the insert and is not written as 0.
    for (const char *r : regs)
        c[std::string("EFD_REGISTRO") + r] = 1;
    // The extra columns go in last and replace one of the same name, so a caller can override a
    // default such as LIVRO_FISCAL.
    for (const auto &[k, v] : extra)
        c[k] = v;
    b.insert(entrada ? "KORVA_MAT.CATEGORIA_NOTA_ENTRADA" : "KORVA_VEN.CATEGORIA_PEDIDO", c);
}

// The texts of 0450 and C110 (and a bill's COD_INF) are the notes' texts for the tax authority
// in 2010, without accents; 2.0.3 takes their complementary information.
TEST_F(Layout003, TheTaxAuthoritysTextIs0450AndC110In2010) {
    erpdb::Builder b = builder();
    // Both categories feed 0450, but the first takes its note to C100 and C110 and the second
    // takes its bill to C500, so the two uses of the code can be checked in one run.
    categoria(b, 91, true, {"0150", "0450", "C100", "C110", "C190"});
    categoria(b, 93, true, {"0150", "0450", "C500", "C590"});
    const long fornecedor = builder().addEntity({.name = "Fornecedor",
                                                 .cpfCnpj = "60701190000104",
                                                 .uf = "MS",
                                                 .municipality = 5002704,
                                                 .supplier = true});
    // Each note carries both texts, so reading the wrong column shows up as the other version's
    // text. The 2010 text is stored with two spaces at each end and with accents, and is expected
    // as "Inspecao SIF 12."; the 2011 text is expected exactly as stored.
    for (const auto &[versao, ano, texto, conta] :
         {std::tuple{&efd::kVersao003, 2010, "Inspecao SIF 12.", "Conta de marco."},
          std::tuple{&efd::kVersao203, 2011, "Lote 7.", "Leitura 3."}}) {
        SCOPED_TRACE(versao->codigo);
        erpdb::NoteData n;
        n.entity = fornecedor;
        n.number = ano;
        n.issued = data(ano, 3, 4);
        n.category = 91;
        n.extra = {{"INF_COMPLEMENTARES", "Lote 7."},
                   {"INFORMACOES_ADICIONAIS_FISCO", "  Inspeção SIF 12.  "}};
        erpdb::ItemData i;
        i.unitPrice = 100;
        const long compra = b.addIncoming(n, {i});
        // The same NoteData goes on to make the bill: model, category and texts are replaced,
        // while supplier, number and date stay. Anything set for the purchase and not replaced
        // here is carried over to the bill.
        n.model = "06";
        n.category = 93;
        n.extra = {{"INF_COMPLEMENTARES", "Leitura 3."},
                   {"INFORMACOES_ADICIONAIS_FISCO", "Conta de março."}};
        i.cfop = 1252;
        const long energia = b.addIncoming(n, {i});
        // The codes are worked out from the ids in the database, so the expected lines don't
        // depend on how many notes were inserted before.
        const auto codigo = [&](long sequencial) { return codigoDaNota(true, sequencial); };
        ASSERT_TRUE(rodaMarco(ano, *versao)) << ::testing::PrintToString(mensagens);
        EXPECT_EQ(de("0450"),
                  (std::vector<std::string>{"|0450|" + codigo(compra) + "|" + texto + "|",
                                            "|0450|" + codigo(energia) + "|" + conta + "|"}));
        EXPECT_EQ(de("C110"),
                  std::vector<std::string>{"|C110|" + codigo(compra) + "|" + texto + "|"});
        ASSERT_EQ(de("C500").size(), 1u);
        // The bars around the code make it match a whole field and not digits inside a longer
        // value.
        EXPECT_NE(de("C500").at(0).find("|" + codigo(energia) + "|"), std::string::npos);
        ExpectValidaEfd(bytes());
    }
}

// A product sold by the box on a model 01 note and a producer's cattle bought on a complementary
// note: 0190 declares the units of the items and of their materials, 0200 the product as "P" and
// the material as "M" (a producer's complement is type 99), each followed by the conversions of
// its units (0220).
TEST_F(Layout003, EachItemOf0200IsFollowedByItsUnitConversions) {
    erpdb::Builder b = builder();
    b.insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
             {{"ID_MODELO_DOCUMENTO_EFD", 901}, {"CODIGO", "01"}});
    categoria(b, 90, false, {"0150", "0190", "0200", "0220", "0400", "C100", "C170", "C190"},
              {{"ID_MODELO_DOCUMENTO_EFD", 901}});
    // The complement flag here, together with the ORIGEM of the purchase below, sets up the case
    // in which the cattle's type is 99 and not one taken from the material's own M.
    categoria(b, 92, true, {"0150", "0190", "0200", "0220", "0400", "C100", "C170", "C190"},
              {{"NOTA_COMPLEMENTO", 1}});
    for (const auto &[cfop, nome] : {std::pair{5101, "Venda"}, std::pair{1101, "Compra"}})
        b.insert("KORVA_MAT.NATUREZA_OPERACAO", {{"CFOP", cfop}, {"DESCRICAO", nome}});
    for (const auto &[unidade, nome] : {std::pair{"KG", "Quilograma"}, std::pair{"CX", "Caixa"}})
        b.insert("KORVA_MAT.UNIDADE_MEDIDA", {{"UNIDADE_MEDIDA", unidade}, {"DESCRICAO", nome}});
    b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 77},
                                    {"NOME", "Cupim"},
                                    {"UNIDADE_MEDIDA", "KG"},
                                    {"TIPO_MATERIAL", "P"}});
    b.insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", 77},
                                   {"CODIGO_MATERIAL", 77},
                                   {"DESCRICAO", "Cupim resfriado"},
                                   {"PRINCIPAL", 1}});
    // The box is a unit of this one material, with a factor of 20 to its KG. Material 78 gets no
    // such row, so no 0220 is expected after it.
    b.insert("KORVA_MAT.CONVERSAO_UNIDADE",
             {{"CODIGO_MATERIAL", 77}, {"UNIDADE_MEDIDA", "CX"}, {"FATOR_CONVERSAO", 20.0}});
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
    // Sold in CX while its material is kept in KG, so 0190 has to declare both units even though
    // no item of the sale is in KG.
    erpdb::ItemData caixa;
    caixa.material = 77;
    caixa.unit = "CX";
    caixa.quantity = 2;
    caixa.unitPrice = 100;
    caixa.icmsRate = 12;
    venda(parte, 2010, 90, caixa, "01");
    erpdb::NoteData compra;
    compra.entity = parte;
    compra.number = 5;
    compra.issued = data(2010, 3, 3);
    compra.category = 92;
    compra.extra = {{"ORIGEM", "FE"}};
    erpdb::ItemData boi;
    boi.material = 78;
    // Given with dots, yet expected in 0200 as 01022990, so the digits alone must reach the line.
    boi.ncm = "0102.29.90";
    boi.cfop = 1101;
    boi.quantity = 450;
    boi.unitPrice = 9;
    b.addIncoming(compra, {boi});
    ASSERT_TRUE(rodaMarco(2010, efd::kVersao003)) << ::testing::PrintToString(mensagens);
    std::vector<std::string> itens;
    // All the lines are walked in file order, since reading each record by itself would lose which
    // 0220 follows which 0200. The prefixes take in 0190 and whatever starts with 02, so an
    // unexpected record of that range would break the comparison too.
    for (const std::string &l : linhas())
        if (l.rfind("|019", 0) == 0 || l.rfind("|02", 0) == 0)
            itens.push_back(l);
    EXPECT_EQ(itens,
              (std::vector<std::string>{"|0190|CX|Caixa|", "|0190|KG|Quilograma|",
                                        "|0200|M78|Boi gordo|||KG|99|01022990||||0,00|",
                                        "|0200|P77|Cupim resfriado|||KG|04|02013000||||12,00|",
                                        "|0220|CX|20,000000|"}));
    ExpectValidaEfd(bytes());
}

// C190's observation code in 2010: a purchase with a text in a category that lists it in 0460,
// a sale with a text in a category of 0460 and C320; none without the 0460 flag, nor for a
// sale's category that has neither C320 nor C350 with C390.
TEST_F(Layout003, C190sObservationIsTheNotesWhen0460ListsIt) {
    erpdb::Builder b = builder();
    const long parte = builder().addEntity(
        {.name = "Parte", .cpfCnpj = "60701190000104", .uf = "MS", .customer = true});
    // The flags are an initializer_list, which does not own its elements. They live as long as the
    // array below because it is initialized in place with braces; a case built as a temporary and
    // copied into a vector would be left pointing at elements already gone.
    struct Caso {
        bool entrada;
        std::initializer_list<const char *> flags;
        bool comObservacao;
    };
    // The last two cases differ by C390 alone, which shows that C350 does not bring the
    // observation by itself. The second differs from the first just by lacking the 0460 flag.
    const Caso casos[] = {{true, {"C100", "C190", "0460"}, true},
                          {true, {"C100", "C190"}, false},
                          {false, {"C100", "C190", "0460", "C320"}, true},
                          {false, {"C100", "C190", "0460", "C350", "C390"}, true},
                          {false, {"C100", "C190", "0460", "C350"}, false}};
    std::vector<std::string> esperado;
    long categoriaId = 80;
    long numero = 100;
    // Purchases are inserted before sales because the expected codes are compared in the order of
    // the C190 lines. The outer loop keeps that order even if the cases in the table are
    // rearranged.
    for (bool entrada : {true, false})
        for (const Caso &c : casos) {
            if (c.entrada != entrada)
                continue;
            // A category of its own for each case, 81 to 85, keeps the flags of one from reaching
            // the notes of another.
            categoria(b, ++categoriaId, c.entrada, c.flags);
            erpdb::NoteData n;
            n.entity = parte;
            n.number = ++numero;
            n.issued = data(2010, 3, 4);
            n.category = categoriaId;
            // All the notes have a text, also those expected to give a blank, so a blank can come
            // only from the category's flags.
            n.extra = {{"INF_COMPLEMENTARES", "Nota " + std::to_string(numero)}};
            erpdb::ItemData i;
            i.cfop = c.entrada ? 1101 : 5101;
            i.unitPrice = 10;
            const long seq = c.entrada ? b.addIncoming(n, {i}) : b.addOutgoing(n, {i});
            esperado.push_back(c.comObservacao ? codigoDaNota(c.entrada, seq) : "");
        }
    ASSERT_TRUE(rodaMarco(2010, efd::kVersao003)) << ::testing::PrintToString(mensagens);
    // Thirteen bars enclose twelve fields. Without this count, a line cut short would have another
    // field read as its last one and compared as the observation.
    for (const std::string &l : de("C190"))
        EXPECT_EQ(std::count(l.begin(), l.end(), '|'), 13) << l;
    EXPECT_EQ(ultimosCampos("C190"), esperado);
}

// A contingency run of series 1 (10 to 20) with number 11 cancelled and numbers 15 and 16
// voided: 2010 lists the cancelled number alone in 1710 (up to the run's end), 2.0.3 also the
// voided range.
TEST_F(Layout003, Its1710ListsTheCancelledContingencyNotesAlone) {
    erpdb::Builder b = builder();
    categoria(b, 90, false, {"C100"});
    const long cliente = builder().addEntity(
        {.name = "Cliente", .cpfCnpj = "60701190000104", .uf = "MS", .customer = true});
    // Inserted once and with no date, so the same run serves both years, and 1700 is expected to
    // be identical in the two files.
    b.insert("KORVA_NFE.SEQUENCIA_CONTINGENCIA", {{"ID_SEQUENCIA_CONTINGENCIA", 1},
                                                  {"CODIGO_EMPRESA", 1},
                                                  {"SERIE", "1"},
                                                  {"NUMERO_INICIAL", 10},
                                                  {"NUMERO_FINAL", 20},
                                                  {"AUTORIZACAO", "A-10"}});
    for (const auto &[versao, ano, esperado] :
         {std::tuple{&efd::kVersao003, 2010, std::vector<std::string>{"|1710|11|20|"}},
          std::tuple{&efd::kVersao203, 2011,
                     std::vector<std::string>{"|1710|11|20|", "|1710|15|16|"}}}) {
        SCOPED_TRACE(versao->codigo);
        // Both notes are issued in contingency and differ in number and situation. Number 10 stays
        // normal so that 1710 can be seen to leave it out; number 11 gives the pair 11 and 20, the
        // note's number and the end of the run.
        for (const auto &[numero, situacao] : {std::pair{10L, "N"}, std::pair{11L, "C"}}) {
            erpdb::NoteData n;
            n.entity = cliente;
            n.number = numero;
            n.issued = data(ano, 3, 10);
            n.situation = situacao;
            n.category = 90;
            n.extra = {{"FORMA_EMISSAO", "5"}};
            erpdb::ItemData i;
            i.unitPrice = 10;
            b.addOutgoing(n, {i});
        }
        // Each year gets its own voided range, with the year as key. As 2010 has one too, its
        // missing 15 to 16 line comes from the layout and not from a lack of data.
        b.insert("KORVA_MAT.INUTILIZACAO_NFE", {{"ID_INUTILIZACAO_NFE", ano},
                                                {"CODIGO_EMPRESA", 1},
                                                {"SERIE", "1"},
                                                {"NUMERO_INICIAL", 15},
                                                {"NUMERO_FINAL", 16},
                                                {"DATA_INUTILIZACAO", data(ano, 3, 20)}});
        ASSERT_TRUE(rodaMarco(ano, *versao)) << ::testing::PrintToString(mensagens);
        EXPECT_EQ(de("1700"), std::vector<std::string>{"|1700|01|55|1||10|20|A-10|"});
        EXPECT_EQ(de("1710"), esperado);
    }
}

// Consumer notes of series D on one day (10 and 11 with a text, 12 without) and two notes
// written one by one (20 with a text, 21 without): in 2010 the day's C320 takes the highest
// code of its notes with a text and each C390 its note's; 2.0.3 leaves both blank.
TEST_F(Layout003, C320AndC390TakeTheObservationOfTheirNotes) {
    erpdb::Builder b = builder();
    categoria(b, 90, false, {"C100", "C190"});
    categoria(b, 902, false, {"C300", "C320"});
    categoria(b, 903, false, {"C350", "C390"});
    const long cliente = builder().addEntity(
        {.name = "Cliente", .cpfCnpj = "60701190000104", .uf = "MS", .customer = true});
    erpdb::ItemData picanha;
    picanha.quantity = 2;
    picanha.unitPrice = 30;
    picanha.icmsRate = 12;
    for (const auto &[versao, ano] :
         {std::pair{&efd::kVersao003, 2010}, std::pair{&efd::kVersao203, 2011}}) {
        SCOPED_TRACE(versao->codigo);
        venda(cliente, ano, 90, picanha);
        // Keyed by the note's number, so the expectations below can name a note whatever id it was
        // given. The map starts empty in each turn, since the numbers repeat in the second year.
        std::map<long, std::string> codigo;
        // Inside this loop categoria is the note's category and hides the function of that name,
        // so categories have to be created before it.
        for (const auto &[numero, categoria, texto] :
             {std::tuple{10L, 902L, "Pedido 1"}, std::tuple{11L, 902L, "Pedido 2"},
              std::tuple{12L, 902L, ""}, std::tuple{20L, 903L, "Pedido 3"},
              std::tuple{21L, 903L, ""}}) {
            erpdb::NoteData n;
            n.model = "02";
            n.series = "D";
            n.number = numero;
            n.issued = data(ano, 3, 5);
            n.category = categoria;
            // Tests the first character, so an empty text leaves the column out of the insert
            // altogether instead of storing an empty string.
            if (*texto)
                n.extra = {{"INF_COMPLEMENTARES", texto}};
            codigo[numero] = codigoDaNota(false, b.addOutgoing(n, {picanha}));
        }
        ASSERT_TRUE(rodaMarco(ano, *versao)) << ::testing::PrintToString(mensagens);
        ASSERT_EQ(de("C300").size(), 1u);
        const bool de2010 = versao == &efd::kVersao003;
        // Note 12 is inserted after 11 but has no text, so the day's code must be that of 11:
        // taking the last note of the day would give the wrong one. C320 has one line for the
        // three notes, while C390 has one per note, hence its second, blank entry for 21.
        EXPECT_EQ(ultimosCampos("C320"), std::vector<std::string>{de2010 ? codigo[11] : ""});
        EXPECT_EQ(ultimosCampos("C390"), (std::vector<std::string>{de2010 ? codigo[20] : "", ""}));
    }
}

// The saved inventory's item search of 2010 lists the products as "P" + their code, then the
// materials as "M" + theirs; a code is looked up by its first letter, a product with its
// material's unit.
TEST_F(Layout003, TheItemSearchListsProductsThenMaterialsAndLooksUpByTheFirstLetter) {
    itensDaPesquisa();
    db::Query pesquisa;
    pesquisa.setSql(efd::kSqlPesquisaItem003);
    pesquisa.open();
    std::vector<std::string> itens;
    for (; !pesquisa.eof(); pesquisa.next())
        itens.push_back(pesquisa.field(0).asString() + " " + pesquisa.field(1).asString());
    // Products come first although M sorts before P, so ordering by the code alone would fail
    // here. The number 77 appears twice, once as a product and once as a material, each with its
    // own name.
    EXPECT_EQ(itens,
              (std::vector<std::string>{"P77 Cupim resfriado", "M77 Cupim", "M78 Boi gordo"}));
    // P78 has a known letter but no such product, and X78 has a letter that is neither of the two.
    // Both are expected to give blanks and not an error, and the comparison treats a null and an
    // empty text alike.
    for (const auto &[codigo, descricao, unidade] :
         {std::tuple{"P77", "Cupim resfriado", "KG"}, std::tuple{"M78", "Boi gordo", "UN"},
          std::tuple{"M77", "Cupim", "KG"}, std::tuple{"P78", "", ""}, std::tuple{"X78", "", ""}}) {
        SCOPED_TRACE(codigo);
        const efd::DescricaoItem d = efd::DescricaoItem003(codigo);
        EXPECT_EQ(d.descricao.isNull() ? "" : d.descricao.toString(), descricao);
        EXPECT_EQ(d.unidade.isNull() ? "" : d.unidade.toString(), unidade);
    }
}

// The saved inventory's grid of 2010: a typed "P" code and an "M" code chosen in the search
// bring their descriptions and units.
TEST_F(Layout003, ItsInventoryGridLooksUpAndSearchesItsOwnCodes) {
    // The handler below uses the global search form through its pointer, so the global searches
    // must be created before the grid's button is clicked.
    framework::CriaPesquisasGlobais();
    itensDaPesquisa();
    std::string escolhido;
    // Answers the dialogs: Yes to a yes/no question, Ok to the other messages. It reads escolhido
    // by reference when a form opens, so while that is empty a form is just cancelled, and once it
    // is set the form is taken to be the item search.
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
    {
        // The form lives in a block of its own so that it is destroyed before the global searches
        // are released further down.
        efd::TF_ExportacaoEFD203 f(nullptr, efd::kVersao003);
        f.GerenciarExportacaoEFD(1, data(2010, 3, 1), data(2010, 3, 31), caminho);
        f.showModeless();
        // For each control the state is set first and the handler called after it, so the handler
        // runs with the new state in place.
        f.CheckBox2->setChecked(true);
        f.CheckBox2Click();
        f.CheckBox1->setChecked(true);
        f.CheckBox1Click();
        f.cxRadioGroup3->setItemIndex(2);
        f.cxRadioGroup3Click();
        ui::guarded([&] { f.SpeedButton1->click(); });
        // The steps below edit and read this dataset through the grid, so the test stops here,
        // showing the messages, if it did not open.
        ASSERT_TRUE(f.Q_InventarioEFD.active()) << ::testing::PrintToString(mensagens);

        f.Adiciona3->click();
        auto *m = f.cxGrid1->tableView()->model();
        // Qt gives row -1 when the view has no current index; the maximum turns that into row 0,
        // so the cell below is still addressable.
        const int linha = std::max(0, f.cxGrid1->tableView()->currentIndex().row());
        // Setting the cell through the model in the edit role stands for typing the code, so the
        // lookup must be triggered by the change itself: nothing else is called before the
        // description and unit are read.
        ASSERT_TRUE(m->setData(m->index(linha, f.cxGrid1->columnByField("COD_ITEM")->index()),
                               QString("P77"), Qt::EditRole));
        EXPECT_EQ(f.Q_InventarioEFD.fieldByName("DESCRICAO").asString(), "Cupim resfriado");
        EXPECT_EQ(f.Q_InventarioEFD.fieldByName("UNID").asString(), "KG");

        // Set before the click because the search opens and is answered inside that call. The same
        // row held P77 until now, so the description and unit read after it must both have been
        // replaced.
        escolhido = "M78";
        f.cxGrid1DBTableView1COD_ITEMPropertiesButtonClick();
        EXPECT_EQ(f.Q_InventarioEFD.fieldByName("COD_ITEM").asString(), "M78");
        EXPECT_EQ(f.Q_InventarioEFD.fieldByName("DESCRICAO").asString(), "Boi gordo");
        EXPECT_EQ(f.Q_InventarioEFD.fieldByName("UNID").asString(), "UN");
        // Drops the row being edited, so the form is not closed with an edit still pending.
        f.Q_InventarioEFD.cancel();
    }
    framework::LiberaPesquisasGlobais();
    common::LogAuditoriaAtivo = false;
}

// An export note of a product that is not its material's principal one: 2010 lists every item
// of the note in 1105 ("P" + its product's code), 2.0.3 the principal products alone.
TEST_F(Layout003, Its1105ListsEveryItemOfTheExportNotes) {
    erpdb::Builder b = builder();
    categoria(b, 95, false, {"0200", "1105"});
    b.insert("KORVA_VEN.PAIS", {{"CODIGO_PAIS", 1600}, {"CODIGO_SISCOMEX", "160"}});
    // Each product has the same number as its material, and just 77 is the principal one, so P79
    // is the line by which the two versions differ.
    for (const auto &[codigo, nome, principal] :
         {std::tuple{77, "Cupim resfriado", 1}, std::tuple{79, "Cupim porcionado", 0}}) {
        b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", codigo},
                                        {"NOME", nome},
                                        {"UNIDADE_MEDIDA", "KG"},
                                        {"TIPO_MATERIAL", "P"}});
        b.insert("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", codigo},
                                       {"CODIGO_MATERIAL", codigo},
                                       {"DESCRICAO", nome},
                                       {"PRINCIPAL", principal}});
    }
    const long cliente =
        builder().addEntity({.name = "Importer", .uf = "EX", .personType = "E", .customer = true});
    for (const auto &[versao, ano, itens] :
         {std::tuple{&efd::kVersao003, 2010, std::vector<std::string>{"P77", "P79"}},
          std::tuple{&efd::kVersao203, 2011, std::vector<std::string>{"77"}}}) {
        SCOPED_TRACE(versao->codigo);
        // The year serves as the key of the order, the sales order, the invoice and the container,
        // so the second turn adds a chain of its own without clashing with the first.
        const long pedido = ano;
        b.insert("KORVA_VEN.PEDIDO",
                 {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "F"}});
        b.insert("KORVA_VEN.ORDEM_VENDA",
                 {{"ID_ORDEM_VENDA", pedido}, {"CODIGO_EMPRESA", 1}, {"PAIS_DESTINO", 1600}});
        b.insert("KORVA_VEN.INVOICE", {{"ID_INVOICE", pedido},
                                       {"ID_ORDEM_VENDA", pedido},
                                       {"NUMERO_RE", "10/0123456-001"},
                                       {"NUMERO_BL", "BL-7"},
                                       {"DATA_BL", data(ano, 3, 8)}});
        // The container joins the two sides: it holds the order that the note names and the
        // invoice, which in turn leads to the sales order with the country of destination.
        b.insert("KORVA_VEN.CONTAINER",
                 {{"ID_CONTAINER", pedido}, {"SEQUENCIAL_PEDIDO", pedido}, {"ID_INVOICE", pedido}});
        erpdb::NoteData n;
        n.entity = cliente;
        n.number = ano;
        n.issued = data(ano, 3, 6);
        n.category = 95;
        n.extra = {{"SEQUENCIAL_PEDIDO", pedido}};
        std::vector<erpdb::ItemData> carne;
        // Both products go on one note, with the same CFOP and price, so what sets them apart is
        // whether they are principal. 77 comes first, the order in which 1105 is expected to list
        // them.
        for (int material : {77, 79}) {
            erpdb::ItemData i;
            i.material = material;
            i.cfop = 7101;
            i.unitPrice = 50;
            carne.push_back(i);
        }
        b.addOutgoing(n, carne);
        ASSERT_TRUE(rodaMarco(ano, *versao)) << ::testing::PrintToString(mensagens);
        // One line of 1100 means that all the 1105 lines read next belong to the same export; with
        // a second one they could not be told apart by their last field.
        ASSERT_EQ(de("1100").size(), 1u);
        std::vector<std::string> codigos = ultimosCampos("1105");
        EXPECT_EQ(codigos, itens);
        if (versao == &efd::kVersao003)
            ExpectValidaEfd(bytes());
    }
}

} // namespace
