/*
 * Feeds one set of March 2021 rows to the writers of codes 016, 015 and 014 and compares the lines
 * of a chosen record, in order, with the literal text expected of each. A test creates the company
 * with empresa(), opens the month with apuracao(), adds its rows through builder() and the
 * helpers, then calls gera() and picks a record with de(). The constants are numbered apart from
 * the codes: kVersao308 is checked as 016, kVersao306 as 015 and kVersao303 as 014. The database
 * is the only state the steps share, so rows must be in place before gera() runs. One test runs a
 * report query of each layout instead of the writer, and a second fixture brings the production
 * data of block K.
 */
#include "efd/codes/016.h"
#include "efd/engine/escritor_fixture.h"
#include "efd/v018/bloco_k_fixture.h"

#include "efd/codes/014.h"
#include "efd/versoes.h"

namespace {

// The 016, 015 and 014 writers on the same data of March 2021.
class Layout306 : public EscritorFixture {
protected:
    // The period is fixed to March 2021, so the rows of a test carry dates of that month and `id`
    // is the assessment apuracao() opened for it. The database is read again on each call: a test
    // may change a column between two calls and compare both results.
    std::vector<std::string> gera(const efd::VersaoEfd &versao, long id) {
        return linhasDaVersao(versao, id, data(2021, 3, 1), data(2021, 3, 31));
    }
    // A coupon of company 1 on 8 March with its card receipts (kind "C" or "D", amount) of
    // operator 31.
    void cupom(double total, const std::vector<std::pair<const char *, double>> &recebimentos) {
        // The coupon has the fixed ID_CUPOM 1, to which the receipts point, so a database takes
        // one call; a second one would insert the same ids again. A test that needs two coupons
        // writes its own rows.
        builder().insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", 1},
                                             {"CODIGO_EMPRESA", 1},
                                             {"DATA_EMISSAO", data(2021, 3, 8)},
                                             {"STATUS", "A"},
                                             {"ID_TARIFA_CARTAO", 3},
                                             {"VALOR_TOTAL", total},
                                             {"ID_ENTIDADE_OPERADORA", 31}});
        // The ids start at 1 because of the pre-increment: {"C", 100.15}, {"D", 50.25} become
        // receipts 1 and 2 of coupon 1. Nothing compares their sum with `total`, so a caller keeps
        // the two in step itself, as with 100.15 + 50.25 = 150.40.
        int id = 0;
        for (const auto &[tipo, valor] : recebimentos)
            builder().insert("KORVA_PDV.CUPOM_RECEBIMENTO", {{"ID_CUPOM_RECEBIMENTO", ++id},
                                                             {"ID_CUPOM", 1},
                                                             {"ID_ENTIDADE_OPERADORA", 31},
                                                             {"TIPO_CARTAO", tipo},
                                                             {"VALOR", valor}});
    }
    // Company 2, of company 1's CNPJ.
    void filial() {
        // The CNPJ must stay equal to the one the 0000 line shows for company 1. The cases built
        // on this company test what a shared CNPJ does; with another number they would no longer
        // do so.
        builder().addCompany({.code = 2,
                              .name = "Frigorífico Teste Ltda - Filial",
                              .cnpj = "11222333000181",
                              .stateReg = "28.345.678-0",
                              .cep = "79100-000"});
    }
    // Each call adds another entity with the same document. Where two notes must have the same
    // partner, call it once and keep the id, as the case of the returned sale does with
    // `comprador`.
    long cliente() {
        return builder().addEntity({.name = "Cliente MS",
                                    .cpfCnpj = "11444777000161",
                                    .stateReg = "ISENTO",
                                    .uf = "MS",
                                    .customer = true});
    }
    // A sale of `quantidade` of the material (whose product has its code) in the unit.
    void venda(int empresa, long numero, int material, const char *unidade, double quantidade,
               long entidade = 0) {
        // An `entidade` of 0 means none was given, and a new cliente() takes its place. The price
        // is fixed at 10, so the amount follows from the quantity: 3 units give the 30,00 of C100.
        // Nothing is returned; a test that needs the id of the sale calls addOutgoing itself.
        erpdb::ItemData i;
        i.material = material;
        i.quantity = quantidade;
        i.unit = unidade;
        i.unitPrice = 10;
        i.cfop = 5101;
        builder().addOutgoing({.company = empresa,
                               .entity = entidade ? entidade : cliente(),
                               .number = numero,
                               .issued = data(2021, 3, 5)},
                              {i});
    }
    // A purchase of `quantidade` of the material from a supplier's NF-e, whose items C170
    // lists and 0200 declares.
    long compra(long numero, int material, const char *unidade, double quantidade,
                long entidade = 0) {
        // Works like venda(), with 0 again standing for a new cliente(), but leaves the company to
        // the builder's default. Cases about 0150 pass their own `entidade`; cases about 0200,
        // 0210 or 0220 use the purchase only to bring the material into the month.
        erpdb::ItemData i;
        i.material = material;
        i.quantity = quantidade;
        i.unit = unidade;
        i.unitPrice = 10;
        i.cfop = 1101;
        return builder().addIncoming({.entity = entidade ? entidade : cliente(),
                                      .number = numero,
                                      .issued = data(2021, 3, 5)},
                                     {i});
    }
    // An SP supplier's NF-e of 2 March in entry category 8 of the rate-differential code
    // `codigo` (the items' own is "MS70000001"), with a book note; the company writes C197 and
    // D197.
    void compraComDifal(std::vector<erpdb::ItemData> itens, const char *codigo = "MS40000001") {
        // The update has no WHERE and reaches only companies that already exist, so empresa() must
        // have run before this helper.
        executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1, GERAR_REGISTRO_D197 = 1");
        builder().insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA",
                         {{"SEQUENCIAL_CATEGORIA_ENTRADA", 8},
                          {"DESCRICAO", "Uso e consumo"},
                          {"CODIGO_AJUSTE_DIF_ALIQUOTA", codigo},
                          {"LIVRO_FISCAL", 1}});
        // The supplier's note gets category 8, the row inserted just above, which is how `codigo`
        // reaches the note. The item's own code comes with `itens`, so the two can differ and a
        // test can tell which one the writer took.
        const long seq = builder().addIncoming(
            {.entity = fornecedorSp(), .number = 41, .issued = data(2021, 3, 2), .category = 8},
            itens);
        // addIncoming returns SEQUENCIAL_NOTA_ENTRADA while the book note refers to
        // ID_NOTA_FISCAL, hence the lookup. The description has 6,25 fixed in its text, the amount
        // the callers give luvasComDifal(); a call with another amount would leave the text
        // behind.
        builder().insert(
            "KORVA_FIS.OBSERVACAO_LIVRO",
            {{"ID_OBSERVACAO_LIVRO", 41},
             {"ID_NOTA_FISCAL", escalar("SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_ENTRADA "
                                        "WHERE SEQUENCIAL_NOTA_ENTRADA = " +
                                        std::to_string(seq))},
             {"DESCRICAO", "Dif. Aliquota no vr de 6,25"}});
    }
    // A participant of MS without a registration of its own.
    long participante(const char *nome, const char *documento, const char *tipo) {
        // No stateReg is passed, so a registration shown in 0150 for such a participant must come
        // from somewhere else, which the case of the ranchers relies on. Being both supplier and
        // customer, it fits purchases and sales. The document may be punctuated: "529.982.247-25"
        // comes out as 52998224725.
        return builder().addEntity({.name = nome,
                                    .cpfCnpj = documento,
                                    .uf = "MS",
                                    .personType = tipo,
                                    .supplier = true,
                                    .customer = true});
    }
    // `produto` decides the item code the files show. With a product row of the same number,
    // material 502 is written as 502; without one, material 503 is written as M503. The expected
    // lines depend on this, so changing the flag of a material changes its code in 0200 and 0210.
    void material(int codigo, const char *unidade, const char *tipoItem, const char *tipo,
                  bool produto) {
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

TEST_F(Layout306, EachDifferenceAsEachCodeWritesIt) {
    // A debit entry of code "MS300000" and a rate differential of code "MS70000001" from the
    // category, booked as ICMS.
    const auto ajusteEDifal = [this] {
        // The setup serves both the E110 and the E116 case. The debit under "MS300000" lands in
        // the second amount of E110 as 12,34 and the differential under "MS70000001" in the last
        // as 6,25, so one line shows that the code of an entry selects its field. The assessment
        // is looked up with MAX because `prepara` takes no argument; the loop has just opened the
        // only one.
        const long debito = builder().addHistory({.description = "Outro débito", .type = "D"});
        builder().addAdjustment(
            escalar("SELECT MAX(ID_APURACAO_ICMS) FROM KORVA_FIS.APURACAO_ICMS").toInteger(),
            debito, 12.34, {{"CODIGO_AJUSTE", "MS300000"}});
        compraComDifal({luvasComDifal(6.25)}, "MS70000001");
    };
    // An automatic credit entry, outside the assessment's switches, with a document of an
    // issuer and an item that nothing else in the month names.
    const auto creditoAutomatico = [this] {
        // Three cases share this setup, for E111, E113 and 0150, and they leave `apuracao` empty
        // so that no switch of the assessment is set. Adding a switch to one of them would change
        // what it tests.
        const long credito =
            builder().addHistory({.description = "Crédito automático", .type = "C"});
        const long item = builder().addAdjustment(
            escalar("SELECT MAX(ID_APURACAO_ICMS) FROM KORVA_FIS.APURACAO_ICMS").toInteger(),
            credito, 5.5, {{"CODIGO_AJUSTE", "MS110001"}, {"AUTOMATICO", 1}});
        // The issuer is on no note of the month, so its 0150 line can come only from the
        // adjustment's document. Material 601 likewise has no purchase or sale, and having no
        // product it is written as M601 in E113.
        const long emitente = participante("Emitente MG", "46357182000153", "J");
        material(601, "KG", "00", "M", false);
        // The model is stored on the document by id, not by code: MODELO "7" points to this row,
        // and E113 shows its CODIGO, 55. The two numbers differ on purpose of the check, since
        // equal ones could not show which was written.
        builder().insert("KORVA_FIS.MODELO_DOCUMENTO_EFD",
                         {{"ID_MODELO_DOCUMENTO_EFD", 7}, {"CODIGO", "55"}, {"ELETRONICO", 1}});
        builder().insert("KORVA_FIS.HISTORICO_ICMS_DOC", {{"ID_HISTORICO_ICMS_DOC", 1},
                                                          {"ID_APURACAO_ICMS_ITEM", item},
                                                          {"ID_ENTIDADE_EMITENTE", emitente},
                                                          {"NUMERO_DOCUMENTO", 4321},
                                                          {"SERIE", "1"},
                                                          {"EMISSAO", data(2021, 3, 4)},
                                                          {"CHAVE_ACESSO", "5021"},
                                                          {"MODELO", "7"}});
        builder().insert("KORVA_FIS.HISTORICO_ICMS_DOC_ITENS", {{"ID_DOC_ITEM", 1},
                                                                {"ID_HISTORICO_ICMS_DOC", 1},
                                                                {"CODIGO_MATERIAL", 601},
                                                                {"VALOR_AJUSTE", 5.5}});
    };
    // A component with its March installment, of a principal asset with none.
    const auto componente = [this] {
        // Asset 1 has code 101 and no principal; asset 2 has code 102 and names its principal by
        // code, 101, not by ID_BEM. Both branches of the conditional must be db::Value, because an
        // int and an empty value have no common type.
        for (int bem : {1, 2})
            builder().insert("KORVA_FIS.BEM",
                             {{"ID_BEM", bem},
                              {"CODIGO_BEM", 100 + bem},
                              {"CODIGO_EMPRESA", 1},
                              {"DESCRICAO", "Bem " + std::to_string(100 + bem)},
                              {"DATA_AQUISICAO", data(2020, 6, 15)},
                              {"VALOR_ORIGINAL_CIAP", 4800.0},
                              {"CODIGO_BEM_PRINCIPAL", bem == 2 ? db::Value(101) : db::Value()}});
        // Only ID_BEM 2, the component, has an installment, dated within March. Asset 101
        // therefore reaches 0300 just through the reference of 102, which is the difference the
        // case shows: 016 and 015 write both lines, 014 only that of 102.
        builder().insert("KORVA_FIS.CONTA_CORRENTE_CIAP", {{"ID_CONTA_CORRENTE_CIAP", 1},
                                                           {"ID_BEM", 2},
                                                           {"NUMERO_PARCELA", 10},
                                                           {"VALOR", 100.0},
                                                           {"DATA_REFERENCIA", data(2021, 3, 31)},
                                                           {"ATIVO", 1}});
    };
    // One row of the table. `apuracao` goes to the assessment when it is opened and `prepara` runs
    // after that, so it may look the assessment up. The three lists hold all lines of `registro`
    // in file order; an empty list asserts that the record is absent. The lists are filled by
    // position, 016 first and 014 last, so swapping two would compile and compare the wrong codes.
    struct Caso {
        const char *nome;
        erpdb::Columns apuracao;
        std::function<void()> prepara;
        const char *registro;
        std::vector<std::string> de016, de015, de014;
    };
    // Building the table touches no data: the lambdas hold the inserts and queries and run one by
    // one in the loop below, each on its own fresh database. Keep calls to builder() or escalar()
    // inside them, or their rows would be lost at the first rebuild.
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
        {"a sale of company 2, of the same CNPJ, in the CNPJ's file of every code",
         {},
         [this] {
             // The note belongs to company 2, yet C100 is expected with number 77 and 3 x 10 =
             // 30,00 in the three files. The company has to be added first, as the sale refers to
             // its code.
             filial();
             venda(2, 77, 1001, "KG", 3);
         },
         "C100",
         {"|C100|1|0|1|55|00|1|77||05032021|05032021|30,00|0|0,00|0|30,00|9|0,00|0|0,00|0,00|0,00|"
          "0,00|0,00|0,00|0,00|0,00|0|0|"},
         {"|C100|1|0|1|55|00|1|77||05032021|05032021|30,00|0|0,00|0|30,00|9|0,00|0|0,00|0,00|0,00|"
          "0,00|0,00|0,00|0,00|0,00|0|0|"},
         {"|C100|1|0|1|55|00|1|77||05032021|05032021|30,00|0|0,00|0|30,00|9|0,00|0|0,00|0,00|0,00|"
          "0,00|0,00|0,00|0,00|0,00|0|0|"}},
        {"the card receipts by kind in 1600 of 015 and 014, in 1601 of 016",
         {},
         [this] {
             // Kind "C" fills the first amount of 1600 and kind "D" the second. The two amounts
             // differ so that swapped columns would show. A case compares a single record, so for
             // 016 it is the absence of 1600 that is tested.
             cupom(150.4, {{"C", 100.15}, {"D", 50.25}});
         },
         "1600",
         {},
         {"|1600|31|100,15|50,25|"},
         {"|1600|31|100,15|50,25|"}},
        {"IND_CART of 1010 from the card record of each code",
         {},
         [this] {
             // One debit receipt is enough to turn the seventh indicator to S while the other
             // twelve stay N. The codes keep card receipts in different records, but the indicator
             // must come out the same.
             cupom(20, {{"D", 20.0}});
         },
         "1010",
         {"|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"},
         {"|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"},
         {"|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"}},
        {"0210 under a type 04 product with a technical sheet, block K on and complete",
         {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 0}},
         [this] {
             // 501 is the product made, 502 a component that is itself a product, and 503 a plain
             // material. The pair of components covers both forms of the item code in 0210: 502
             // and M503.
             material(501, "KG", "04", "P", true);
             material(502, "KG", "04", "P", true);
             material(503, "UN", "02", "M", false);
             // The sheet refers to a product, not a material. It finds 501 because material()
             // gives the product the number of its material, so the `produto` flag of 501 must
             // stay true.
             builder().insert("KORVA_PCP.FICHA_TECNICA",
                              {{"ID_FICHA_TECNICA", 1}, {"CODIGO_PRODUTO", 501}});
             const std::tuple<int, int, double, const char *> linhas[] = {{1, 502, 0.9, "KG"},
                                                                          {2, 503, 2, "UN"}};
             for (const auto &[id, componente, quantidade, unidade] : linhas)
                 builder().insert("KORVA_PCP.FICHA_TECNICA_ITEM",
                                  {{"ID_FICHA_TECNICA_ITEM", id},
                                   {"ID_FICHA_TECNICA", 1},
                                   {"CODIGO_MATERIAL", componente},
                                   {"QUANTIDADE", quantidade},
                                   {"CODIGO_UNIDADE_MEDIDA", unidade},
                                   {"TIPO", "C"}});
             // The sheet alone does not bring 501 into the month. The purchase makes it an item of
             // 0200, under which the 0210 lines of its components stand.
             compra(5, 501, "KG", 10);
         },
         "0210",
         {},
         {"|0210|502|0,900000|0,0000|", "|0210|M503|2,000000|0,0000|"},
         {"|0210|502|0,900000|0,0000|", "|0210|M503|2,000000|0,0000|"}},
        {"no 0210 when the layout of block K is not complete",
         {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 1}},
         [this] {
             // The flag runs against its name: BLOCO_K_COMPLETO 0 is the complete layout, as in
             // the case above, and 1 the one that is not. Apart from the flag the data would give
             // 015 and 014 an 0210 line for M503, so the empty lists show the effect of the flag.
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
             // The parameter holds 9100, and only 016 prints it. The other two print 910 with the
             // same row in place, so a value that differs from 910 is needed here to tell the two
             // sources apart.
             builder().insert("KORVA_FIS.PARAMETRO_LIVROS",
                              {{"CODIGO_EMPRESA", 1}, {"CODIGO_RECEITA_FUNDERSUL", "9100"}});
             builder().insert("KORVA_FIS.HISTORICO_ICMS", {{"ID_HISTORICO_ICMS", 7},
                                                           {"DESCRICAO", "FUNDERSUL"},
                                                           {"TIPO", "D"},
                                                           {"EFD_GIA", 1}});
             // The due date is that of the entry itself: 15 April gives 15042021 in E116. The
             // differential's line in another case, whose entry names no date, has 10042021.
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
        {"C197 of a rate differential by the item's code first, as the assessment books it",
         {{"GERA_REGISTRO_C197", 1}},
         [this] {
             // The item carries a presumed credit beside the rate differential: 3 % of 80,00 is
             // 2,40. Each becomes a C197 line of its own, the credit first, so the case also fixes
             // their order.
             erpdb::ItemData luvas = luvasComDifal(6.25);
             luvas.extra["COD_AJUSTE_CREDITO_PRESUMIDO"] = "MS10000001";
             luvas.extra["BASE_CREDITO_PRESUMIDO"] = 80.0;
             luvas.extra["ALIQUOTA_CREDITO_PRESUMIDO"] = 3.0;
             luvas.extra["VALOR_CREDITO_PRESUMIDO"] = 2.4;
             // No category code is passed, so the category has "MS40000001" while the item has
             // "MS70000001". The expected lines show the item's code, and the category's appears
             // in none of them.
             compraComDifal({luvas});
         },
         "C197",
         {"|C197|MS10000001|CRÉDITO PRESUMIDO||80,00|3,00|2,40|0,00|",
          "|C197|MS70000001||M1|0,00|10,00|6,25|0,00|"},
         {"|C197|MS10000001|CRÉDITO PRESUMIDO||80,00|3,00|2,40|0,00|",
          "|C197|MS70000001||M1|0,00|10,00|6,25|0,00|"},
         {"|C197|MS10000001|CRÉDITO PRESUMIDO||80,00|3,00|2,40|0,00|",
          "|C197|MS70000001||M1|0,00|10,00|6,25|0,00|"}},
        {"a name of 70 characters cut to 60 only in 016",
         {},
         [this] {
             // The limit falls inside a word: character 60 is the last "a" of "Pantanal", so 016
             // drops "l Sul Ltda" and ends in "Pantana". The name has no accented letter, which
             // makes its count of bytes and of characters the same.
             compra(5, 1001, "KG", 1,
                    builder().addEntity(
                        {.name = "Cooperativa Agroindustrial dos Produtores de Gado do Pantanal "
                                 "Sul Ltda",
                         .cpfCnpj = "46357182000153",
                         .uf = "MS"}));
         },
         "0150",
         {"|0150|1|Cooperativa Agroindustrial dos Produtores de Gado do Pantana|01058|"
          "46357182000153|||||||||"},
         {"|0150|1|Cooperativa Agroindustrial dos Produtores de Gado do Pantanal Sul Ltda|01058|"
          "46357182000153|||||||||"},
         {"|0150|1|Cooperativa Agroindustrial dos Produtores de Gado do Pantanal Sul Ltda|01058|"
          "46357182000153|||||||||"}},
        {"a rancher's registration by its CPF on a purchase; on a sale only in 016",
         {},
         [this] {
             // Neither participant has a registration, so what 0150 shows must come from
             // PROPRIEDADE_RURAL. Both have a row there, which leaves the direction of the
             // operation as the one thing that separates Jose, bought from, from Maria, sold to.
             const long comprado = participante("Jose", "529.982.247-25", "F");
             const long vendido = participante("Maria", "111.444.777-35", "F");
             const std::tuple<int, long, const char *, const char *> propriedades[] = {
                 {1, comprado, "529.982.247-25", "28.345.679-9"},
                 {2, vendido, "111.444.777-35", "28.345.680-2"}};
             for (const auto &[id, entidade, cpf, inscricao] : propriedades)
                 builder().insert("KORVA_VEN.PROPRIEDADE_RURAL",
                                  {{"ID_PROPRIEDADE_RURAL", id},
                                   {"ID_ENTIDADE", entidade},
                                   {"CPF_CNPJ_PRODUTOR", cpf},
                                   {"INSCRICAO_PRODUTOR", inscricao}});
             // Jose's registration 28.345.679-9 appears as 283456799 in the three codes. Maria's,
             // 28.345.680-2, is in 016 alone; in 015 and 014 her line is still written, with the
             // field empty.
             compra(5, 1001, "KG", 1, comprado);
             venda(1, 6, 1001, "KG", 1, vendido);
         },
         "0150",
         {"|0150|1|Jose|01058||52998224725|283456799|||||||",
          "|0150|2|Maria|01058||11144477735|283456802|||||||"},
         {"|0150|1|Jose|01058||52998224725|283456799|||||||",
          "|0150|2|Maria|01058||11144477735||||||||"},
         {"|0150|1|Jose|01058||52998224725|283456799|||||||",
          "|0150|2|Maria|01058||11144477735||||||||"}},
        {"a legal person of 11 digits: its CPF in 016 and 015, its CNPJ in 014",
         {},
         [this] { compra(5, 1001, "KG", 1, participante("Joao ME", "52998224725", "J")); },
         "0150",
         {"|0150|1|Joao ME|01058||52998224725||||||||"},
         {"|0150|1|Joao ME|01058||52998224725||||||||"},
         {"|0150|1|Joao ME|01058|52998224725|||||||||"}},
        {"the CEST 9999999 written only by 014",
         {},
         [this] {
             // The start date lies well before March 2021, so the absence of the code in 016 and
             // 015 cannot be put down to a rule that had not yet begun.
             builder().insert(
                 "KORVA.CONFIG_KORVA",
                 {{"ID_CONFIG", 1}, {"INICIO_VIGENCIA_CODIGO_CEST", data(2017, 10, 1)}});
             material(501, "KG", "00", "M", false);
             // material() has no CEST column, so the value is set afterwards. It is stored with
             // dots, and 014 writes the bare digits 9999999; the other two keep the field but
             // leave it empty.
             executa("UPDATE KORVA_MAT.MATERIAL SET CODIGO_CEST = '99.999.99' "
                     "WHERE CODIGO_MATERIAL = 501");
             compra(5, 501, "KG", 1);
         },
         "0200",
         {"|0200|M501|Material 501|||KG|00|02013000||02||0||"},
         {"|0200|M501|Material 501|||KG|00|02013000||02||0||"},
         {"|0200|M501|Material 501|||KG|00|02013000||02||0|9999999|"}},
        {"C170's ICMS rate of 12,345 rounded in 016, truncated in 015 and 014 (the amount is "
         "stored as 12,35); an incoming VL_PIS rounded in all three",
         {},
         [this] {
             // Both values end in a 5 at the third decimal, where rounding and truncating part.
             // The rate 12.345 becomes 12,35 in 016 and 12,34 in 015 and 014, while the tax of
             // 12,35 on 100,00 is alike in the three. VALOR_PIS 0.655 becomes 0,66 everywhere, so
             // the truncation of 015 and 014 belongs to the rate and not to amounts in general.
             erpdb::ItemData i;
             i.material = 1001;
             i.quantity = 10;
             i.unitPrice = 10;
             i.cfop = 1101;
             i.icmsRate = 12.345;
             i.extra = {{"VALOR_PIS", 0.655}};
             builder().addIncoming({.entity = cliente(), .number = 5, .issued = data(2021, 3, 5)},
                                   {i});
         },
         "C170",
         {"|C170|1|M1001||10,00000|KG|100,00|0,00|0|000|1101|1101|100,00|12,35|12,35|0,00|0,00|"
          "0,00|0|||0,00|0,00|0,00||0,00|0,0000|||0,66||0,00|0,0000|||0,00||0,00|"},
         {"|C170|1|M1001||10,00000|KG|100,00|0,00|0|000|1101|1101|100,00|12,34|12,35|0,00|0,00|"
          "0,00|0|||0,00|0,00|0,00||0,00|0,0000|||0,66||0,00|0,0000|||0,00||0,00|"},
         {"|C170|1|M1001||10,00000|KG|100,00|0,00|0|000|1101|1101|100,00|12,34|12,35|0,00|0,00|"
          "0,00|0|||0,00|0,00|0,00||0,00|0,0000|||0,66||0,00|0,0000|||0,00||0,00|"}},
        {"C500 of 40 fields in 016, 33 in 015 and 014; an outgoing bill of profile B only in 016",
         {},
         [this] {
             // The profile is changed on the existing company, and it is the condition the
             // outgoing bill depends on: under B only 016 lists it, whereas the incoming bill is
             // in all three.
             executa("UPDATE KORVA_FIS.EMPRESA SET PERFIL_EFD = 'B'");
             const long energia = builder().addEntity({.name = "Energia MS",
                                                       .cpfCnpj = "15413826000150",
                                                       .stateReg = "283456780",
                                                       .uf = "MS",
                                                       .supplier = true,
                                                       .customer = true});
             erpdb::ItemData luz;
             luz.quantity = 1;
             luz.unitPrice = 480.9;
             luz.cfop = 1253;
             builder().addIncoming(
                 {.entity = energia, .model = "06", .number = 31, .issued = data(2021, 3, 4)},
                 {luz});
             // The same item is used again with the CFOP of a sale. The braces in the call above
             // copied it, so the incoming bill keeps 1253.
             luz.cfop = 5253;
             builder().addOutgoing(
                 {.entity = energia, .model = "66", .number = 32, .issued = data(2021, 3, 4)},
                 {luz});
         },
         "C500",
         {"|C500|0|1|1|06|00|1|||31|04032021|04032021|480,90|0,00|480,90|0,00|0,00|0,00|0,00|"
          "0,00|0,00|0,00||0,00|0,00||||||||||||||||",
          "|C500|1|0|1|66|00|1|||32|04032021|04032021|480,90|0,00|480,90|0,00|0,00|0,00|0,00|"
          "0,00|0,00|0,00||0,00|0,00||||1||1||||||||||"},
         {"|C500|0|1|1|06|00|1|||31|04032021|04032021|480,90|0,00|480,90|0,00|0,00|0,00|0,00|"
          "0,00|0,00|0,00||0,00|0,00|||||||||"},
         {"|C500|0|1|1|06|00|1|||31|04032021|04032021|480,90|0,00|480,90|0,00|0,00|0,00|0,00|"
          "0,00|0,00|0,00||0,00|0,00|||||||||"}},
        {"a cancelled incoming CT-e's freight cities only in 014",
         {},
         [this] {
             // Situation "C" gives status 02 in D100 and leaves the amounts blank: the 700 of the
             // item is in none of the expected lines. The two city codes are filled in so that
             // 014, which still writes them, can be told from the others.
             const long transportadora = participante("Transportes MS", "46357182000153", "J");
             erpdb::NoteData n{.entity = transportadora,
                               .model = "57",
                               .number = 7001,
                               .issued = data(2021, 3, 2),
                               .situation = "C"};
             n.extra = {{"CODIGO_MUNICIPIO_ORIGEM", 5002704},
                        {"CODIGO_MUNICIPIO_DESTINO", 3550308}};
             erpdb::ItemData frete;
             frete.unitPrice = 700;
             frete.cfop = 1353;
             builder().addIncoming(n, {frete});
         },
         "D100",
         {"|D100|0|1||57|02|1||7001|||||||||||||||||"},
         {"|D100|0|1||57|02|1||7001|||||||||||||||||"},
         {"|D100|0|1||57|02|1||7001|||||||||||||||5002704|3550308|"}},
        {"E110 alike: each adjustment field sums the entries of its codes",
         {},
         ajusteEDifal,
         "E110",
         {"|E110|0,00|12,34|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|6,25|"},
         {"|E110|0,00|12,34|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|6,25|"},
         {"|E110|0,00|12,34|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|6,25|"}},
        {"E116 of the DIFAL with the revenue code 11410 in 015 and 014",
         {},
         ajusteEDifal,
         "E116",
         {"|E116|090|6,25|10042021|1141||||Diferencial de Aliquota|032021|"},
         {"|E116|090|6,25|10042021|11410||||Diferencial de Aliquota|032021|"},
         {"|E116|090|6,25|10042021|11410||||Diferencial de Aliquota|032021|"}},
        {"two NFC-e alike behind a manual note: one C113 line in 016 and 015, two in 014",
         {},
         [this] {
             // The note has a single sale item and is tied to the coupons by the rows of
             // NOTA_SAIDA_CUPOM below. Its sequence number is kept for those rows.
             erpdb::ItemData i;
             i.material = 1001;
             i.unitPrice = 10;
             const long seq = builder().addOutgoing({.entity = cliente(),
                                                     .number = 8,
                                                     .issued = data(2021, 3, 9),
                                                     .extra = {{"OBSERVACOES", "Cupom 123"}}},
                                                    {i});
             // The coupons share model, number and date and differ only in ID_CUPOM, a value C113
             // does not show. Their lines are therefore identical text: 016 and 015 write it once,
             // 014 once per coupon. A change to any column shown would turn this into two
             // different lines. The loop variable hides the helper cupom().
             for (int cupom : {1, 2}) {
                 builder().insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", cupom},
                                                      {"CODIGO_EMPRESA", 1},
                                                      {"DATA_EMISSAO", data(2021, 3, 8)},
                                                      {"STATUS", "A"},
                                                      {"MODELO", "65"},
                                                      {"NUMERO", 123}});
                 builder().insert("KORVA_MAT.NOTA_SAIDA_CUPOM",
                                  {{"SEQUENCIAL_NOTA_SAIDA", seq}, {"ID_CUPOM", cupom}});
             }
         },
         "C113",
         {"|C113|1|0||65|||123|08032021||"},
         {"|C113|1|0||65|||123|08032021||"},
         {"|C113|1|0||65|||123|08032021||", "|C113|1|0||65|||123|08032021||"}},
        {"C113 of a return: a returned sale of company 2 (same CNPJ) only in 015 and 014",
         {},
         [this] {
             // The sale belongs to company 2 and the return to the default company, with one buyer
             // for both. `venda` is a local id that hides the helper of that name, which returns
             // nothing and so could not supply the key needed for the link.
             filial();
             const long comprador = cliente();
             erpdb::ItemData i;
             i.material = 1001;
             i.unitPrice = 10;
             const long venda = builder().addOutgoing(
                 {.company = 2, .entity = comprador, .number = 6, .issued = data(2021, 3, 5)}, {i});
             i.cfop = 1202;
             const long devolucao = builder().addIncoming({.entity = comprador,
                                                           .number = 9,
                                                           .issued = data(2021, 3, 20),
                                                           .extra = {{"OBSERVACOES", "Devolução"}}},
                                                          {i});
             // addOutgoing and addIncoming return the sequence of their own table, while the link
             // between a return and its sale uses ID_NOTA_FISCAL. The lambda translates one to the
             // other for either table. The names are pasted into the SQL, so pass it fixed
             // literals only.
             const auto id = [this](const char *tabela, const char *chave, long seq) {
                 return escalar(std::string("SELECT ID_NOTA_FISCAL FROM ") + tabela + " WHERE " +
                                chave + " = " + std::to_string(seq));
             };
             // The row ties the return, number 9, to the sale, number 6. C113 in 015 and 014
             // describes the returned note: number 6 of 05032021, not the return of 20 March.
             builder().insert("KORVA_NFE.NOTA_FISCAL_DEVOLUCAO",
                              {{"ID_NOTA_FISCAL",
                                id("KORVA_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", devolucao)},
                               {"ID_NOTA_FISCAL_DEVOLVIDA",
                                id("KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", venda)}});
         },
         "C113",
         {},
         {"|C113|1|0|1|55|1||6|05032021||"},
         {"|C113|1|0|1|55|1||6|05032021||"}},
        {"E111 of an automatic credit entry without the assessment's switches only in 015 and 014",
         {},
         creditoAutomatico,
         "E111",
         {},
         {"|E111|MS110001|Crédito automático|5,50|"},
         {"|E111|MS110001|Crédito automático|5,50|"}},
        {"E113 of that entry's document only in 015 and 014",
         {},
         creditoAutomatico,
         "E113",
         {},
         {"|E113|1|55|1||4321|04032021|M601|5,50|5021|"},
         {"|E113|1|55|1||4321|04032021|M601|5,50|5021|"}},
        {"the issuer of that document in 0150 of 015 and 014",
         {},
         creditoAutomatico,
         "0150",
         {},
         {"|0150|1|Emitente MG|01058|46357182000153|||||||||"},
         {"|0150|1|Emitente MG|01058|46357182000153|||||||||"}},
        {"0300 of a component and of its principal asset; the principal not in 014",
         {},
         componente,
         "0300",
         {"|0300|101|1|Bem 101|||48|", "|0300|102|2|Bem 102|101||48|"},
         {"|0300|101|1|Bem 101|||48|", "|0300|102|2|Bem 102|101||48|"},
         {"|0300|102|2|Bem 102|101||48|"}},
        {"0220 of 015 and 014 only for a registered conversion",
         {},
         [this] {
             // The material is kept in KG and bought in CX, and no conversion between them is
             // registered. 016 then writes CX with a factor of 1, while 015 and 014 write no line.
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
        // The cases reuse fixed ids, such as ID_CUPOM 1 and material 501, so each needs an empty
        // database. GoogleTest calls SetUp before the test and TearDown after it; tearing down
        // first and setting up again keeps the calls paired, as the framework closes the last one.
        TearDown();
        SetUp();
        empresa();
        // The order matters: `prepara` may look up the newest assessment or update the company, so
        // both must exist when it runs.
        const long id = apuracao(2021, 3, c.apuracao);
        c.prepara();
        // The three files come from the same rows, so a difference between them is due to the
        // writer alone. EXPECT lets the remaining codes and cases run after a mismatch, and the
        // trace above names the case in the message.
        EXPECT_EQ(de(gera(efd::kVersao308, id), c.registro), c.de016);
        EXPECT_EQ(de(gera(efd::kVersao306, id), c.registro), c.de015);
        EXPECT_EQ(de(gera(efd::kVersao303, id), c.registro), c.de014);
    }
}

