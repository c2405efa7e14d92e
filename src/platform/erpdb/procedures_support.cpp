#include "procedures_support.h"

#include "db/ascii.h"
#include "db/datetime.h"
#include "db/error.h"
#include "db/numtext.h"

#include <algorithm>

namespace erpdb::procedures {

namespace {

std::string upper(const std::string &s) {
    return db::ascii::upper(s);
}

const db::Value kNull;

} // namespace

const db::Value &Row::operator[](const std::string &column) const {
    auto it = values.find(upper(column));
    return it == values.end() ? kNull : it->second;
}

double Row::number(const std::string &column) const {
    const db::Value &v = (*this)[column];
    return v.isNull() ? 0.0 : v.toFloat();
}

long long Row::integer(const std::string &column) const {
    const db::Value &v = (*this)[column];
    return v.isNull() ? 0 : static_cast<long long>(db::numbers::roundDecimal(v.toFloat(), 0));
}

std::string Row::text(const std::string &column) const {
    return (*this)[column].toString();
}

db::Binds binds(std::initializer_list<std::pair<const char *, db::Value>> list) {
    db::Binds out;
    for (const auto &[name, value] : list)
        out.push_back(db::Bind{name, value, db::DataType::Unknown});
    return out;
}

std::vector<Row> fetch(db::Connection &c, const std::string &sql, const db::Binds &b) {
    std::vector<Row> rows;
    auto cursor = c.query(sql, b);
    while (cursor->next()) {
        Row r;
        for (int i = 0; i < cursor->columnCount(); ++i)
            r.values[upper(cursor->column(i).name)] = cursor->value(i);
        rows.push_back(std::move(r));
    }
    return rows;
}

std::optional<Row> fetchOne(db::Connection &c, const std::string &sql, const db::Binds &b) {
    auto rows = fetch(c, sql, b);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

double money(double v) {
    return db::numbers::roundDecimal(v, 2);
}

double percentOf(double v, double percent) {
    return money(db::numbers::clean(v * percent / 100.0));
}

std::vector<int> companiesOf(db::Connection &c, int company, bool consolidate) {
    std::vector<int> codes;
    if (consolidate) {
        for (const Row &r : fetch(c,
                                  "SELECT E.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA E, "
                                  "KORVA_FIS.EMPRESA P WHERE P.CODIGO_EMPRESA = :EMPRESA "
                                  "AND TRIM(E.CGC) = TRIM(P.CGC) ORDER BY E.CODIGO_EMPRESA",
                                  binds({{"EMPRESA", company}})))
            codes.push_back(static_cast<int>(r.integer("CODIGO_EMPRESA")));
    }
    if (std::find(codes.begin(), codes.end(), company) == codes.end())
        codes.push_back(company);
    return codes;
}

std::string inList(const std::vector<int> &codes) {
    std::string r = "(";
    for (size_t i = 0; i < codes.size(); ++i)
        r += (i ? ", " : "") + std::to_string(codes[i]);
    return r + ")";
}

Assessment loadAssessment(db::Connection &c, long long id, bool consolidate) {
    auto row = fetchOne(c,
                        "SELECT A.ID_APURACAO_ICMS, A.CODIGO_EMPRESA, A.DATA_INICIAL, "
                        "A.DATA_FINAL, A.DATA_FECHAMENTO, E.UF FROM KORVA_FIS.APURACAO_ICMS A "
                        "LEFT JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA "
                        "WHERE A.ID_APURACAO_ICMS = :ID",
                        binds({{"ID", id}}));
    if (!row)
        throw db::Error("Apuração " + std::to_string(id) + " não encontrada.");
    Assessment a;
    a.id = id;
    a.company = static_cast<int>(row->integer("CODIGO_EMPRESA"));
    if ((*row)["DATA_INICIAL"].isNull() || (*row)["DATA_FINAL"].isNull())
        throw db::Error("Apuração " + std::to_string(id) + " sem período informado.");
    a.start = db::dates::truncDay((*row)["DATA_INICIAL"].toDateTime());
    a.end = db::dates::truncDay((*row)["DATA_FINAL"].toDateTime());
    if (!(*row)["DATA_FECHAMENTO"].isNull())
        throw db::Error("A apuração " + std::to_string(id) +
                        " está fechada. Reabra a apuração para apurá-la novamente.");
    a.state = row->text("UF");
    a.companies = companiesOf(c, a.company, consolidate);
    return a;
}

long long mainOf(db::Connection &c, long long id) {
    auto row =
        fetchOne(c,
                 "SELECT ID_APURACAO_ICMS_PRINCIPAL FROM "
                 "KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS WHERE ID_APURACAO_ICMS_PARCIAL = :ID",
                 binds({{"ID", id}}));
    return row ? row->integer("ID_APURACAO_ICMS_PRINCIPAL") : 0;
}

std::string outsidePartials(long long mainId, const std::string &dateColumn) {
    return "NOT EXISTS (SELECT 1 FROM KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS RP, "
           "KORVA_FIS.APURACAO_ICMS PA WHERE RP.ID_APURACAO_ICMS_PRINCIPAL = " +
           std::to_string(mainId) +
           " AND PA.ID_APURACAO_ICMS = RP.ID_APURACAO_ICMS_PARCIAL AND TRUNC(" + dateColumn +
           ") BETWEEN TRUNC(PA.DATA_INICIAL) AND TRUNC(PA.DATA_FINAL))";
}

std::string documentScope(const std::vector<int> &companies, const std::string &alias,
                          bool outgoing, long long mainId) {
    const std::string a = alias + ".";
    const std::string dateColumn = outgoing ? "DATA_EMISSAO" : "DATA_SAIDA_ENTRADA";
    std::string r = a + "CODIGO_EMPRESA IN " + inList(companies) + " AND TRUNC(" + a + dateColumn +
                    ") BETWEEN :INICIO AND :FIM AND NVL(" + a +
                    "COD_SIT, '00') NOT IN ('02', '03', '04', '05')";
    if (outgoing)
        r += " AND NVL(" + a + "SITUACAO_NFE, 'X') NOT IN ('C', 'G')";
    if (mainId)
        r += " AND " + outsidePartials(mainId, a + dateColumn);
    return r;
}

std::string salesReturn(const std::string &alias) {
    const std::string cfop = alias + ".CFOP";
    return "(SUBSTR(" + cfop + ", 1, 1) IN ('1', '2') AND SUBSTR(" + cfop +
           ", 2, 3) IN ('201', '202', '203', '204', '208', '209', '410', '411', '660', '661', "
           "'662'))";
}

std::string withBookNote(const std::string &alias) {
    return "EXISTS (SELECT 1 FROM KORVA_FIS.OBSERVACAO_LIVRO O WHERE O.ID_NOTA_FISCAL = " + alias +
           ".ID_NOTA_FISCAL)";
}

std::string adjustmentCode(db::Connection &c, const db::Value &history) {
    if (history.isNull())
        return "";
    auto row = fetchOne(c, "SELECT * FROM KORVA_FIS.HISTORICO_ICMS WHERE ID_HISTORICO_ICMS = :H",
                        binds({{"H", history}}));
    if (!row)
        throw db::Error("Histórico " + history.toString() + " não cadastrado.");
    return row->text("CODIGO_AJUSTE");
}

long long nextKey(db::Connection &c, const std::string &sequence, const std::string &table,
                  const std::string &keyColumn) {
    try {
        auto row = fetchOne(c, "SELECT " + sequence + ".NEXTVAL N FROM DUAL");
        if (row)
            return row->integer("N");
    } catch (const db::Error &) {
        // A database without the sequence: keys above the largest one are free as well.
    }
    auto row = fetchOne(c, "SELECT NVL(MAX(" + keyColumn + "), 0) + 1 N FROM " + table);
    return row ? row->integer("N") : 1;
}

int argInt(const db::ProcedureCall &call, const char *name, int position) {
    auto v = call.optionalArg(name, position);
    if (!v || v->isNull())
        return 0;
    return static_cast<int>(db::numbers::roundDecimal(v->toFloat(), 0));
}

long long argId(const db::ProcedureCall &call, const char *name, int position) {
    auto v = call.optionalArg(name, position);
    if (!v || v->isNull())
        return 0;
    return static_cast<long long>(db::numbers::roundDecimal(v->toFloat(), 0));
}

db::DateTime argDate(const db::ProcedureCall &call, const char *name, int position) {
    const db::Value &v = call.arg(name, position);
    if (v.isNull())
        throw db::Error(std::string("Parâmetro ") + name + " não informado.");
    return db::dates::truncDay(v.toDateTime());
}

bool hasColumn(db::Connection &c, const std::string &table, const std::string &column) {
    try {
        c.query("SELECT " + column + " FROM " + table + " WHERE 1 = 0", {});
        return true;
    } catch (const db::Error &) {
        return false;
    }
}

void deleteEntries(db::Connection &c, const std::string &where, const db::Binds &b) {
    const std::string ids =
        "(SELECT ID_APURACAO_ICMS_ITEM FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE " + where + ")";
    c.execute("DELETE FROM KORVA_FIS.RESSARCIMENTO WHERE ID_APURACAO_ICMS_ITEM IN " + ids, b);
    c.execute(
        "DELETE FROM KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS WHERE ID_APURACAO_ICMS_ITEM IN " + ids,
        b);
    c.execute("DELETE FROM KORVA_FIS.HISTORICO_ICMS_DOC_ITENS WHERE ID_HISTORICO_ICMS_DOC IN "
              "(SELECT ID_HISTORICO_ICMS_DOC FROM KORVA_FIS.HISTORICO_ICMS_DOC "
              "WHERE ID_APURACAO_ICMS_ITEM IN " +
                  ids + ")",
              b);
    c.execute("DELETE FROM KORVA_FIS.HISTORICO_ICMS_DOC WHERE ID_APURACAO_ICMS_ITEM IN " + ids, b);
    c.execute("DELETE FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE " + where, b);
}

namespace {

std::string keyText(const db::Value &v) {
    if (v.isNull())
        return "";
    if (v.isNumber())
        return std::to_string(static_cast<long long>(db::numbers::roundDecimal(v.toFloat(), 0)));
    return v.toString();
}

std::string entryKey(const db::Value &history, const std::string &code, const std::string &kind,
                     const db::Value &source) {
    return keyText(history) + "|" + code + "|" + kind + "|" + keyText(source);
}

} // namespace

void syncEntries(db::Connection &c, long long assessmentId, const EntryRules &rules,
                 const std::vector<Entry> &wanted) {
    const bool withKind = hasColumn(c, "KORVA_FIS.APURACAO_ICMS_ITEM", "TIPO_AJUSTE");
    const std::string own = "ID_APURACAO_ICMS = :ID AND (" + rules.ownFilter + ")";
    const db::Binds id = binds({{"ID", assessmentId}});

    struct Stored {
        long long key;
        std::string match;
        bool hasDueDate;
        bool used = false;
    };
    std::vector<Stored> stored;
    for (const Row &r : fetch(c,
                              "SELECT ID_APURACAO_ICMS_ITEM, ID_HISTORICO_ICMS, CODIGO_AJUSTE, "
                              "ID_APURACAO_ICMS_ITEM_PARCIAL, DATA_VENCIMENTO" +
                                  std::string(withKind ? ", TIPO_AJUSTE" : "") +
                                  " FROM KORVA_FIS.APURACAO_ICMS_ITEM WHERE " + own +
                                  " ORDER BY ID_APURACAO_ICMS_ITEM",
                              id))
        stored.push_back(
            {r.integer("ID_APURACAO_ICMS_ITEM"),
             entryKey(r["ID_HISTORICO_ICMS"], r.text("CODIGO_AJUSTE"),
                      withKind ? r.text("TIPO_AJUSTE") : "", r["ID_APURACAO_ICMS_ITEM_PARCIAL"]),
             !r["DATA_VENCIMENTO"].isNull()});

    for (const Entry &e : wanted) {
        const std::string match =
            entryKey(e.history, e.code, withKind ? e.kind : "", e.partialSource);
        auto it = std::find_if(stored.begin(), stored.end(),
                               [&](const Stored &s) { return !s.used && s.match == match; });
        if (it != stored.end()) {
            it->used = true;
            const bool keepDate = rules.keepDueDate && it->hasDueDate;
            c.execute("UPDATE KORVA_FIS.APURACAO_ICMS_ITEM SET VALOR = :VALOR, OBSERVACAO = :OBS, "
                      "AUTOMATICO = :AUTOMATICO" +
                          std::string(keepDate ? "" : ", DATA_VENCIMENTO = :VENCIMENTO") +
                          " WHERE ID_APURACAO_ICMS_ITEM = :ITEM",
                      binds({{"VALOR", e.value},
                             {"OBS", e.note},
                             {"AUTOMATICO", e.automatic},
                             {"VENCIMENTO", e.dueDate},
                             {"ITEM", it->key}}));
            continue;
        }
        const long long key = nextKey(c, "KORVA_FIS.SQ_APURACAO_ICMS_ITEM",
                                      "KORVA_FIS.APURACAO_ICMS_ITEM", "ID_APURACAO_ICMS_ITEM");
        c.execute("INSERT INTO KORVA_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, "
                  "ID_APURACAO_ICMS, ID_HISTORICO_ICMS, OBSERVACAO, VALOR, CODIGO_AJUSTE, ORIGEM, "
                  "AUTOMATICO, ID_APURACAO_ICMS_ITEM_PARCIAL, DATA_VENCIMENTO" +
                      std::string(withKind ? ", TIPO_AJUSTE" : "") +
                      ") VALUES (:ITEM, :ID, :HISTORICO, :OBS, :VALOR, :CODIGO, :ORIGEM, "
                      ":AUTOMATICO, :PARCIAL, :VENCIMENTO" +
                      std::string(withKind ? ", :TIPO" : "") + ")",
                  binds({{"ITEM", key},
                         {"ID", assessmentId},
                         {"HISTORICO", e.history},
                         {"OBS", e.note},
                         {"VALOR", e.value},
                         {"CODIGO", e.code},
                         {"ORIGEM", rules.origin},
                         {"AUTOMATICO", e.automatic},
                         {"PARCIAL", e.partialSource},
                         {"VENCIMENTO", e.dueDate},
                         {"TIPO", e.kind}}));
    }

    for (const Stored &s : stored)
        if (!s.used)
            deleteEntries(c, "ID_APURACAO_ICMS_ITEM = :ITEM", binds({{"ITEM", s.key}}));
}

std::string periodText(db::DateTime start, db::DateTime end) {
    return db::dates::formatDate(start) + " a " + db::dates::formatDate(end);
}

db::DateTime dayOfNextMonth(db::DateTime d, int day) {
    const db::dates::Parts p = db::dates::decode(d);
    int year = p.year, month = p.month + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    return db::dates::encode(year, month, std::clamp(day, 1, db::dates::daysInMonth(year, month)));
}

} // namespace erpdb::procedures
