// The sources in which codes 010 and 011 part: one table of cases, each run for both codes.
#include "efd/v018/bloco_c_fixture.h"

#include "efd/codes/010.h"
#include "efd/versoes.h"

#include <algorithm>
#include <tuple>

namespace {

using Linhas = std::vector<std::string>;

// The forward declaration breaks a cycle: CasoFonte holds a function pointer that takes a
// Fontes218 reference, while Fontes218 takes its test parameter from a tuple that contains
// CasoFonte.
class Fontes218;

// An aggregate filled by position, so the order of the members is part of every row in kCasos. The
// last two members have defaults, and a row may stop after em011. A row that needs chave16 but no
// field list has to write an empty pair of braces for campos first, as DiferencialSemCodigo does.
struct CasoFonte {
    const char *nome;
    // Records the case's documents for March of `ano`; the assessment's own columns apart.
    void (*prepara)(Fontes218 &f, int ano);
    // Extra columns handed to apuracao() when the assessment is created. The block K cases switch
    // the block on here with GERA_BLOCO_K; an empty list leaves the assessment as the fixture
    // makes it.
    erpdb::Columns apuracao;
    // The lines compared: those of these records, in file order.
    std::vector<std::string> registros;
    // Compared as whole vectors, so a missing line, a surplus one or a change of order fails the
    // case. Code 010 runs for March 2016 and 011 for March 2017, which is why dates differ between
    // the two lists even where the codes agree, as in |K220|10032016| against |K220|10032017|.
    Linhas em010, em011;
    // When given, the lines are these fields joined by ":" (REG is field 1).
    std::vector<int> campos = {};
    // The documents under key 16 (the report's rate differentials without a code) in 010, 011.
    std::pair<int, int> chave16 = {0, 0};
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// CasoFonte. Without it a failing parameter would be printed as a dump of the struct's bytes
// instead of the case name.
void PrintTo(const CasoFonte &c, std::ostream *os) {
    *os << c.nome;
}

// The using declarations make the fixture's helpers public members of this class, because the
// functions that prepare the cases are free functions and reach them through a Fontes218 reference
// or the Fontes218:: scope. The bool of the parameter chooses the code: false is 010, true is 011.
class Fontes218 : public BlocoCFixture,
                  public ::testing::WithParamInterface<std::tuple<CasoFonte, bool>> {
public:
    using BlocoCFixture::builder;
    using BlocoCFixture::campo;
    using BlocoCFixture::data;
    using BlocoCFixture::entrada;
    using BlocoCFixture::escalar;
    using BlocoCFixture::executa;
    using BlocoCFixture::insere;
    using BlocoCFixture::item;
    using BlocoCFixture::nota;
    using BlocoCFixture::participante;
    using BlocoCFixture::saida;

    // The two type arguments stand side by side and are both strings, so swapping them compiles:
    // first TIPO_MATERIAL ("P" or "M" in these cases), then TIPO_ITEM ("00", "01", "04" and so
    // on). The NCM is the same for every material made here; a case that needs another, or none,
    // updates the row afterwards.
    void material(int codigo, const char *nome, const char *tipoMaterial, const char *tipoItem,
                  const char *unidade = "KG") {
        insere("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", codigo},
                                      {"NOME", nome},
                                      {"UNIDADE_MEDIDA", unidade},
                                      {"NCM", "02013000"},
                                      {"TIPO_ITEM", tipoItem},
                                      {"TIPO_MATERIAL", tipoMaterial},
                                      {"SITUACAO", "A"}});
    }
    // Ties a product code to its material, whose code is a different number. The description is
    // built from the product code, so a 0200 line shows which of the two was written: for product
    // 2702 of material 1702 the text is "Produto 2702", not the material's "Charque bovino".
    void produto(int codigo, int material) {
        insere("KORVA_VEN.PRODUTO", {{"CODIGO_PRODUTO", codigo},
                                     {"CODIGO_MATERIAL", material},
                                     {"DESCRICAO", "Produto " + std::to_string(codigo)},
                                     {"SITUACAO", "A"},
                                     {"PRINCIPAL", 1}});
    }
    // Own stock of a material on the 2nd of March in warehouse 1: block K opens.
    void estoqueProprio(int ano, int codigoMaterial, double quantidade, double peso) {
        // Warehouse 1 is inserted on every call, so a case calls this once at most. A case that
        // needs a second warehouse inserts both by itself, as estoqueEmUnidades does.
        insere("KORVA_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 1},
                                          {"CODIGO_EMPRESA", 1},
                                          {"DESCRICAO", "Almoxarifado"},
                                          {"TERCEIROS", 0}});
        // Quantity comes before weight in this method's arguments, the reverse of lote(). Both are
        // doubles, so a swap goes unnoticed by the compiler.
        insere("KORVA_MAT.SALDO_ALMOXARIFADO", {{"CODIGO_EMPRESA", 1},
                                                {"CODIGO_ALMOXARIFADO", 1},
                                                {"CODIGO_MATERIAL", codigoMaterial},
                                                {"DATA", data(ano, 3, 2)},
                                                {"QUANTIDADE", quantidade},
                                                {"PESO", peso}});
    }
    // A lot of a product produced on an order on a day of March.
    void lote(int ano, int id, int ordem, int codigoProduto, double peso, double quantidade,
              int dia) {
        // The weight comes before the quantity here. The distinction shows in the results: the lot
        // of order 85 has weight 2.0 and quantity 1.0, and the K220 line expected for 011 carries
        // 2,000.
        insere("KORVA_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", id},
                                          {"ID_TABELA_PCP", ordem},
                                          {"CODIGO_PRODUTO", codigoProduto},
                                          {"ESPECIE_MOVIMENTO", "PRD"},
                                          {"PESO", peso},
                                          {"QUANTIDADE", quantidade},
                                          {"DATA_PRODUCAO", data(ano, 3, dia)}});
    }
    // An export invoice of sale order 61 shipped on the 10th by note 7001.
    void exportacao(int ano) {
        // The rows form a chain that has to stay joined: the note names sale order sequence 610,
        // container 600 ties 610 to invoice 6, the invoice points to sale order 61, and that
        // order's destination is country 1600. A changed number in one row cuts the note off from
        // its export data.
        insere("KORVA_VEN.PEDIDO",
               {{"SEQUENCIAL_PEDIDO", 610}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "F"}});
        insere("KORVA_VEN.ORDEM_VENDA",
               {{"ID_ORDEM_VENDA", 61}, {"CODIGO_EMPRESA", 1}, {"PAIS_DESTINO", 1600}});
        insere("KORVA_VEN.PAIS", {{"CODIGO_PAIS", 1600},
                                  {"NOME", "China"},
                                  {"CODIGO_SISCOMEX", "160"},
                                  {"CODIGO_BACEN", "01600"}});
        // The dates of the 8th, 10th and 20th differ so that the 1100 line shows which was used.
        // Code 011 expects declaration 17BR0001234 of the 8th; 010 expects the order number 61
        // with the 10th in the same places. Both expect the RE number stripped to its digits:
        // 17/0123456-001 becomes 170123456001.
        insere("KORVA_VEN.INVOICE", {{"ID_INVOICE", 6},
                                     {"ID_ORDEM_VENDA", 61},
                                     {"TIPO_DECLARACAO_EXP", 1},
                                     {"NUMERO_DECLARACAO_EXP", "17BR0001234"},
                                     {"DATA_DECLARACAO_EXP", data(ano, 3, 8)},
                                     {"NUMERO_RE", "17/0123456-001"},
                                     {"NUMERO_BL", "BL-61"},
                                     {"DATA_BL", data(ano, 3, 10)},
                                     {"DATA_AVERBACAO_SD", data(ano, 3, 20)}});
        insere("KORVA_VEN.CONTAINER", {{"ID_CONTAINER", 600},
                                       {"SEQUENCIAL_PEDIDO", 610},
                                       {"ID_INVOICE", 6},
                                       {"EXPORTACAO_INDIRETA", 1}});
        // The buyer is of state "EX" and has an empty document number. The note is issued on the
        // 9th, a day that appears in neither expected line, so a 1100 record that took the issue
        // date would fail.
        erpdb::NoteData n = nota(participante("EX", ""), 9, "55", 3, ano);
        n.number = 7001;
        n.extra = {{"SEQUENCIAL_PEDIDO", 610}};
        saida(n, {item(1000, 20, 0, "041", 7501)});
    }
};

