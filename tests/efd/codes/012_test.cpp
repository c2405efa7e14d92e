// Codes 012 and 013 over 011: the declarations' field counts, one table of cases run through
// 011, 012 and 013, block B, the price table of block H.
#include "efd/v018/bloco_c_fixture.h"

#include "efd/codes/010.h"
#include "efd/codes/012.h"
#include "efd/engine/edicoes.h"
#include "efd/versoes.h"

#include <tuple>

namespace {

using Linhas = std::vector<std::string>;

// The cases' functions take the fixture by reference while the fixture's parameter type names
// Caso221, so one of the two has to be declared ahead of the other.
class Layout221;

// One row of the table: `prepara` fills the database, `registros` and `campos` choose what is read
// back from the generated file, and one expected list per code says what must be there.
struct Caso221 {
    // Also becomes the first part of the test's name, where GoogleTest accepts only letters,
    // digits and underscores and refuses duplicates.
    const char *nome;
    // Records the case's data for March of `ano`, on the assessment `id`.
    void (*prepara)(Layout221 &f, int ano, long id);
    // The lines compared: those of these records, in file order; with `campos`, each line as
    // its field count and those fields, "n:a:b".
    std::vector<std::string> registros;
    // Fields count from 1, the record's own code, so {2, 3} of an E300 gives its state and first
    // date. Left empty, the lines are compared whole.
    std::vector<int> campos;
    // An empty list expects the file to hold none of the records, as with C113 in 011 and 012.
    // Dates differ between the lists because each code runs in a year of its own.
    Linhas em011, em012, em013;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Caso221. A failing case is then printed by its name instead of as raw bytes.
void PrintTo(const Caso221 &c, std::ostream *os) {
    *os << c.nome;
}

// The position is the test's second parameter: 0, 1 and 2 stand for em011, em012 and em013 and for
// the years 2017, 2018 and 2019. Reordering the array would compare files with another code's
// list.
const efd::VersaoEfd *const kVersoes[] = {&efd::kVersao219, &efd::kVersao221, &efd::kVersao301};

// The `prepara` functions are free functions, not members, so the inherited helpers they call are
// named again here as public.
class Layout221 : public BlocoCFixture,
                  public ::testing::WithParamInterface<std::tuple<Caso221, int>> {
public:
    using BlocoCFixture::builder;
    using BlocoCFixture::campo;
    using BlocoCFixture::data;
    using BlocoCFixture::entrada;
    using BlocoCFixture::executa;
    using BlocoCFixture::fornecedorSp;
    using BlocoCFixture::insere;
    using BlocoCFixture::item;
    using BlocoCFixture::luvasComDifal;
    using BlocoCFixture::nota;
    using BlocoCFixture::participante;
    using BlocoCFixture::saida;

    // The last six digits of `id` become the code in 0460, C195 and D195: 41 is expected as 000041
    // and 1000007 as 000007.
    void observacao(long id, long nota, const std::string &texto) {
        insere("KORVA_FIS.OBSERVACAO_LIVRO",
               {{"ID_OBSERVACAO_LIVRO", id}, {"ID_NOTA_FISCAL", nota}, {"DESCRICAO", texto}});
    }
    // Returns the id that `ajuste` needs. The description is what E111 shows for an adjustment
    // that has no OBSERVACAO of its own.
    long historico(const std::string &tipo, const std::string &descricao) {
        return builder().addHistory({.description = descricao, .type = tipo});
    }
    // The adjustment's code, origin, due date and note go in `colunas`; what is left out of it
    // decides the result as much as what is given, as the entry without ORIGEM in `fundos` shows.
    long ajuste(long apuracao, long historico, double valor, const erpdb::Columns &colunas) {
        return builder().addAdjustment(apuracao, historico, valor, colunas);
    }
    // One unit at price `valor`, 12% ICMS, CST 000. The CFOP 5353 is for an outgoing service, so
    // cases that buy one set another. The account sits in `extra`: assigning a new map to `extra`
    // afterwards drops it.
    static erpdb::ItemData transporte(double valor, const std::string &conta) {
        erpdb::ItemData i = item(1, valor, 12, "000", 5353);
        i.material = 2001;
        i.description = "Frete de carga";
        i.unit = "UN";
        i.extra = {{"COD_CTA_ITEM", conta}};
        return i;
    }
};

// An outgoing NF-e with freight mode 0 (issuer's freight): 2.0.19 translates it, 2.0.21 on
// writes it as stored.
void freteZero(Layout221 &f, int ano, long) {
    // The day given to `nota` also settles the default number: day 5 of March is expected back as
    // note 1005 dated 0503, day 4 as note 1004. Two notes of one case therefore use different days
    // or set their numbers.
    erpdb::NoteData n = Layout221::nota(f.participante("MS"), 5, "55", 3, ano);
    n.extra = {{"MODALIDADE_FRETE", 0}};
    f.saida(n, {Layout221::item(10, 10)});
}

// Two book observations of one note whose ids end in the same six digits.
void mesmoCodigo(Layout221 &f, int ano, long) {
    const long nota =
        f.saida(Layout221::nota(f.participante("MS"), 5, "55", 3, ano), {Layout221::item(10, 10)});
    // 1000007 and 2000007 both shorten to 000007. A repeated code may stand once in 0460, so one
    // line is expected, with the text of the second observation.
    f.observacao(1000007, nota, "Observação A");
    f.observacao(2000007, nota, "Observação B");
}

// A note's own text and a book observation with CR LF between two words.
void quebraDeLinha(Layout221 &f, int ano, long) {
    // A CR LF left in a text would end the record in the middle of a field. Each of the two
    // characters turns into a space, hence the two spaces in "Carne  bovina". The note's text is
    // checked in 0450 and C110, the observation's in 0460 and C195.
    erpdb::NoteData n = Layout221::nota(f.participante("MS"), 5, "55", 3, ano);
    n.extra = {{"OBSERVACOES", "Carne\r\nbovina"}};
    const long nota = f.saida(n, {Layout221::item(10, 10)});
    f.observacao(31, nota, "Peso\r\nconferido");
}

// Bought items moved physically (0) and without a mark, on an account and without.
void movimento(Layout221 &f, int ano, long) {
    // Item a tells the codes apart: under 011 its IND_MOV comes out as 1 with no account, from 012
    // on as the stored 0 with 3.1.01. Item b has neither column set and gives 1 and a blank
    // account in the three codes; 013 adds a 38th field, 0,00.
    erpdb::ItemData a = Layout221::item(10, 10, 12, "000", 1101);
    a.extra = {{"IND_MOV", 0}, {"COD_CTA_ITEM", "3.1.01"}};
    erpdb::ItemData b = Layout221::item(5, 20, 12, "000", 1101);
    f.entrada(Layout221::nota(f.participante("MS"), 5, "55", 3, ano), {a, b});
}

// Own CT-e to São Paulo of two items on two accounts, another one cancelled, a voided number.
void cte(Layout221 &f, int ano, long) {
    erpdb::EntityData e;
    e.name = "Cliente SP";
    e.cpfCnpj = "11444777000161";
    e.stateReg = "ISENTO";
    e.uf = "SP";
    // The city that D100 is expected to carry as the destination, in field 25, from 012 on.
    e.municipality = 3550308;
    e.customer = true;
    const long cliente = f.builder().addEntity(e);
    // Recorded before the two documents, yet expected after them in the file, so the order of the
    // D100 lines does not follow the order of these inserts. Its line carries little more than
    // situation 05 and the number.
    f.insere("KORVA_FIS.CTE_INUTILIZADO", {{"CODIGO_EMPRESA", 1},
                                           {"SERIE", "1"},
                                           {"NUMERO", 34009},
                                           {"DATA_CRIACAO", Layout221::data(ano, 3, 15)}});
    erpdb::NoteData n = Layout221::nota(cliente, 5, "57", 3, ano);
    n.number = 34001;
    // 600 + 300 gives the 900,00 of the document. D100 has room for one account, and the greater
    // of the two, 4.1.02, is expected.
    f.saida(n, {Layout221::transporte(600, "4.1.01"), Layout221::transporte(300, "4.1.02")});
    // `n` is reused for the second document, so whatever is not set again here, such as customer
    // and model, is the same as in the first.
    n.number = 34002;
    n.issued = Layout221::data(ano, 3, 6);
    // Situation C is written as 02, and participant, date, value and account are then blank. From
    // 012 on the two cities stay filled even so.
    n.situation = "C";
    f.saida(n, {Layout221::transporte(100, "4.1.01")});
}

// A sale, a denied NF-e and a voided range of two NF-e numbers.
void nfeDenegadaEInutilizada(Layout221 &f, int ano, long) {
    const long cliente = f.participante("MS");
    f.saida(Layout221::nota(cliente, 4, "55", 3, ano), {Layout221::item(1, 100)});
    erpdb::NoteData negada = Layout221::nota(cliente, 5, "55", 3, ano);
    // Situation G is written as 04 and leaves the value blank, although the note has an item of
    // 70.
    negada.situation = "G";
    f.saida(negada, {Layout221::item(1, 70)});
    // The one row with its first and last number must open into a C100 for 1011 and another for
    // 1012, both in situation 05. The range keeps clear of 1004 and 1005, the numbers of the two
    // notes above.
    f.insere("KORVA_MAT.INUTILIZACAO_NFE", {{"ID_INUTILIZACAO_NFE", 1},
                                            {"CODIGO_EMPRESA", 1},
                                            {"SERIE", "1"},
                                            {"NUMERO_INICIAL", 1011},
                                            {"NUMERO_FINAL", 1012},
                                            {"DATA_INUTILIZACAO", Layout221::data(ano, 3, 20)}});
}

// A phone bill of two items on two accounts.
void contaTelefonica(Layout221 &f, int ano, long) {
    erpdb::NoteData n = Layout221::nota(f.participante("MS"), 10, "22", 3, ano);
    n.series = "U";
    n.number = 4410233;
    n.entered = Layout221::data(ano, 3, 11);
    // `transporte` serves here for its account and its single unit; the CFOP is replaced because
    // 5353 belongs to an outgoing service. 90 + 60 gives the 150,00 of the single D500, whose
    // account is blank under 011.
    erpdb::ItemData voz = Layout221::transporte(90, "4.2.01");
    voz.cfop = 1303;
    erpdb::ItemData dados = Layout221::transporte(60, "4.2.02");
    dados.cfop = 1303;
    f.entrada(n, {voz, dados});
}

// A FEEF debit with its note, FUNDERSUL of two due dates (no document declares it: E111 lists
// it in every code), an entry without origin.
void fundos(Layout221 &f, int ano, long id) {
    // The four adjustments share this history, so the expected E111 lines differ in text only
    // where OBSERVACAO is given: "FEEF do mês" for the first, "Outros débitos" for the others.
    const long debito = f.historico("D", "Outros débitos");
    f.ajuste(id, debito, 11.11,
             {{"CODIGO_AJUSTE", "MS050001"}, {"ORIGEM", "F"}, {"OBSERVACAO", "FEEF do mês"}});
    // Two due dates keep the amounts in two E116 lines, due 12 and 20 April, where 011 and 013
    // write them. The last field of E110 follows: 11,11 + 22,22 + 33,33 = 66,66 in those codes,
    // and 11,11 alone in 012, which has no E116 for this fund.
    for (const auto &[valor, dia] : {std::pair{22.22, 12}, std::pair{33.33, 20}})
        f.ajuste(id, debito, valor,
                 {{"CODIGO_AJUSTE", "MS050002"},
                  {"ORIGEM", "U"},
                  {"AUTOMATICO", 1},
                  {"DATA_VENCIMENTO", Layout221::data(ano, 4, dia)}});
    // Without ORIGEM the amount goes to the third value of E110, 44,44, stays out of the last one,
    // and gets no E116.
    f.ajuste(id, debito, 44.44, {{"CODIGO_AJUSTE", "MS000001"}});
}

// A state of the substitute registrations (0015) without a DIFAL row.
void estado0015(Layout221 &f, int ano, long) {
    // Under 011 the registration alone opens nothing and E300 is expected for MS only. 012 and 013
    // add an E300 for PR with an E310 of 0,00.
    f.insere("KORVA_FIS.SUBSTITUTO_TRIBUTARIO",
             {{"CODIGO_EMPRESA", 1}, {"UF", "PR"}, {"INSCRICAO_ESTADUAL", "90.123.456-78"}});
    erpdb::EntityData e;
    e.name = "Atacado Paraná";
    e.cpfCnpj = "12345678000195";
    e.stateReg = "9012345678";
    e.uf = "PR";
    e.customer = true;
    erpdb::ItemData st = Layout221::item(7, 10);
    st.extra = {{"ALIQUOTA_ICMS_ST", 12.0}, {"UF_ST", "PR"}};
    f.saida(Layout221::nota(f.builder().addEntity(e), 4, "55", 3, ano), {st});
}

// An FCP of 1,23 (the column keeps two decimals) under CST 000, 070 and 060 in one note to
// MS, and one to SP with C101.
void fcp(Layout221 &f, int ano, long) {
    std::vector<erpdb::ItemData> itens;
    int cfop = 5101;
    for (const char *cst : {"000", "070", "060"}) {
        // The CFOP rises with the CST, so 000 gets 5101, 070 gets 5102 and 060 gets 5103. The
        // expected C190 lines come sorted by CST, which puts 5103 before 5102.
        erpdb::ItemData i = Layout221::item(1, 100, 12, cst, cfop++);
        // The same 1.23 on the three items shows where 013 puts it in C191: the first value for
        // 000, the first two for 070, the third for 060. 011 and 012 have no C191.
        i.extra = {{"VALOR_COMBATE_POBREZA", 1.23}};
        itens.push_back(i);
    }
    f.saida(Layout221::nota(f.participante("MS"), 5, "55", 3, ano), itens);
    // Here the amount goes to C101, as 1,23 beside the share of 6,00, in the three codes; 013
    // writes no C191 under this note's C190.
    erpdb::ItemData partilha = Layout221::item(1, 100, 12, "000", 6108);
    partilha.extra = {{"ALIQ_ICMS_INTERNA_UF_DESTINO", 18.0},
                      {"VALOR_ICMS_INTER_UF_DESTINO", 6.0},
                      {"VALOR_COMBATE_POBREZA", 1.23}};
    f.saida(Layout221::nota(f.participante("SP"), 6, "55", 3, ano), {partilha});
}

// Two equal gloves bought from SP with a rate differential and a book note, without a code of
// their own, under a category with the differential's code.
void difal(Layout221 &f, int ano, long) {
    // The statement has no WHERE, so it switches C197 on for whatever companies the fixture has
    // created.
    f.executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1");
    // Supplies the adjustment code that the items lack: the MS40000001 expected in C197 comes from
    // this category, which the note points to by number 8.
    f.insere("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 8},
                                                  {"DESCRICAO", "Uso e consumo"},
                                                  {"CODIGO_AJUSTE_DIF_ALIQUOTA", "MS40000001"},
                                                  {"LIVRO_FISCAL", 1}});
    erpdb::NoteData n = Layout221::nota(f.fornecedorSp(), 5, "55", 3, ano);
    n.category = 8;
    // 10% of 62.50 is the 6.25 of one item; passed twice below, the two make the 12,50 that the
    // book note mentions.
    erpdb::ItemData luvas = Layout221::luvasComDifal(6.25);
    luvas.extra["BASE_CALCULO_ICMS_DIFERENCIAL"] = 62.5;
    luvas.extra["ALIQUOTA_ICMS_DIFERENCIAL"] = 10.0;
    // `luvasComDifal` may bring a code of its own; it is taken out so that the category's code is
    // the one under test.
    luvas.extra.erase("COD_AJUSTE_DIFAL");
    const long nota = f.entrada(n, {luvas, luvas});
    f.observacao(41, nota, "Dif. Aliquota no vr de 12,50");
}

// A CT-e bought from SP with a rate differential of 52,00 under the item's code and a book
// note, for a company that writes D197; an own CT-e with FUNDERSUL of 15,00 and its note.
void difalDoCte(Layout221 &f, int ano, long) {
    f.executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_D197 = 1");
    // The materials are registered under two codes so that 0200 shows which freight reached a
    // D197: M2001 in the three codes, M2002 in 013 alone.
    for (int material : {2001, 2002})
        f.insere("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", material},
                                        {"NOME", "Frete " + std::to_string(material)},
                                        {"UNIDADE_MEDIDA", "UN"}});
    erpdb::ItemData comprado = Layout221::transporte(520, "");
    comprado.cfop = 2353;
    // Replaces the whole map, the blank account included. 10% of 520 is the 52,00 of the
    // differential, and the code comes from the item here, not from a category.
    comprado.extra = {{"BASE_CALCULO_ICMS_DIFERENCIAL", 520.0},
                      {"ALIQUOTA_ICMS_DIFERENCIAL", 10.0},
                      {"DIFERENCIAL_ALIQUOTA_ICMS", 10.0},
                      {"VALOR_ICMS_DIFERENCIAL", 52.0},
                      {"COD_AJUSTE_DIFAL", "MS40000001"}};
    const long compra = f.entrada(Layout221::nota(f.fornecedorSp(), 5, "57", 3, ano), {comprado});
    f.observacao(51, compra, "Diferencial de alíquota do frete: 52,00");
    erpdb::ItemData vendido = Layout221::transporte(1000, "");
    vendido.material = 2002;
    // 011 and 012 write the D195 of this note with nothing under it; 013 adds a D197 with the code
    // MS70000002.
    vendido.extra = {{"VALOR_FUNDERSUL", 15.0}};
    const long venda = f.saida(Layout221::nota(f.participante("MS"), 6, "57", 3, ano), {vendido});
    f.observacao(52, venda, "Recolhimento da contribuição destinada ao FUNDERSUL");
}

