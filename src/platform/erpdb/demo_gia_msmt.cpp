/*
 * Inserts company 5, a Mato Grosso meat packer with notes in February and March 2024 and a closed
 * March, and extends company 1's existing March with adjustment entries. The small helpers fill
 * the builder's structures, and five steps run in sequence: materials, company, documents, company
 * 5's assessment, company 1's additions. The steps share no variables; they meet through fixed
 * numbers, such as company 5, the material codes and the city codes. The assessment totals are
 * written by hand from the March notes, so a changed quantity, price or rate there must be carried
 * over to them.
 */
#include "demo_gia_msmt.h"

#include "builders_declaracoes.h"
#include "functions.h"

#include "db/datetime.h"

namespace erpdb {

namespace {

// Takes the month first, then the day, and so does nota: (2, 6) is 6 February 2024.
db::DateTime dia(int mes, int d) {
    return db::dates::encode(2024, mes, d);
}

// Marks the entity as both customer and supplier, so one helper serves the buyers and the sellers.
// The person type defaults to "J", a legal entity; people with a CPF pass "F".
long entidade(Builder &b, const std::string &nome, const std::string &doc, const std::string &uf,
              int cidade, const std::string &ie, const std::string &pessoa = "J") {
    EntityData e;
    e.name = nome;
    e.cpfCnpj = doc;
    e.uf = uf;
    e.municipality = cidade;
    e.stateReg = ie;
    e.personType = pessoa;
    e.customer = true;
    e.supplier = true;
    return b.addEntity(e);
}

// Leaves the note's model at the NoteData default.
NoteData nota(long entidade, long numero, int mes, int d) {
    NoteData n;
    n.company = 5;
    n.entity = entidade;
    n.number = numero;
    n.issued = dia(mes, d);
    return n;
}

ItemData item(int material, const std::string &descricao, int cfop, double quantidade, double preco,
              double aliquota, const Columns &extra = {}) {
    ItemData i;
    i.material = material;
    i.description = descricao;
    i.cfop = cfop;
    i.quantity = quantidade;
    i.unitPrice = preco;
    i.icmsRate = aliquota;
    i.extra = extra;
    return i;
}

// Looks up a history that is already in the table and returns 0 when no row has the code. marco1
// passes the result straight on, so its three codes must be there beforehand.
long historico(Builder &b, const char *codigoAjuste) {
    auto cur = b.connection().query(
        "SELECT ID_HISTORICO_ICMS FROM KORVA_FIS.HISTORICO_ICMS WHERE CODIGO_AJUSTE = :c",
        {{"c", std::string(codigoAjuste), db::DataType::Text}});
    return cur->next() ? cur->value(0).toInteger() : 0;
}

// Materials of company 5 and the GIA classes of their families.
enum Material { Boi = 5001, Carcaca, Costela, Embalagem, Faca, Balanca };

void materiais(Builder &b) {
    // The enum counts up from Boi = 5001 to Balanca = 5006. A new name placed in the middle would
    // shift the codes after it, so add it at the end. Balanca appears in no note below; it only
    // gives family 505 a material.
    const struct {
        int codigo;
        const char *nome;
        int familia;
    } lista[] = {{Boi, "Boi gordo para abate", 501},
                 {Carcaca, "Carcaça bovina resfriada", 502},
                 {Costela, "Costela bovina congelada", 502},
                 {Embalagem, "Embalagem plástica a vácuo", 503},
                 {Faca, "Faca de desossa", 504},
                 {Balanca, "Balança rodoviária", 505}};
    for (const auto &m : lista)
        b.insert("KORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", m.codigo},
                                        {"NOME", m.nome},
                                        {"UNIDADE_MEDIDA", "UN"},
                                        {"CODIGO_FAMILIA", m.familia},
                                        {"SITUACAO", "A"}});
    // Family 503 is listed twice: "ME" in general and "MC" for company 5 alone, so the packaging
    // has both a general class and one of the company's own.
    const struct {
        int familia;
        const char *tipo;
        int empresa; // 0: every company
    } classes[] = {{501, "PR", 0}, {502, "PA", 0}, {503, "ME", 0},
                   {503, "MC", 5}, {504, "MC", 0}, {505, "BA", 0}};
    // A company of 0 is stored as an empty value, not as the number 0.
    for (const auto &c : classes)
        b.insert("KORVA_FIS.CLASSIFICACAO_MATERIAL_GIA",
                 {{"CODIGO_FAMILIA", c.familia},
                  {"TIPO", c.tipo},
                  {"CODIGO_EMPRESA", c.empresa ? db::Value(c.empresa) : db::Value()}});
}