// Freight modes 0, 1, 2, 9 of an incoming (from the 5th) and an outgoing document (from the
// 15th); the lines give IND_OPER and IND_FRT.
void fretes(Fontes218 &f, int ano) {
    // One day counter runs through the four modes, so the documents fall on separate days in the
    // order of the modes, and the nth line of a direction belongs to the nth mode. For incoming
    // documents 010 expects 0, 1, 2, 9 to come out as 1, 2, 0, 9, while 011 keeps them as they
    // are. Outgoing ones come out as 1, 2, 0, 9 in both.
    const long fornecedor = f.participante("MS");
    int dia = 5;
    for (bool entrada : {true, false}) {
        for (int modo : {0, 1, 2, 9}) {
            erpdb::NoteData n = Fontes218::nota(fornecedor, dia++, "55", 3, ano);
            n.extra = {{"MODALIDADE_FRETE", modo}};
            if (entrada)
                f.entrada(n, {Fontes218::item(100, 10, 12, "000", 1101)});
            else
                f.saida(n, {Fontes218::item(100, 10)});
        }
        // The incoming pass has used days 5 to 8; the outgoing pass then takes 15 to 18. The
        // assignment after the second pass has no effect.
        dia = 15;
    }
}

// A purchase from SP and a sale to SP, each with interstate sharing of its differential.
void partilha(Fontes218 &f, int ano) {
    // The amounts follow from the item: 100 x 15.98 = 1598.00, 18% less 12% leaves 6%, or 95.88,
    // and 2% gives 31.96. The sender's share is not derived; it is a free value that marks the
    // document.
    erpdb::ItemData i = Fontes218::item(100, 15.98, 12, "000", 2102);
    i.extra = {{"ALIQ_ICMS_INTERNA_UF_DESTINO", 18.0},
               {"VALOR_ICMS_INTER_UF_DESTINO", 95.88},
               {"VALOR_ICMS_INTER_UF_REM", 12.5},
               {"VALOR_COMBATE_POBREZA", 31.96}};
    f.entrada(Fontes218::nota(f.participante("SP"), 5, "55", 3, ano), {i});
    // The braces in the call above copied the item, so changing it now leaves the purchase as it
    // was. The sender's share is 12.50 on the purchase and 7.25 on the sale, which tells their
    // C101 lines apart: 010 expects the sale's alone. In 011 the purchase comes with its last two
    // amounts exchanged, 12,50 before 95,88, while the sale keeps 95,88 before 7,25.
    i.cfop = 6108;
    i.extra["VALOR_ICMS_INTER_UF_REM"] = 7.25;
    f.saida(Fontes218::nota(f.participante("PR", "11444777000242"), 6, "55", 3, ano), {i});
}

// Product 2002 (type 04) bought for resale; its sheet holds material 950 and material 960, a
// product (its main product 3003).
void fichaComProduto(Fontes218 &f, int ano) {
    // Material 960 also has a product, 3003, while 950 has none. That is the point of the case:
    // 010 expects the component as M960 and 011 as 3003, in the 0210 line and in the component's
    // own 0200. The change of code also moves the line, since 3003 comes before M950 and M960
    // comes after it.
    f.material(1902, "Hamburguer bovino", "P", "04");
    f.produto(2002, 1902);
    f.material(950, "Bandeja", "M", "01");
    f.material(960, "Carne moida", "P", "03");
    f.produto(3003, 960);
    f.insere("KORVA_PCP.FICHA_TECNICA", {{"ID_FICHA_TECNICA", 1}, {"CODIGO_PRODUTO", 2002}});
    // The quantities 0.25 and 0.75 are written with six decimals, as 0,250000 and 0,750000. No
    // loss is given, and the last field of 0210 is expected as 0,0000.
    f.insere("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 1},
                                              {"ID_FICHA_TECNICA", 1},
                                              {"CODIGO_MATERIAL", 950},
                                              {"QUANTIDADE", 0.25}});
    f.insere("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 2},
                                              {"ID_FICHA_TECNICA", 1},
                                              {"CODIGO_MATERIAL", 960},
                                              {"QUANTIDADE", 0.75}});
    // The item's code is the product, 2002, and the CODIGO_MATERIAL column carries its material,
    // 1902. The purchase brings product 2002 into the period, and the 0210 lines hang under its
    // 0200.
    erpdb::ItemData hamburguer = Fontes218::item(100, 10, 12, "000", 1102);
    hamburguer.material = 2002;
    hamburguer.description = "Hamburguer bovino";
    hamburguer.extra = {{"CODIGO_MATERIAL", 1902}};
    f.entrada(Fontes218::nota(f.participante("MS"), 5, "55", 3, ano), {hamburguer});
}

// The same sheet with a third item naming sheet 3, whose trays 950 (0,5), labels 970 (0,125)
// and a by-product of type "G" stand for it.
void fichaContida(Fontes218 &f, int ano) {
    // Builds on the rows of the simpler case: sheet 1, its items 1 and 2, and materials 950 and
    // 960. The identifiers added below start at 3 so as not to meet those, and a change to the
    // first case changes the expected lines of this one too.
    fichaComProduto(f, ano);
    f.material(970, "Etiqueta", "M", "01");
    f.material(980, "Sebo", "M", "06");
    // Sheet 3 has no product of its own; sheet 1 reaches it through the component column of item
    // 3.
    f.insere("KORVA_PCP.FICHA_TECNICA", {{"ID_FICHA_TECNICA", 3}});
    // This item names a sheet and no material. Its quantity of 1.0 leaves the contained quantities
    // the same whether or not they are multiplied by it, so the case does not settle that
    // question.
    f.insere("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 3},
                                              {"ID_FICHA_TECNICA", 1},
                                              {"ID_FICHA_TECNICA_COMPONENTE", 3},
                                              {"QUANTIDADE", 1.0}});
    // Tray 950 is in both sheets and its quantities add up to one line: 0.25 + 0.5 = 0,750000.
    // Label 970 is in the contained sheet alone and comes out as 0,125000. Material 980, of type
    // "G", is expected in no line of either code, neither as a component nor as an item in 0200.
    const std::tuple<int, int, double, const char *> itens[] = {
        {31, 950, 0.5, "M"}, {32, 970, 0.125, "M"}, {33, 980, 0.0625, "G"}};
    for (const auto &[id, material, quantidade, tipo] : itens)
        f.insere("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", id},
                                                  {"ID_FICHA_TECNICA", 3},
                                                  {"CODIGO_MATERIAL", material},
                                                  {"TIPO_ITEM", tipo},
                                                  {"QUANTIDADE", quantidade}});
}

// Book observations: code 000007 twice with one text and once with another (one line, its
// greatest text), a text with a line break, and one on a consumer's NFC-e.
void observacoes(Fontes218 &f, int ano) {
    const long cliente = f.participante("MS");
    const long venda =
        f.saida(Fontes218::nota(cliente, 5, "55", 3, ano), {Fontes218::item(10, 10)});
    const long outra =
        f.saida(Fontes218::nota(cliente, 6, "55", 3, ano), {Fontes218::item(10, 10)});
    // Model "65" is what separates the codes here: 010 expects the observation of this document as
    // code 000009, and 011 expects no 0460 line for it.
    const long cupom = f.saida(Fontes218::nota(cliente, 7, "65", 3, ano), {Fontes218::item(1, 10)});
    // The code written is the last six digits of the identifier, so 1000007, 2000007 and 3000007
    // all give 000007. Of their texts "Mercadoria refrigerada" sorts after "Frete por conta do
    // cliente" and is the one kept. In the text of 1000008 the carriage return and the line feed
    // each become a space, hence the two spaces in the expected line.
    const std::tuple<long, long, const char *> obs[] = {
        {1000007, venda, "Frete por conta do cliente"},
        {2000007, outra, "Frete por conta do cliente"},
        {3000007, outra, "Mercadoria refrigerada"},
        {1000008, venda, "Pedido 61\r\nEntrega na doca 2"},
        {1000009, cupom, "Venda ao consumidor"},
    };
    for (const auto &[id, nota, texto] : obs)
        f.insere("KORVA_FIS.OBSERVACAO_LIVRO",
                 {{"ID_OBSERVACAO_LIVRO", id}, {"ID_NOTA_FISCAL", nota}, {"DESCRICAO", texto}});
}

// Ribs of material 1501 (kg, genre 07) bought in boxes; the period starts before the CEST.
void itemEmCaixas(Fontes218 &f, int ano) {
    // The stock unit is KG and the purchase below is in CX. Code 010 expects the item in the unit
    // of the purchase, with genre 02, the same digits that open its NCM. Code 011 expects the
    // stock unit, the genre 07 set by the update, and a 0220 record for CX.
    f.material(1501, "Costela bovina", "M", "00");
    f.executa("UPDATE KORVA_MAT.MATERIAL SET CODIGO_GENERO = '07', CODIGO_CEST = '01.001.00' "
              "WHERE CODIGO_MATERIAL = 1501");
    // The year is fixed and does not follow `ano`, so the start date lies after March in both
    // runs. In 011 the CEST field is therefore present but empty, which gives "0200:M1501:KG:07:"
    // its final colon; the line of 010 has no such field and ends without one.
    f.insere("KORVA.CONFIG_KORVA",
             {{"ID_CONFIG", 1}, {"INICIO_VIGENCIA_CODIGO_CEST", Fontes218::data(2017, 10, 1)}});
    erpdb::ItemData i = Fontes218::item(4, 120, 12, "000", 1102);
    i.material = 1501;
    i.unit = "CX";
    i.description = "Costela bovina";
    f.entrada(Fontes218::nota(f.participante("MS"), 5, "55", 3, ano), {i});
}

