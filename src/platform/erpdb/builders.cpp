#include "builders.h"

#include "functions.h"

#include "db/datetime.h"
#include "db/error.h"
#include "db/numtext.h"

#include <cmath>

namespace erpdb {

double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

void Builder::insert(const std::string &table, const Columns &columns) {
    std::string names, values;
    db::Binds binds;
    int i = 0;
    for (const auto &[name, value] : columns) {
        const std::string bind = "p" + std::to_string(i++);
        names += (names.empty() ? "" : ", ") + name;
        values += (values.empty() ? ":" : ", :") + bind;
        binds.push_back({bind, value, value.type()});
    }
    conn_.execute("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")", binds);
}

long Builder::nextval(const std::string &sequence) {
    auto cur = conn_.query("SELECT " + sequence + ".NEXTVAL FROM DUAL", {});
    if (!cur->next())
        throw db::Error("sequence " + sequence + " gave no value");
    return static_cast<long>(cur->value(0).toInteger());
}

void Builder::addCompany(const CompanyData &c) {
    Columns cols{{"CODIGO_EMPRESA", c.code},
                 {"RAZAO_SOCIAL", c.name},
                 {"FANTASIA", c.name},
                 {"CGC", onlyDigits(c.cnpj)},
                 {"INSCRICAO_ESTADUAL", c.stateReg},
                 {"UF", c.uf},
                 {"CODIGO_MUNICIPIO", c.municipality},
                 {"CIDADE", c.city},
                 {"CEP", c.cep},
                 {"TIPO_PESSOA", c.personType},
                 {"VERSAO_PREF", "0210"},
                 {"PERFIL_EFD", "A"},
                 {"GERA_BLOCO_1010_EFD_FISCAL", 1},
                 {"GERA_BLOCO_1400", 0},
                 {"GERAR_REGISTRO_C197", 1},
                 {"SITUACAO", "A"}};
    for (const auto &[k, v] : c.extra)
        cols[k] = v;
    insert("KORVA_FIS.EMPRESA", cols);
    // The city under the IBGE code as its own code, and the CEP in it; companies of one city
    // share them.
    conn_.execute("INSERT INTO KORVA_FIN.CIDADE (CODIGO_MUNICIPIO, NOME, UF, "
                  "CODIGO_MUNICIPIO_IBGE, ID_CIDADE, CODIGO, DESCRICAO) SELECT :m, :n, :u, :m, "
                  ":m, :m, :n FROM DUAL WHERE NOT EXISTS "
                  "(SELECT 1 FROM KORVA_FIN.CIDADE C WHERE C.CODIGO_MUNICIPIO = :m)",
                  {{"m", c.municipality, db::DataType::Integer},
                   {"n", c.city, db::DataType::Text},
                   {"u", c.uf, db::DataType::Text}});
    const db::Value cep = cols.at("CEP");
    if (!cep.isNull())
        conn_.execute(
            "INSERT INTO KORVA_FIN.CEP (CEP, CODIGO_MUNICIPIO, ID_CIDADE) SELECT :c, :m, "
            ":m FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM KORVA_FIN.CEP P WHERE P.CEP = :c)",
            {{"c", cep, db::DataType::Text}, {"m", c.municipality, db::DataType::Integer}});
}

long Builder::addEntity(const EntityData &e) {
    const long id = nextval("KORVA_VEN.SQ_ENTIDADE");
    Columns cols{{"ID_ENTIDADE", id},
                 {"CODIGO_ENTIDADE", id},
                 {"NOME", e.name},
                 {"FANTASIA", e.name},
                 {"TIPO_PESSOA", e.personType},
                 {"TIPO_ENTIDADE", e.personType},
                 {"CPF_CNPJ", onlyDigits(e.cpfCnpj)},
                 {"RG_INSCRICAO", e.stateReg},
                 {"UF", e.uf},
                 {"CODIGO_MUNICIPIO", e.municipality ? db::Value(e.municipality) : db::Value()},
                 {"CODIGO_PAIS", e.personType == "E" ? 0 : 1058},
                 {"SIMPLES_NACIONAL", 0},
                 {"SITUACAO", "A"}};
    for (const auto &[k, v] : e.extra)
        cols[k] = v;
    insert("KORVA_VEN.ENTIDADE", cols);
    if (e.supplier)
        insert("KORVA_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", id},
                                        {"ID_ENTIDADE", id},
                                        {"RAZAO_SOCIAL", e.name},
                                        {"UF", e.uf},
                                        {"SITUACAO", "A"}});
    if (e.customer)
        insert("KORVA_FIN.CLIENTE", {{"CODIGO_CLIENTE", id},
                                     {"ID_ENTIDADE", id},
                                     {"RAZAO_SOCIAL", e.name},
                                     {"UF", e.uf},
                                     {"SITUACAO", "A"}});
    return id;
}