// A debit of 55,50 under an extra-assessment history beside one of 10,00 and a FUNDEINFRA
// entry of 20,00, all under a code of the adjustment total: E110 sums the three as E111 lists
// them, and E116 has the ICMS to collect alone (no fund line, the fund being of 2023 on).
TEST_F(Layout306, E110SumsTheExtraAssessmentDebitsAndE116HasNoFundeinfraLine) {
    empresa();
    // The ICMS to collect is set on the assessment, not derived from the entries: 1000,00 stands
    // in the twelfth amount of E110, and with its due date and the code 1120 it forms the only
    // E116 line.
    const long id = apuracao(2021, 3,
                             {{"IMPOSTO_RECOLHER", 1000.0},
                              {"DATA_VENCIMENTO_RECOLHER", data(2021, 4, 9)},
                              {"CODIGO_RECEITA_EFD", "1120"}});
    const long extra = builder().addHistory(
        {.description = "Débito extra-apuração", .type = "D", .extraAssessment = true});
    const long debito = builder().addHistory({.description = "Outros débitos", .type = "D"});
    // The three entries share the code "MS000001", so their total is 55,50 + 10,00 + 20,00 =
    // 85,50, in the third amount of E110. The extra-assessment history does not move its entry to
    // another field.
    builder().addAdjustment(id, extra, 55.5, {{"CODIGO_AJUSTE", "MS000001"}});
    builder().addAdjustment(id, debito, 10.0, {{"CODIGO_AJUSTE", "MS000001"}});
    // This entry has a due date of its own, 20 April, yet no E116 line is expected for that day.
    // It is also automatic, like the credit entry of the table above, but here 016 does list it in
    // E111.
    builder().addAdjustment(id, debito, 20.0,
                            {{"CODIGO_AJUSTE", "MS000001"},
                             {"ORIGEM", "I"},
                             {"TIPO_AJUSTE", "FI"},
                             {"AUTOMATICO", 1},
                             {"DATA_VENCIMENTO", data(2021, 4, 20)}});
    for (const efd::VersaoEfd *v : {&efd::kVersao308, &efd::kVersao306, &efd::kVersao303}) {
        SCOPED_TRACE(v->codigo);
        const std::vector<std::string> linhas = gera(*v, id);
        EXPECT_EQ(de(linhas, "E110"),
                  std::vector<std::string>{"|E110|0,00|0,00|85,50|0,00|0,00|0,00|0,00|0,00|0,00|"
                                           "0,00|0,00|1000,00|0,00|0,00|"});
        EXPECT_EQ(de(linhas, "E111"),
                  (std::vector<std::string>{"|E111|MS000001|Débito extra-apuração|55,50|",
                                            "|E111|MS000001|Outros débitos|10,00|",
                                            "|E111|MS000001|Outros débitos|20,00|"}));
        EXPECT_EQ(de(linhas, "E116"),
                  std::vector<std::string>{"|E116||1000,00|09042021|1120|||||032021|"});
    }
}