// A return of sale 1005 (and of sale 1006 through the incoming screen's references) whose
// settlement names producer note 321; the return's observations make its C110.
void devolucao(Fontes218 &f, int ano) {
    // Sale 1005 is tied to the return by the return table and sale 1006 by the incoming note's
    // references. Both codes expect a C113 for 1005 and none for 1006, so the second sale guards
    // against references being taken from the wrong table.
    const long cliente = f.participante("MS");
    erpdb::NoteData v = Fontes218::nota(cliente, 5, "55", 3, ano);
    // The access key is given to show where it is written: 011 expects it as the last field of the
    // C113 for note 1005, while the line of 010 ends at the date.
    v.extra = {{"CHAVE_ACESSO", "50170311444777000161550010000010051000010057"}};
    const long venda = f.saida(v, {Fontes218::item(100, 10)});
    const long outra =
        f.saida(Fontes218::nota(cliente, 6, "55", 3, ano), {Fontes218::item(50, 10)});
    erpdb::NoteData d = Fontes218::nota(cliente, 20, "55", 3, ano);
    d.extra = {{"OBSERVACOES", "Devolucao parcial"}};
    // The builder is called directly because its addIncoming() returns the incoming screen's
    // sequence, which the references table needs. The other rows need the fiscal note's
    // identifier, so the query that follows reads it back from NOTA_ENTRADA by that sequence.
    const long seq = f.builder().addIncoming(d, {Fontes218::item(10, 10, 12, "000", 1202)});
    const long ret = f.escalar("SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_ENTRADA WHERE "
                               "SEQUENCIAL_NOTA_ENTRADA = " +
                               std::to_string(seq))
                         .toInteger();
    f.insere("KORVA_NFE.NOTA_FISCAL_DEVOLUCAO",
             {{"ID_NOTA_FISCAL", ret}, {"ID_NOTA_FISCAL_DEVOLVIDA", venda}});
    f.insere("KORVA_MAT.NOTA_ENTRADA_DOCUMENTOS",
             {{"SEQUENCIAL_NOTA_ENTRADA", seq}, {"ID_NOTA_FISCAL_REFERENCIADA", outra}});
    // The producer's note hangs on the return, not on the sale. Model 4 is written with two
    // digits, as 04, and the date of the 18th shows that it is the note's own. Only the lines of
    // 011 include it, before the one for sale 1005.
    f.insere("KORVA_PEC.NOTA_FISCAL_PRODUTOR", {{"ID_NOTA_FISCAL_PRODUTOR", 1},
                                                {"ID_NOTA_FISCAL", ret},
                                                {"ID_ENTIDADE", cliente},
                                                {"MODELO", 4},
                                                {"SERIE", "1"},
                                                {"NUMERO", 321},
                                                {"DATA_EMISSAO", Fontes218::data(ano, 3, 18)}});
}

// A model "01" purchase of the 10th paid by an advance due on the 3rd.
void adiantamento(Fontes218 &f, int ano) {
    // The note is of the 10th and the bill falls due on the 3rd, so the instalment date shows the
    // rule: C141 is expected with the 3rd in 010 and with the 10th, the note's date, in 011. The
    // bill's 500.00 equals the note's 50 x 10, and C140 is the same in both codes.
    const long compra = f.entrada(Fontes218::nota(f.participante("MS"), 10, "01", 3, ano),
                                  {Fontes218::item(50, 10, 12, "000", 1101)});
    f.insere("KORVA_FIN.TITULO_PAGAR", {{"SEQUENCIAL_TITULO_PAGAR", 7},
                                        {"CODIGO_EMPRESA", 1},
                                        {"ID_NOTA_FISCAL", compra},
                                        {"TIPO_TITULO", "DUP"},
                                        {"DOCUMENTO", "A-1"},
                                        {"DATA_VENCIMENTO", Fontes218::data(ano, 3, 3)},
                                        {"ADIANTAMENTO", 1},
                                        {"VALOR", 500.0}});
}

// Trays of material 1601, counted in units: 40 own (250,5 kg) and 12 at a third party's cold
// store (70,25 kg).
void estoqueEmUnidades(Fontes218 &f, int ano) {
    // The unit is the reason for the case: for a material counted in "UN" the number of pieces and
    // the weight are different figures, and K200 may carry one or the other.
    f.material(1601, "Bandeja de isopor", "M", "07", "UN");
    f.executa("UPDATE KORVA_MAT.MATERIAL SET TIPO_ITEM = '01' WHERE CODIGO_MATERIAL = 1601");
    const long frigorifico = f.participante("MS", "22333444000181");
    f.insere("KORVA_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 1},
                                        {"CODIGO_EMPRESA", 1},
                                        {"DESCRICAO", "Almoxarifado"},
                                        {"TERCEIROS", 0}});
    // A warehouse with TERCEIROS 1 needs the entity that holds the goods. It shows in the last two
    // fields of K200: 1 and participant 1 for this stock, 0 and an empty participant for the
    // company's own.
    f.insere("KORVA_MAT.ALMOXARIFADO", {{"CODIGO_ALMOXARIFADO", 2},
                                        {"CODIGO_EMPRESA", 1},
                                        {"DESCRICAO", "Camara de terceiro"},
                                        {"TERCEIROS", 1},
                                        {"ID_ENTIDADE", frigorifico}});
    // Pieces and weight are chosen so that neither can pass for the other: 010 expects 40,000 and
    // 12,000, 011 expects 250,500 and 70,250. The balances are dated the 2nd, yet K200 is dated
    // the 31st, the last day of the period.
    for (const auto &[almoxarifado, pecas, peso] :
         {std::tuple{1, 40.0, 250.5}, std::tuple{2, 12.0, 70.25}})
        f.insere("KORVA_MAT.SALDO_ALMOXARIFADO", {{"CODIGO_EMPRESA", 1},
                                                  {"CODIGO_ALMOXARIFADO", almoxarifado},
                                                  {"CODIGO_MATERIAL", 1601},
                                                  {"DATA", Fontes218::data(ano, 3, 2)},
                                                  {"QUANTIDADE", pecas},
                                                  {"PESO", peso}});
}

// Supplies bought from SP with a rate differential: note 1005 of a category without an
// adjustment code and two book observations, note 1006 of one with a code.
void difalSemCodigo(Fontes218 &f, int ano) {
    // C197 depends on this switch of the company, so the cases that look for the record turn it on
    // before generating.
    f.executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1 WHERE CODIGO_EMPRESA = 1");
    f.insere("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 8},
                                                  {"DESCRICAO", "Uso e consumo"},
                                                  {"CODIGO_AJUSTE_DIF_ALIQUOTA", "MS40000001"},
                                                  {"LIVRO_FISCAL", 1}});
    f.insere("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 9},
                                                  {"DESCRICAO", "Material de limpeza"},
                                                  {"LIVRO_FISCAL", 1}});
    const long fornecedor = f.participante("SP");
    int dia = 5;
    // Category 9, the one without a code, comes first and so takes day 5 and note 1005; category 8
    // takes day 6 and note 1006. Turning the list round would move the expected lines from one
    // note to the other.
    for (long categoria : {9L, 8L}) {
        erpdb::ItemData i = Fontes218::item(20, 25, 7, "000", 2556);
        // The value has the day added to it so that it names its note: 55.00 for 1005 and 56.00
        // for 1006. The single C197 expected has 56,00, hence it comes from the note whose
        // category has a code, and the note without one counts under key 16 in both codes.
        i.extra = {{"DIFERENCIAL_ALIQUOTA_ICMS", 10.0},
                   {"ALIQUOTA_ICMS_DIFERENCIAL", 10.0},
                   {"BASE_CALCULO_ICMS_DIFERENCIAL", 500.0},
                   {"VALOR_ICMS_DIFERENCIAL", 50.0 + dia}};
        erpdb::NoteData n = Fontes218::nota(fornecedor, dia, "55", 3, ano);
        n.category = categoria;
        const long nota = f.entrada(n, {i});
        // Identifiers are 100 times the day plus the index: 500 and 501 for the first note, 600
        // for the second, written as 000500, 000501 and 000600. The first note has two
        // observations but is expected once under key 16, so documents are counted there and not
        // their observations.
        for (int k = 0; k < (categoria == 9 ? 2 : 1); ++k)
            f.insere("KORVA_FIS.OBSERVACAO_LIVRO",
                     {{"ID_OBSERVACAO_LIVRO", 100 * dia + k},
                      {"ID_NOTA_FISCAL", nota},
                      {"DESCRICAO", k == 0 ? "Diferencial de aliquota" : "Material de consumo"}});
        ++dia;
    }
}

