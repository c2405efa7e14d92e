/*
 * Inserts company 4 and its March 2024 through the Builder, with documents chosen to give its GIA
 * varied rows. Two small helpers build the note and item structures, fixing the company and the
 * material, and the main function then goes from master data to documents to the closed
 * assessment. Ids returned by one insert feed later ones: an entity's goes into its notes, the
 * assessment's and the histories' into the adjustments, the adjustments' into the refunds. Ids
 * written by hand start at 4001 and must stay free of other demo rows in their tables.
 */
#include "demo_gia.h"

#include "builders_declaracoes.h"
#include "functions.h"

#include "db/datetime.h"

namespace erpdb {

namespace {

db::DateTime march(int d) {
    return db::dates::encode(2024, 3, d);
}

// Items all share material 4001, so only the description tells the products apart. The rate is a
// percentage: 18 means 18%.
ItemData item(const std::string &description, int cfop, double quantity, double price, double rate,
              const Columns &extra = {}) {
    ItemData i;
    i.material = 4001;
    i.description = description;
    i.cfop = cfop;
    i.quantity = quantity;
    i.unitPrice = price;
    i.icmsRate = rate;
    i.extra = extra;
    return i;
}

// The model defaults to "55", the NF-e; the cattle note passes "01" and the CT-e "57". Links to
// other rows, such as the rural property or the order, travel in extra by column name.
NoteData note(long entity, long number, int d, const std::string &model = "55",
              const Columns &extra = {}) {
    NoteData n;
    n.company = 4;
    n.entity = entity;
    n.model = model;
    n.number = number;
    n.issued = march(d);
    n.extra = extra;
    return n;
}

} // namespace

void addGiaDemo(Builder &b) {
    CompanyData c;
    c.code = 4;
    c.name = "Frigorífico Paulista Ltda";
    c.cnpj = cnpjWithCheckDigits("617283940001");
    c.stateReg = "110.042.490.114";
    c.uf = "SP";
    c.municipality = 3550308;
    c.city = "São Paulo";
    c.cep = "01001-000";
    c.extra = {{"ENDERECO", "Avenida do Estado, 1200"},
               {"BAIRRO", "Cambuci"},
               {"CNAE", "1011201"},
               {"VERSAO_PREF", "0210"},
               {"VERSAO_FRONT_END", "3.1"}};
    b.addCompany(c);

    // São Paulo's municipalities with their GIA codes; Manaus, in the free trade area.
    addCity(b, {3550308, "São Paulo", "SP", 100, std::nullopt, "01001-000"});
    addCity(b, {3509502, "Campinas", "SP", 244, std::nullopt, "13010-000"});
    addCity(b, {3541406, "Presidente Prudente", "SP", 582, std::nullopt, "19010-000"});
    // Manaus fills the second optional code and not the first, the São Paulo cities the reverse,
    // and Curitiba neither.
    addCity(b, {1302603, "Manaus", "AM", std::nullopt, 255, "69005-000"});
    addCity(b, {4106902, "Curitiba", "PR", std::nullopt, std::nullopt, "80010-000"});

    // The returned id is what the notes below take as their entity. The document literals leave
    // out the check digits, twelve digits for a CNPJ and nine for a CPF, and the helpers supply
    // them.
    const long campinas =
        declarationEntity(b, "Supermercado Campinas Ltda", cnpjWithCheckDigits("623456780001"),
                          "SP", 3509502, stateRegistrationWithCheckDigits("SP", "2441234561"));
    const long manaus = declarationEntity(b, "Distribuidora Amazônia Ltda",
                                          cnpjWithCheckDigits("045678900001"), "AM", 1302603, "");
    const long curitiba =
        declarationEntity(b, "Casa de Carnes Curitiba Ltda", cnpjWithCheckDigits("765432100001"),
                          "PR", 4106902, stateRegistrationWithCheckDigits("PR", "90123456"));
    const long produtor = declarationEntity(
        b, "José Aparecido Ribeiro", cpfWithCheckDigits("123456789"), "SP", 3541406, "", "F");
    // The property belongs to the producer just added, and his cattle note names the same 4001, so
    // both places change together.
    b.insert("KORVA_PEC.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 4001},
                                             {"ID_ENTIDADE", produtor},
                                             {"NOME", "Fazenda Santa Luzia"},
                                             {"CEP", "19010-000"}});
    // A buyer abroad has no CNPJ, state registration or Brazilian city, hence the empty strings
    // and municipality 0.
    const long importador = declarationEntity(b, "Gulf Meat Trading LLC", "", "EX", 0, "", "E");

