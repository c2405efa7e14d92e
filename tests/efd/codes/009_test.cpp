/*
 * Generates March 2015 through code 009 and checks block K, the technical sheets in block 0 and
 * the records this layout leaves out. The fixture class builds a small meat plant in the database:
 * orders, lots, weighings, withdrawals and stock. Each run then reads those tables and writes the
 * file, from which the tests pick lines by record. The assessment's GERA_BLOCO_K value decides
 * whether block K and 0210 appear, so it is set when the assessment is created, before the run.
 * Rows refer to each other by fixed ids, so cases that share a test start from a fresh database.
 */
#include "efd/v018/bloco_k_fixture.h"

#include "efd/codes/009.h"
#include "efd/engine/edicoes.h"
#include "efd/versoes.h"

namespace {

// A plant of company 1 in March 2015 written through code 009: its production orders as the
// database keeps them (KORVA_PCP.ORDEM_PRODUCAO), linked to their tables by the run itself.
class Layout214 : public BlocoKFixture {
protected:
    static db::DateTime dia(int d) { return data(2015, 3, d); }
    // The period is the full month, 1 to 31 March, which is also what K100 states.
    bool gera009(long id) { return geraVersao(id, dia(1), dia(31), efd::kVersao214); }
    // Keeps, in file order, the block K lines and the 9900 totals that count them, so one
    // comparison covers content, order and closing counts. rfind with position 0 matches only at
    // the start of the line.
    std::vector<std::string> blocoK() const {
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            if (l.rfind("|K", 0) == 0 || l.rfind("|9900|K", 0) == 0)
                out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    // The order carries both its printed number and the id of the production table it belongs to.
    // Lots and weighings use that table id, which is how quantities reach the order.
    void ordemProducao(int id, const std::string &numero, int tabela, int produto, int inicio,
                       int fim) {
        builder().insert("KORVA_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", id},
                                                      {"CODIGO_EMPRESA", 1},
                                                      {"NUMERO_OP", numero},
                                                      {"ID_TABELA_PCP", tabela},
                                                      {"CODIGO_PRODUTO", produto},
                                                      {"DATA_INICIO", dia(inicio)},
                                                      {"DATA_FIM", dia(fim)}});
    }
    void ficha(int id, int produto) {
        builder().insert(
            "KORVA_PCP.FICHA_TECNICA",
            {{"ID_FICHA_TECNICA", id}, {"CODIGO_PRODUTO", produto}, {"SITUACAO", "A"}});
    }
    // The slaughter of 5 March (a carcass of 250,5 kg quartered into a picanha lot of 20 kg);
    // the deboning order OP-DES-0001 of picanha (30 kg on 6 March, the carcass weighed in for
    // 100 kg, trays withdrawn) and the offal order OP-MIU-0001 of liver (45 kg, 5 kg weighed).
    void fabrica() {
        produto(1001, "Boi gordo", "UN");
        produto(1002, "Carcaça bovina", "KG", 1);
        produto(2001, "Picanha", "KG", 1);
        produto(3001, "Fígado", "KG", 2);
        especie(1, 1002, 1001);
        linhaProducao(1, "A");
        linhaProducao(2, "D");
        linhaProducao(3, "D");
        familia(2, "DS");
        familia(3, "MI", true);
        // Ids 20 and 30 are the production tables that the two orders, the lots, the weighings and
        // the withdrawal below refer to; change one and its order loses those quantities.
        ordem({20, 2, 2, dia(5), dia(6)});
        ordem({30, 3, 3, dia(5), dia(5)});
        ordemProducao(1, "OP-DES-0001", 20, 2001, 5, 6);
        ordemProducao(2, "OP-MIU-0001", 30, 3001, 5, 5);
        ficha(1, 2001);
        ficha(2, 3001);
        abate(1, 1, 10, dia(5));
        carcaca(501, 1, 250.5, dia(5));
        // This lot and the next are the same product on the same table, 30 kg and 20 kg, and
        // together make the 50,000 of OP-DES-0001 in K230.
        lote(201, 20, 2001, 30, 12, dia(6));
        lote(204, 20, 2001, 20, 1, dia(5));
        // The 20 kg cut from carcass 501 appear as a K235 line of their own, apart from the 100 kg
        // weighed in for deboning.
        quarteio(1, 501, 204, 20);
        desossa(1, 20, 1002, 1, 100, dia(5));
        // Must follow the insert above. It has no WHERE clause, so any deboning weighing present
        // is tied to order 1.
        executa("UPDATE KORVA_PEC.PESAGEM_DESOSSA SET ID_ORDEM_PRODUCAO = 1");
        lote(301, 30, 3001, 45, 10, dia(5));
        // The 300,500 expected for product 1001 equals the 250,5 kg carcass, the 45 kg liver lot
        // and these 5 kg added up.
        builder().insert("KORVA_PCP.PESAGEM_PRODUTO", {{"ID_PESAGEM_PRODUTO", 1},
                                                       {"CODIGO_EMPRESA", 1},
                                                       {"ID_TABELA_PCP", 30},
                                                       {"CODIGO_PRODUTO", 3001},
                                                       {"DATA_PESAGEM", dia(5)},
                                                       {"PESO", 5}});
        material(950, "Bandeja", "UN", "07");
        requisicao(1, 20, 2001, dia(6), {{950, 40}});
    }
    // Own salt (12,5 kg), own picanha at zero and a depositor's picanha (7 kg).
    long estoque() {
        // The depositor's code is generated by the database, so it is returned for the tests to
        // put into the expected lines.
        const long cliente = builder().addEntity(
            {.name = "Cliente Depositante", .cpfCnpj = "60701190000104", .uf = "MS"});
        material(960, "Sal grosso", "KG", "01");
        almoxarifado(1, 0);
        almoxarifado(2, 2, cliente);
        saldo(1, 960, dia(2), 0, 12.5);
        // Material 1901 is the stock side of product 2001 and is written under the product's code.
        // A zero balance still gives a K200 line, with 0,000.
        saldo(1, 1901, dia(2), 0, 0);
        // The second warehouse belongs to the depositor, so the same product gets a second K200
        // line with type 2 and the depositor's code.
        saldo(2, 1901, dia(3), 1, 7);
        return cliente;
    }
};