// Detergent of material 1701 bought from SP on the company's own note (no C170 lines), with a
// rate differential, a book observation, the item's own adjustment code and a category without
// one.
void itemSoDoC197(Fontes218 &f, int ano) {
    // Both codes are expected to agree here. The case keeps an item in 0200 when the only record
    // that names it is C197; losing it would leave C197 pointing to an item that is not declared.
    f.executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1 WHERE CODIGO_EMPRESA = 1");
    f.insere("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 9},
                                                  {"DESCRICAO", "Material de limpeza"},
                                                  {"LIVRO_FISCAL", 1}});
    f.material(1701, "Detergente", "M", "07", "UN");
    erpdb::ItemData i = Fontes218::item(6, 12.5, 7, "000", 2556);
    i.material = 1701;
    i.unit = "UN";
    i.description = "Detergente";
    // The base is 6 x 12.5 = 75.00 and 11% of it is 8.25. The adjustment code stands on the item
    // itself, which is enough to write C197 although category 9 has none, and for the same reason
    // nothing is expected under key 16.
    i.extra = {{"DIFERENCIAL_ALIQUOTA_ICMS", 11.0},
               {"ALIQUOTA_ICMS_DIFERENCIAL", 11.0},
               {"BASE_CALCULO_ICMS_DIFERENCIAL", 75.0},
               {"VALOR_ICMS_DIFERENCIAL", 8.25},
               {"COD_AJUSTE_DIFAL", "MS40000002"}};
    erpdb::NoteData n = Fontes218::nota(f.participante("SP"), 9, "55", 3, ano);
    n.category = 9;
    // Own issue is what removes the C170 lines. Were the note a third party's, C170 would name the
    // material as well and 0200 would no longer depend on C197.
    n.ownIssue = true;
    const long nota = f.entrada(n, {i});
    // The observation is needed because C197 is a child record of C195, and C195 takes its code
    // from the book observations.
    f.insere("KORVA_FIS.OBSERVACAO_LIVRO", {{"ID_OBSERVACAO_LIVRO", 901},
                                            {"ID_NOTA_FISCAL", nota},
                                            {"DESCRICAO", "Diferencial de aliquota"}});
}

// Jerky (product 2702, type 04, yield 55%) made by an outside party on order 70, closed on the
// 20th: 300 kg came back (TIPO null) and 410 kg of salted beef were applied to it (TIPO "A");
// salted beef (2801, 400 kg) and trimmings (2802, 100 kg) of its raw-material group went out
// on the 5th. Some own stock opens block K. The outside line's lot is 2.0.18's K230 (order 1, no
// family).
void beneficiamento(Fontes218 &f, int ano) {
    // Each entry gives a material, its product, the name and the item type. The material is
    // inserted before the product that refers to it.
    const std::tuple<int, int, const char *, const char *> produtos[] = {
        {1702, 2702, "Charque bovino", "04"},
        {1801, 2801, "Carne salgada", "01"},
        {1802, 2802, "Aparas bovinas", "01"}};
    for (const auto &[material, produto, nome, tipo] : produtos) {
        f.material(material, nome, "P", tipo);
        f.produto(produto, material);
    }
    // The condition takes in the three products just inserted, 2702, 2801 and 2802. A product
    // above 2700 added to this case before this point would join the raw-material group as well.
    f.executa("UPDATE KORVA_VEN.PRODUTO SET GRUPO_MATERIA_PRIMA = 5 WHERE CODIGO_PRODUTO > 2700");
    // The yield explains the figures expected in 010 for K255. Of trimmings, 55% of 100 kg is
    // 55,000; of salted beef, 55% of 400 kg is 220, and the 25 kg still missing from the 300
    // returned bring it to 245,000.
    f.executa("UPDATE KORVA_VEN.PRODUTO SET RENDIMENTO_COMPOSTO = 0, RENDIMENTO_PADRAO = 55 "
              "WHERE CODIGO_PRODUTO = 2702");
    f.insere("KORVA_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", 7},
                                          {"CODIGO_EMPRESA", 1},
                                          {"DESCRICAO", "Charqueada terceirizada"},
                                          {"TIPO_PROCESSO", "B"}});
    // Programmed for the 5th and closed on the 20th: these are the two dates of the K230 line
    // expected in 010. K250 is dated the 20th in both codes.
    f.insere("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 70},
                                      {"ID_LINHA_PRODUCAO", 7},
                                      {"SITUACAO", "F"},
                                      {"OPERACAO", "P"},
                                      {"DATA_PROGRAMACAO", Fontes218::data(ano, 3, 5)},
                                      {"DATA_FECHAMENTO", Fontes218::data(ano, 3, 20)},
                                      {"DATA_ENCERRAMENTO", Fontes218::data(ano, 3, 20)}});
    // TIPO is left out, so the column is null and the row counts as goods that came back. Its 300
    // kg are the K250 quantity of 010; 011 takes its quantity from the order items inserted
    // further down.
    f.insere("KORVA_PCP.TABELA_PCP_RET_BENEFICIAMENTO", {{"ID_RET_BENEFICIAMENTO", 1},
                                                         {"ID_TABELA_PCP", 70},
                                                         {"CODIGO_PRODUTO", 2702},
                                                         {"CODIGO_MATERIAL", 1702},
                                                         {"QUANTIDADE", 300.0}});
    // The product is the one made, 2702, while the material is the one consumed, 1801. Code 011
    // expects these 410 kg in K255 under the product of that material, 2801; the quantities of 010
    // come to 300 in all and do not use this row.
    f.insere("KORVA_PCP.TABELA_PCP_RET_BENEFICIAMENTO", {{"ID_RET_BENEFICIAMENTO", 2},
                                                         {"ID_TABELA_PCP", 70},
                                                         {"CODIGO_PRODUTO", 2702},
                                                         {"CODIGO_MATERIAL", 1801},
                                                         {"TIPO", "A"},
                                                         {"QUANTIDADE", 410.0}});
    for (const auto &[id, produto, quantidade] :
         {std::tuple{1, 2801, 400.0}, std::tuple{2, 2802, 100.0}})
        f.insere("KORVA_PCP.TABELA_PCP_REM_BENEFICIAMENTO",
                 {{"ID_REM_BENEFICIAMENTO", id},
                  {"CODIGO_EMPRESA", 1},
                  {"ID_TABELA_PCP", 70},
                  {"CODIGO_PRODUTO", produto},
                  {"QUANTIDADE", quantidade},
                  {"DATA_SAIDA_ENTRADA", Fontes218::data(ano, 3, 5)}});
    // 2.0.19 counts the jerky moved by hand on order 70 (280 kg) and on order 71, which came
    // from outside processing (25 kg), not the order's other item (15 kg).
    f.insere("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 71},
                                      {"ID_LINHA_PRODUCAO", 7},
                                      {"SITUACAO", "F"},
                                      {"OPERACAO", "P"},
                                      {"ORIGEM", "B"},
                                      {"DATA_PROGRAMACAO", Fontes218::data(ano, 3, 18)},
                                      {"DATA_ENCERRAMENTO", Fontes218::data(ano, 3, 20)}});
    // The weights are such that any wrong choice of rows changes the sum. Item 701 counts because
    // it was moved by hand, and 711 because its order has ORIGEM "B": 280 + 25 = 305,000 in the
    // K250 of 011. Item 702 fits neither condition; with it the total would be 320.
    for (const auto &[id, tabela, manual, peso] :
         {std::tuple{701, 70, 1, 280.0}, std::tuple{702, 70, 0, 15.0},
          std::tuple{711, 71, 0, 25.0}})
        f.insere("KORVA_PCP.ITEM_TABELA_PCP", {{"ID_ITEM_TABELA_PCP", id},
                                               {"ID_TABELA_PCP", tabela},
                                               {"CODIGO_PRODUTO", 2702},
                                               {"MOVIMENTO_MANUAL", manual},
                                               {"PESO", peso},
                                               {"QUANTIDADE", 1.0},
                                               {"DATA_MOVIMENTO", Fontes218::data(ano, 3, 20)}});
    // Jerky's sheet: trimmings 1802 (product 2802), for which salted beef 1801 may stand in.
    f.insere("KORVA_PCP.FICHA_TECNICA", {{"ID_FICHA_TECNICA", 2}, {"CODIGO_PRODUTO", 2702}});
    // The sheet names trimmings by material, 1802. That is why 010 expects a 0200 for M1802 beside
    // the one for product 2802, while 011 expects product 2802 alone.
    f.insere("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 21},
                                              {"ID_FICHA_TECNICA", 2},
                                              {"CODIGO_MATERIAL", 1802},
                                              {"QUANTIDADE", 1.0}});
    // The sheet item gives a material code and the substitute a product code. In 011 the pair
    // fills the last field of "K255:20032017:2801:410,000:2802": salted beef was used in place of
    // trimmings. In 010 that field stays empty.
    f.insere("KORVA_PCP.FICHA_TECNICA_ITEM_SUB",
             {{"ID_FICHA_TECNICA_ITEM", 21}, {"CODIGO_PRODUTO_SUBSTITUTO", 2801}});
    // The order's lot of jerky.
    f.lote(ano, 700, 70, 2702, 300.0, 30.0, 20);
    f.estoqueProprio(ano, 1702, 1.0, 12.5);
}