// A purchase and the note that complements its price, settled together; the complement's
// text gives it its C110.
void complemento(Layout221 &f, int ano, long) {
    const long fornecedor = f.participante("MS");
    const long compra =
        f.entrada(Layout221::nota(fornecedor, 5, "55", 3, ano), {Layout221::item(10, 10)});
    erpdb::NoteData n = Layout221::nota(fornecedor, 6, "55", 3, ano);
    n.extra = {{"OBSERVACOES", "Complemento de preço da nota 5"}};
    const long complemento = f.entrada(n, {Layout221::item(1, 4)});
    // The complement is the note being settled and the purchase its origin. C113 must name the
    // origin, 1005 of 5 March; with the two ids exchanged it would point to the complement.
    f.insere("KORVA_PEC.ACERTO_NOTA_FISCAL", {{"ID_ACERTO_NOTA_FISCAL", 1},
                                              {"ID_NOTA_FISCAL", complemento},
                                              {"ID_NOTA_FISCAL_ORIGEM", compra},
                                              {"TIPO", "C"}});
}

// A coupon paid by card at the period's last second: its own operator (entity) is not its
// fare's.
void cartao(Layout221 &f, int ano, long) {
    // Creation order matters: the first entity is expected as participant 1 and the second as 2,
    // which is how the 1600 line tells the two operators apart.
    const long propria = f.participante("MS", "11444777000242");
    const long daTarifa = f.participante("SP", "11444777000323");
    // Coupon to fare 3, fare to operator 5, operator to entity: this is the path by which 013
    // reaches `daTarifa`. 011 and 012 take the entity written on the coupon itself.
    f.insere("KORVA_PDV.CARTAO_OPERADORA", {{"ID_CARTAO_OPERADORA", 5}, {"ID_ENTIDADE", daTarifa}});
    f.insere("KORVA_PDV.CARTAO_TARIFA", {{"ID_TARIFA_CARTAO", 3}, {"ID_CARTAO_OPERADORA", 5}});
    // The test passes 31 March without a time as the period's end, so comparing this timestamp
    // directly with that date would leave the coupon out.
    f.insere("KORVA_PDV.CUPOM", {{"ID_CUPOM", 1},
                                 {"CODIGO_EMPRESA", 1},
                                 {"DATA_EMISSAO", db::dates::encode(ano, 3, 31, 23, 59, 59)},
                                 {"STATUS", "A"},
                                 {"ID_TARIFA_CARTAO", 3},
                                 {"TIPO_CARTAO", "C"},
                                 {"VALOR_TOTAL", 150.0},
                                 {"ID_ENTIDADE_OPERADORA", propria}});
}

