/*
 * Exports March 2021 through codes 016, 015 and 014 and compares the lines of one record at a
 * time. The first test is a table: each case gives the columns of the assessment, a function that
 * adds its data, the record to read and the lines expected of each code. The loop rebuilds the
 * fixture, creates company and assessment, runs that function and exports three times over the
 * same rows, so a difference can come only from the version. The second test follows the
 * components of a technical sheet into two other records. The helpers insert fixed ids, so they
 * rely on a database emptied between cases.
 */
#include "escritor_fixture.h"

#include "efd/layout306.h"
#include "efd/versoes_efd.h"

namespace {

// The 016, 015 and 014 writers on the same data of March 2021.
class Layout306 : public EscritorFixture {
protected:
    // The period is fixed here and `id` is the assessment, so callers vary nothing but the
    // version.
    std::vector<std::string> gera(const efd::VersaoEfd &versao, long id) {
        return linhasDaVersao(versao, id, data(2021, 3, 1), data(2021, 3, 31));
    }
    // A coupon of company 1 on 8 March with its card receipts (kind "C" or "D", amount) of
    // operator 31.
    void cupom(double total, const std::vector<std::pair<const char *, double>> &recebimentos) {
        // The coupon id is fixed at 1, so a second call on the same data would repeat it.
        builder().insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", 1},
                                             {"CODIGO_EMPRESA", 1},
                                             {"DATA_EMISSAO", data(2021, 3, 8)},
                                             {"STATUS", "A"},
                                             {"ID_TARIFA_CARTAO", 3},
                                             {"VALOR_TOTAL", total},
                                             {"ID_ENTIDADE_OPERADORA", 31}});
        // Receipts are numbered from 1 in the order given; all of them hang on the one coupon and
        // the one operator.
        int id = 0;
        for (const auto &[tipo, valor] : recebimentos)
            builder().insert("KORVA_PDV.CUPOM_RECEBIMENTO", {{"ID_CUPOM_RECEBIMENTO", ++id},
                                                             {"ID_CUPOM", 1},
                                                             {"ID_ENTIDADE_OPERADORA", 31},
                                                             {"TIPO_CARTAO", tipo},
                                                             {"VALOR", valor}});
    }
    // Each call adds a new entity. It also stands as the supplier in compra, although it is
    // registered as a customer.
    long cliente() {
        return builder().addEntity({.name = "Cliente MS",
                                    .cpfCnpj = "11444777000161",
                                    .stateReg = "ISENTO",
                                    .uf = "MS",
                                    .customer = true});
    }
    // A sale of `quantidade` of the material (whose product has its code) in the unit.
    void venda(int empresa, long numero, int material, const char *unidade, double quantidade) {
        // The unit price is fixed at 10, so the value of the note is ten times the quantity: 3
        // gives 30,00.
        erpdb::ItemData i;
        i.material = material;
        i.quantity = quantidade;
        i.unit = unidade;
        i.unitPrice = 10;
        i.cfop = 5101;
        builder().addOutgoing(
            {.company = empresa, .entity = cliente(), .number = numero, .issued = data(2021, 3, 5)},
            {i});
    }
    // A purchase of `quantidade` of the material from a supplier's NF-e, whose items C170
    // lists and 0200 declares.
    void compra(long numero, int material, const char *unidade, double quantidade) {
        erpdb::ItemData i;
        i.material = material;
        i.quantity = quantidade;
        i.unit = unidade;
        i.unitPrice = 10;
        i.cfop = 1101;
        builder().addIncoming({.entity = cliente(), .number = numero, .issued = data(2021, 3, 5)},
                              {i});
    }
    void material(int codigo, const char *unidade, const char *tipoItem, const char *tipo,
                  bool produto) {
        // With `produto`, the product gets the material's own number. In the calls below a
        // material with a product has type "P" and is written as 502, one without has type "M" and
        // is written as M503.
        builder().insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", codigo},
                                                {"NOME", "Material " + std::to_string(codigo)},
                                                {"NCM", "02013000"},
                                                {"UNIDADE_MEDIDA", unidade},
                                                {"TIPO_ITEM", tipoItem},
                                                {"TIPO_MATERIAL", tipo}});
        if (produto)
            builder().insert("KORVA_VEN.PRODUTO",
                             {{"CODIGO_PRODUTO", codigo},
                              {"CODIGO_MATERIAL", codigo},
                              {"DESCRICAO", "Produto " + std::to_string(codigo)},
                              {"PRINCIPAL", 1}});
    }
};

} // namespace