// A cold room (asset 101) and its compressor (102), aggregated to it, each with the period's
// installment; a seasoning bought without NCM.
void bemAgregadoESemNcm(Fontes218 &f, int ano) {
    // Null and 101 are both wrapped in db::Value because the tuples of a braced list must have one
    // type for the loop to deduce it. The compressor refers to the cold room by its asset code,
    // 101, not by its identifier, 1. The reference makes it type 2 in 0300, with 101 as its main
    // asset.
    for (const auto &[id, descricao, principal] :
         {std::tuple{1, "Camara fria", db::Value()},
          std::tuple{2, "Compressor da camara", db::Value(101)}}) {
        f.insere("KORVA_FIS.BEM", {{"ID_BEM", id},
                                   {"CODIGO_BEM", 100 + id},
                                   {"CODIGO_EMPRESA", 1},
                                   {"DESCRICAO", descricao},
                                   {"DATA_AQUISICAO", Fontes218::data(ano - 1, 6, 1)},
                                   {"CODIGO_BEM_PRINCIPAL", principal},
                                   {"VALOR_ORIGINAL_CIAP", 4800.0 * id}});
        f.insere("KORVA_FIS.CONTA_CORRENTE_CIAP", {{"ID_CONTA_CORRENTE_CIAP", id},
                                                   {"ID_BEM", id},
                                                   {"NUMERO_PARCELA", 10},
                                                   {"VALOR", 100.0 * id},
                                                   {"DATA_REFERENCIA", Fontes218::data(ano, 3, 31)},
                                                   {"ATIVO", 1}});
    }
    f.material(1903, "Tempero pronto", "M", "01");
    // The material helper fills in an NCM, so it has to be cleared afterwards. The item's own NCM
    // is emptied below as well; if either source kept a value, the empty field expected at the end
    // of the 0200 line would not be a sure result.
    f.executa("UPDATE KORVA_MAT.MATERIAL SET NCM = NULL WHERE CODIGO_MATERIAL = 1903");
    erpdb::ItemData i = Fontes218::item(10, 15, 17, "000", 1101);
    i.material = 1903;
    i.description = "Tempero pronto";
    i.ncm = "";
    f.entrada(Fontes218::nota(f.participante("MS"), 5, "55", 3, ano), {i});
}

// Asset 201 pays its last installment (48) in the period; 202 was written off on the 15th,
// its installment inactive; 203 was written off the month before, its installment inactive.
void ciapBaixas(Fontes218 &f, int ano) {
    // Asset 203 is expected in neither code, and the sums of G110 show it: 1000 + 2000 = 3000,00
    // and 150 + 70 = 220,00. The installment of 202 is inactive but still counts. For the
    // movements, 010 expects BA for the finished asset 201 and OT for the written-off 202; 011
    // expects BA for 202 and no second line for 201.
    const std::tuple<int, int, db::Value, int, double> bens[] = {
        {1, 48, db::Value(), 1, 150.0},
        {2, 20, db::Value(Fontes218::data(ano, 3, 15)), 0, 70.0},
        {3, 30, db::Value(Fontes218::data(ano, 2, 10)), 0, 40.0}};
    for (const auto &[id, parcela, baixa, ativo, valor] : bens) {
        // Acquired on the 1st of April four years earlier, the assets reach their 48th month in
        // March, in keeping with installment 48 of asset 201. The original value, 1000 times the
        // identifier, makes each asset's share of the total recognisable.
        f.insere("KORVA_FIS.BEM", {{"ID_BEM", id},
                                   {"CODIGO_BEM", 200 + id},
                                   {"CODIGO_EMPRESA", 1},
                                   {"DESCRICAO", "Bem " + std::to_string(200 + id)},
                                   {"DATA_AQUISICAO", Fontes218::data(ano - 4, 4, 1)},
                                   {"DATA_BAIXA", baixa},
                                   {"VALOR_ORIGINAL_CIAP", 1000.0 * id}});
        f.insere("KORVA_FIS.CONTA_CORRENTE_CIAP", {{"ID_CONTA_CORRENTE_CIAP", id},
                                                   {"ID_BEM", id},
                                                   {"NUMERO_PARCELA", parcela},
                                                   {"VALOR", valor},
                                                   {"DATA_REFERENCIA", Fontes218::data(ano, 3, 31)},
                                                   {"ATIVO", ativo}});
    }
}

// SAT coupons of a company of profile "A": 701 issued, 702 cancelled.
void cuponsSat(Fontes218 &f, int ano) {
    f.executa("UPDATE KORVA_FIS.EMPRESA SET PERFIL_EFD = 'A'");
    // Both coupons are of the 27th, so the number is set by hand to tell them apart. The cancelled
    // one is expected without date or amounts. The codes differ in its last two fields, which 010
    // writes as 0 and 011 leaves empty; the issued coupon has 0 there in both.
    for (const auto &[numero, situacao] : {std::pair{701, "A"}, std::pair{702, "C"}}) {
        erpdb::NoteData n = Fontes218::nota(0, 27, "59", 3, ano);
        n.number = numero;
        n.extra = {{"SITUACAO_NFE", situacao}, {"CHAVE_ACESSO", "3517031122233300018159000"}};
        const long id = f.saida(n, {Fontes218::item(3, 10, 0, "060", 5405)});
        f.insere("KORVA_PDV.CUPOM", {{"ID_CUPOM", numero},
                                     {"CODIGO_EMPRESA", 1},
                                     {"ID_NOTA_FISCAL", id},
                                     {"MODELO", "59"},
                                     {"NUMERO", numero}});
    }
}

// A model "01" sale and purchase at ICMS 17,125% (rounded, as C190's key has it) and IPI 4,875%,
// PIS 1,6525%, ST tax 5 without an ST base, the item's movement 0 and account 3.01.01.
void camposDoItem(Fontes218 &f, int ano) {
    // 17.125 and 4.875 are exact in binary, so the results come from the rule and not from
    // representation: ICMS is rounded up to 17,13, while IPI is cut to 4,87. PIS keeps its four
    // decimals, 1,6525. The two expected lines are equal, one for the sale and one for the
    // purchase.
    for (bool entrada : {false, true}) {
        erpdb::ItemData i = Fontes218::item(10, 20, 17.125, "000", entrada ? 1101 : 5101);
        i.ipiRate = 4.875;
        i.stValue = 5;
        // Some of the values given are expected not to pass through: movement 0 is written as 1,
        // the ST tax of 5 without a base as 0,00, and account 3.01.01 as an empty field.
        i.extra = {{"CST_PIS", "01"},
                   {"ALIQUOTA_PIS", 1.6525},
                   {"IND_MOV", 0},
                   {"COD_CTA_ITEM", "3.01.01"}};
        erpdb::NoteData n = Fontes218::nota(f.participante("MS"), 5, "01", 3, ano);
        if (entrada)
            f.entrada(n, {i});
        else
            f.saida(n, {i});
    }
}

// The table holds pointers to free functions, and a member function such as exportacao() has
// another type, so this function stands between them.
void exporta(Fontes218 &f, int ano) {
    f.exportacao(ano);
}

// Cattle bought as material 1601 (beef cattle, in KG) on an item of the species whose receiving
// material is 1600 (fat steers, in heads, NCM 01022990).
void gadoDaEspecie(Fontes218 &f, int ano) {
    // The two materials differ in name, unit, type and NCM, so every field compared shows its
    // source. Code 010 expects M1601 with its own data. Code 011 keeps the code M1601 but takes
    // "Boi gordo", CB, 01 and 01022990 from material 1600, and as a result 0190 lists CB beside
    // the KG of the purchase.
    f.material(1600, "Boi gordo", "M", "01", "CB");
    f.executa("UPDATE KORVA_MAT.MATERIAL SET NCM = '01022990' WHERE CODIGO_MATERIAL = 1600");
    f.material(1601, "Bovinos", "M", "00");
    f.insere("KORVA_PEC.ESPECIE",
             {{"ID_ESPECIE", 1}, {"DESCRICAO", "Bovino"}, {"CODIGO_MATERIAL_RECEBIMENTO", 1600}});
    erpdb::ItemData i = Fontes218::item(450, 9.8, 12, "000", 1101);
    i.material = 1601;
    i.unit = "KG";
    i.description = "Bovinos para abate";
    const long nota = f.entrada(Fontes218::nota(f.participante("MS"), 7, "55", 3, ano), {i});
    // The species is tied to the note's item and not to the note, while entrada() returns the
    // note's identifier. The item's is read back through the view, which gives a single value
    // because the note has one item.
    f.insere("KORVA_PEC.ITEM_ESPECIE_NOTA",
             {{"ID_ITEM_ESPECIE_NOTA", 1},
              {"ID_ITEM_NOTA", f.escalar("SELECT ID_ITEM_NOTA FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS "
                                         "WHERE ID_NOTA_FISCAL = " +
                                         std::to_string(nota))},
              {"ID_ESPECIE", 1}});
}