namespace {

// The amounts an item derives when they are not given.
struct ItemAmounts {
    double total, icmsBase, icms, ipi, accounting;
};

ItemAmounts amountsOf(const ItemData &it) {
    ItemAmounts a;
    a.total = round2(it.quantity * it.unitPrice - it.discount);
    a.icmsBase = it.icmsBase.value_or(it.icmsRate > 0 ? a.total : 0);
    a.icms = it.icmsValue.value_or(round2(a.icmsBase * it.icmsRate / 100));
    a.ipi = it.ipiValue.value_or(round2(a.total * it.ipiRate / 100));
    const double expenses =
        it.extra.count("DESPESAS_ACESSORIAS") ? it.extra.at("DESPESAS_ACESSORIAS").toFloat() : 0.0;
    a.accounting = round2(a.total + a.ipi + it.stValue + expenses);
    return a;
}

// The note's total: what its items add to the accounting value (goods, IPI, ST, expenses).
double noteTotal(const std::vector<ItemData> &items, const std::vector<ItemData> &services = {}) {
    double sum = 0;
    for (const auto *list : {&items, &services})
        for (const ItemData &it : *list)
            sum += amountsOf(it).accounting;
    return round2(sum);
}

} // namespace

long Builder::addNote(const std::string &header, const std::string &key, const std::string &seq,
                      const NoteData &n, bool incoming, double total) {
    const long id = nextval(seq);
    const bool electronic = n.model == "55" || n.model == "65" || n.model == "57";
    Columns cols{{key, id},
                 {"ID_NOTA_FISCAL", nextval("KORVA_NFE.SQ_NOTA_FISCAL")},
                 {"CODIGO_EMPRESA", n.company},
                 {"ID_ENTIDADE", n.entity ? db::Value(n.entity) : db::Value()},
                 {"MODELO", n.model},
                 {"ESPECIE", electronic ? (n.model == "57" ? "CTE" : "NFE") : "NF"},
                 {"SERIE", n.series},
                 {"DOCUMENTO", n.number},
                 {"DATA_EMISSAO", n.issued},
                 {"DATA_SAIDA_ENTRADA", n.entered.value_or(n.issued)},
                 {"SITUACAO", n.situation},
                 {"SITUACAO_NFE", electronic ? (n.situation == "N" ? "A" : n.situation) : ""},
                 {"FORMA_EMISSAO", "1"},
                 {"EMISSAO_PROPRIA", (incoming ? n.ownIssue : true) ? 1 : 0},
                 {"VALOR_TOTAL", total}};
    if (n.category)
        cols[incoming ? "SEQUENCIAL_CATEGORIA_ENTRADA" : "CATEGORIA"] = *n.category;
    for (const auto &[k, v] : n.extra)
        cols[k] = v;
    insert(header, cols);
    return id;
}

