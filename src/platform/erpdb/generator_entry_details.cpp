// The process and the documents of an entry typed on the month's assessment: the other credit
// of a balance moved from another establishment, with the act that grants it and the purchase
// notes it comes from; and a CT-e and an NF-e bought from another state whose rate
// differential the company declares on the documents. Placed by index, not drawn.
#include "completion.h"
#include "functions.h"
#include "generator_cases.h"

#include "db/datetime.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace erpdb {
namespace {

constexpr long kFirstNumber = 800000; // the documents' numbers of these cases

// An NF-e of the entry, with one item per material and amount.
struct Document {
    long number;
    int day;
    std::vector<std::pair<long, double>> items;
};

// A purchase from São Paulo bound to the company's use: the supplier's 7 % in the other
// amounts and the differential to the internal 17 % due under the item's code, with the book
// note that declares it.
struct Purchase {
    const char *supplier, *cnpjBase, *model, *description, *text;
    long offset; // from kFirstNumber: the document's number and its book note's id
    int day;
    long material;
    std::string ncm;
    double amount, differential, base;
    double presumed; // the presumed credit of 3 % on the amount, when not 0
};

void buyWithDifferential(Builder &b, const GeneratorOptions &o, const Purchase &p) {
    db::Connection &c = b.connection();
    EntityData supplier;
    supplier.name = p.supplier;
    supplier.cpfCnpj = cnpjWithCheckDigits(p.cnpjBase);
    supplier.stateReg = "ISENTO";
    supplier.uf = "SP";
    supplier.municipality = 3550308;
    supplier.supplier = true;
    NoteData n;
    n.company = o.companyCode;
    n.entity = b.addEntity(supplier);
    n.model = p.model;
    n.number = kFirstNumber + p.offset;
    n.issued = db::dates::encode(o.year, o.month, p.day);
    n.extra = {{"CHAVE_ACESSO",
                std::string(p.model) == "57"
                    ? cteAccessKey(35, o.year, o.month, supplier.cpfCnpj, 1, n.number, n.number)
                    : accessKey("SP", o.year, o.month, supplier.cpfCnpj, p.model, 1, n.number, 1)},
               {"MODALIDADE_FRETE", 1}};
    ItemData i;
    i.material = p.material;
    i.description = p.description;
    i.ncm = p.ncm;
    i.cfop = 2556;
    i.unit = "UN";
    i.unitPrice = p.amount;
    i.cstIcms = "090";
    i.extra = {{"VALOR_ICMS_ISENTAS", 0.0},         {"VALOR_ICMS_OUTRAS", p.amount},
               {"DIFERENCIAL_ALIQUOTA_ICMS", 10.0}, {"ALIQUOTA_ICMS_DIFERENCIAL", 10.0},
               {"VALOR_DIFAL", p.differential},     {"VALOR_ICMS_DIFERENCIAL", p.differential},
               {"COD_AJUSTE_DIFAL", "MS40000001"}};
    if (p.base > 0)
        i.extra["BASE_CALCULO_ICMS_DIFERENCIAL"] = p.base;
    if (p.presumed > 0)
        for (const auto &[column, value] :
             std::initializer_list<std::pair<const char *, db::Value>>{
                 {"COD_AJUSTE_CREDITO_PRESUMIDO", "MS10000001"},
                 {"BASE_CREDITO_PRESUMIDO", p.amount},
                 {"ALIQUOTA_CREDITO_PRESUMIDO", 3.0},
                 {"VALOR_CREDITO_PRESUMIDO", p.presumed}})
            i.extra[column] = value;
    const long seq = b.addIncoming(n, {i});
    const long note = kFirstNumber + 1000L * o.companyCode + p.offset;
    b.insert("KORVA_FIS.OBSERVACAO_LIVRO",
             {{"ID_OBSERVACAO_LIVRO", note},
              {"ID_NOTA_FISCAL", scalar(c,
                                        "SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_ENTRADA WHERE "
                                        "SEQUENCIAL_NOTA_ENTRADA = :s",
                                        {number("s", seq)})},
              {"DESCRICAO", p.text}});
    c.execute("UPDATE KORVA_MAT.NOTA_ENTRADA SET OBSERVACAO_LIVRO = :o WHERE "
              "SEQUENCIAL_NOTA_ENTRADA = :s",
              {{"o", std::to_string(note)}, number("s", seq)});
}

// A CT-e and an NF-e bought with the rate differential, which an MS company declares on the
// documents (C197, D197) as ICMS; the NF-e also with a presumed credit, which the documents
// declare when the assessment asks for it.
void purchasesWithDifferential(Builder &b, const GeneratorOptions &o) {
    db::Connection &c = b.connection();
    if (scalar(c, "SELECT UF FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e",
               {number("e", o.companyCode)})
            .toString() != "MS")
        return;
    insertOnce(b, "KORVA_MAT.NATUREZA_OPERACAO", "CFOP",
               {{"CFOP", 2556}, {"DESCRICAO", "Compra de material para uso ou consumo"}});
    // The histories the computation books the documents' differential and presumed credit
    // under.
    const HistoryData histories[] = {{.description = "Diferencial de alíquota - uso e consumo",
                                      .type = "D",
                                      .subitem = "001.03",
                                      .adjustmentCode = "MS40000001"},
                                     {.description = "Crédito presumido das entradas",
                                      .type = "C",
                                      .subitem = "002.03",
                                      .adjustmentCode = "MS10000001"}};
    for (const HistoryData &h : histories)
        if (scalar(c,
                   "SELECT COUNT(*) FROM KORVA_FIS.HISTORICO_ICMS WHERE TIPO = :t AND "
                   "TRIM(CODIGO_AJUSTE) = :c",
                   {{"t", h.type}, {"c", h.adjustmentCode}})
                .toInteger() == 0)
            b.addHistory(h);
    const Purchase purchases[] = {
        {"Transportadora Sintética Paulista Ltda", "800000020001", "57",
         "Frete de material de uso e consumo", "Diferencial de alíquota do frete: 52,00", 3, 11,
         2090, "00000000", 520.00, 52.00, 0, 0},
        {"Equipamentos de Proteção Sintética Ltda", "800000030001", "55",
         "Luvas de proteção para uso", "Diferencial de alíquota das luvas: 37,00", 4, 12, 2091,
         "40151900", 370.00, 37.00, 370.00, 11.10},
    };
    for (const Purchase &p : purchases)
        buyWithDifferential(b, o, p);
    c.execute("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1, "
              "CONS_DIF_ALIQUOTA_C197 = 'I', GERAR_REGISTRO_D197 = 1, "
              "CONS_DIF_ALIQUOTA_D197 = 'I' WHERE CODIGO_EMPRESA = :e",
              {number("e", o.companyCode)});
}

} // namespace