// A rate differential whose item has its code and whose category has none: every code writes
// it under the item's code, as the assessment books it, and no check reports the note; with
// neither code the check of each reports it (key 16) and C197 leaves it out.
TEST_F(Layout306, TheDifalCheckReadsTheItemsCodeFirst) {
    empresa();
    const long id = apuracao(2021, 3);
    compraComDifal({luvasComDifal(6.25)});
    // The code is removed after the note was stored, which leaves the item's "MS70000001" as the
    // only one. A writer that read the category first would have nothing to write.
    executa("UPDATE KORVA_MAT.CATEGORIA_NOTA_ENTRADA SET CODIGO_AJUSTE_DIF_ALIQUOTA = NULL");
    // The value is the ID_OBSERVACAO_LIVRO that compraComDifal() inserted, so the note refers to
    // its book note.
    executa("UPDATE KORVA_MAT.NOTA_ENTRADA SET OBSERVACAO_LIVRO = '41'");
    for (const efd::VersaoEfd *v : {&efd::kVersao308, &efd::kVersao306, &efd::kVersao303}) {
        SCOPED_TRACE(v->codigo);
        EXPECT_EQ(de(gera(*v, id), "C197"),
                  std::vector<std::string>{"|C197|MS70000001||M1|0,00|10,00|6,25|0,00|"});
        // The count is read after gera(), whose run produces the entries it looks at; asked
        // earlier, it would speak of the previous run.
        EXPECT_EQ(chaves("CHAVE = 16"), 0);
    }
    // With the category's code already gone, this takes away the last one. The month is not set up
    // again: the next loop writes the same note, and only the codes have changed.
    executa("UPDATE KORVA_MAT.ITEM_ENTRADA SET COD_AJUSTE_DIFAL = NULL");
    for (const efd::VersaoEfd *v : {&efd::kVersao308, &efd::kVersao306, &efd::kVersao303}) {
        SCOPED_TRACE(v->codigo);
        EXPECT_EQ(de(gera(*v, id), "C197"), std::vector<std::string>{});
        // The count is 1 after each of the three runs, not 1, 2 and 3, so a run does not add its
        // entries to those of the one before.
        EXPECT_EQ(chaves("CHAVE = 16"), 1);
    }
}