// The texts are written in UTF-8 and compared after `compara` has converted the file's lines.
// Where the three lists are equal, the case guards behaviour that must not change from code to
// code.
const Caso221 kCasos[] = {
    {"FreteZero", freteZero, {"C100"}, {17}, {"29:1"}, {"29:0"}, {"29:0"}},
    {"ObservacoesDeMesmoCodigo",
     mesmoCodigo,
     {"0460"},
     {},
     {"|0460|000007|Observação B|"},
     {"|0460|000007|Observação B|"},
     {"|0460|000007|Observação B|"}},
    // 0450, 0460, C110, C195, in file order.
    {"QuebraDeLinha",
     quebraDeLinha,
     {"0450", "0460", "C110", "C195"},
     {3},
     {"3:Carne  bovina", "3:Peso  conferido", "3:Carne  bovina", "3:Peso  conferido"},
     {"3:Carne  bovina", "3:Peso  conferido", "3:Carne  bovina", "3:Peso  conferido"},
     {"3:Carne  bovina", "3:Peso  conferido", "3:Carne  bovina", "3:Peso  conferido"}},
    // NUM_ITEM, IND_MOV, COD_CTA, VL_ABAT_NT.
    {"MovimentoEContaDoItem",
     movimento,
     {"C170"},
     {2, 9, 37, 38},
     {"37:1:1::", "37:2:1::"},
     {"37:1:0:3.1.01:", "37:2:1::"},
     {"38:1:0:3.1.01:0,00", "38:2:1::0,00"}},
    // IND_OPER, COD_SIT, SER, NUM_DOC, VL_DOC: the sale, the denied NF-e and the voided
    // numbers, identification alone.
    {"NfeDenegadaEInutilizada",
     nfeDenegadaEInutilizada,
     {"C100"},
     {2, 6, 7, 8, 12},
     {"29:1:00:1:1004:100,00", "29:1:04:1:1005:", "29:1:05:1:1011:", "29:1:05:1:1012:"},
     {"29:1:00:1:1004:100,00", "29:1:04:1:1005:", "29:1:05:1:1011:", "29:1:05:1:1012:"},
     {"29:1:00:1:1004:100,00", "29:1:04:1:1005:", "29:1:05:1:1011:", "29:1:05:1:1012:"}},
    // COD_PART, COD_SIT, NUM_DOC, DT_DOC, VL_DOC, COD_CTA, COD_MUN_ORIG, COD_MUN_DEST: the
    // company's city (Campo Grande) to the customer's (São Paulo).
    {"CteCanceladoEInutilizado",
     cte,
     {"D100"},
     {4, 6, 9, 11, 15, 23, 24, 25},
     {"23:1:00:34001:05032017:900,00:4.1.02::", "23::02:34002:::::", "23::05:34009:::::"},
     {"25:1:00:34001:05032018:900,00:4.1.02:5002704:3550308", "25::02:34002::::5002704:3550308",
      "25::05:34009:::::"},
     {"25:1:00:34001:05032019:900,00:4.1.02:5002704:3550308", "25::02:34002::::5002704:3550308",
      "25::05:34009:::::"}},
    // NUM_DOC, VL_DOC, COD_CTA: one line, the greater account.
    {"ContaTelefonicaDeDuasContas",
     contaTelefonica,
     {"D500"},
     {9, 12, 23},
     {"24:4410233:150,00:"},
     {"24:4410233:150,00:4.2.02"},
     {"24:4410233:150,00:4.2.02"}},
    {"Fundos",
     fundos,
     {"E110", "E111", "E116"},
     {},
     {"|E110|0,00|0,00|44,44|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|55,55|0,00|66,66|",
      "|E111|MS050001|FEEF do mês|11,11|", "|E111|MS050002|Outros débitos|22,22|",
      "|E111|MS050002|Outros débitos|33,33|", "|E111|MS000001|Outros débitos|44,44|",
      "|E116||55,55|||||||032017|",
      "|E116|090|11,11|05042017|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - "
      "FEEF/MT|032017|",
      "|E116|090|22,22|12042017|910||||Recolhimento da contribuição destinada ao "
      "FUNDERSUL|032017|",
      "|E116|090|33,33|20042017|910||||Recolhimento da contribuição destinada ao "
      "FUNDERSUL|032017|"},
     {"|E110|0,00|0,00|44,44|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|55,55|0,00|11,11|",
      "|E111|MS050001|FEEF do mês|11,11|", "|E111|MS050002|Outros débitos|22,22|",
      "|E111|MS050002|Outros débitos|33,33|", "|E111|MS000001|Outros débitos|44,44|",
      "|E116||55,55|||||||032018|",
      "|E116|090|11,11|05042018|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - "
      "FEEF/MT|032018|"},
     {"|E110|0,00|0,00|44,44|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|55,55|0,00|66,66|",
      "|E111|MS050001|FEEF do mês|11,11|", "|E111|MS050002|Outros débitos|22,22|",
      "|E111|MS050002|Outros débitos|33,33|", "|E111|MS000001|Outros débitos|44,44|",
      "|E116||55,55|||||||032019|",
      "|E116|090|11,11|05042019|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - "
      "FEEF/MT|032019|",
      "|E116|090|22,22|12042019|910||||Recolhimento da contribuição destinada ao "
      "FUNDERSUL|032019|",
      "|E116|090|33,33|20042019|910||||Recolhimento da contribuição destinada ao "
      "FUNDERSUL|032019|"}},
    {"SemFundos",
     [](Layout221 &, int, long) {},
     {"E110", "E116"},
     {},
     {"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|55,55|0,00|0,00|",
      "|E116||55,55|||||||032017|"},
     {"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|55,55|0,00|0,00|",
      "|E116||55,55|||||||032018|"},
     {"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|55,55|0,00|0,00|",
      "|E116||55,55|||||||032019|"}},
    {"EstadoDo0015SemDifal",
     estado0015,
     {"E300", "E310"},
     {2, 3},
     {"4:MS:01032017", "22:0:0,00"},
     {"4:MS:01032018", "22:0:0,00", "4:PR:01032018", "22:0:0,00"},
     {"4:MS:01032019", "22:0:0,00", "4:PR:01032019", "22:0:0,00"}},
    {"FcpPorCst",
     fcp,
     {"C101", "C190", "C191"},
     {},
     {"|C190|000|5101|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||",
      "|C190|060|5103|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||",
      "|C190|070|5102|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||", "|C101|1,23|6,00|0,00|",
      "|C190|000|6108|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||"},
     {"|C190|000|5101|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||",
      "|C190|060|5103|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||",
      "|C190|070|5102|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||", "|C101|1,23|6,00|0,00|",
      "|C190|000|6108|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||"},
     {"|C190|000|5101|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||", "|C191|1,23|0,00|0,00|",
      "|C190|060|5103|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||", "|C191|0,00|0,00|1,23|",
      "|C190|070|5102|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||", "|C191|1,23|1,23|0,00|",
      "|C101|1,23|6,00|0,00|", "|C190|000|6108|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||"}},
    // Two equal items keep two lines; the differential in VL_ICMS, which E110 adds up.
    {"DifalDeDoisItensIguais",
     difal,
     {"C195", "C197"},
     {},
     {"|C195|000041|Dif. Aliquota no vr de 12,50|", "|C197|MS40000001||M1|62,50|10,00|6,25|0,00|",
      "|C197|MS40000001||M1|62,50|10,00|6,25|0,00|"},
     {"|C195|000041|Dif. Aliquota no vr de 12,50|", "|C197|MS40000001||M1|62,50|10,00|6,25|0,00|",
      "|C197|MS40000001||M1|62,50|10,00|6,25|0,00|"},
     {"|C195|000041|Dif. Aliquota no vr de 12,50|", "|C197|MS40000001||M1|62,50|10,00|6,25|0,00|",
      "|C197|MS40000001||M1|62,50|10,00|6,25|0,00|"}},
    // D197 of the differential, its item in 0200; of the FUNDERSUL from March 2019.
    {"DifalDoCte",
     difalDoCte,
     {"0200", "D195", "D197"},
     {2},
     {"13:M2001", "3:000051", "8:MS40000001", "3:000052"},
     {"13:M2001", "3:000051", "8:MS40000001", "3:000052"},
     {"13:M2001", "13:M2002", "3:000051", "8:MS40000001", "3:000052", "8:MS70000002"}},
    // IND_OPER, IND_EMIT, COD_MOD, NUM_DOC, DT_DOC of the complemented purchase.
    {"ComplementoDoAcerto",
     complemento,
     {"C113"},
     {2, 3, 5, 8, 9},
     {},
     {},
     {"10:0:1:55:1005:05032019"}},
    // The coupon's own operator is participant 1, its fare's participant 2.
    {"CartaoPelaTarifa",
     cartao,
     {"1600"},
     {},
     {"|1600|1|150,00|0,00|"},
     {"|1600|1|150,00|0,00|"},
     {"|1600|2|150,00|0,00|"}},
};