TEST_F(Layout306, EachDifferenceAsEachCodeWritesIt) {
    // The expected lists are compared whole, in order: an empty one means that the code must not
    // write the record at all, not that it goes unchecked.
    struct Caso {
        const char *nome;
        erpdb::Columns apuracao;
        std::function<void()> prepara;
        const char *registro;
        std::vector<std::string> de016, de015, de014;
    };
    // The functions of the table are only stored here and run later, one per case, after the
    // reset. They may therefore use builder() freely, but must not count on rows of another case.
    // The expected lines go from 016 down to 014.
    const Caso casos[] = {
        {"0000 names its code",
         {},
         [] {},
         "0000",
         {"|0000|016|0|01032021|31032021|Frigorífico Teste Ltda|11222333000181||MS|283456780|"
          "5002704|||A|0|"},
         {"|0000|015|0|01032021|31032021|Frigorífico Teste Ltda|11222333000181||MS|283456780|"
          "5002704|||A|0|"},
         {"|0000|014|0|01032021|31032021|Frigorífico Teste Ltda|11222333000181||MS|283456780|"
          "5002704|||A|0|"}},
        {"a sale of company 2, of the same CNPJ, only in 016",
         {},
         [this] {
             // The branch repeats the CNPJ seen in 0000 of the main company, which is what makes
             // 016 take its sale in. Note 77 with 3 units at 10 gives the 30,00 of C100; for 015
             // and 014 the same note leaves no line.
             builder().addCompany({.code = 2,
                                   .name = "Frigorífico Teste Ltda - Filial",
                                   .cnpj = "11222333000181",
                                   .stateReg = "28.345.678-0",
                                   .cep = "79100-000"});
             venda(2, 77, 1001, "KG", 3);
         },
         "C100",
         {"|C100|1|0|1|55|00|1|77||05032021|05032021|30,00|0|0,00|0|30,00|9|0,00|0|0,00|0,00|0,00|"
          "0,00|0,00|0,00|0,00|0,00|0|0|"},
         {},
         {}},
        {"the card receipts by kind in 1600 of 015 and 014, in 1601 of 016",
         {},
         [this] {
             // One receipt of each kind, adding up to the coupon's 150,40. In 1600 the operator
             // comes first, then the "C" amount and then the "D" amount, so swapped kinds would
             // show. 016 must leave 1600 empty.
             cupom(150.4, {{"C", 100.15}, {"D", 50.25}});
         },
         "1600",
         {},
         {"|1600|31|100,15|50,25|"},
         {"|1600|31|100,15|50,25|"}},
        {"IND_CART of 1010 from the card record of each code",
         {},
         [this] {
             // A single debit receipt is enough to turn the seventh indicator to S. The three
             // codes agree on the line, though the card record behind it is 1601 in 016 and 1600
             // in the others.
             cupom(20, {{"D", 20.0}});
         },
         "1010",
         {"|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"},
         {"|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"},
         {"|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"}},
        {"0210 under a type 04 product with a technical sheet, block K on and complete",
         {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 0}},
         [this] {
             // BLOCO_K_COMPLETO works the other way round from its name: 0 is the complete layout
             // and 1, in the next case, the one that isn't. One component is a product and the
             // other a plain material, to cover both forms of item code in 0210.
             material(501, "KG", "04", "P", true);
             material(502, "KG", "04", "P", true);
             material(503, "UN", "02", "M", false);
             builder().insert("KORVA_PCP.FICHA_TECNICA",
                              {{"ID_FICHA_TECNICA", 1}, {"CODIGO_PRODUTO", 501}});
             const std::tuple<int, int, double, const char *> linhas[] = {{1, 502, 0.9, "KG"},
                                                                          {2, 503, 2, "UN"}};
             // The quantities come out with six decimals, so 0.9 becomes 0,900000 and 2 becomes
             // 2,000000; the last field, 0,0000, has four.
             for (const auto &[id, componente, quantidade, unidade] : linhas)
                 builder().insert("KORVA_PCP.FICHA_TECNICA_ITEM",
                                  {{"ID_FICHA_TECNICA_ITEM", id},
                                   {"ID_FICHA_TECNICA", 1},
                                   {"CODIGO_MATERIAL", componente},
                                   {"QUANTIDADE", quantidade},
                                   {"CODIGO_UNIDADE_MEDIDA", unidade},
                                   {"TIPO", "C"}});
             // The purchase brings 501 into 0200, the record under which 0210 stands; the sheet
             // alone documents no movement of it.
             compra(5, 501, "KG", 10);
         },
         "0210",
         {},
         {"|0210|502|0,900000|0,0000|", "|0210|M503|2,000000|0,0000|"},
         {"|0210|502|0,900000|0,0000|", "|0210|M503|2,000000|0,0000|"}},
        {"no 0210 when the layout of block K is not complete",
         {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 1}},
         [this] {
             // Again a type 04 product with a sheet and a purchase, so the missing 0210 of 015 and
             // 014 is due to the flag and not to absent data.
             material(501, "KG", "04", "P", true);
             material(503, "UN", "02", "M", false);
             builder().insert("KORVA_PCP.FICHA_TECNICA",
                              {{"ID_FICHA_TECNICA", 1}, {"CODIGO_PRODUTO", 501}});
             builder().insert("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 1},
                                                               {"ID_FICHA_TECNICA", 1},
                                                               {"CODIGO_MATERIAL", 503},
                                                               {"QUANTIDADE", 2.0},
                                                               {"TIPO", "C"}});
             compra(5, 501, "KG", 10);
         },
         "0210",
         {},
         {},
         {}},
        {"E116 of the FUNDERSUL with the revenue code of the book parameters only in 016",
         {},
         [this] {
             // The code has four digits so that the source of the field can be seen: 016 prints
             // this 9100, while 015 and 014 print 910 whatever is registered here.
             builder().insert("KORVA_FIS.PARAMETRO_LIVROS",
                              {{"CODIGO_EMPRESA", 1}, {"CODIGO_RECEITA_FUNDERSUL", "9100"}});
             builder().insert("KORVA_FIS.HISTORICO_ICMS", {{"ID_HISTORICO_ICMS", 7},
                                                           {"DESCRICAO", "FUNDERSUL"},
                                                           {"TIPO", "D"},
                                                           {"EFD_GIA", 1}});
             // The function doesn't receive the assessment's id, so it looks up the highest one.
             // The query runs when the case is prepared, after the loop has created the
             // assessment, and so finds the right row. The due date gives 15042021 in E116, and
             // the month of the period gives 032021.
             builder().insert("KORVA_FIS.APURACAO_ICMS_ITEM",
                              {{"ID_APURACAO_ICMS_ITEM", 1},
                               {"ID_APURACAO_ICMS", escalar("SELECT MAX(ID_APURACAO_ICMS) FROM "
                                                            "KORVA_FIS.APURACAO_ICMS")},
                               {"ID_HISTORICO_ICMS", 7},
                               {"VALOR", 321.45},
                               {"ORIGEM", "U"},
                               {"DATA_VENCIMENTO", data(2021, 4, 15)}});
         },
         "E116",
         {"|E116|090|321,45|15042021|9100||||Recolhimento da contribuição destinada ao "
          "FUNDERSUL|032021|"},
         {"|E116|090|321,45|15042021|910||||Recolhimento da contribuição destinada ao "
          "FUNDERSUL|032021|"},
         {"|E116|090|321,45|15042021|910||||Recolhimento da contribuição destinada ao "
          "FUNDERSUL|032021|"}},
        {"0220 of 015 and 014 only for a registered conversion",
         {},
         [this] {
             // The material is kept in KG but bought in CX, and no conversion between them is
             // registered. 016 still writes the line, with factor 1; 015 and 014 write none.
             material(501, "KG", "04", "P", true);
             compra(5, 501, "CX", 10);
         },
         "0220",
         {"|0220|CX|1||"},
         {},
         {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // All cases share one test, so the fixture is reset by hand. The first pass discards the
        // SetUp that GoogleTest has just done, and GoogleTest's own TearDown closes the last case.
        TearDown();
        SetUp();
        empresa();
        // The assessment takes the columns of the case, which is how the block K flags reach the
        // export, and it must exist before the preparation that looks it up.
        const long id = apuracao(2021, 3, c.apuracao);
        c.prepara();
        // The version objects aren't named after the codes they write: 308 writes 016, 306 writes
        // 015 and 303 writes 014. EXPECT lets all three be reported when one fails.
        EXPECT_EQ(de(gera(efd::kVersao308, id), c.registro), c.de016);
        EXPECT_EQ(de(gera(efd::kVersao306, id), c.registro), c.de015);
        EXPECT_EQ(de(gera(efd::kVersao303, id), c.registro), c.de014);
    }
}