    // Sales: inside the state, to Paraná and to Manaus (exempt, free trade area).
    b.addOutgoing(note(campinas, 4101, 4),
                  {item("Traseiro bovino resfriado", 5101, 2000, 22.5, 18)});
    // The first digit of an outgoing CFOP says where the goods go: 5 inside the state, 6 to
    // another state, 7 abroad. Here 1,500 at 18.90 make 28,350.00, and 12% of that is 3,402.00.
    b.addOutgoing(note(curitiba, 4102, 8),
                  {item("Dianteiro bovino resfriado", 6101, 1500, 18.9, 12)});
    b.addOutgoing(note(manaus, 4103, 12), {item("Carne bovina congelada", 6109, 1000, 24.0, 0)});
    // The cattle of the month, from the producer's rural property.
    b.addIncoming(note(produtor, 9001, 2, "01", {{"ORIGEM", "FE"}, {"ID_PROPRIEDADE_RURAL", 4001}}),
                  {item("Bovinos para abate", 1101, 40, 3150, 0)});
    // A CT-e of our own transport of goods for a client.
    const long cte = b.addOutgoing(note(campinas, 701, 15, "57"),
                                   {item("Frete de mercadorias", 5353, 1, 850, 12)});
    // The key returned by addOutgoing ties this row to note 701.
    b.insert("KORVA_FIS.CTE", {{"ID_CTE", 4001}, {"SEQUENCIAL_NOTA_SAIDA", cte}});
    // Electricity of the plant's cogeneration sold to the neighbouring client.
    b.addOutgoing(note(campinas, 4104, 20), {item("Energia elétrica", 5251, 12000, 0.55, 18)});
    // An export shipped in March, with its export declaration number.
    b.insert("KORVA_VEN.ORDEM_VENDA", {{"ID_ORDEM_VENDA", 4001}, {"CODIGO_EMPRESA", 4}});
    // Note 4105 reaches this declaration number in steps: its SEQUENCIAL_PEDIDO leads to the
    // container of that order, and the container's ID_INVOICE leads here. Breaking one link cuts
    // the note off from the number. DATA_BL falls a day after the note, in the same month.
    b.insert("KORVA_VEN.INVOICE", {{"ID_INVOICE", 4001},
                                   {"ID_ORDEM_VENDA", 4001},
                                   {"NUMERO_DECLARACAO_EXP", "24BR0001234567"},
                                   {"DATA_BL", march(22)}});
    b.insert("KORVA_VEN.PEDIDO", {{"SEQUENCIAL_PEDIDO", 4001}, {"SITUACAO", "F"}});
    b.insert("KORVA_VEN.CONTAINER",
             {{"ID_CONTAINER", 4001}, {"SEQUENCIAL_PEDIDO", 4001}, {"ID_INVOICE", 4001}});
    b.addOutgoing(note(importador, 4105, 21, "55", {{"SEQUENCIAL_PEDIDO", 4001}}),
                  {item("Frozen boneless beef", 7101, 24000, 5.2, 0)});

    // March closed, with its adjustment entries: refunds of ST (Q25), of exports (Q28) and an
    // entry of a code of its own ("…99").
    const auto fechada = db::dates::encode(2024, 4, 5, 16, 30, 0);
    // Calculation and closing share one timestamp, 5 April 2024 at 16:30, after the month has
    // ended.
    const long marco = b.addAssessment(4, 2024, 3,
                                       {{"USUARIO_APURACAO", "GERENTE"},
                                        {"DATA_APURACAO", fechada},
                                        {"USUARIO_FECHAMENTO", "GERENTE"},
                                        {"DATA_FECHAMENTO", fechada},
                                        {"NOME_CONTADOR", "Marta Cristina Alves"},
                                        {"CRC_CONTADOR", "SP-123456/O-1"},
                                        {"DEVOLUCAO_SAIDA_CREDITO_E110", 0}});
    const long st = b.addHistory(
        {.description = "Ressarcimento de ICMS retido por ST", .type = "C", .subitem = "2.18"});
    const long exp =
        b.addHistory({.description = "Ressarcimento - exportação", .type = "C", .subitem = "2.20"});
    const long proprio = b.addHistory(
        {.description = "Crédito outorgado - carne bovina", .type = "C", .subitem = "7.99"});
    // The history row already exists, so its legal basis is set by an UPDATE on the id just
    // returned; the other two histories get none here.
    b.connection().execute("UPDATE KORVA_FIS.HISTORICO_ICMS SET DESCRICAO_FUNDAMENTACAO_LEGAL = "
                           "'Artigo 40 do Anexo III do RICMS/SP' WHERE ID_HISTORICO_ICMS = :h",
                           {{"h", proprio, db::DataType::Integer}});
    // These two ids are kept because the refunds point to them. The third adjustment has no
    // refunds, so its id is dropped.
    const long a218 = b.addAdjustment(marco, st, 1830.40);
    const long a220 = b.addAdjustment(marco, exp, 960.00);
    b.addAdjustment(marco, proprio, 2250.00);
    // The refunds of an adjustment add up to its value: 1,200.40 + 630.00 = 1,830.40 for a218, and
    // 960.00 alone for a220, so amounts must change on both sides. A nullptr or 0 marks a column
    // left without a value, which the loop turns into an empty db::Value().
    const struct {
        long item;
        const char *tabela, *ie;
        long nota;
        double valor;
        const char *autorizacao;
    } refunds[] = {{a218, "Q25", "244.123.456.110", 3120, 1200.40, nullptr},
                   {a218, "Q25", "110.042.490.114", 3188, 630.00, nullptr},
                   {a220, "Q28", nullptr, 0, 960.00, "2024000123"}};
    // Incremented before use, so the refunds get 4001, 4002 and 4003.
    long id = 4000;
    for (const auto &r : refunds)
        b.insert("KORVA_FIS.RESSARCIMENTO",
                 {{"ID_RESSARCIMENTO", ++id},
                  {"ID_APURACAO_ICMS_ITEM", r.item},
                  {"TIPO_TABELA", r.tabela},
                  {"IE", r.ie ? db::Value(r.ie) : db::Value()},
                  {"NOTA_FISCAL", r.nota ? db::Value(r.nota) : db::Value()},
                  {"CODIGO_AUTORIZACAO", r.autorizacao ? db::Value(r.autorizacao) : db::Value()},
                  {"VALOR", r.valor}});
}

} // namespace erpdb
