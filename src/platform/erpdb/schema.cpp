#include "schema.h"

#include "db/datetime.h"
#include "db/error.h"
#include "db/sqlite/translator.h"
#include "procedures.h"

#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

namespace erpdb {
namespace {

using db::sqlite::objectName;

// Sequences with the schema version that introduced them.
struct SequenceDef {
    const char *name;
    int since;
};

constexpr SequenceDef kSequences[] = {
    {"KORVA_FIS.SQ_APURACAO_ICMS", 1},
    {"KORVA_FIS.SQ_APURACAO_ICMS_ITEM", 1},
    {"KORVA_FIS.SQ_APURACAO_IPI_ITEM", 1},
    {"KORVA_FIS.SQ_APURACAO_ICMS_ST", 1},
    {"KORVA_FIS.SQ_APURACAO_ICMS_ST_ITEM", 1},
    {"KORVA_FIS.SQ_APURACAO_DIFAL", 1},
    {"KORVA_FIS.SQ_APURACAO_DIFAL_ITEM", 1},
    {"KORVA_FIS.SQ_RELACIONA_APURACAO_ICMS", 1},
    {"KORVA_FIS.SQ_RESSARCIMENTO", 1},
    {"KORVA_FIS.SQ_HIST_ICMS_INF_ADICIONAL", 1},
    {"KORVA_FIS.SQ_HIST_ICMS_DOCS", 1},
    {"KORVA_FIS.SQ_HIST_ICMS_DOC_ITENS", 1},
    {"KORVA_FIS.SQ_INVENTARIO_EFD", 1},
    {"KORVA_FIS.SQ_HISTORICO_ICMS", 1},
    {"KORVA_NFE.SQ_NOTA_FISCAL", 1},
    {"KORVA_NFE.SQ_ITEM_NOTA", 1},
    {"KORVA_MAT.SQ_NOTA_ENTRADA", 1},
    {"KORVA_MAT.SQ_NOTA_SAIDA", 1},
    {"KORVA_VEN.SQ_ENTIDADE", 1},
    {"KORVA_FIN.SQ_TITULO_PAGAR", 1},
    {"KORVA_FIS.SQ_DIEF_ANEXO_III", 6},
};

// Columns whose meaning moved to a new name: a file of an older build keeps its values under
// the new name, and the old name comes back empty with its new type.
struct RenamedColumn {
    const char *table, *from, *to;
};

constexpr RenamedColumn kRenamedColumns[] = {
    {"KORVA_MAT.NOTA_ENTRADA", "TIPO_FRETE", "MODALIDADE_FRETE"},
    {"KORVA_MAT.NOTA_SAIDA", "TIPO_FRETE", "MODALIDADE_FRETE"},
};

std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.find_first_not_of(' ') != std::string::npos)
            out.push_back(line);
    return out;
}

std::string columnName(const std::string &declaration) {
    return declaration.substr(0, declaration.find(' '));
}

bool objectExists(db::Connection &c, const std::string &name, const char *type) {
    auto cur =
        c.query("SELECT COUNT(*) FROM sqlite_schema WHERE type = :t AND name = :n",
                {{"t", std::string(type), db::DataType::Text}, {"n", name, db::DataType::Text}});
    return cur->next() && cur->value(0).toInteger() > 0;
}

std::set<std::string> columnsOf(db::Connection &c, const std::string &table) {
    std::set<std::string> out;
    auto cur = c.query("SELECT * FROM " + table + " WHERE 1 = 0", {});
    for (int i = 0; i < cur->columnCount(); ++i)
        out.insert(cur->column(i).name);
    return out;
}

// Every table of the file, read once: a statement run after a schema change reloads the
// catalog, so asking table by table while tables are being created costs a reload each.
std::set<std::string> tableNames(db::Connection &c) {
    std::set<std::string> out;
    auto cur = c.query("SELECT name FROM sqlite_schema WHERE type = 'table'", {});
    while (cur->next())
        out.insert(cur->value(0).toString());
    return out;
}

void createTable(db::Connection &c, const detail::TableDef &t) {
    std::string ddl = "CREATE TABLE " + objectName(t.name) + " (";
    bool first = true;
    for (const auto &col : lines(t.columns)) {
        ddl += (first ? "" : ", ") + col;
        first = false;
    }
    if (!t.key.empty())
        ddl += ", PRIMARY KEY (" + t.key + ")";
    c.executeNative(ddl + ")");
}

// A file of an older build gets the columns added since; NOT NULL only binds new tables. `have`
// holds the table's columns and takes the ones added.
void addMissingColumns(db::Connection &c, const detail::TableDef &t, std::set<std::string> &have) {
    for (auto col : lines(t.columns)) {
        if (!have.insert(columnName(col)).second)
            continue;
        if (auto p = col.find(" NOT NULL"); p != std::string::npos)
            col.erase(p);
        c.executeNative("ALTER TABLE " + objectName(t.name) + " ADD COLUMN " + col);
    }
}

bool sequenceExists(db::Connection &c, const std::string &name) {
    auto cur = c.query("SELECT COUNT(*) FROM \"ORA$SEQUENCES\" WHERE NAME = :n",
                       {{"n", name, db::DataType::Text}});
    return cur->next() && cur->value(0).toInteger() > 0;
}

db::DateTime now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return db::dates::encode(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                             tm.tm_sec);
}