// Hamburger 2002 (material 1902) made on the 12th with trays 950 and 951 requisitioned. Its sheet
// holds tray 952, for which 950 (as its product 3950) may stand in, and ground beef 960
// (product 3003), for which the hamburger itself may.
void insumoSubstituido(Fontes218 &f, int ano) {
    // Both codes have inputs 950 and 951 to place, and K235 differs in the item they are said to
    // replace. Code 010 expects M952 for tray 950 and nothing for 951. Code 011 expects 3003 for
    // both, the ground beef for which the hamburger being made may stand in.
    f.material(1902, "Hamburguer bovino", "P", "04");
    f.produto(2002, 1902);
    for (const auto &[material, nome] :
         {std::pair{950, "Bandeja"}, std::pair{951, "Bandeja grande"},
          std::pair{952, "Bandeja padrao"}})
        f.material(material, nome, "M", "01", "UN");
    // The substitutes table holds product codes, so tray 950 needs a product for the sheet to name
    // it. K235 and 0200 still show it as M950 in both codes.
    f.produto(3950, 950);
    f.material(960, "Carne moida", "P", "03");
    f.produto(3003, 960);
    f.insere("KORVA_PCP.FICHA_TECNICA", {{"ID_FICHA_TECNICA", 1}, {"CODIGO_PRODUTO", 2002}});
    // The first entry lets an input that was requisitioned replace a sheet item; the second names
    // the finished product itself as the substitute. Together they separate a rule that looks at
    // the input from one that looks at the product made.
    for (const auto &[item, material, substituto] :
         {std::tuple{1, 952, 3950}, std::tuple{2, 960, 2002}}) {
        f.insere("KORVA_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", item},
                                                  {"ID_FICHA_TECNICA", 1},
                                                  {"CODIGO_MATERIAL", material},
                                                  {"QUANTIDADE", 1.0}});
        f.insere("KORVA_PCP.FICHA_TECNICA_ITEM_SUB",
                 {{"ID_FICHA_TECNICA_ITEM", item}, {"CODIGO_PRODUTO_SUBSTITUTO", substituto}});
    }
    f.insere("KORVA_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", 3},
                                          {"CODIGO_EMPRESA", 1},
                                          {"DESCRICAO", "Hamburgueria"},
                                          {"TIPO_PROCESSO", "P"}});
    f.insere("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 30},
                                      {"ID_LINHA_PRODUCAO", 3},
                                      {"SITUACAO", "F"},
                                      {"OPERACAO", "P"},
                                      {"DATA_PROGRAMACAO", Fontes218::data(ano, 3, 12)},
                                      {"DATA_ENCERRAMENTO", Fontes218::data(ano, 3, 12)}});
    f.lote(ano, 301, 30, 2002, 120.0, 600.0, 12);
    f.insere("KORVA_MAT.REQUISICAO", {{"ID_REQUISICAO", 31},
                                      {"CODIGO_EMPRESA", 1},
                                      {"ID_TABELA_PCP", 30},
                                      {"CODIGO_PRODUTO", 2002},
                                      {"DATA_REQUISICAO", Fontes218::data(ano, 3, 12)}});
    // Tray 951 is in no sheet item and is nobody's substitute, so it is the control: whatever 011
    // writes as its replaced item cannot come from the tray itself.
    for (const auto &[item, material, quantidade] :
         {std::tuple{311, 950, 40.0}, std::tuple{312, 951, 5.0}})
        f.insere("KORVA_MAT.ITEM_REQUISICAO", {{"ID_ITEM_REQUISICAO", item},
                                               {"ID_REQUISICAO", 31},
                                               {"CODIGO_MATERIAL", material},
                                               {"QUANTIDADE", quantidade}});
    f.estoqueProprio(ano, 1902, 10.0, 2.0);
}

// Salt 1960 turned into brine 1961 on an incoming note of the 10th, steers 1970 adjusted into
// cows 1971 by a slaughter price lot on the 15th, cuts 2001 reclassified as 2002 by an order of
// the 21st, 2002 transformed into 2001 on the 20th and 2001 shipped as 2002; stock of 1960.
void reclassificacoes(Fontes218 &f, int ano) {
    f.material(1960, "Sal grosso", "M", "01");
    f.material(1961, "Salmoura", "M", "01");
    f.material(1970, "Boi gordo", "M", "01");
    f.material(1971, "Vaca gorda", "M", "01");
    // The exit of 1970 and the entry of 1971 belong together by the same adjustment, 3, and price
    // lot, 5. The quantities differ, 8 and 7, and the K220 line expected carries 7,000, that of
    // the entry.
    for (const auto &[id, material, tipo, quantidade] :
         {std::tuple{1, 1970, "S", 8.0}, std::tuple{2, 1971, "E", 7.0}})
        f.insere("KORVA_MAT.CONTA_CORRENTE_ESTOQUE",
                 {{"ID_CONTA_CORRENTE_ESTOQUE", id},
                  {"CODIGO_EMPRESA", 1},
                  {"CODIGO_ALMOXARIFADO", 1},
                  {"CODIGO_MATERIAL", material},
                  {"TIPO_MOVIMENTO", tipo},
                  {"DATA_MOVIMENTO", Fontes218::data(ano, 3, 15)},
                  {"QUANTIDADE", quantidade},
                  {"ID_AJUSTE_ESTOQUE", 3},
                  {"ID_PRECO_LOTE_ABATE", 5}});
    // The materials are 1001 and 1002, the product codes less 1000. The temporary string whose
    // c_str() is passed lives until material() returns, which is as long as the call needs it.
    for (int codigo : {2001, 2002}) {
        f.material(codigo - 1000, ("Corte " + std::to_string(codigo)).c_str(), "P", "04");
        f.produto(codigo, codigo - 1000);
    }
    erpdb::ItemData sal;
    sal.material = 1960;
    sal.quantity = 10;
    sal.unitPrice = 2;
    // What is kept is the incoming note's sequence, since the composition row below refers to the
    // note by it and not by the fiscal note's identifier.
    const long nota = f.builder().addIncoming({.company = 1,
                                               .entity = f.participante("MS"),
                                               .number = 77,
                                               .issued = Fontes218::data(ano, 3, 10)},
                                              {sal});
    f.insere("KORVA_MAT.ITEM_ENTRADA_COMPOSTO", {{"ID_ITEM_ENTRADA_COMPOSTO", 1},
                                                 {"SEQUENCIAL_NOTA_ENTRADA", nota},
                                                 {"CODIGO_MATERIAL", 1960},
                                                 {"CODIGO_MATERIAL_COMPOSTO", 1961},
                                                 {"QUANTIDADE", 10}});
    f.insere("KORVA_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", 2},
                                          {"CODIGO_EMPRESA", 1},
                                          {"DESCRICAO", "Desossa"},
                                          {"TIPO_PROCESSO", "D"}});
    // Operation "C" with origin product 2001 makes the order a reclassification, and its lot of
    // the 21st gives the destination, 2002, and the weight. Code 011 expects it as a K220 of
    // 2,000; 010 expects no line for the 21st.
    f.insere("KORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 85},
                                      {"ID_LINHA_PRODUCAO", 2},
                                      {"DATA_PROGRAMACAO", Fontes218::data(ano, 3, 21)},
                                      {"DATA_ENCERRAMENTO", Fontes218::data(ano, 3, 21)},
                                      {"OPERACAO", "C"},
                                      {"CODIGO_PRODUTO_ORIGEM", 2001}});
    f.lote(ano, 851, 85, 2002, 2.0, 1.0, 21);
    // This transformation goes the opposite way, from 2002 to 2001, on a date of its own, the
    // 20th. Neither code expects a K220 for it, so a line with that date would mean a source too
    // many.
    f.insere("KORVA_PCP.TRANSFORMACAO_PRODUTO",
             {{"ID_TRANSFORMACAO_PRODUTO", 1},
              {"CODIGO_EMPRESA", 1},
              {"CODIGO_PRODUTO_ORIGEM", 2002},
              {"CODIGO_PRODUTO_DESTINO", 2001},
              {"PESO", 4.0},
              {"QUANTIDADE", 2.0},
              {"DATA_ENCERRAMENTO", Fontes218::data(ano, 3, 20)}});
    // Order item 91 was filled from two batches of 2001 (3,5 and 1,25 kg) and entered as 2002 on
    // the 25th; item 92's batch is of its own product; item 93 entered after the period.
    const std::tuple<int, int, int, int> itens[] = {
        {91, 2002, 25, 0}, {92, 2002, 26, 0}, {93, 2002, 3, 1}};
    // The fourth number is added to the month, so item 93 enters on the 3rd of April, outside the
    // period, while 91 and 92 enter on the 25th and 26th of March.
    for (const auto &[id, produto, dia, mes] : itens) {
        f.insere("KORVA_VEN.ITEM_PEDIDO",
                 {{"ID_ITEM_PEDIDO", id}, {"SEQUENCIAL_PEDIDO", 9}, {"CODIGO_PRODUTO", produto}});
        f.insere("KORVA_VEN.CONTA_CORRENTE_PRODUTO",
                 {{"ID_CONTA_CORRENTE_PRODUTO", id},
                  {"CODIGO_EMPRESA", 1},
                  {"CODIGO_PRODUTO", produto},
                  {"TIPO_MOVIMENTO", "E"},
                  {"DATA_ESTOQUE", Fontes218::data(ano, 3 + mes, dia)},
                  {"ID_ITEM_PEDIDO", id}});
    }
    // The two batches of item 91 make one line: 3.5 + 1.25 = 4,750 from 2001 to 2002. The batch of
    // item 92 has the same product on both sides and gives no reclassification. The 8 kg of item
    // 93 would give a line in April, which the period leaves out.
    const std::tuple<int, int, int, double> lotes[] = {
        {911, 91, 2001, 3.5}, {912, 91, 2001, 1.25}, {921, 92, 2002, 6.0}, {931, 93, 2001, 8.0}};
    for (const auto &[id, item, produto, peso] : lotes)
        f.insere("KORVA_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", id},
                                                {"ID_ITEM_PEDIDO", item},
                                                {"CODIGO_PRODUTO", produto},
                                                {"PESO", peso}});
    f.estoqueProprio(ano, 1960, 5.0, 5.0);
}