// The components of 0210 are items of 0200 and their units lines of 0190.
TEST_F(Layout306, TheComponentsOf0210StandIn0200And0190) {
    empresa();
    const long id = apuracao(2021, 3, {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 0}});
    // Three different units, one per material, so that each line of 0190 can be traced to a single
    // item.
    material(501, "KG", "04", "P", true);
    material(502, "PC", "04", "P", true);
    material(503, "UN", "02", "M", false);
    builder().insert("KORVA_PCP.FICHA_TECNICA", {{"ID_FICHA_TECNICA", 1}, {"CODIGO_PRODUTO", 501}});
    // The component's code doubles as the row id. No unit is given on the sheet, so the PC and UN
    // expected below come from the materials themselves.
    for (int componente : {502, 503})
        builder().insert("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", componente},
                                                          {"ID_FICHA_TECNICA", 1},
                                                          {"CODIGO_MATERIAL", componente},
                                                          {"QUANTIDADE", 1.0},
                                                          {"TIPO", "C"}});
    // Only 501 is bought; 502 and M503 can reach 0200 only as components of its sheet.
    compra(5, 501, "KG", 10);
    const std::vector<std::string> l = gera(efd::kVersao306, id);
    std::vector<std::string> itens, unidades;
    // Cuts each line after its second field. The prefix "|0200|" fills positions 0 to 5, so the
    // search from 6 finds the bar that closes the code: in "|0200|M503|" it is at 10, and 11
    // characters are kept.
    for (const std::string &x : de(l, "0200"))
        itens.push_back(x.substr(0, x.find('|', 6) + 1));
    for (const std::string &x : de(l, "0190"))
        unidades.push_back(x.substr(0, x.find('|', 6) + 1));
    // Whole lists are compared, so an extra item, a repeated unit or another order fails as well
    // as a missing component.
    EXPECT_EQ(itens, (std::vector<std::string>{"|0200|501|", "|0200|502|", "|0200|M503|"}));
    EXPECT_EQ(unidades, (std::vector<std::string>{"|0190|KG|", "|0190|PC|", "|0190|UN|"}));
}
