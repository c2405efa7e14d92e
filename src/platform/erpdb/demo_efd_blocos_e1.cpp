// Demonstration rows for the EFD's blocks E and 1: March 2024 of company 1 gets an export with
// its invoice, producers' notes with their cities' GIA codes, a card receipt and a contingency
// run with a voided number (none of which changes the month's figures); December 2023 of
// company 1 is closed with a sale, an indirect export and a credit adjustment with its
// additional information and document, for the layout 017 writer.
#include "demo_efd_blocos_e1.h"

#include "functions.h"

#include "db/datetime.h"
#include "db/error.h"

namespace erpdb {
namespace {

// Fills two months of company 1 so that exports, adjustments, card receipts and contingency
// numbering have data. marco() mostly adds to documents already in the demo, finding them by
// query, while dezembro() builds its month from nothing: purchase, sales, assessment, then the
// adjustment with its papers. Both use addExportInvoice(), which hangs the whole export chain on
// one id. The keys returned by each insert feed the next one, so the order of the steps cannot be
// changed freely.
db::DateTime dia(int a, int m, int d) {
    return db::dates::encode(a, m, d);
}

// Adds a supplier exempt from state registration. The CNPJ is stored as given, so callers complete
// the check digits first.
long entidade(Builder &b, const char *nome, const std::string &cnpj, const char *uf, int cidade) {
    EntityData e;
    e.name = nome;
    e.cpfCnpj = cnpj;
    e.uf = uf;
    e.municipality = cidade;
    e.stateReg = "ISENTO";
    e.supplier = true;
    return b.addEntity(e);
}

// Works on the March rows that the demo already has: the assessment, an export sale and a
// cancelled sale must be there for its updates and queries to find. What it adds around them
// leaves the month's amounts alone.
void marco(db::Connection &c, Builder &b) {
    c.execute("UPDATE KORVA_FIS.APURACAO_ICMS SET GERA_BLOCO_1400 = 1 WHERE CODIGO_EMPRESA = 1 "
              "AND ANO = 2024 AND MES = 3",
              {});
    // The cattle purchases are producers' notes; the producers' cities have GIA codes.
    c.execute("UPDATE KORVA_MAT.NOTA_ENTRADA SET ORIGEM = 'FE' WHERE EMISSAO_PROPRIA = 1", {});
    // Adds the two cities only where they are missing, so one already registered keeps its data.
    // The same code fills both the municipality key and the IBGE column.
    for (const auto &[cidade, nome] : {std::pair{5003207, "Corumbá"}, std::pair{5002951, "Coxim"}})
        c.execute(
            "INSERT INTO KORVA_FIN.CIDADE (CODIGO_MUNICIPIO, NOME, UF, "
            "CODIGO_MUNICIPIO_IBGE) SELECT :m, :n, 'MS', :m FROM DUAL WHERE NOT EXISTS "
            "(SELECT 1 FROM KORVA_FIN.CIDADE C WHERE C.CODIGO_MUNICIPIO = :m)",
            {{"m", cidade, db::DataType::Float}, {"n", std::string(nome), db::DataType::Text}});
    // Takes the four digits from position 4 of the seven-digit IBGE code: 5003207 gives 3207 and
    // 5002951 gives 2951. It has to follow the inserts above, or the new cities would be left
    // without a code.
    c.execute("UPDATE KORVA_FIN.CIDADE SET CODIGO_GIA = SUBSTR(TO_CHAR(CODIGO_MUNICIPIO_IBGE), 4, "
              "4) WHERE UF = 'MS'",
              {});

    // addExportInvoice() writes 2445 as the destination of every order it creates, so the December
    // export depends on this row as well.
    b.insert("KORVA_VEN.PAIS", {{"CODIGO_PAIS", 2445},
                                {"NOME", "Emirados Árabes Unidos"},
                                {"CODIGO_SISCOMEX", "244"},
                                {"CODIGO_BACEN", "02445"}});
    // Picks the lowest-numbered note with CFOP 7101 issued from 1 March on. TO_DATE has no format
    // mask, so the session's date format must read day, month, year.
    const long exportacao =
        demoValue(
            c, "SELECT MIN(SEQUENCIAL_NOTA) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS WHERE CODIGO_EMPRESA "
               "= 1 AND CFOP = 7101 AND DATA_EMISSAO >= TO_DATE('01/03/2024')")
            .toInteger();
    // A direct export, declared on the 14th, shipped on the 18th and endorsed on the 22nd. The
    // supplier argument is 0 as a mere filler: with indireta false it is never written.
    addExportInvoice(c, b, 24031, exportacao, dia(2024, 3, 14), dia(2024, 3, 18), dia(2024, 3, 22),
                     false, 0);

    // A card receipt at the factory's shop.
    c.execute("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 1 WHERE CODIGO_EMPRESA = 1", {});
    // The receipt names two separate parties, the card operator and the payment intermediary, so
    // each is registered as an entity before the receipt refers to it.
    const long operadora = entidade(b, "Rede Cartões Pantanal S.A.",
                                    cnpjWithCheckDigits("914725830001"), "SP", 3550308);
    const long intermediador =
        entidade(b, "Pagamentos Guavira Ltda", cnpjWithCheckDigits("825163940001"), "MS", 5002704);
    b.insert("KORVA_PDV.CUPOM", {{"ID_CUPOM", 9001},
                                 {"CODIGO_EMPRESA", 1},
                                 {"DATA_EMISSAO", dia(2024, 3, 27)},
                                 {"STATUS", "A"},
                                 {"ID_TARIFA_CARTAO", 1},
                                 {"VALOR_TOTAL", 389.70},
                                 {"ID_ENTIDADE_OPERADORA", operadora},
                                 {"ID_ENTIDADE_INTERMEDIADOR", intermediador}});

    // The cancelled sale went out in contingency; the number after it was voided.
    const long cancelada =
        demoValue(c, "SELECT DOCUMENTO FROM KORVA_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA "
                     "= 1 AND SITUACAO = 'C'")
            .toInteger();
    // This update and the query above filter by company and status alone. They mean the same note
    // only while company 1 has a single cancelled outgoing note; with more, the update would mark
    // them all and the query's number would be just one of them.
    c.execute("UPDATE KORVA_MAT.NOTA_SAIDA SET FORMA_EMISSAO = '5' WHERE CODIGO_EMPRESA = 1 AND "
              "SITUACAO = 'C'",
              {});
    // The contingency run covers two numbers, the cancelled sale and the next. Were the sale
    // number 100, the run would be 100 to 101, and the row below would void 101 alone.
    b.insert("KORVA_NFE.SEQUENCIA_CONTINGENCIA", {{"ID_SEQUENCIA_CONTINGENCIA", 1},
                                                  {"CODIGO_EMPRESA", 1},
                                                  {"SERIE", "1"},
                                                  {"DATA", dia(2024, 3, 26)},
                                                  {"NUMERO_INICIAL", cancelada},
                                                  {"NUMERO_FINAL", cancelada + 1},
                                                  {"PARAMETRO_CONTINGENCIA", "SVC-AN"}});
    b.insert("KORVA_MAT.INUTILIZACAO_NFE", {{"ID_INUTILIZACAO_NFE", 1},
                                            {"CODIGO_EMPRESA", 1},
                                            {"SERIE", "1"},
                                            {"NUMERO_INICIAL", cancelada + 1},
                                            {"NUMERO_FINAL", cancelada + 1},
                                            {"DATA_INUTILIZACAO", dia(2024, 3, 27)}});
}

// Builds a beef item in kilograms. The NCM is fixed whatever the material, so this helper suits
// the December notes and not goods in general. The amounts follow from quantity, price and rate.
ItemData item(int material, const char *descricao, int cfop, double quantidade, double preco,
              double aliquota, const char *cst) {
    ItemData i;
    i.material = material;
    i.description = descricao;
    i.ncm = "02022090";
    i.cfop = cfop;
    i.quantity = quantidade;
    i.unit = "KG";
    i.unitPrice = preco;
    i.icmsRate = aliquota;
    i.cstIcms = cst;
    return i;
}

// Builds December 2023 as one consistent story: goods bought from a trading company, a taxed sale,
// the same goods exported, and an assessment whose totals agree with them. The totals are typed in
// and not summed from the notes, so changing an item means changing the assessment too.
void dezembro(db::Connection &c, Builder &b, const DemoIds &ids) {
    const long trading = entidade(b, "Comercial Exportadora Aquidauana Ltda",
                                  cnpjWithCheckDigits("736281940001"), "MS", 5002704);
    NoteData compra;
    compra.company = 1;
    compra.entity = trading;
    compra.number = 3310;
    compra.issued = dia(2023, 12, 5);
    // The number is kept because the indirect export must point back to this purchase: the 5000 kg
    // of ribs bought here are the 5000 kg exported below.
    const long nota = b.addIncoming(
        compra, {item(ids.costela, "Costela bovina congelada", 1501, 5000, 25.00, 0, "050")});
    NoteData venda;
    venda.company = 1;
    venda.entity = ids.acougue;
    venda.number = 11801;
    venda.issued = dia(2023, 12, 11);
    // The month's one taxed item: 1000 kg at 40.00 make 40,000.00, and 12% of that is the 4,800.00
    // entered as debit in the assessment.
    b.addOutgoing(venda,
                  {item(ids.alcatra, "Alcatra bovina resfriada", 5101, 1000, 40.00, 12, "000")});
    NoteData exportacao;
    exportacao.company = 1;
    exportacao.entity = ids.importador;
    exportacao.number = 11802;
    exportacao.issued = dia(2023, 12, 12);
    const long nExportacao = b.addOutgoing(
        exportacao, {item(ids.costela, "Frozen boneless beef ribs", 7501, 5000, 27.30, 0, "041")});
    // Passing true and the trading company makes the container name the supplier of the goods,
    // which a direct export leaves null.
    addExportInvoice(c, b, 23121, nExportacao, dia(2023, 12, 12), dia(2023, 12, 15),
                     dia(2023, 12, 19), true, trading);
    // 231210 is the container key that addExportInvoice() derives from invoice 23121 by
    // multiplying by 10. The two literals must change together, and the call above must come first
    // so that the container exists.
    b.insert("KORVA_VEN.CONTAINER_EXPORT_INDIRETA", {{"ID_CONTAINER_EXPORT_INDIRETA", 1},
                                                     {"ID_CONTAINER", 231210},
                                                     {"SEQUENCIAL_NOTA_ENTRADA", nota}});

    // Closed with the debit of the sale less a credit adjustment of 1.250,00.
    const auto fechado = db::dates::encode(2024, 1, 8, 16, 30, 0);
    // Starts from a copy of the accountant's columns; the loop then adds the month's figures,
    // replacing a column of the same name, and ids stays untouched.
    Columns a = ids.contador;
    // The figures have to balance: debit 4,800.00 less credit 1,250.00 leaves 3,550.00, which is
    // both the balance and the tax to pay.
    for (const auto &[k, v] : Columns{{"VALOR_SAIDA", 4800.00},
                                      {"TOTAL_DEBITO", 4800.00},
                                      {"TOTAL_CREDITO", 1250.00},
                                      {"SALDO_DEVEDOR", 3550.00},
                                      {"IMPOSTO_RECOLHER", 3550.00},
                                      {"DATA_VENCIMENTO_RECOLHER", dia(2024, 1, 10)},
                                      {"USUARIO_APURACAO", "GERENTE"},
                                      {"DATA_APURACAO", fechado},
                                      {"USUARIO_FECHAMENTO", "GERENTE"},
                                      {"DATA_FECHAMENTO", fechado}})
        a[k] = v;
    const long id = b.addAssessment(1, 2023, 12, a);
    // The IPI assessment takes the key of the ICMS one, so the month has the same id in both
    // tables. Its amounts are zero: the period exists but nothing is due.
    b.insert("KORVA_FIS.APURACAO_IPI", {{"ID_APURACAO_IPI", id},
                                        {"CODIGO_EMPRESA", 1},
                                        {"ANO", 2023},
                                        {"MES", 12},
                                        {"DATA_INICIAL", dia(2023, 12, 1)},
                                        {"DATA_FINAL", dia(2023, 12, 31)},
                                        {"SALDO_CREDOR_PERIODO_ANTERIOR", 0.0},
                                        {"VALOR_SAIDA", 0.0},
                                        {"VALOR_ENTRADA", 0.0},
                                        {"IMPOSTO_RECOLHER", 0.0},
                                        {"SALDO_CREDOR_TRANSPORTAR", 0.0}});
    // This is the whole of TOTAL_CREDITO above, so the two amounts must stay equal. The returned
    // key ties the additional information and the document to the adjustment.
    const long ajuste = b.addAdjustment(
        id, ids.outrosCreditos, 1250.00,
        {{"CODIGO_AJUSTE", "MS020099"},
         {"OBSERVACAO", "Crédito de ICMS pago na aquisição para exportação indireta"}});
    b.insert("KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS",
             {{"ID_HIST_ICMS_ADICIONAIS", b.nextval("KORVA_FIS.SQ_HIST_ICMS_INF_ADICIONAL")},
              {"ID_APURACAO_ICMS_ITEM", ajuste},
              {"DOCUMENTO_ARRECADACAO", "DAEMS 2023120045"},
              {"NUMERO_PROCESSO", "SEFAZ-MS 11/2023"},
              {"ORIGEM_PROCESSO", 1},
              {"DESCRICAO", "Regime especial de exportação indireta"}});
    // The document row stores the key of the model's entry, as text, and not the code 55 itself,
    // hence the lookup.
    const long modelo =
        demoValue(
            c, "SELECT ID_MODELO_DOCUMENTO_EFD FROM KORVA_FIS.MODELO_DOCUMENTO_EFD WHERE CODIGO = "
               "'55'")
            .toInteger();
    // Drawn beforehand because both the document and its item row need the same key.
    const long documento = b.nextval("KORVA_FIS.SQ_HIST_ICMS_DOCS");
    // Names the purchase note by issuer, number and date, not by its key. These must repeat what
    // compra holds: the trading company, 3310 and 5 December.
    b.insert("KORVA_FIS.HISTORICO_ICMS_DOC", {{"ID_HISTORICO_ICMS_DOC", documento},
                                              {"ID_APURACAO_ICMS_ITEM", ajuste},
                                              {"ID_ENTIDADE_EMITENTE", trading},
                                              {"NUMERO_DOCUMENTO", 3310},
                                              {"TIPO", "E"},
                                              {"SERIE", "1"},
                                              {"EMISSAO", dia(2023, 12, 5)},
                                              {"MODELO", std::to_string(modelo)}});
    // The document has a single item, so it carries the full 1,250.00 of the adjustment; with more
    // items the amount would have to be divided among them.
    b.insert("KORVA_FIS.HISTORICO_ICMS_DOC_ITENS",
             {{"ID_DOC_ITEM", b.nextval("KORVA_FIS.SQ_HIST_ICMS_DOC_ITENS")},
              {"ID_HISTORICO_ICMS_DOC", documento},
              {"CODIGO_MATERIAL", ids.costela},
              {"VALOR_AJUSTE", 1250.00}});
}

} // namespace

// Ties an existing outgoing note to a new order, sales order, invoice and container, which share
// one id as key or as the base of it. The id must therefore be unused in all four tables, and
// times ten for the container. The supplier counts only when indireta is true.
void addExportInvoice(db::Connection &c, Builder &b, long id, long nota, db::DateTime declaracao,
                      db::DateTime embarque, db::DateTime averbacao, bool indireta,
                      long fornecedor) {
    // The note is the one row not created here; it is joined to the chain through its order
    // number. If no note has the given number, the export rows are still written but hang on
    // nothing.
    c.execute("UPDATE KORVA_MAT.NOTA_SAIDA SET SEQUENCIAL_PEDIDO = :p WHERE "
              "SEQUENCIAL_NOTA_SAIDA = :n",
              {{"p", id, db::DataType::Float}, {"n", nota, db::DataType::Float}});
    b.insert("KORVA_VEN.PEDIDO",
             {{"SEQUENCIAL_PEDIDO", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "F"}});
    b.insert("KORVA_VEN.ORDEM_VENDA",
             {{"ID_ORDEM_VENDA", id}, {"CODIGO_EMPRESA", 1}, {"PAIS_DESTINO", 2445}});
    // The export papers get their numbers from the id, which keeps them distinct between invoices:
    // 24031 gives declaration 240315501, registration 24031/0001-001 and bill of lading MSCU24031.
    b.insert("KORVA_VEN.INVOICE", {{"ID_INVOICE", id},
                                   {"ID_ORDEM_VENDA", id},
                                   {"TIPO_DECLARACAO_EXP", 0},
                                   {"NUMERO_DECLARACAO_EXP", std::to_string(id) + "5501"},
                                   {"DATA_DECLARACAO_EXP", declaracao},
                                   {"NUMERO_RE", std::to_string(id) + "/0001-001"},
                                   {"NUMERO_BL", "MSCU" + std::to_string(id)},
                                   {"DATA_BL", embarque},
                                   {"DATA_AVERBACAO_SD", averbacao}});
    // The container's key is ten times the id, 240310 for invoice 24031. It refers to both the
    // order and the invoice, so the note can be reached from it through the order number.
    b.insert("KORVA_VEN.CONTAINER",
             {{"ID_CONTAINER", id * 10},
              {"SEQUENCIAL_PEDIDO", id},
              {"ID_INVOICE", id},
              {"EXPORTACAO_INDIRETA", indireta ? 1 : 0},
              {"ID_ENTIDADE_FORNECEDOR", indireta ? db::Value(fornecedor) : db::Value()}});
}

// March goes first because it inserts the country that the December export also names. December's
// own notes are added after March's queries have picked out the documents they need.
void addEfdBlocosE1Demo(db::Connection &conn, Builder &b, const DemoIds &ids) {
    marco(conn, b);
    dezembro(conn, b, ids);
}

} // namespace erpdb