// The same reclassifications without any stock: block K has no body.
void reclassificacoesSemEstoque(Fontes218 &f, int ano) {
    reclassificacoes(f, ano);
    // The deletion has to follow the shared setup, which inserts the balance as its last step. The
    // movements remain, so the empty block K (K001 with 1) is due to the missing stock and not to
    // a lack of reclassifications.
    f.executa("DELETE FROM KORVA_MAT.SALDO_ALMOXARIFADO");
}

// Each `nome` becomes part of a test name, so it must be unique and made of letters, digits or
// underscores. The lines are listed in the order of the file, not in that of the records asked
// for: the K255ContraK250 row asks for 0200 last but lists it first. The first row is also used as
// a filler parameter for the K220SobreO010 suite.
const CasoFonte kCasos[] = {
    {"ModosDeFrete",
     fretes,
     {},
     {"C100"},
     {"0:1", "0:2", "0:0", "0:9", "1:1", "1:2", "1:0", "1:9"},
     {"0:0", "0:1", "0:2", "0:9", "1:1", "1:2", "1:0", "1:9"}},
    {"PartilhaDeEntrada",
     partilha,
     {},
     {"C101"},
     {"|C101|31,96|95,88|7,25|"},
     {"|C101|31,96|12,50|95,88|", "|C101|31,96|95,88|7,25|"}},
    {"ComponenteProduto",
     fichaComProduto,
     {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 0}},
     {"0200", "0210"},
     {"|0200|2002|", "|0210|M950|0,250000|0,0000|", "|0210|M960|0,750000|0,0000|", "|0200|M950|",
      "|0200|M960|"},
     {"|0200|2002|", "|0210|3003|0,750000|0,0000|", "|0210|M950|0,250000|0,0000|", "|0200|3003|",
      "|0200|M950|"}},
    {"ComponentesDaFichaContida",
     fichaContida,
     {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 0}},
     {"0200", "0210"},
     {"|0200|2002|", "|0210|M950|0,750000|0,0000|", "|0210|M960|0,750000|0,0000|",
      "|0210|M970|0,125000|0,0000|", "|0200|M950|", "|0200|M960|", "|0200|M970|"},
     {"|0200|2002|", "|0210|3003|0,750000|0,0000|", "|0210|M950|0,750000|0,0000|",
      "|0210|M970|0,125000|0,0000|", "|0200|3003|", "|0200|M950|", "|0200|M970|"}},
    {"ObservacoesDoLivro",
     observacoes,
     {},
     {"0460"},
     {"|0460|000007|Mercadoria refrigerada|", "|0460|000008|Pedido 61  Entrega na doca 2|",
      "|0460|000009|Venda ao consumidor|"},
     {"|0460|000007|Mercadoria refrigerada|", "|0460|000008|Pedido 61  Entrega na doca 2|"}},
    {"ItemEmCaixas",
     itemEmCaixas,
     {},
     {"0200", "0220"},
     {"0200:M1501:CX:02"},
     {"0200:M1501:KG:07:", "0220:CX"},
     {1, 2, 6, 10, 13}},
    {"DevolucaoEProdutor",
     devolucao,
     {},
     {"C113"},
     {"|C113|1|0|1|55|1||1005|05032016|"},
     {"|C113|0|1|1|04|1||321|18032017||",
      "|C113|1|0|1|55|1||1005|05032017|50170311444777000161550010000010051000010057|"}},
    {"AdiantamentoAoFornecedor",
     adiantamento,
     {},
     {"C140", "C141"},
     {"|C140|1|00||A-1|1|500,00|", "|C141|1|03032016|500,00|"},
     {"|C140|1|00||A-1|1|500,00|", "|C141|1|10032017|500,00|"}},
    {"EstoqueEmUnidades",
     estoqueEmUnidades,
     {{"GERA_BLOCO_K", 1}},
     {"K200"},
     {"|K200|31032016|M1601|40,000|0||", "|K200|31032016|M1601|12,000|1|1|"},
     {"|K200|31032017|M1601|250,500|0||", "|K200|31032017|M1601|70,250|1|1|"}},
    {"DiferencialSemCodigo",
     difalSemCodigo,
     {},
     {"C195", "C197"},
     {"|C195|000500|Diferencial de aliquota|", "|C195|000501|Material de consumo|",
      "|C195|000600|Diferencial de aliquota|", "|C197|MS40000001||M1001|500,00|10,00|56,00|0,00|"},
     {"|C195|000500|Diferencial de aliquota|", "|C195|000501|Material de consumo|",
      "|C195|000600|Diferencial de aliquota|", "|C197|MS40000001||M1001|500,00|10,00|56,00|0,00|"},
     {},
     {1, 1}},
    {"ItemSoDoC197",
     itemSoDoC197,
     {},
     {"0200", "C197"},
     {"|0200|M1701|", "|C197|MS40000002||M1701|75,00|11,00|8,25|0,00|"},
     {"|0200|M1701|", "|C197|MS40000002||M1701|75,00|11,00|8,25|0,00|"},
     {},
     {0, 0}},
    {"K255ContraK250",
     beneficiamento,
     {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 0}},
     {"K230", "K250", "K255", "0200"},
     {"0200:2702:Produto 2702::", "0200:2801:Produto 2801::", "0200:2802:Produto 2802::",
      "0200:M1802:Aparas bovinas::", "K230:05032016:20032016:1-201603:2702",
      "K250:20032016:2702:300,000", "K255:05032016:2801:245,000:", "K255:05032016:2802:55,000:"},
     {"0200:2702:Produto 2702::", "0200:2801:Produto 2801::", "0200:2802:Produto 2802::",
      "K250:20032017:2702:305,000", "K255:20032017:2801:410,000:2802"},
     {1, 2, 3, 4, 5}},
    {"BemAgregadoESemNcm",
     bemAgregadoESemNcm,
     {},
     {"0200", "0300"},
     {"0200:M1903:Tempero pronto:::", "0300:101:1:Camara fria:",
      "0300:102:2:Compressor da camara:101"},
     {"0200:M1903:Tempero pronto:::", "0300:101:1:Camara fria:",
      "0300:102:2:Compressor da camara:101"},
     {1, 2, 3, 4, 5, 8}},
    {"CiapBaixaEUltimaParcela",
     ciapBaixas,
     {},
     {"G110", "G125"},
     {"G110:01032016:3000,00:220,00:0,00:0,00", "G125:201:SI:1000,00:0,00:150,00",
      "G125:201:BA:0,00:0,00:0,00", "G125:202:SI:2000,00:0,00:70,00", "G125:202:OT:0,00:0,00:0,00"},
     {"G110:01032017:3000,00:220,00:0,00:0,00", "G125:201:SI:1000,00:0,00:150,00",
      "G125:202:SI:2000,00:0,00:70,00", "G125:202:BA:0,00:0,00:0,00"},
     {1, 2, 4, 5, 6, 10}},
    {"GadoDaEspecie",
     gadoDaEspecie,
     {},
     {"0190", "0200"},
     {"0190:KG:KG", "0200:M1601:Bovinos:KG:00:02013000"},
     {"0190:CB:CB", "0190:KG:KG", "0200:M1601:Boi gordo:CB:01:01022990"},
     {1, 2, 3, 6, 7, 8}},
    {"InsumoSubstituido",
     insumoSubstituido,
     {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 0}},
     {"K235", "0200"},
     {"0200:2002:Produto 2002:", "0200:M950:Bandeja:", "0200:M951:Bandeja grande:",
      "0200:M952:Bandeja padrao:", "0200:M960:Carne moida:", "K235:12032016:M950:M952",
      "K235:12032016:M951:"},
     {"0200:2002:Produto 2002:", "0200:3003:Produto 3003:", "0200:M950:Bandeja:",
      "0200:M951:Bandeja grande:", "0200:M952:Bandeja padrao:", "K235:12032017:M950:3003",
      "K235:12032017:M951:3003"},
     {1, 2, 3, 5}},
    {"K220PorCodigo",
     reclassificacoes,
     {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 0}},
     {"K220"},
     {"|K220|10032016|M1960|M1961|10,000|", "|K220|15032016|M1970|M1971|7,000|",
      "|K220|25032016|2001|2002|4,750|"},
     {"|K220|10032017|M1960|M1961|10,000|", "|K220|15032017|M1970|M1971|7,000|",
      "|K220|21032017|2001|2002|2,000|", "|K220|25032017|2001|2002|4,750|"}},
    // 0200 lists the salt of the incoming note alone: no record names the other items.
    {"K220SemEstoque",
     reclassificacoesSemEstoque,
     {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 0}},
     {"0200", "K001", "K220"},
     {"0200:M1960", "K001:1"},
     {"0200:M1960", "K001:1"},
     {1, 2}},
    {"CupomSatCancelado",
     cuponsSat,
     {},
     {"C800"},
     {"|C800|59|00|701|27032016|30,00|0,00|0,00|||3517031122233300018159000|0,00|30,00|0,00|0,00|0|0|",
      "|C800|59|02|702|||||||3517031122233300018159000|||||0|0|"},
     {"|C800|59|00|701|27032017|30,00|0,00|0,00|||3517031122233300018159000|0,00|30,00|0,00|0,00|0|0|",
      "|C800|59|02|702|||||||3517031122233300018159000|||||||"}},
    {"CamposDoItem",
     camposDoItem,
     {},
     {"C170"},
     {"C170:1:17,13:0,00:4,87:1,6525:", "C170:1:17,13:0,00:4,87:1,6525:"},
     {"C170:1:17,13:0,00:4,87:1,6525:", "C170:1:17,13:0,00:4,87:1,6525:"},
     {1, 9, 14, 18, 23, 27, 37}},
    {"DeclaracaoDeExportacao",
     exporta,
     {},
     {"1100"},
     {"|1100|0|61|10032016|0|170123456001|10032016|BL-61|10032016|20032016|10|160|"},
     {"|1100|1|17BR0001234|08032017|0|170123456001|10032017|BL-61|10032017|20032017|10|160|"}},
};