void empresa5(Builder &b) {
    // The CNPJ and the state registration are given without check digits, which the helpers work
    // out by the rules of the document or of the state.
    CompanyData c;
    c.code = 5;
    c.name = "Frigorífico Chapada dos Guimarães Ltda";
    c.cnpj = cnpjWithCheckDigits("512340980001");
    c.stateReg = stateRegistrationWithCheckDigits("MT", "0013267451");
    c.uf = "MT";
    c.municipality = 5103403;
    c.city = "Cuiabá";
    c.cep = "78005-000";
    c.extra = {{"ENDERECO", "Avenida Fernando Corrêa, 3100"},
               {"FONE", "(65)3621-4400"},
               {"CNAE", "1011201"},
               {"TIPO_CONTRIBUINTE", "1"},
               {"ESCRITA_CONTABIL_REGULAR", "S"},
               {"DATA_JUCEMAT", db::dates::encode(2008, 4, 15)},
               {"DATA_SEFAZ", db::dates::encode(2008, 5, 2)},
               {"VERSAO_FRONT_END", "2.0"}};
    b.addCompany(c);
    // Cities with their MT GIA codes; MT's own region for annex I.
    addCity(b, {5103403, "Cuiabá", "MT", 9, std::nullopt, "78005-000"});
    addCity(b, {5107602, "Rondonópolis", "MT", 75, std::nullopt, "78700-000"});
    // Changes the existing MT row of the states table, so the region holds for whoever reads that
    // state, not just for company 5.
    b.connection().execute("UPDATE KORVA_MAT.ESTADO SET CODIGO_REGIAO_UF = 'DE' WHERE UF = 'MT'",
                           {});
    // The fiscal year covers the whole of 2024. Its accountant's name and CRC are repeated in
    // marco5 and should stay equal there.
    FiscalYearData f;
    f.id = 5024;
    f.company = 5;
    f.start = dia(1, 1);
    f.end = dia(12, 31);
    f.accountant = "Rosana Figueiredo Lacerda";
    f.accountantCpf = cpfWithCheckDigits("604182735");
    f.accountantCrc = "MT-004512/O-3";
    f.accountantUf = "MT";
    addFiscalYear(b, f);
    // Gives company 5 the same users as company 1. It copies the rows present at this moment, so
    // company 1's must already be in; with none, it inserts nothing.
    b.connection().execute("INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) "
                           "SELECT USUARIO, 5 FROM KORVA.USUARIO_EMPRESA WHERE CODIGO_EMPRESA = 1",
                           {});
}

