// The cases of a real month, placed by index rather than drawn, so that they do not move the
// ordinary notes' draws.
#include "generator_cases.h"

#include "functions.h"

#include "db/datetime.h"

#include <algorithm>
#include <optional>

namespace erpdb {
namespace {

constexpr int kFreight = 2090; // the freight service bought on CT-e

// The natures of the CFOPs the cases add.
constexpr std::pair<int, const char *> kCaseNatures[] = {
    {1352, "Aquisição de serviço de transporte por estabelecimento industrial"},
    {2352, "Aquisição de serviço de transporte por estabelecimento industrial"},
    {5102, "Venda de mercadoria adquirida ou recebida de terceiros"},
    {5353, "Prestação de serviço de transporte a estabelecimento comercial"},
    {6401, "Venda de produção do estabelecimento em operação com produto sujeito ao regime de "
           "substituição tributária"},
};

long noteId(db::Connection &c, const char *table, const char *key, long seq) {
    return static_cast<long>(
        scalar(c, std::string("SELECT ID_NOTA_FISCAL FROM ") + table + " WHERE " + key + " = :s",
               {{"s", seq, db::DataType::Float}})
            .toInteger());
}

} // namespace

db::Value scalar(db::Connection &c, const std::string &sql, const db::Binds &binds) {
    auto q = c.query(sql, binds);
    return q->next() ? q->value(0) : db::Value();
}

db::Bind number(const char *name, long long v) {
    return {name, static_cast<double>(v), db::DataType::Float};
}

bool hasRow(db::Connection &c, const std::string &table, const std::string &key,
            const db::Value &value) {
    return scalar(c, "SELECT COUNT(*) FROM " + table + " WHERE " + key + " = :k", {{"k", value}})
               .toInteger() > 0;
}

bool insertOnce(Builder &b, const std::string &table, const std::string &key,
                const Columns &columns) {
    if (hasRow(b.connection(), table, key, columns.at(key)))
        return false;
    b.insert(table, columns);
    return true;
}

bool insertMaterialOnce(Builder &b, int code, const char *name, const char *ncm, const char *unit,
                        const char *itemType) {
    Columns columns{{"CODIGO_MATERIAL", code},
                    {"NOME", name},
                    {"NCM", ncm},
                    {"UNIDADE_MEDIDA", unit},
                    {"SITUACAO", "A"}};
    if (itemType)
        columns.emplace("TIPO_ITEM", itemType);
    return insertOnce(b, "KORVA_MAT.MATERIAL", "CODIGO_MATERIAL", columns);
}

ItemData caseItem(int material, const char *name, int cfop, double quantity, double price,
                  double rate, const char *ncm, const char *unit) {
    ItemData i;
    i.material = material;
    i.description = name;
    i.ncm = ncm;
    i.cfop = cfop;
    i.quantity = quantity;
    i.unitPrice = price;
    i.icmsRate = rate;
    i.unit = unit;
    return i;
}

void addEveryCase(Builder &b, const GeneratorOptions &o,
                  const std::vector<std::pair<long, std::string>> &parties, bool newCompany) {
    db::Connection &c = b.connection();
    // The first generation books the notes of a category flagged for it, the CT-e of one of
    // model 57.
    const std::optional<long> book =
        o.bookCategories ? std::optional<long>(kBookCategory) : std::nullopt;
    std::optional<long> freightBook;
    if (o.bookCategories) {
        freightBook = kBookCategory + 1;
        if (!hasRow(c, "KORVA_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA",
                    *freightBook)) {
            Columns cat{{"SEQUENCIAL_CATEGORIA_ENTRADA", *freightBook},
                        {"DESCRICAO", "Fretes gerados"},
                        {"LIVRO_FISCAL", 1},
                        {"ID_MODELO_DOCUMENTO_EFD",
                         scalar(c, "SELECT MIN(ID_MODELO_DOCUMENTO_EFD) FROM "
                                   "KORVA_FIS.MODELO_DOCUMENTO_EFD WHERE CODIGO = '57'")}};
            for (const char *r : {"0150", "D100", "D190"})
                cat[std::string("EFD_REGISTRO") + r] = 1;
            b.insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", cat);
        }
    }
    // At least one of each kind of observation.
    const int n = std::max(3, o.documents / 50);
    const int days = db::dates::daysInMonth(o.year, o.month);
    auto day = [&](int k) { return db::dates::encode(o.year, o.month, 1 + k % days); };
    auto party = [&](int k) { return parties[static_cast<size_t>(k) % parties.size()]; };
    for (const auto &[cfop, text] : kCaseNatures)
        insertOnce(b, "KORVA_MAT.NATUREZA_OPERACAO", "CFOP", {{"CFOP", cfop}, {"DESCRICAO", text}});
    insertMaterialOnce(b, kFreight, "Frete sobre compras", "00000000", "UN");
    insertOnce(b, "KORVA_MAT.UNIDADE_MEDIDA", "UNIDADE_MEDIDA",
               {{"UNIDADE_MEDIDA", "UN"}, {"DESCRICAO", "Unidade"}});

    std::vector<int> companies{o.companyCode};
    if (newCompany) {
        // The cold store: a second code of the CNPJ, in the same city, with its own notes.
        auto q = c.query("SELECT RAZAO_SOCIAL, CGC, INSCRICAO_ESTADUAL, UF, CODIGO_MUNICIPIO, "
                         "CIDADE, CEP FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :c",
                         {{"c", o.companyCode, db::DataType::Float}});
        if (q->next()) {
            CompanyData second;
            second.code = o.companyCode + 1;
            second.name = q->value(0).toString() + " - Câmara Fria";
            second.cnpj = q->value(1).toString();
            second.stateReg = q->value(2).toString();
            second.uf = q->value(3).toString();
            second.municipality = static_cast<int>(q->value(4).toInteger());
            second.city = q->value(5).toString();
            second.cep = q->value(6).toString();
            second.extra = {{"ENDERECO", "Rodovia Sintética, km 9"},
                            {"NUMERO", "9"},
                            {"BAIRRO", "Distrito Industrial"}};
            q.reset();
            b.addCompany(second);
            b.insert("KORVA_FIS.FILIAL",
                     {{"CODIGO_EMPRESA", o.companyCode}, {"CODIGO_EMPRESA_FILIAL", second.code}});
            companies.push_back(second.code);
        }
    }

    long number = 400000;
    // A note of the month's day `k` under the next number.
    auto note = [&](int company, long entity, int k, std::optional<long> category) {
        NoteData d;
        d.category = category;
        d.company = company;
        d.entity = entity;
        d.number = ++number;
        d.issued = day(k);
        return d;
    };
    for (int k = 0; k < n; ++k) {
        const auto &[entity, uf] = party(k);
        const bool interstate = uf != o.state;
        for (int company : companies) {
            // A sale with a carrier, paid in cash, and its book observation: a text, a blank or
            // no text at all, in turn.
            NoteData s = note(company, entity, k, book);
            s.extra = {{"ORIGEM", "NF"},
                       {"ID_ENTIDADE_TRANSPORTADORA", party(k + 1).first},
                       {"MODALIDADE_FRETE", 0},
                       {"FORMA_PAGAMENTO", k % 2}};
            const long seq = b.addOutgoing(
                s, {caseItem(2002, "Alcatra bovina resfriada", interstate ? 6101 : 5101, 100 + k,
                             40.5, interstate ? 12 : 17)});
            const db::Value text = k % 3 == 0   ? db::Value("Venda com transporte contratado")
                                   : k % 3 == 1 ? db::Value(" ")
                                                : db::Value();
            b.insert("KORVA_FIS.OBSERVACAO_LIVRO",
                     {{"ID_OBSERVACAO_LIVRO", 900000 + number},
                      {"ID_NOTA_FISCAL",
                       noteId(c, "KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", seq)},
                      {"DESCRICAO", text}});
        }
        // A denied NF-e.
        NoteData denied = note(o.companyCode, entity, k + 1, book);
        denied.situation = "G";
        denied.extra = {{"ORIGEM", "NF"}};
        b.addOutgoing(denied, {caseItem(2003, "Picanha bovina congelada", 5101, 10, 70, 17)});
        // The freight of a purchase on a CT-e, the last one cancelled; the purchase on credit
        // with its title.
        NoteData cte = note(o.companyCode, party(k + 2).first, k + 2, freightBook);
        cte.model = "57";
        cte.situation = k == n - 1 && n > 1 ? "C" : "N";
        ItemData freight = caseItem(kFreight, "Frete sobre compras", interstate ? 2352 : 1352, 1,
                                    850 + 10 * k, 12);
        freight.ncm = "00000000";
        freight.unit = "UN";
        b.addIncoming(cte, {freight});
        NoteData purchase = note(o.companyCode, entity, k + 2, book);
        purchase.extra = {{"ORIGEM", "NF"}, {"FORMA_PAGAMENTO", 1}};
        const long bought = b.addIncoming(
            purchase, {caseItem(2001, "Carcaça bovina resfriada", interstate ? 2101 : 1101, 500,
                                19.5, interstate ? 12 : 17)});
        b.insert("KORVA_FIN.TITULO_PAGAR",
                 {{"SEQUENCIAL_TITULO_PAGAR", b.nextval("KORVA_FIN.SQ_TITULO_PAGAR")},
                  {"CODIGO_EMPRESA", o.companyCode},
                  {"ID_ENTIDADE", entity},
                  {"DOCUMENTO", std::to_string(number) + "-1"},
                  {"DATA_EMISSAO", day(k + 2)},
                  {"DATA_VENCIMENTO", db::dates::addMonths(day(k + 2), 1)},
                  {"VALOR", 9750.0},
                  {"ID_NOTA_FISCAL",
                   noteId(c, "KORVA_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", bought)},
                  {"TIPO_TITULO", "DUP"}});
    }
    // A sale into São Paulo with the ST withheld for it.
    {
        NoteData st = note(o.companyCode, party(0).first, 3, book);
        st.extra = {{"ORIGEM", "NF"}};
        ItemData i = caseItem(2004, "Costela bovina congelada", 6401, 300, 24.0, 12);
        i.cstIcms = "010";
        i.stValue = 432.0;
        i.extra = {{"BASE_CALCULO_ICMS_ST", 9000.0}, {"ALIQUOTA_ICMS_ST", 18.0}, {"UF_ST", "SP"}};
        b.addOutgoing(st, {i});
    }
    // A voided range of NF-e numbers and a voided CT-e number.
    b.insert("KORVA_MAT.INUTILIZACAO_NFE",
             {{"ID_INUTILIZACAO_NFE", static_cast<long>(900000 + o.seed % 1000)},
              {"CODIGO_EMPRESA", o.companyCode},
              {"SERIE", "1"},
              {"NUMERO_INICIAL", number + 1},
              {"NUMERO_FINAL", number + 2},
              {"DATA_INUTILIZACAO", day(20)}});
    b.insert("KORVA_FIS.CTE_INUTILIZADO", {{"CODIGO_EMPRESA", o.companyCode},
                                           {"SERIE", "1"},
                                           {"NUMERO", number + 3},
                                           {"DATA_CRIACAO", day(20)}});
    addBillsAndCoupons(b, o);
    addAssessmentCases(b, o);
    addBlockKCases(b, o, parties);
    addStRefundCase(b, o, parties);
    addEntryDetailCases(b, o);
}

} // namespace erpdb