void Builder::addItem(const std::string &table, const std::string &key, long note, int index,
                      const ItemData &it) {
    const auto [total, icmsBase, icms, ipi, accounting] = amountsOf(it);
    Columns cols{{"ID_ITEM_NOTA", nextval("KORVA_NFE.SQ_ITEM_NOTA")},
                 {key, note},
                 {"SEQUENCIA", index},
                 {"CODIGO_MATERIAL", it.material},
                 {"CODIGO_PRODUTO", it.material},
                 {"DESCRICAO", it.description},
                 {"NCM", it.ncm},
                 {"QUANTIDADE", it.quantity},
                 {"UNIDADE_MEDIDA", it.unit},
                 {"VALOR_UNITARIO", it.unitPrice},
                 {"VALOR_DESCONTO", it.discount},
                 {"TOTAL_ITEM", total},
                 {"VALOR_CONTABIL", accounting},
                 {"CFOP", it.cfop},
                 {"CST_ICMS", it.cstIcms},
                 {"BASE_CALCULO_ICMS", icmsBase},
                 {"ALIQUOTA_ICMS", it.icmsRate},
                 {"VALOR_ICMS", icms},
                 {"VALOR_ICMS_ISENTAS", icmsBase == 0 && it.icmsRate == 0 ? total : 0.0},
                 {"VALOR_ICMS_OUTRAS", 0.0},
                 {"BASE_CALCULO_IPI", it.ipiRate > 0 ? total : 0.0},
                 {"ALIQUOTA_IPI", it.ipiRate},
                 {"VLR_IPI_ITEM", ipi},
                 {"VALOR_ICMS_ST", it.stValue},
                 {"CONFERIDO", 0}};
    for (const auto &[k, v] : it.extra)
        cols[k] = v;
    insert(table, cols);
}

long Builder::addIncoming(const NoteData &n, const std::vector<ItemData> &items) {
    const long id = addNote("KORVA_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA",
                            "KORVA_MAT.SQ_NOTA_ENTRADA", n, true, noteTotal(items));
    int i = 0;
    for (const auto &it : items)
        addItem("KORVA_MAT.ITEM_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA", id, ++i, it);
    return id;
}

long Builder::addOutgoing(const NoteData &n, const std::vector<ItemData> &items,
                          const std::vector<ItemData> &services) {
    const long id = addNote("KORVA_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA",
                            "KORVA_MAT.SQ_NOTA_SAIDA", n, false, noteTotal(items, services));
    int i = 0;
    for (const auto &it : items)
        addItem("KORVA_VEN.ITEM_SAIDA_PRODUTO", "SEQUENCIAL_NOTA_SAIDA", id, ++i, it);
    for (const auto &it : services)
        addItem("KORVA_MAT.ITEM_NOTA_SERVICO", "SEQUENCIAL_NOTA_SAIDA", id, ++i, it);
    return id;
}

long Builder::addHistory(const HistoryData &h) {
    const long id = h.id ? h.id : nextval("KORVA_FIS.SQ_HISTORICO_ICMS");
    // A number ("2.18", "002.99"), as the column holds it.
    const auto numero = db::numbers::parse(h.subitem);
    const db::Value subitem = numero ? db::Value(*numero) : db::Value();
    insert("KORVA_FIS.HISTORICO_ICMS", {{"ID_HISTORICO_ICMS", id},
                                        {"DESCRICAO", h.description},
                                        {"CODIGO_SUBITEM", subitem},
                                        {"CODIGO_AJUSTE", h.adjustmentCode},
                                        {"TIPO", h.type},
                                        {"ESTORNO", h.reversal ? 1 : 0},
                                        {"EXTRA_APURACAO", h.extraAssessment ? 1 : 0},
                                        {"EFD_GIA", h.efdGia ? 1 : 0},
                                        {"DIEF", 0}});
    return id;
}

