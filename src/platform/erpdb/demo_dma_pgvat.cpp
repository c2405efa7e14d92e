/*
 * Fills one company's March with entries and outputs chosen to spread over CFOPs inside the state,
 * from other states and abroad, then closes the month with typed totals and two adjustments.
 * Entities are added first and their ids passed to the notes; some serve as both supplier and
 * customer. A last, separate block writes rows for company 1: a supplier, a purchase, the asset
 * made from its item and the asset's CIAP entry, each depending on the one before.
 */
#include "demo_dma_pgvat.h"

#include "builders_declaracoes.h"
#include "functions.h"

#include "db/datetime.h"

namespace erpdb {

namespace {

constexpr int kEmpresa = 6;

db::DateTime march(int d) {
    return db::dates::encode(2024, 3, d);
}

// All items share material 6001 unless the caller changes it afterwards, as the cold room does.
// The ST is taken as an amount, not worked out from the rate.
ItemData item(const std::string &description, int cfop, double quantity, double price, double rate,
              double st = 0) {
    ItemData i;
    i.material = 6001;
    i.description = description;
    i.cfop = cfop;
    i.quantity = quantity;
    i.unitPrice = price;
    i.icmsRate = rate;
    i.stValue = st;
    return i;
}

// Always starts with this demo's company and a day in March 2024; a document of another company or
// month has to overwrite both fields before it is added.
NoteData note(long entity, long number, int d, const std::string &origem = "NF") {
    NoteData n;
    n.company = kEmpresa;
    n.entity = entity;
    n.number = number;
    n.issued = march(d);
    n.extra = {{"ORIGEM", origem}};
    return n;
}

} // namespace

void addDmaPgvatDemo(Builder &b) {
    CompanyData c;
    c.code = kEmpresa;
    c.name = "Frigorífico Oeste Baiano Ltda";
    c.cnpj = cnpjWithCheckDigits("718293040001");
    c.stateReg = "52.871.406";
    c.uf = "BA";
    c.municipality = 2903201;
    c.city = "Barreiras";
    c.cep = "47800-000";
    c.extra = {{"ENDERECO", "Rodovia BR-242, km 3"}, {"CNAE", "1011201"}};
    b.addCompany(c);
    addCity(b, {2927408, "Salvador", "BA", std::nullopt, std::nullopt, "40020-000"});
    addCity(b, {3550308, "São Paulo", "SP", 100, std::nullopt, "01001-000"});
    addCity(b, {4106902, "Curitiba", "PR", std::nullopt, std::nullopt, "80010-000"});
    // Bahia is the declarant's region; São Paulo and Paraná lie outside it.
    b.connection().execute("UPDATE KORVA_MAT.ESTADO SET CODIGO_REGIAO_UF = CASE UF WHEN 'BA' THEN "
                           "'DE' ELSE 'FE' END WHERE UF IN ('BA', 'SP', 'PR')",
                           {});
    b.insert("KORVA_PEC.PARAMETROS", {{"CODIGO_EMPRESA", kEmpresa}, {"IMPRIME_IMPOSTO_LIVROS", 1}});
    // The accountant's name and CRC appear again in the assessment below and should be kept the
    // same in both.
    addFiscalYear(b, {.id = 6001,
                      .company = kEmpresa,
                      .start = db::dates::encode(2024, 1, 1),
                      .end = db::dates::encode(2024, 12, 31),
                      .accountant = "Rosângela Matos Figueiredo",
                      .accountantCpf = cpfWithCheckDigits("284619375"),
                      .accountantCrc = "BA-023456/O-8",
                      .accountantUf = "BA",
                      .officeCep = "40020-000",
                      .officeAddress = "Rua Chile",
                      .officeNumber = "22",
                      .officeDistrict = "Centro",
                      .officePhone = "(71) 3321-4455"});

    const long pecuarista =
        declarationEntity(b, "Fazenda Rio Grande Agropecuária Ltda",
                          cnpjWithCheckDigits("102938470001"), "BA", 2903201, "");
    const long paulista =
        declarationEntity(b, "Embalagens Paulistas Ltda", cnpjWithCheckDigits("223344550001"), "SP",
                          3550308, stateRegistrationWithCheckDigits("SP", "1100424901"));
    const long parana =
        declarationEntity(b, "Casa de Carnes Curitiba Ltda", cnpjWithCheckDigits("334455660001"),
                          "PR", 4106902, stateRegistrationWithCheckDigits("PR", "90123457"));
    const long energia = declarationEntity(b, "Companhia de Eletricidade da Bahia",
                                           cnpjWithCheckDigits("150000000001"), "BA", 2927408, "");
    // A participant abroad has no CNPJ, no registration and municipality 0, with EX in place of a
    // state.
    const long exterior = declarationEntity(b, "Pampas Genetics S.A.", "", "EX", 0, "", "E");
    const long atacado = declarationEntity(b, "Atacado Soteropolitano Ltda",
                                           cnpjWithCheckDigits("445566770001"), "BA", 2927408, "");

    // Entries: cattle from Bahia, packaging from São Paulo, meat from Paraná, breeding cattle
    // from abroad, electricity, a fixed asset and goods for use and consumption.
    b.addIncoming(note(pecuarista, 6101, 1), {item("Bovinos para abate", 1101, 60, 3200, 0)});
    b.addIncoming(note(paulista, 6102, 4), {item("Bandejas de isopor", 2101, 5000, 0.85, 7)});
    b.addIncoming(note(parana, 6103, 6), {item("Carne bovina resfriada", 2102, 800, 21.4, 12)});
    b.addIncoming(note(exterior, 6104, 8), {item("Reprodutores bovinos", 3101, 4, 18500, 0)});
    b.addIncoming(note(energia, 6105, 10), {item("Energia elétrica", 1253, 42000, 0.62, 27)});
    // Comes from the packaging supplier, so one participant has both a purchase for production and
    // a fixed asset.
    b.addIncoming(note(paulista, 6106, 12), {item("Serra de carcaça", 2551, 1, 38900, 7)});
    b.addIncoming(note(atacado, 6107, 14), {item("Uniformes de frigorífico", 1556, 120, 45, 0)});
    // Outputs: Bahia, São Paulo, Paraná, abroad and an ST sale inside the state.
    b.addOutgoing(note(atacado, 6201, 15),
                  {item("Traseiro bovino resfriado", 5101, 1800, 23.1, 12)});
    b.addOutgoing(note(paulista, 6202, 18), {item("Couro bovino salgado", 6101, 300, 95, 12)});
    b.addOutgoing(note(parana, 6203, 20),
                  {item("Dianteiro bovino resfriado", 6101, 1200, 19.7, 12)});
    b.addOutgoing(note(exterior, 6204, 22), {item("Frozen boneless beef", 7101, 20000, 5.35, 0)});
    // The one document here with ST: the last argument is the 1.498,50 itself, beside the item's
    // own 18 percent.
    b.addOutgoing(note(atacado, 6205, 25),
                  {item("Linguiça toscana", 5401, 900, 18.5, 18, 1498.50)});

    // March closed with the totals of its book and two adjustment entries.
    const auto fechada = db::dates::encode(2024, 4, 4, 15, 10, 0);
    // The totals include the two adjustments added below, while the output and entry values do
    // not: 13.236,36 + 250,00 = 13.486,36 of debits and 12.418,72 + 480,00 = 12.898,72 of credits,
    // which leaves 587,64 to pay. Changing an adjustment means changing its total, the balance and
    // the tax to pay.
    const long marco = b.addAssessment(kEmpresa, 2024, 3,
                                       {{"USUARIO_APURACAO", "GERENTE"},
                                        {"DATA_APURACAO", fechada},
                                        {"USUARIO_FECHAMENTO", "GERENTE"},
                                        {"DATA_FECHAMENTO", fechada},
                                        {"VALOR_SAIDA", 13236.36},
                                        {"TOTAL_DEBITO", 13486.36},
                                        {"VALOR_ENTRADA", 12418.72},
                                        {"TOTAL_CREDITO", 12898.72},
                                        {"SALDO_DEVEDOR", 587.64},
                                        {"IMPOSTO_RECOLHER", 587.64},
                                        {"SALDO_CREDOR_TRANSPORTAR", 0.0},
                                        {"NOME_CONTADOR", "Rosângela Matos Figueiredo"},
                                        {"CRC_CONTADOR", "BA-023456/O-8"},
                                        {"DEVOLUCAO_SAIDA_CREDITO_E110", 0}});
    // The type sets the side of the adjustment, D for debit and C for credit, and the returned id
    // is what the adjustment refers to.
    const long debito =
        b.addHistory({.description = "Estorno de crédito - saídas isentas", .type = "D"});
    const long credito =
        b.addHistory({.description = "Crédito presumido - carne bovina", .type = "C"});
    b.addAdjustment(marco, debito, 250.00);
    b.addAdjustment(marco, credito, 480.00);

    // Company 1's cold room, bought in November 2023, credited by the CIAP in March 2024.
    const std::string valida = stateRegistrationWithCheckDigits("SP", "1104567801");
    // Makes the registration fail by replacing only its last digit: a 9 becomes 0 and anything
    // else becomes 9, so the result always differs from the valid one and keeps its length. An
    // ending of 4, for example, turns into 9.
    const long fornecedor = declarationEntity(
        b, "Refrigeração Industrial Paulista Ltda", cnpjWithCheckDigits("556677880001"), "SP",
        3550308, valida.substr(0, valida.size() - 1) + (valida.back() == '9' ? "0" : "9"));
    // The helper gives company 6 and March 2024, so company and date are replaced before the note
    // is added; left as they were, the purchase would fall among the entries of the month above.
    NoteData camara = note(fornecedor, 23110, 10);
    camara.company = 1;
    camara.issued = db::dates::encode(2023, 11, 10);
    ItemData bem = item("Câmara fria modular", 2551, 1, 186000, 7);
    // A material of its own keeps the asset apart from the goods that share 6001.
    bem.material = 6090;
    const long nota = b.addIncoming(camara, {bem});
    // The item's id is not returned by the call that adds the note, so the statement looks it up
    // by the note's id. The note has a single item, which makes the minimum that very item. The
    // acquisition date is the note's issue date.
    b.connection().execute(
        "INSERT INTO KORVA_FIS.BEM (CODIGO_BEM, CODIGO_EMPRESA, DESCRICAO, DATA_AQUISICAO, "
        "ID_ITEM_NOTA) SELECT 1001, 1, 'Câmara fria modular', :d, MIN(ID_ITEM_NOTA) FROM "
        "KORVA_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :n",
        {{"d", camara.issued, db::DataType::Date}, {"n", nota, db::DataType::Integer}});
    // The value is one of the 48 monthly parts in which the CIAP takes the credit: 186.000,00 at 7
    // percent is 13.020,00, and 13.020,00 / 48 = 271,25. The asset code must be the 1001 inserted
    // just above, and the date keeps the entry in March 2024.
    b.insert("KORVA_FIS.CONTA_CORRENTE_CIAP", {{"ID_CONTA_CORRENTE_CIAP", 1001},
                                               {"CODIGO_EMPRESA", 1},
                                               {"CODIGO_BEM", 1001},
                                               {"DATA_LANCAMENTO", march(31)},
                                               {"VALOR", 271.25}});
}

} // namespace erpdb
