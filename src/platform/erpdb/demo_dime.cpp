/*
 * Builds a demonstration month for one company straight through the Builder: company, cities and
 * fiscal year first, then entities and categories, then sales, a return, entries and finally the
 * closed assessment. Ids handed back by earlier calls are fed into later rows, so the order
 * matters: entities before their notes, the first sale before its return, entries before their
 * taxation rows, the assessment before its adjustment. The small helpers fix company, month and
 * material so that each call shows only what differs. The assessment's totals are written by hand
 * and have to agree with the documents above them.
 */
#include "demo_dime.h"

#include "builders_declaracoes.h"
#include "functions.h"

#include "db/datetime.h"

namespace erpdb {

namespace {

// The company number also shapes the fixed ids: 7001 for the fiscal year, the material and the
// return's rows, 701 for the categories.
constexpr int kEmpresa = 7;

// The documents take their dates from here, so they all fall in the month that the assessment
// closes.
db::DateTime march(int d) {
    return db::dates::encode(2024, 3, d);
}

// Every item gets material 7001, the electricity included; description and CFOP tell them apart.
// The ST is a given amount, not calculated, and stays zero unless passed.
ItemData insumo(const std::string &description, int cfop, double quantity, double price,
                double rate, double st = 0) {
    ItemData i;
    i.material = 7001;
    i.description = description;
    i.cfop = cfop;
    i.quantity = quantity;
    i.unitPrice = price;
    i.icmsRate = rate;
    i.stValue = st;
    return i;
}

// A product sold by weight, with the columns quadro 11 reads.
ItemData item(const std::string &description, int cfop, double quantity, double price,
              double rate) {
    ItemData i = insumo(description, cfop, quantity, price, rate);
    // The product is rounded before the tax is, so the column matches a tax worked out on cents.
    // With 40 x 30,00 the base is 1.200,00 and 17 percent gives 204,00; the rate is therefore a
    // percentage, not a fraction.
    const double icms = round2(round2(quantity * price) * rate / 100);
    // The weight is the quantity unchanged, so quantities passed to this helper must already be in
    // the unit of weight.
    i.extra = {{"PESO", quantity},
               {"TIPO_UNIDADE_MEDIDA", "K"},
               {"VALOR_IPI", 0.0},
               {"VALOR_ICMS_NFE", icms}};
    return i;
}

// Sets neither a category nor a book date. Sales bring their category as a column in the extra
// ones, while the entries' lambda sets the category field on the note it gets back.
NoteData note(long entity, long number, int d, const Columns &extra = {}) {
    NoteData n;
    n.company = kEmpresa;
    n.entity = entity;
    n.number = number;
    n.issued = march(d);
    n.extra = extra;
    return n;
}

} // namespace

void addDimeDemo(Builder &b) {
    CompanyData c;
    c.code = kEmpresa;
    c.name = "Frigorífico Catarinense Ltda";
    c.cnpj = cnpjWithCheckDigits("728394050001");
    c.stateReg = stateRegistrationWithCheckDigits("SC", "25412345");
    c.uf = "SC";
    c.municipality = 4205407;
    c.city = "Florianópolis";
    c.cep = "88010-000";
    c.extra = {{"ENDERECO", "Rodovia SC-401, 3500"}, {"CNAE", "1011201"}};
    b.addCompany(c);
    b.insert("KORVA_PEC.PARAMETROS", {{"CODIGO_EMPRESA", kEmpresa}, {"IMPRIME_IMPOSTO_LIVROS", 1}});
    addCity(b, {4205407, "Florianópolis", "SC", std::nullopt, std::nullopt, "88010-000"});
    addCity(b, {4209102, "Joinville", "SC", std::nullopt, std::nullopt, "89201-000"});
    addCity(b, {4113700, "Londrina", "PR", std::nullopt, std::nullopt, "86010-000"});

    // The accountant's name and CRC are typed again in the assessment at the end; change both
    // places together.
    FiscalYearData ano;
    ano.id = 7001;
    ano.company = kEmpresa;
    ano.start = db::dates::encode(2024, 1, 1);
    ano.end = db::dates::encode(2024, 12, 31);
    ano.accountant = "Beatriz Helena Schmitt";
    ano.accountantCpf = cpfWithCheckDigits("734829165");
    ano.accountantCrc = "SC-045678/O-2";
    ano.accountantUf = "SC";
    addFiscalYear(b, ano);

    // The ids returned here are the only link between the notes and their participants. The state
    // also has to suit the CFOP used later: 5xxx and 1xxx for SC, 6xxx and 2xxx for Paraná.
    const long mercado =
        declarationEntity(b, "Supermercado Joinville Ltda", cnpjWithCheckDigits("834567120001"),
                          "SC", 4209102, stateRegistrationWithCheckDigits("SC", "25598765"));
    const long parana =
        declarationEntity(b, "Distribuidora Londrina Ltda", cnpjWithCheckDigits("912345670001"),
                          "PR", 4113700, stateRegistrationWithCheckDigits("PR", "90234567"));
    const long pessoa = declarationEntity(b, "Carlos Eduardo Zimmermann",
                                          cpfWithCheckDigits("281937465"), "SC", 4205407, "", "F");
    const long celesc =
        declarationEntity(b, "Companhia de Energia do Litoral", cnpjWithCheckDigits("082468100001"),
                          "SC", 4205407, stateRegistrationWithCheckDigits("SC", "25100200"));

    // Categories of the books: sales and purchases kept in the books, quadro 11's sales by item.
    b.insert("KORVA_VEN.CATEGORIA_PEDIDO", {{"CATEGORIA", 701},
                                            {"DESCRICAO", "Venda SC"},
                                            {"REGISTRO_54", 1},
                                            {"LIVRO_FISCAL", 1},
                                            {"TIPO_REGISTRO_54", "I"}});
    // Sales and entry categories live in separate tables, so both can use the code 701.
    b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", {{"SEQUENCIAL_CATEGORIA_ENTRADA", 701},
                                                  {"DESCRICAO", "Compras SC"},
                                                  {"LIVRO_FISCAL", 1},
                                                  {"ISENTA_VALOR_CONTABIL", 0}});

    // Sales: inside the state, to Paraná and to a person (a non-taxpayer).
    const Columns venda{{"CATEGORIA", 701}, {"ORIGEM", "N"}};
    // The id of this sale is kept because the return below points to it; those of the other two
    // sales are not needed.
    const long vendaSc = b.addOutgoing(note(mercado, 7101, 4, venda),
                                       {item("Traseiro bovino resfriado", 5101, 2000, 25.0, 17)});
    b.addOutgoing(note(parana, 7102, 8, venda),
                  {item("Dianteiro bovino resfriado", 6101, 1500, 20.0, 12)});
    b.addOutgoing(note(pessoa, 7103, 15, venda), {item("Costela bovina", 5102, 40, 30.0, 17)});
    // The supermarket sent part of the first sale back.
    b.insert("KORVA_MAT.NOTA_DEVOLUCAO",
             {{"ID_NOTA_DEVOLUCAO", 7001}, {"SEQUENCIAL_NOTA_SAIDA", vendaSc}});
    // The customer of the sale stands in the supplier column, since in a return the goods come
    // from it. The id 7001 ties the three return rows together: the return, its entry and the
    // item.
    b.insert("KORVA_MAT.ENTRADA_NOTA_DEVOLUCAO", {{"ID_ENTRADA_NOTA_DEVOLUCAO", 7001},
                                                  {"ID_NOTA_DEVOLUCAO", 7001},
                                                  {"CODIGO_FORNECEDOR", mercado}});
    b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 7001}, {"NOME", "Carne bovina"}});
    // Repeats the price and rate of the original sale for 100 of its 2.000 units: 100 x 25,00 =
    // 2.500,00, and 17 percent of that is 425,00. Changing the sale's price or rate means changing
    // this row, the entry numbered 7101 and the totals.
    b.insert("KORVA_MAT.ITEM_NOTA_DEVOLUCAO", {{"ID_ITEM_NOTA_DEVOLUCAO", 7001},
                                               {"ID_ENTRADA_NOTA_DEVOLUCAO", 7001},
                                               {"CODIGO_MATERIAL", 7001},
                                               {"QUANTIDADE", 100},
                                               {"VALOR_UNITARIO", 25.0},
                                               {"VALOR_IPI_NFE", 0.0},
                                               {"BASE_CALCULO_ICMS", 2500.0},
                                               {"ALIQUOTA_ICMS_NFE", 17},
                                               {"VALOR_ICMS_NFE", 425.0},
                                               {"BASE_CALCULO_ICMS_ST", 0.0}});

    // Entries booked in March: cattle from Paraná, the plant's electricity with ST, the return.
    const auto entrada = [&](long ent, long numero, int dia, const ItemData &i) {
        // The book date equals the issue date, which puts each entry in the March book. The lambda
        // returns the entry's id for the taxation rows.
        NoteData n =
            note(ent, numero, dia,
                 {{"ORIGEM", "N"}, {"DATA_LIVRO", march(dia)}, {"IMPRIME_NOTA_DEVOLUCAO", 0}});
        n.category = 701;
        return b.addIncoming(n, {i});
    };
    const long compra =
        entrada(parana, 55101, 5, insumo("Bovinos para abate", 2101, 1000, 15.0, 12));
    const long energia = entrada(celesc, 88231, 10,
                                 insumo("Energia elétrica - fev/2024", 1252, 8000, 0.80, 17, 320));
    // Carries the number, customer, price and rate of the first sale, with CFOP 1202 for the
    // return. Its id is dropped because it gets no taxation row below; its 425,00 stands in the
    // return's item.
    entrada(mercado, 7101, 12, insumo("Traseiro bovino resfriado", 1202, 100, 25.0, 17));
    // Incremented before use, so the four taxation rows get ids 7001 to 7004.
    long id = 7000;
    // Bases and credits are literals that follow from the items: 1.000 x 15,00 = 15.000,00 at 12
    // percent is 1.800,00, and 8.000 x 0,80 = 6.400,00 at 17 percent is 1.088,00. The last
    // electricity row has no base and carries the 320,00 of ST given on its item.
    const struct {
        long nota;
        int imposto, tributacao;
        double base, credito;
    } tributacoes[] = {{compra, 1, 1, 15000.0, 1800.0},
                       {compra, 11, 1, 15000.0, 0.0},
                       {energia, 1, 1, 6400.0, 1088.0},
                       {energia, 1, 5, 0.0, 320.0}};
    for (const auto &t : tributacoes)
        b.insert("KORVA_MAT.TRIBUTACAO_ENTRADA", {{"ID_TRIBUTACAO_ENTRADA", ++id},
                                                  {"SEQUENCIAL_NOTA_ENTRADA", t.nota},
                                                  {"CODIGO_TIPO_IMPOSTO", t.imposto},
                                                  {"CODIGO_TIPO_TRIBUTACAO", t.tributacao},
                                                  {"BASE_CALCULO", t.base},
                                                  {"IMPOSTO_CREDITADO", t.credito}});

    // March closed: debits 12.304,00 (8.500 + 3.600 + 204), credits 3.313,00 of the entries
    // (1.800 + 1.088 + 425) and 150,00 of a credit entry; 8.841,00 to pay; ST of 540,00 for SC.
    const auto fechada = db::dates::encode(2024, 4, 8, 10, 15, 0);
    // Nothing here is summed from the notes, so a new quantity, price or rate above must be
    // carried into these figures. The entries' value leaves out the credit entry and the credit
    // total includes it: 3.313,00 + 150,00 = 3.463,00, and 12.304,00 - 3.463,00 = 8.841,00.
    const long marco = b.addAssessment(kEmpresa, 2024, 3,
                                       {{"USUARIO_APURACAO", "GERENTE"},
                                        {"DATA_APURACAO", fechada},
                                        {"USUARIO_FECHAMENTO", "GERENTE"},
                                        {"DATA_FECHAMENTO", fechada},
                                        {"NOME_CONTADOR", "Beatriz Helena Schmitt"},
                                        {"CRC_CONTADOR", "SC-045678/O-2"},
                                        {"DEVOLUCAO_SAIDA_CREDITO_E110", 0},
                                        {"VALOR_SAIDA", 12304.00},
                                        {"TOTAL_DEBITO", 12304.00},
                                        {"ESTORNO_CREDITO", 0.0},
                                        {"VALOR_ENTRADA", 3313.00},
                                        {"TOTAL_CREDITO", 3463.00},
                                        {"SALDO_CREDOR_PERIODO_ANTERIOR", 0.0},
                                        {"SALDO_DEVEDOR", 8841.00},
                                        {"IMPOSTO_RECOLHER", 8841.00},
                                        {"SALDO_CREDOR_TRANSPORTAR", 0.0}});
    // The history comes first because the adjustment needs its id as well as the assessment's.
    const long credito = b.addHistory({.description = "Crédito presumido - carnes",
                                       .type = "C",
                                       .subitem = "2.99",
                                       .adjustmentCode = ""});
    b.addAdjustment(marco, credito, 150.00);
    // Hangs on the same assessment through its id. No credit is brought forward, so the whole
    // 540,00 is left to collect.
    b.insert("KORVA_FIS.APURACAO_ICMS_ST", {{"ID_APURACAO_ICMS_ST", 7001},
                                            {"ID_APURACAO_ICMS", marco},
                                            {"UF", "SC"},
                                            {"VALOR_SAIDA", 540.00},
                                            {"SALDO_CREDOR_PERIODO_ANTERIOR", 0.0},
                                            {"IMPOSTO_RECOLHER", 540.00},
                                            {"SALDO_CREDOR_TRANSPORTAR", 0.0}});
}

} // namespace erpdb