// Case `c`'s lines.
Linhas compara(const Linhas &linhas, const Caso221 &c) {
    Linhas out;
    // Lines form the outer loop, so the result follows the file and the order inside `registros`
    // has no effect.
    for (const std::string &l : linhas)
        for (const std::string &r : c.registros) {
            // `rfind` from position 0 can match only at the start of the line, and the bars on
            // both sides keep a code from matching inside a longer one or in a later field.
            if (l.rfind("|" + r + "|", 0) != 0)
                continue;
            // The generated lines are in Windows-1252; without the conversion accented texts such
            // as "Observação B" would differ from the literals byte by byte.
            const std::string u = common::Windows1252ParaUtf8(l);
            if (c.campos.empty()) {
                out.push_back(u);
                continue;
            }
            // A line both begins and ends with a bar, so its fields are one fewer than its bars,
            // blank ones included: "|0460|000007|Observação B|" has four bars and three fields.
            std::string s = std::to_string(std::count(u.begin(), u.end(), '|') - 1);
            for (int n : c.campos)
                s += ":" + Layout221::campo(u, n);
            out.push_back(s);
        }
    return out;
}

} // namespace

// Looks at the declarations alone, without database or generated file. Each pair of counts marks
// where a record grows, as D100 from 23 fields to 25 between 011 and 012, or C170 from 37 to 38 in
// 013.
TEST(Layout221Declaracao, DeclaresTheFieldCountsOf012And013) {
    struct Campos {
        const efd::VersaoEfd *versao;
        const char *registro;
        int campos;
    };
    for (const Campos &c :
         {Campos{&efd::kVersao219, "D100", 23}, Campos{&efd::kVersao221, "D100", 25},
          Campos{&efd::kVersao301, "D100", 25}, Campos{&efd::kVersao219, "K220", 5},
          Campos{&efd::kVersao221, "K220", 6}, Campos{&efd::kVersao301, "K220", 6},
          Campos{&efd::kVersao221, "C170", 37}, Campos{&efd::kVersao301, "C170", 38},
          Campos{&efd::kVersao301, "C191", 4}, Campos{&efd::kVersao221, "1010", 10},
          Campos{&efd::kVersao301, "1010", 13}}) {
        // Kept in a local so that the layout outlives the record pointer looked up in it.
        const efd::Layout l = c.versao->declaracao();
        const efd::Registro *r = efd::EncontraRegistro(l, c.registro);
        // Stops the test here, since the next line reads through the pointer.
        ASSERT_NE(r, nullptr) << c.versao->codigo << " " << c.registro;
        EXPECT_EQ(r->campos, c.campos) << c.versao->codigo << " " << c.registro;
    }
    // The qualified name is the layout function of 012, not the fixture of the same name above.
    // C191 arrives with 013, so 012 must not declare it.
    EXPECT_EQ(efd::EncontraRegistro(efd::Layout221(), "C191"), nullptr);
    for (const efd::VersaoEfd *v : kVersoes) {
        std::vector<std::string> aberturas;
        for (const efd::Bloco &b : v->declaracao().blocos)
            aberturas.push_back(b.abertura.codigo);
        std::vector<std::string> esperadas = {"0001", "C001", "D001", "E001",
                                              "G001", "H001", "K001", "1001"};
        // Position 1 puts B001 between 0001 and C001, the one difference in the order of blocks
        // among the three codes.
        if (v == &efd::kVersao301)
            esperadas.insert(esperadas.begin() + 1, "B001");
        EXPECT_EQ(aberturas, esperadas) << v->codigo;
    }
}