// A card coupon whose category names an intermediary without an entity: the report of 016
// lists it, the reports of 015 and 014 have no such section.
TEST_F(Layout306, TheReportOf016AloneListsAnUnregisteredIntermediary) {
    empresa();
    // The CNPJ stands on the category of the order, and no entity with that number is added.
    // Adding one would take the line out of the report.
    builder().insert("KORVA_VEN.CATEGORIA_PEDIDO",
                     {{"CATEGORIA", 5}, {"CNPJ_INTERMEDIADOR", "12.345.678/0001-95"}});
    cupom(20, {{"C", 20.0}});
    // cupom() does not set a category, so the coupon is linked to it afterwards. The update
    // reaches every coupon, of which there is one.
    executa("UPDATE KORVA_PDV.CUPOM SET CATEGORIA = 5");
    // Runs the layout's own query without the writer, so no assessment is needed. at() throws when
    // a layout has no query of that name, which keeps a missing query from passing as an empty
    // report. Each row becomes "RELATORIO|CODIGO|NOME".
    const auto relatorio = [this](const efd::Layout &l) {
        db::Query q;
        q.setSql(l.consultas.at("Q_Inscricao"));
        q.paramByName("codigo_empresa").setAsFloat(1);
        q.paramByName("data_inicial").setAsDate(data(2021, 3, 1));
        q.paramByName("data_final").setAsDate(data(2021, 3, 31));
        std::vector<std::string> out;
        for (q.open(); !q.eof(); q.next())
            out.push_back(q.fieldByName("RELATORIO").asString() + "|" +
                          q.fieldByName("CODIGO").asString() + "|" +
                          q.fieldByName("NOME").asString());
        return out;
    };
    EXPECT_EQ(relatorio(efd::Layout308()),
              std::vector<std::string>{
                  "CNPJ do Intermediador sem Cadastro de Entidade|1|12.345.678/0001-95"});
    EXPECT_EQ(relatorio(efd::Layout306()), std::vector<std::string>{});
    EXPECT_EQ(relatorio(efd::Layout303()), std::vector<std::string>{});
}