TEST(Layout214Declaracao, DeclaresTheRecordsAndFieldCountsOf2014) {
    efd::Layout l = efd::Layout214();
    EXPECT_EQ(l.codigo, "009");
    struct Campos {
        const char *registro;
        int campos;
    };
    // The counts include the record name itself. H010 has 11 fields here because this layout adds
    // one to the ten of code 008.
    for (const Campos &c :
         {Campos{"0000", 15}, Campos{"0200", 12}, Campos{"0210", 4}, Campos{"C100", 29},
          Campos{"C170", 37}, Campos{"C500", 27}, Campos{"D100", 23}, Campos{"H010", 11},
          Campos{"K200", 6}, Campos{"K220", 5}, Campos{"K230", 6}, Campos{"K235", 5},
          Campos{"K250", 4}, Campos{"K255", 5}, Campos{"1010", 10}}) {
        const efd::Registro *r = efd::EncontraRegistro(l, c.registro);
        ASSERT_NE(r, nullptr) << c.registro;
        EXPECT_EQ(r->campos, c.campos) << c.registro;
    }
    // Block 0 steps are searched by substring as well, so a step that merely mentions an
    // undeclared record in its name also fails.
    const std::vector<std::string> passos = nomesDoBloco0(l);
    for (const char *ausente : {"C101", "C800", "C850", "C860", "C890", "D101", "E300", "E310",
                                "E311", "E316", "1600", "K010", "K260"}) {
        EXPECT_EQ(efd::EncontraRegistro(l, ausente), nullptr) << ausente;
        for (const std::string &p : passos)
            EXPECT_EQ(p.find(ausente), std::string::npos) << p;
    }
    EXPECT_EQ(std::count(passos.begin(), passos.end(), "participantes de C160"), 1);
    // Block K's pre-pass: the stock's keys, the database's links, then the rest.
    const auto k200 = std::find(passos.begin(), passos.end(), "K200");
    ASSERT_NE(k200, passos.end());
    // The links between orders and tables must exist before the remaining block K steps read them,
    // so this step's place is checked, not just its presence.
    EXPECT_EQ(*(k200 + 1), "gera_filhos_blocoK");
    EXPECT_EQ(*(k200 + 2), "K220");
    for (const efd::Bloco &b : l.blocos)
        if (b.abertura.codigo == "C001") {
            // The comparison covers order as well as content, and leaves no room for C800 or C860
            // among the main records.
            EXPECT_EQ(b.abertura.principais, (std::vector<std::string>{"C100", "C400", "C500"}));
        }
    ASSERT_NE(efd::EncontraVersaoEfd("009"), nullptr);
    EXPECT_EQ(efd::EncontraVersaoEfd("009")->classe, "TF_ExportacaoEFD214");
    EXPECT_EQ(efd::EncontraVersaoEfd("009")->vizinho, "010");
}