void addEntryDetailCases(Builder &b, const GeneratorOptions &o) {
    db::Connection &c = b.connection();
    purchasesWithDifferential(b, o);
    // The other credit typed on the month's main assessment.
    const db::Value entry =
        scalar(c,
               "SELECT MIN(I.ID_APURACAO_ICMS_ITEM) FROM KORVA_FIS.APURACAO_ICMS_ITEM I "
               "JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS "
               "JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA "
               "WHERE A.CODIGO_EMPRESA = :e AND A.ANO = :a AND A.MES = :m AND A.TIPO = 'P' "
               "AND NVL(I.ORIGEM, 'M') = 'M' AND TRIM(I.CODIGO_AJUSTE) = E.UF || '026001'",
               {number("e", o.companyCode), number("a", o.year), number("m", o.month)});
    if (entry.isNull())
        return;
    const long item = static_cast<long>(entry.toInteger());
    b.insert("KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS",
             {{"ID_HIST_ICMS_ADICIONAIS", b.nextval("KORVA_FIS.SQ_HIST_ICMS_INF_ADICIONAL")},
              {"ID_APURACAO_ICMS_ITEM", item},
              {"DOCUMENTO_ARRECADACAO", "DAE 800001"},
              {"NUMERO_PROCESSO", "800001/" + std::to_string(o.year)},
              {"ORIGEM_PROCESSO", 1},
              {"DESCRICAO", "Transferência de saldo credor entre estabelecimentos"},
              {"DESCRICAO_COMPLEMENTAR", "Deferido pela repartição fiscal"}});

    // The notes bought from the supplier the balance came with, two materials on the first.
    EntityData supplier;
    supplier.name = "Distribuidora de Insumos Sintética Ltda";
    supplier.cpfCnpj = cnpjWithCheckDigits("800000010001");
    supplier.stateReg = "ISENTO";
    supplier.uf = "SP";
    supplier.municipality = 3550308;
    supplier.supplier = true;
    const long issuer = b.addEntity(supplier);
    std::vector<long> materials;
    {
        auto q = c.query("SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL WHERE SITUACAO = 'A' "
                         "ORDER BY CODIGO_MATERIAL",
                         {});
        while (materials.size() < 2 && q->next())
            materials.push_back(static_cast<long>(q->value(0).toInteger()));
    }
    if (materials.size() < 2)
        return;
    const long model = modelId(b, "55", true);
    const Document documents[] = {
        {kFirstNumber + 1, 3, {{materials[0], 300.00}, {materials[1], 100.00}}},
        {kFirstNumber + 2, 9, {{materials[0], 56.78}}},
    };
    for (const Document &d : documents) {
        const long id = b.nextval("KORVA_FIS.SQ_HIST_ICMS_DOCS");
        b.insert("KORVA_FIS.HISTORICO_ICMS_DOC",
                 {{"ID_HISTORICO_ICMS_DOC", id},
                  {"ID_APURACAO_ICMS_ITEM", item},
                  {"ID_ENTIDADE_EMITENTE", issuer},
                  {"NUMERO_DOCUMENTO", d.number},
                  {"TIPO", "E"},
                  {"SERIE", "1"},
                  {"EMISSAO", db::dates::encode(o.year, o.month, d.day)},
                  {"CHAVE_ACESSO",
                   accessKey(supplier.uf, o.year, o.month, supplier.cpfCnpj, "55", 1, d.number, 1)},
                  {"MODELO", std::to_string(model)}});
        for (const auto &[material, value] : d.items)
            b.insert("KORVA_FIS.HISTORICO_ICMS_DOC_ITENS",
                     {{"ID_DOC_ITEM", b.nextval("KORVA_FIS.SQ_HIST_ICMS_DOC_ITENS")},
                      {"ID_HISTORICO_ICMS_DOC", id},
                      {"CODIGO_MATERIAL", material},
                      {"VALOR_AJUSTE", value}});
    }
}

} // namespace erpdb
