#include "plans.h"

#include "db/ascii.h"
#include "db/error.h"
#include "db/sqlite/backend.h"

#include <sqlite3.h>

#include <regex>
#include <set>

namespace erpdb {
namespace {

sqlite3 *handleOf(db::Connection &conn) {
    auto *c = dynamic_cast<db::sqlite::SqliteConnection *>(&conn);
    if (!c)
        throw db::Error("Query plans need the SQLite backend");
    return c->handle();
}

constexpr const char *kDocumentTables[] = {
    "KORVA_MAT.NOTA_ENTRADA",       "KORVA_MAT.NOTA_SAIDA",        "KORVA_MAT.ITEM_ENTRADA",
    "KORVA_VEN.ITEM_SAIDA_PRODUTO", "KORVA_MAT.ITEM_NOTA_SERVICO",
};

// Every name one of `tables` goes by in `text`: its own and each alias given to it.
void collectNames(const std::string &text, const std::vector<std::string> &tables,
                  std::set<std::string> &names) {
    for (const std::string &table : tables) {
        names.insert(table);
        const std::regex alias("\"" + std::regex_replace(table, std::regex("\\."), "\\.") +
                                   "\"\\s+(?:AS\\s+)?\"?([A-Za-z_][A-Za-z_0-9]*)",
                               std::regex::icase);
        for (std::sregex_iterator m(text.begin(), text.end(), alias), end; m != end; ++m) {
            std::string a = (*m)[1];
            const std::string upper = db::ascii::upper(a);
            for (const char *keyword : {"ON", "WHERE", "JOIN", "LEFT", "INNER", "CROSS", "GROUP",
                                        "ORDER", "UNION", "SET", "USING", "NATURAL", "LIMIT"})
                if (upper == keyword)
                    a.clear();
            if (!a.empty())
                names.insert(a);
        }
    }
}

} // namespace

std::vector<std::string> nativePlan(db::Connection &conn, const std::string &nativeSql) {
    sqlite3 *db = handleOf(conn);
    sqlite3_stmt *st = nullptr;
    const std::string sql = "EXPLAIN QUERY PLAN " + nativeSql;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        throw db::Error("Query plan of \"" + nativeSql + "\": " + message);
    }
    std::vector<std::string> out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return out;
}

std::string nativeText(db::Connection &conn, const std::string &oracleSql) {
    db::sqlite::SchemaCatalog catalog;
    catalog.load(handleOf(conn));
    return db::sqlite::translate(oracleSql, catalog).sql;
}

std::vector<std::string> documentScans(db::Connection &conn, const std::string &nativeSql) {
    return tableScans(
        conn, nativeSql,
        std::vector<std::string>(std::begin(kDocumentTables), std::end(kDocumentTables)));
}

namespace {

// The plan lines reading one of `tables` whole, and with `byCompany` also those searching it by
// the company alone.
std::vector<std::string> reads(db::Connection &conn, const std::string &nativeSql,
                               const std::vector<std::string> &tables, bool byCompany) {
    std::set<std::string> names;
    collectNames(nativeSql, tables, names);
    {
        sqlite3 *db = handleOf(conn);
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT sql FROM sqlite_schema WHERE type IN ('view', 'trigger') "
                               "AND sql IS NOT NULL",
                               -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                collectNames(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), tables,
                             names);
        sqlite3_finalize(st);
    }
    std::vector<std::string> out;
    const std::string companyAlone = "(CODIGO_EMPRESA=?)";
    for (const std::string &line : nativePlan(conn, nativeSql)) {
        const bool scan = line.rfind("SCAN ", 0) == 0;
        const bool search =
            byCompany && line.rfind("SEARCH ", 0) == 0 && line.size() > companyAlone.size() &&
            line.compare(line.size() - companyAlone.size(), companyAlone.size(), companyAlone) == 0;
        if (!scan && !search)
            continue;
        const std::size_t from = line.find(' ') + 1;
        std::string name = line.substr(from, line.find(' ', from) - from);
        if (name.size() > 1 && name.front() == '"')
            name = name.substr(1, name.size() - 2);
        if (names.count(name))
            out.push_back(line);
    }
    return out;
}

} // namespace

std::vector<std::string> tableScans(db::Connection &conn, const std::string &nativeSql,
                                    const std::vector<std::string> &tables) {
    return reads(conn, nativeSql, tables, false);
}

std::vector<std::string> historyReads(db::Connection &conn, const std::string &nativeSql,
                                      const std::vector<std::string> &others) {
    std::vector<std::string> tables(std::begin(kDocumentTables), std::end(kDocumentTables));
    tables.insert(tables.end(), others.begin(), others.end());
    return reads(conn, nativeSql, tables, true);
}

struct StatementRecorder::State {
    std::vector<std::string> statements;
    std::set<std::string> seen;
};

namespace {

int record(unsigned type, void *context, void *statement, void *) {
    if (type != SQLITE_TRACE_STMT)
        return 0;
    auto *state = static_cast<StatementRecorder::State *>(context);
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (sql && state->seen.insert(sql).second)
        state->statements.emplace_back(sql);
    return 0;
}

} // namespace

StatementRecorder::StatementRecorder(db::Connection &conn)
    : conn_(conn), state_(std::make_unique<State>()) {
    sqlite3_trace_v2(handleOf(conn_), SQLITE_TRACE_STMT, record, state_.get());
}

StatementRecorder::~StatementRecorder() {
    sqlite3_trace_v2(handleOf(conn_), 0, nullptr, nullptr);
}

const std::vector<std::string> &StatementRecorder::statements() const {
    return state_->statements;
}

} // namespace erpdb