// Block K by the assessment's switch, the stock and the orders.
TEST_F(Layout214, BlockKOnlyWhenAskedAndFromTheDatabasesOrders) {
    struct Caso {
        const char *nome;
        int geraBlocoK;
        bool estoque;
        std::vector<std::string> linhas; // "%" stands for the depositor's code
    };
    // K990 counts all the lines of the block, itself included: K001, K100, three K200, two K230,
    // four K235 and K990 make 12. Without stock only K001 and K990 remain, and K001 carries 1 for
    // a block with no data. Switched off, not even those two are written. OP-MIU-0001 is inserted
    // second but expected first.
    const std::vector<Caso> casos = {
        {"switched off", 0, true, {}},
        {"no stock", 1, false, {"|K001|1|", "|K990|2|", "|9900|K001|1|", "|9900|K990|1|"}},
        {"stock and orders",
         1,
         true,
         {"|K001|0|", "|K100|01032015|31032015|", "|K200|31032015|2001|0,000|0||",
          "|K200|31032015|2001|7,000|2|%|", "|K200|31032015|M960|12,500|0||",
          "|K230|05032015|05032015|OP-MIU-0001|3001|45,000|", "|K235|05032015|1001|300,500||",
          "|K230|05032015|06032015|OP-DES-0001|2001|50,000|", "|K235|05032015|1002|100,000||",
          "|K235|05032015|1002|20,000||", "|K235|06032015|M950|40,000||", "|K990|12|",
          "|9900|K001|1|", "|9900|K100|1|", "|9900|K200|3|", "|9900|K230|2|", "|9900|K235|4|",
          "|9900|K990|1|"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        empresa();
        fabrica();
        // Zero is only a filler here: the case without stock has no line with a placeholder to
        // replace.
        const long cliente = c.estoque ? estoque() : 0;
        const long id = apuracao(2015, 3, {{"GERA_BLOCO_K", c.geraBlocoK}});
        // The table of K230 rows is empty before the run, which shows that the orders in the file
        // were linked by the run and not prepared by the fixture.
        ASSERT_EQ(escalar("SELECT COUNT(*) FROM KORVA_FIS.BLOCO_K230").toInteger(), 0);
        ASSERT_TRUE(gera009(id));
        std::vector<std::string> esperado;
        // Taken by copy because the placeholder is replaced in place.
        for (std::string l : c.linhas) {
            if (const auto p = l.find('%'); p != std::string::npos)
                l.replace(p, 1, std::to_string(cliente));
            esperado.push_back(l);
        }
        EXPECT_EQ(blocoK(), esperado);
        // Without stock block 0 declares none of the orders' items either.
        ExpectValidaEfd(bytes());
    }
}

// 0210 follows a product of type 04 with a technical sheet (its items and those of its
// sub-sheet, per kilogram of its net weight), and 0200 and 0190 declare the components; not
// with block K switched off, nor for a type 00 product.
TEST_F(Layout214, TechnicalSheetsUnderTheirProducts) {
    struct Caso {
        const char *nome;
        int geraBlocoK;
        const char *tipo;
        std::vector<std::string> linhas;
    };
    // Quantities are per kilogram of the product's net weight of 10: 4 trays / 10 = 0,400000, and
    // 0,5 of film / 10 = 0,050000. The other two cases each change one condition and expect no
    // 0210.
    for (const Caso &c :
         {Caso{"type 04", 1, "04", {"|0210|M950|0,400000|0,0000|", "|0210|M951|0,050000|0,0000|"}},
          Caso{"block K off", 0, "04", {}}, Caso{"type 00", 1, "00", {}}}) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        empresa();
        produto(2001, "Picanha", "KG", 1);
        // The item type is kept on the material, 1901, while the net weight below is kept on the
        // product, 2001. Both rows come from the produto call, so it has to run first.
        executa(std::string("UPDATE KORVA_MAT.MATERIAL SET TIPO_ITEM = '") + c.tipo +
                "' WHERE CODIGO_MATERIAL = 1901");
        executa("UPDATE KORVA_VEN.PRODUTO SET PESO_LIQUIDO = 10 WHERE CODIGO_PRODUTO = 2001");
        material(950, "Bandeja", "UN", "07");
        material(951, "Filme", "MT", "07");
        // Block K needs stock to have content, as the case without stock in the previous test
        // shows.
        estoque();
        ficha(1, 2001);
        ficha(2, 9999);
        builder().insert("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 1},
                                                          {"ID_FICHA_TECNICA", 1},
                                                          {"CODIGO_MATERIAL", 950},
                                                          {"QUANTIDADE", 4}});
        // This item names no material but points to sheet 2, whose own item is the film. That is
        // how M951 gets under product 2001.
        builder().insert("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 2},
                                                          {"ID_FICHA_TECNICA", 1},
                                                          {"ID_FICHA_TECNICA_COMPONENTE", 2}});
        builder().insert("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 3},
                                                          {"ID_FICHA_TECNICA", 2},
                                                          {"CODIGO_MATERIAL", 951},
                                                          {"QUANTIDADE", 0.5}});
        const long id = apuracao(2015, 3, {{"GERA_BLOCO_K", c.geraBlocoK}});
        ASSERT_TRUE(gera009(id));
        EXPECT_EQ(de("0210"), c.linhas);
        if (!c.linhas.empty()) {
            EXPECT_FALSE(linha("0200|M951").empty());
            // MT is the unit of the film alone, so this line proves that components reached
            // through the sub-sheet also get their unit declared.
            EXPECT_EQ(linha("0190|MT"), "|0190|MT|Unidade|");
        }
        ExpectValidaEfd(bytes());
    }
}

TEST_F(Layout214, WritesCode009WithoutTheRecordsOf2018) {
    empresa();
    // The block K switch is not set here, which is why K001 and K990 are expected to be missing
    // although the layout declares block K.
    const long id = apuracao(2015, 3);
    ASSERT_TRUE(gera009(id));
    // Ten characters cover the record name and the layout code with their three bars.
    EXPECT_EQ(de("0000").at(0).substr(0, 10), "|0000|009|");
    // Nine flags plus the record name make the ten fields declared for 1010.
    EXPECT_EQ(de("1010"), (std::vector<std::string>{"|1010|N|N|N|N|N|N|N|N|N|"}));
    for (const char *ausente : {"E300", "E310", "1600", "K001", "K990"})
        EXPECT_TRUE(de(ausente).empty()) << ausente;
}

} // namespace