void documentos5(Builder &b) {
    // The producer lives in Rondonópolis, the city where the freight below is collected; empresa5
    // has added it.
    const long pecuarista =
        entidade(b, "Fazenda Água Fria - Osmar Teixeira", cpfWithCheckDigits("713204586"), "MT",
                 5107602, stateRegistrationWithCheckDigits("MT", "0013998877"), "F");
    const long acougue =
        entidade(b, "Açougue Coxipó Ltda", cnpjWithCheckDigits("284561730001"), "MT", 5103403,
                 stateRegistrationWithCheckDigits("MT", "0013554433"));
    // São Paulo, and Curitiba for the packaging supplier, are cities that addGiaDemo adds;
    // empresa5 adds only the two of Mato Grosso.
    const long atacadoSp =
        entidade(b, "Entreposto de Carnes Anhanguera Ltda", cnpjWithCheckDigits("735612480001"),
                 "SP", 3550308, stateRegistrationWithCheckDigits("SP", "4567123409"));
    // A final consumer: a person with a CPF and no state registration, which is why the sale to
    // her below has CFOP 6107 while the wholesaler's has 6101.
    const long consumidorSp = entidade(b, "Helena Duarte Moraes", cpfWithCheckDigits("318274659"),
                                       "SP", 3550308, "", "F");
    const long embalagens =
        entidade(b, "Plastvac Embalagens Ltda", cnpjWithCheckDigits("617283450001"), "PR", 4106902,
                 stateRegistrationWithCheckDigits("PR", "90765432"));

    // February: cattle, packaging and a local sale; the stock of March starts from them.
    b.addIncoming(nota(pecuarista, 7001, 2, 6),
                  {item(Boi, "Boi gordo para abate", 1101, 90, 4700, 12)});
    // An incoming CFOP starts with 1 for a purchase inside the state and 2 for one from another
    // state, here Paraná.
    b.addIncoming(nota(embalagens, 7002, 2, 9),
                  {item(Embalagem, "Embalagem plástica a vácuo", 2101, 8000, 0.92, 7)});
    b.addOutgoing(nota(acougue, 8001, 2, 20),
                  {item(Carcaca, "Carcaça bovina resfriada", 5101, 9000, 21.10, 12)});

    // March.
    b.addIncoming(nota(pecuarista, 7101, 3, 4),
                  {item(Boi, "Boi gordo para abate", 1101, 110, 4750, 12)});
    // Besides the taxed value, 10,000 at 0.95 = 9,500.00, this item carries 120.00 in the "other"
    // column, which stays out of the 7% credit.
    b.addIncoming(nota(embalagens, 7102, 3, 7),
                  {item(Embalagem, "Embalagem plástica a vácuo", 2101, 10000, 0.95, 7,
                        {{"VALOR_ICMS_OUTRAS", 120.00}})});
    // Goods for the company's own use, without credit: the rate is 0 and the full 40 x 86.50 =
    // 3,460.00 stands as "other", so marco5 counts nothing for this note.
    b.addIncoming(nota(embalagens, 7103, 3, 12),
                  {item(Faca, "Faca de desossa", 2556, 40, 86.50, 0,
                        {{"VALOR_ICMS_ISENTAS", 0.0}, {"VALOR_ICMS_OUTRAS", 3460.00}})});
    // The key is kept for the freight row below, which refers to this sale.
    const long venda =
        b.addOutgoing(nota(acougue, 8101, 3, 5),
                      {item(Carcaca, "Carcaça bovina resfriada", 5101, 12000, 21.40, 12)});
    b.addOutgoing(nota(atacadoSp, 8102, 3, 14),
                  {item(Costela, "Costela bovina congelada", 6101, 6000, 24.80, 12)});
    b.addOutgoing(nota(consumidorSp, 8103, 3, 22),
                  {item(Costela, "Costela bovina congelada", 6107, 15, 29.90, 12)});
    // The local sale's freight, collected at the supplier's farm in Rondonópolis.
    b.insert("KORVA_PEC.FRETE_CTRC", {{"ID_FRETE_CTRC", 5001},
                                      {"CODIGO_EMPRESA", 5},
                                      {"NUMERO_CTRC", 5501},
                                      {"DATA_EMISSAO", dia(3, 5)},
                                      {"SEQUENCIAL_NOTA_SAIDA_FRETE", venda},
                                      {"ID_CIDADE_COLETA", 5107602},
                                      {"VALOR", 3200.00}});
}