void build(db::Connection &c) {
    // Each area's tables, one per line; a later list may add columns to a table of an earlier one.
    using Part = std::vector<detail::TableDef> (*)();
    const Part parts[] = {
        detail::coreTables,        detail::documentTables,    detail::declarationTables,
        detail::efdBlocosE1Tables, detail::efdBlocoCTables,   detail::efdBlocoCCamposTables,
        detail::efdBloco0Tables,   detail::sintegraTables,    detail::efdBlocoGHTables,
        detail::efdBlocoDTables,   detail::efdBlocoKTables,   detail::giaMsMtTables,
        detail::dimeTables,        detail::dmaPgvatTables,    detail::diefTables,
        detail::efd306Tables,      detail::efdPrimeiraTables,
    };
    std::vector<detail::TableDef> tables;
    for (Part part : parts)
        for (auto &t : part())
            tables.push_back(std::move(t));

    // Views and triggers are rebuilt from scratch: they hold no data.
    for (const auto &tr : detail::documentTriggers()) {
        const auto start = tr.find('"');
        const auto name = tr.substr(start, tr.find('"', start + 1) - start + 1);
        c.executeNative("DROP TRIGGER IF EXISTS " + name);
    }
    for (const auto &v : detail::documentViews())
        c.executeNative("DROP VIEW IF EXISTS " + objectName(v.name));

    std::set<std::string> existing = tableNames(c);
    for (const auto &r : kRenamedColumns)
        if (existing.count(r.table)) {
            const auto have = columnsOf(c, r.table);
            if (have.count(r.from) && !have.count(r.to))
                c.executeNative("ALTER TABLE " + objectName(r.table) + " RENAME COLUMN " + r.from +
                                " TO " + r.to);
        }
    // The columns of each table met so far: a later list adding columns to a table made here
    // needs no look at the file.
    std::map<std::string, std::set<std::string>> columns;
    for (const auto &t : tables) {
        if (existing.insert(t.name).second) {
            createTable(c, t);
            auto &have = columns[t.name];
            for (const auto &col : lines(t.columns))
                have.insert(columnName(col));
            continue;
        }
        auto known = columns.find(t.name);
        if (known == columns.end())
            known = columns.emplace(t.name, columnsOf(c, t.name)).first;
        addMissingColumns(c, t, known->second);
    }
    for (const auto &v : detail::documentViews())
        c.executeNative("CREATE VIEW " + objectName(v.name) + " AS " + v.select);
    for (const auto &tr : detail::documentTriggers())
        c.executeNative(tr);
    for (const auto &sql : detail::documentTotalsRefresh())
        c.executeNative(sql);
    for (const auto &ix : detail::documentIndexes())
        c.executeNative(ix);
    for (const auto &ix : detail::efdBlocoCIndexes())
        c.executeNative(ix);
    for (const auto &ix : detail::assessmentIndexes())
        c.executeNative(ix);
    for (const auto &sql : detail::declarationSeeds())
        c.executeNative(sql);
    for (const auto &s : kSequences)
        if (!sequenceExists(c, s.name))
            c.execute(std::string("CREATE SEQUENCE ") + s.name + " START WITH 1", {});

    c.executeNative("DELETE FROM \"KORVA.ERPDB_VERSION\"");
    c.execute("INSERT INTO KORVA.ERPDB_VERSION (VERSAO, ATUALIZADO) VALUES (:v, :d)",
              {{"v", kSchemaVersion, db::DataType::Integer}, {"d", now(), db::DataType::DateTime}});
}

} // namespace

int schemaVersion(db::Connection &conn) {
    if (!objectExists(conn, "KORVA.ERPDB_VERSION", "table"))
        return 0;
    auto cur = conn.query("SELECT MAX(VERSAO) FROM KORVA.ERPDB_VERSION", {});
    if (!cur->next() || cur->value(0).isNull())
        return 0;
    return static_cast<int>(cur->value(0).toInteger());
}

void createSchema(db::Connection &conn) {
    registerRoutines();
    const int version = schemaVersion(conn);
    if (version > kSchemaVersion)
        throw db::Error("The database was made by a newer build (schema version " +
                        std::to_string(version) + "; this build knows up to " +
                        std::to_string(kSchemaVersion) + ")");
    if (version < kSchemaVersion)
        runInTransaction(conn, [&] { build(conn); });
    prepareConnection(conn);
}

void runInTransaction(db::Connection &conn, const std::function<void()> &work) {
    if (conn.inTransaction()) {
        work();
        return;
    }
    conn.begin();
    try {
        work();
        conn.commit();
    } catch (...) {
        conn.rollback();
        throw;
    }
}

void prepareConnection(db::Connection &conn) {
    registerRoutines();
    // Session-private key sets: a temporary table lives as long as the connection and keeps
    // its rows across commits, as the module's writers expect.
    conn.executeNative("CREATE TEMP TABLE IF NOT EXISTS \"KORVA.CLAUSULA_IN\" (CHAVE NUMBER(5), "
                       "NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(4000))");
    conn.executeNative("CREATE INDEX IF NOT EXISTS temp.\"KORVA.IX_CLAUSULA_IN\" ON "
                       "\"KORVA.CLAUSULA_IN\" (CHAVE, NUMERO)");
    // The host's hand-over rows belong to its connection: another host on the same file must
    // not read them, and a read-only file must take them.
    conn.executeNative("CREATE TEMP TABLE IF NOT EXISTS \"KORVA.KORVA_SESSION\" (NAME "
                       "VARCHAR2(100), C_VALUE VARCHAR2(4000), N_VALUE NUMBER)");
}

void registerRoutines() {
    static std::once_flag once;
    std::call_once(once, [] {
        detail::registerUtilityFunctions();
        detail::registerRightsFunctions();
        detail::registerVersionFunctions();
        detail::registerSintegraFunctions();
        detail::registerEfdBlocoGHFunctions();
        detail::registerEfdBlocoKFunctions();
        detail::registerDiefFunctions();
        detail::registerEfdInutilizacaoFunctions();
        detail::registerEfdPrimeiraFunctions();
        registerProcedures();
    });
}

} // namespace erpdb