TEST_P(Layout221, WritesTheCaseAsItsCodeDoes) {
    const auto &[c, n] = GetParam();
    const efd::VersaoEfd &versao = *kVersoes[n];
    // 2017, 2018 and 2019 for `n` of 0, 1 and 2, which explains the years in the expected lines.
    const int ano = 2017 + n;
    // Created before the case's data because `prepara` receives its id. The 55.55 reappears as
    // 55,55 in E110 and in the first E116, even when the case records nothing.
    const long id = apuracao(ano, 3, {{"IMPOSTO_RECOLHER", 55.55}});
    c.prepara(*this, ano, id);
    ASSERT_TRUE(geraVersao(id, data(ano, 3, 1), data(ano, 3, 31), versao)) << mensagens.size();
    EXPECT_EQ(compara(linhas(), c), n == 0 ? c.em011 : n == 1 ? c.em012 : c.em013);
}

// Crosses the table with the three positions of kVersoes, so a new row brings three tests. A
// version added to the array also needs a wider range and an expected list of its own.
INSTANTIATE_TEST_SUITE_P(Casos, Layout221,
                         ::testing::Combine(::testing::ValuesIn(kCasos), ::testing::Range(0, 3)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).nome) + "_" +
                                    kVersoes[std::get<1>(info.param)]->codigo;
                         });