long Builder::addAssessment(int company, int year, int month, const Columns &extra) {
    const long id = nextval("KORVA_FIS.SQ_APURACAO_ICMS");
    const auto start = db::dates::encode(year, month, 1);
    Columns cols{{"ID_APURACAO_ICMS", id},
                 {"CODIGO_EMPRESA", company},
                 {"ANO", year},
                 {"MES", month},
                 {"DATA_INICIAL", start},
                 {"DATA_FINAL", db::dates::lastDay(start)},
                 {"TIPO", "P"},
                 {"TIPO_ESCRITURACAO", 0},
                 {"ATIVIDADE_PREPONDERANTE", 0},
                 {"UTILIZA_DATA_AVERBACAO_1100", 0},
                 {"GERA_BLOCO_1400", 0},
                 {"GERA_BLOCO_K", 0},
                 {"TIPO_DOC_BLOCO_K", 0},
                 {"BLOCO_K_COMPLETO", 0},
                 {"CONSIDERA_NOTA_CANCELADA_1100", 0},
                 {"GERA_REGISTRO_C197", 1},
                 {"SAIDA_CREDITO_REGISTRO_E110", 1},
                 {"SAIDA_REGISTRO_E111", 0},
                 {"DEVOLUCAO_SAIDA_DEBITO_E110", 1},
                 {"DEVOLUCAO_SAIDA_CREDITO_E110", 1},
                 {"DEVOLUCAO_SAIDA_E111", 1}};
    for (const char *amount : {"ESTORNO_CREDITO", "ESTORNO_DEBITO", "SALDO_CREDOR_PERIODO_ANTERIOR",
                               "DEDUCAO", "IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR",
                               "VALOR_SAIDA", "VALOR_ENTRADA", "SALDO_DEVEDOR", "TOTAL_DEBITO",
                               "TOTAL_CREDITO", "VALOR_SAIDA_SUBST", "VALOR_ENTRADA_SUBST"})
        cols[amount] = 0.0;
    for (const auto &[k, v] : extra)
        cols[k] = v;
    insert("KORVA_FIS.APURACAO_ICMS", cols);
    return id;
}

long Builder::addPartial(long mainId, int company, db::DateTime start, db::DateTime end,
                         const std::string &uf) {
    const auto p = db::dates::decode(start);
    const long id = addAssessment(company, p.year, p.month,
                                  {{"DATA_INICIAL", start}, {"DATA_FINAL", end}, {"UF", uf}});
    insert("KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS",
           {{"ID_RELACIONAMENTO_APURACAO", nextval("KORVA_FIS.SQ_RELACIONA_APURACAO_ICMS")},
            {"ID_APURACAO_ICMS_PARCIAL", id},
            {"ID_APURACAO_ICMS_PRINCIPAL", mainId}});
    return id;
}

long Builder::addAdjustment(long assessment, long history, double value, const Columns &extra) {
    const long id = nextval("KORVA_FIS.SQ_APURACAO_ICMS_ITEM");
    Columns cols{{"ID_APURACAO_ICMS_ITEM", id},
                 {"ID_APURACAO_ICMS", assessment},
                 {"ID_HISTORICO_ICMS", history},
                 {"VALOR", value},
                 {"ORIGEM", "M"},
                 {"AUTOMATICO", 0}};
    for (const auto &[k, v] : extra)
        cols[k] = v;
    insert("KORVA_FIS.APURACAO_ICMS_ITEM", cols);
    return id;
}

void Builder::addUser(const std::string &user, bool noInsert, bool noUpdate, bool noDelete,
                      const std::vector<int> &companies, bool allCompanies) {
    insert("KORVA.USUARIO_DIREITO", {{"USUARIO", user},
                                     {"NOME", user},
                                     {"NO_INSERT", noInsert ? 1 : 0},
                                     {"NO_UPDATE", noUpdate ? 1 : 0},
                                     {"NO_DELETE", noDelete ? 1 : 0},
                                     {"TODAS_EMPRESAS", allCompanies ? 1 : 0}});
    for (int c : companies)
        insert("KORVA.USUARIO_EMPRESA", {{"USUARIO", user}, {"CODIGO_EMPRESA", c}});
}

db::Value demoValue(db::Connection &c, const std::string &sql, const db::Binds &binds) {
    auto cur = c.query(sql, binds);
    if (!cur->next() || cur->value(0).isNull())
        throw db::Error("Demo: no row for " + sql);
    return cur->value(0);
}

} // namespace erpdb