// The components of 0210 are items of 0200 and their units lines of 0190.
TEST_F(Layout306, TheComponentsOf0210StandIn0200And0190) {
    empresa();
    // The value 0 selects the complete layout of block K, without which 015 writes no 0210 and the
    // components would have no reason to appear.
    const long id = apuracao(2021, 3, {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 0}});
    material(501, "KG", "04", "P", true);
    // The unit PC is used by 502 alone and UN by 503 alone, and neither material is bought. Their
    // lines in 0190 and 0200 can therefore come only from the sheet of 501.
    material(502, "PC", "04", "P", true);
    material(503, "UN", "02", "M", false);
    builder().insert("KORVA_PCP.FICHA_TECNICA", {{"ID_FICHA_TECNICA", 1}, {"CODIGO_PRODUTO", 501}});
    for (int componente : {502, 503})
        builder().insert("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", componente},
                                                          {"ID_FICHA_TECNICA", 1},
                                                          {"CODIGO_MATERIAL", componente},
                                                          {"QUANTIDADE", 1.0},
                                                          {"TIPO", "C"}});
    compra(5, 501, "KG", 10);
    // Only 015 is run here; 016 writes no 0210, as the table above shows.
    const std::vector<std::string> l = gera(efd::kVersao306, id);
    std::vector<std::string> itens, unidades;
    // "|0200|" takes positions 0 to 5, so the search from 6 finds the bar that closes the second
    // field. "|0200|501|Produto 501|..." is cut after position 9 to "|0200|501|", which leaves
    // descriptions and other fields out of the comparison. The same cut serves 0190.
    for (const std::string &x : de(l, "0200"))
        itens.push_back(x.substr(0, x.find('|', 6) + 1));
    for (const std::string &x : de(l, "0190"))
        unidades.push_back(x.substr(0, x.find('|', 6) + 1));
    EXPECT_EQ(itens, (std::vector<std::string>{"|0200|501|", "|0200|502|", "|0200|M503|"}));
    EXPECT_EQ(unidades, (std::vector<std::string>{"|0190|KG|", "|0190|PC|", "|0190|UN|"}));
}