// March closed with the book's totals: debits 12% of 256.800,00, 148.800,00 and 448,50,
// credits 12% of 522.500,00 and 7% of 9.500,00, and an other-credits entry of 1.850,00.
void marco5(Builder &b) {
    // One term for each March sale, in note order: 8101 is 12,000 x 21.40 at 12% = 30,816.00, then
    // 8102 and 8103. The sum is 48,725.82. February's notes don't count.
    const double debito = 30816.00 + 17856.00 + 53.82;
    // The cattle of note 7101 and the packaging of note 7102, 63,365.00 together.
    const double credito = 62700.00 + 665.00;
    const double outros = 1850.00;
    // 63,365.00 + 1,850.00 - 48,725.82 = 16,489.18. The result is positive, so it is carried
    // forward as a credit, and the debit balance and the tax to pay below are written as 0. If the
    // figures changed its sign, those three columns would have to change too.
    const double saldo = credito + outros - debito;
    const auto fechada = db::dates::encode(2024, 4, 8, 10, 15, 0);
    const long marco = b.addAssessment(5, 2024, 3,
                                       {{"VALOR_SAIDA", debito},
                                        {"TOTAL_DEBITO", debito},
                                        {"VALOR_ENTRADA", credito},
                                        {"TOTAL_CREDITO", credito + outros},
                                        {"SALDO_DEVEDOR", 0.0},
                                        {"IMPOSTO_RECOLHER", 0.0},
                                        {"SALDO_CREDOR_TRANSPORTAR", saldo},
                                        {"USUARIO_APURACAO", "GERENTE"},
                                        {"DATA_APURACAO", fechada},
                                        {"USUARIO_FECHAMENTO", "GERENTE"},
                                        {"DATA_FECHAMENTO", fechada},
                                        {"NOME_CONTADOR", "Rosana Figueiredo Lacerda"},
                                        {"CRC_CONTADOR", "MT-004512/O-3"},
                                        {"DEVOLUCAO_SAIDA_CREDITO_E110", 0}});
    // This history is created here with its adjustment code, unlike those of marco1, which are
    // looked up. The entry's value is the same constant already counted in TOTAL_CREDITO.
    const long h = b.addHistory({.description = "Crédito outorgado - abate de bovinos",
                                 .type = "C",
                                 .subitem = "2.18",
                                 .adjustmentCode = "MT020018"});
    b.addAdjustment(marco, h, outros);
}

// Company 1's March: a credit, a debit and a reversal entry for MS's records 02 and 51.
void marco1(Builder &b) {
    auto cur = b.connection().query("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                                    "CODIGO_EMPRESA = 1 AND ANO = 2024 AND MES = 3",
                                    {});
    // Without a March 2024 assessment of company 1 nothing below runs, the closing UPDATE
    // included.
    if (!cur->next())
        return;
    const long marco = cur->value(0).toInteger();
    // The id has been read, so the cursor is released before the next statements use the
    // connection.
    cur.reset();
    // The adjustment code is given twice, to find the history and as a column of the entry itself,
    // and the two must match.
    b.addAdjustment(
        marco, historico(b, "MS020099"), 2480.00,
        {{"CODIGO_AJUSTE", "MS020099"}, {"OBSERVACAO", "Transferência de saldo credor recebida"}});
    b.addAdjustment(
        marco, historico(b, "MS000002"), 615.40,
        {{"CODIGO_AJUSTE", "MS000002"}, {"OBSERVACAO", "Devolução de venda sem destaque"}});
    b.addAdjustment(
        marco, historico(b, "MS010001"), 327.90,
        {{"CODIGO_AJUSTE", "MS010001"}, {"OBSERVACAO", "Perecimento de carne em câmara fria"}});
    // Copies the rate differential and its base into the columns named for them. Rows are chosen
    // by a positive differential value alone, not by company or date, and NVL makes a null count
    // as zero, so such items stay untouched.
    b.connection().execute(
        "UPDATE KORVA_MAT.ITEM_ENTRADA SET ALIQUOTA_ICMS_DIFERENCIAL = DIFERENCIAL_ALIQUOTA_ICMS, "
        "BASE_CALCULO_ICMS_DIFERENCIAL = VALOR_ICMS_OUTRAS WHERE NVL(VALOR_ICMS_DIFERENCIAL, 0) > 0",
        {});
}

} // namespace

// Materials and company come before the notes that refer to them. marco1 relies on company 1's
// data instead and could run at another point.
void addGiaMsMtDemo(Builder &b) {
    materiais(b);
    empresa5(b);
    documentos5(b);
    marco5(b);
    marco1(b);
}

} // namespace erpdb