// Block B in every 013 file, a period without documents too, counted in block 9.
class BlocoB301 : public BlocoCFixture {};

TEST_F(BlocoB301, IsInEvery013FileAlsoWithoutDocuments) {
    const long id = apuracao(2019, 3);
    ASSERT_TRUE(geraVersao(id, data(2019, 3, 1), data(2019, 3, 31), efd::kVersao301));
    const Linhas l = linhas();
    // The 1 says that the block has no data.
    const auto b001 = std::find(l.begin(), l.end(), "|B001|1|");
    // Needed before the lines around it are read through the iterator.
    ASSERT_NE(b001, l.end());
    // Block 0 fills the lines before B001, so the position of B001 equals their number, 0990
    // itself included: at index 7 the line before must read "|0990|7|".
    EXPECT_EQ(*(b001 - 1), "|0990|" + std::to_string(b001 - l.begin()) + "|");
    // The 2 counts B001 and B990 itself.
    EXPECT_EQ(*(b001 + 1), "|B990|2|");
    EXPECT_EQ((b001 + 2)->substr(0, 6), "|C001|");
    EXPECT_EQ(de(l, "9900|B001"), Linhas{"|9900|B001|1|"});
    EXPECT_EQ(de(l, "9900|B990"), Linhas{"|9900|B990|1|"});
    // The total includes the 9999 line, so it equals the number of lines in the file.
    EXPECT_EQ(de(l, "9999"), Linhas{"|9999|" + std::to_string(l.size()) + "|"});
    ExpectValidaEfd(bytes());

    // The same period generated again under 012, to show that block B comes from the code and not
    // from the data. The lines are fetched anew, as `l` still holds the 013 file.
    ASSERT_TRUE(geraVersao(id, data(2019, 3, 1), data(2019, 3, 31), efd::kVersao221));
    EXPECT_EQ(de(linhas(), "B001"), Linhas{});
}