// A plant's March 2021 through the 016, 015 and 014 writers.
class Layout306K : public BlocoKFixture {
protected:
    // Block K's lines of the version, without its opener and closer.
    std::vector<std::string> producao(const efd::VersaoEfd &versao, long id) {
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        // It keeps K200 to K399, and any other K record is dropped along with the opener and the
        // closer.
        std::vector<std::string> out;
        for (const std::string &l : linhasDaVersao(versao, id, data(2021, 3, 1), data(2021, 3, 31)))
            if (l.rfind("|K2", 0) == 0 || l.rfind("|K3", 0) == 0)
                out.push_back(l);
        return out;
    }
};

// Picanha's stock in an own and in a third party's warehouse: two K200 lines in each code. A
// joint production table of alcatra and picanha from a hind quarter: K290 to K292 in 016 and
// 015, own production (K230, the deboning in K235 for a product with a technical sheet) in 014.
TEST_F(Layout306K, AJointProductionTableIsOwnProductionIn014) {
    empresa();
    const long id =
        apuracao(2021, 3, {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 0}, {"TIPO_DOC_BLOCO_K", 0}});
    produto(1103, "Alcatra", "KG", 1);
    produto(1104, "Picanha", "KG", 1);
    produto(1115, "Traseiro", "KG", 1);
    // Only picanha, 1104, has a sheet. That is what gives it a K235 line in 014 and alcatra none,
    // so a sheet for 1103 would change the expected lines.
    builder().insert("KORVA_PCP.FICHA_TECNICA",
                     {{"ID_FICHA_TECNICA", 1}, {"CODIGO_PRODUTO", 1104}});
    const long armazem =
        builder().addEntity({.name = "Armazém Geral", .cpfCnpj = "46357182000153", .uf = "MS"});
    // Warehouse 1 is the company's own and gives the ending 0|| in K200. Warehouse 2 belongs to
    // the entity added above and gives 1|1|, the second 1 being that participant.
    almoxarifado(1, 0);
    almoxarifado(2, 1, armazem);
    // The balances are booked on material 1004 and written under the product code 1104. Of the two
    // quantities K200 takes the last: 24.5 becomes 24,500, and the 20 is not shown. The two
    // warehouses are not added together.
    saldo(1, 1004, data(2021, 3, 31), 20, 24.5);
    saldo(2, 1004, data(2021, 3, 31), 8, 9.75);
    linhaProducao(12, "P");
    familia(12, "DST");
    // The order, its lots and the deboning share one day, so K290 opens and closes on 16032021,
    // and the same day stands in the K230 and K235 lines of 014.
    const db::DateTime dia = data(2021, 3, 16);
    ordem({.id = 51, .linha = 12, .familia = 12, .inicio = dia, .fim = dia, .conjunta = true});
    // Each lot has two quantities, and K291 and K230 show the first: 98 of alcatra and 32 of
    // picanha, not 40 and 26.
    lote(61, 51, 1103, 98, 40, dia);
    lote(62, 51, 1104, 32, 26, dia);
    // The 190 of hind quarter 1115 is the input of the whole table, shown as 190,000 in K292. In
    // 014 the K235 line under picanha has 32,000 of it instead, the same figure as the product's
    // own K230 line.
    desossa(51, 51, 1115, 1, 190, dia);
    const std::vector<std::string> conjunta = {"|K200|31032021|1104|24,500|0||",
                                               "|K200|31032021|1104|9,750|1|1|",
                                               "|K290|16032021|16032021|DST-202103|",
                                               "|K291|1103|98|",
                                               "|K291|1104|32|",
                                               "|K292|1115|190,000|"};
    EXPECT_EQ(producao(efd::kVersao308, id), conjunta);
    EXPECT_EQ(producao(efd::kVersao306, id), conjunta);
    // Alcatra has no technical sheet: no deboning line of its own.
    EXPECT_EQ(producao(efd::kVersao303, id),
              (std::vector<std::string>{
                  "|K200|31032021|1104|24,500|0||", "|K200|31032021|1104|9,750|1|1|",
                  "|K230|16032021|16032021|DST-202103|1103|98|",
                  "|K230|16032021|16032021|DST-202103|1104|32|", "|K235|16032021|1115|32,000||"}));
}

} // namespace