// Case `c`'s lines: C100 as IND_OPER:IND_FRT, 0200 cut after its item code, others whole.
Linhas compara(const Linhas &linhas, const CasoFonte &c) {
    // The file's lines are the outer loop, so the result follows the file and the order of
    // `registros` is of no account. A record named twice there would repeat its lines.
    Linhas out;
    for (const std::string &l : linhas)
        for (const std::string &r : c.registros) {
            // The prefix includes both bars, so it is the whole first field that has to match and
            // not a text found elsewhere in the line.
            if (l.rfind("|" + r + "|", 0) != 0)
                continue;
            // A field list takes precedence over the short forms for C100 and 0200 below. This
            // path leaves the text in the file's encoding, and just the whole-line form is
            // converted to UTF-8, so accented text compared through a field list would not match a
            // UTF-8 literal.
            if (!c.campos.empty()) {
                std::string campos;
                // A line opens and closes with a bar, so the fields are one fewer than the bars:
                // |0220|CX|1| has four bars and three fields.
                const auto escritos = std::count(l.begin(), l.end(), '|') - 1;
                // A field number beyond the end of the line is skipped instead of being added as
                // empty. A missing field thus differs from an empty one, which leaves a colon, and
                // one list can serve records of different lengths, such as 0200 and 0300.
                for (int n : c.campos)
                    if (n <= escritos)
                        campos += (campos.empty() ? "" : ":") + Fontes218::campo(l, n);
                out.push_back(campos);
            } else if (r == "C100")
                out.push_back(Fontes218::campo(l, 2) + ":" + Fontes218::campo(l, 17));
            else if (r == "0200")
                out.push_back(l.substr(0, l.find('|', 6) + 1));
            else
                out.push_back(common::Windows1252ParaUtf8(l));
        }
    return out;
}

} // namespace

TEST_P(Fontes218, WritesTheSourceOfItsCode) {
    const auto &[c, e011] = GetParam();
    const efd::VersaoEfd &versao = e011 ? efd::kVersao219 : efd::kVersao218;
    const int ano = e011 ? 2017 : 2016;
    // The data must be in place before the file is generated. The year goes with the code, so each
    // setup takes `ano` and derives its dates from it.
    c.prepara(*this, ano);
    const long id = apuracao(ano, 3, c.apuracao);
    // A failure to generate ends the test here, since the comparisons below would have no output
    // of this run to read.
    ASSERT_TRUE(geraVersao(id, data(ano, 3, 1), data(ano, 3, 31), versao));
    EXPECT_EQ(compara(linhas(), c), e011 ? c.em011 : c.em010);
    // Checked for every case, also for those that do not mention it: their default of 0 and 0
    // means that no document may turn up under key 16.
    EXPECT_EQ(chaves("CHAVE = 16"), e011 ? c.chave16.second : c.chave16.first);
}

// Combine pairs each case with false and true, which yields the tuple that Fontes218 declares as
// its parameter. The 21 cases therefore run as 42 tests.
INSTANTIATE_TEST_SUITE_P(Casos, Fontes218,
                         ::testing::Combine(::testing::ValuesIn(kCasos), ::testing::Bool()),
                         [](const auto &info) {
                             // The suffix follows the bool as the test body reads it, giving names
                             // such as ModosDeFrete_010 and ModosDeFrete_011. Without it the two
                             // runs of a case would have the same name, which GoogleTest does not
                             // accept.
                             return std::string(std::get<0>(info.param).nome) +
                                    (std::get<1>(info.param) ? "_011" : "_010");
                         });

// The codes declared over 010 keep its shipped products among their K220 sources: 009 as 010
// writes it, 012 and 013 with the destination quantity.
class K220SobreO010 : public Fontes218 {};

// The separate class gives this test a suite of its own. Written on Fontes218, it would be
// repeated for all the parameters of the table. It does not read its parameter.
TEST_P(K220SobreO010, KeepsTheShippedProducts) {
    reclassificacoes(*this, 2016);
    // One assessment serves the three versions, which are generated one after the other from the
    // same data and the same period of 2016.
    const long id = apuracao(2016, 3, {{"GERA_BLOCO_K", 1}, {"BLOCO_K_COMPLETO", 0}});
    // The weight of 4,750 is the sum of the two batches of order item 91. The versions with the
    // longer record repeat it as the destination quantity.
    const std::pair<const efd::VersaoEfd *, const char *> codigos[] = {
        {&efd::kVersao214, "|K220|25032016|2001|2002|4,750|"},
        {&efd::kVersao221, "|K220|25032016|2001|2002|4,750|4,750|"},
        {&efd::kVersao301, "|K220|25032016|2001|2002|4,750|4,750|"}};
    for (const auto &[versao, linha] : codigos) {
        const Linhas l = linhasDaVersao(*versao, id, data(2016, 3, 1), data(2016, 3, 31));
        // The line is searched for instead of comparing the whole output, because the other K220
        // sources may differ between these codes. A version that lacks it does not stop the loop,
        // and the message names the code that failed.
        EXPECT_NE(std::find(l.begin(), l.end(), linha), l.end()) << versao->codigo;
    }
}

// A parameterised suite needs at least one value to run. This one merely satisfies the type
// inherited from Fontes218, so the first case of the table will do.
INSTANTIATE_TEST_SUITE_P(Expedicao, K220SobreO010,
                         ::testing::Values(std::make_tuple(kCasos[0], false)));
