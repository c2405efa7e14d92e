#include "backend.h"

#include "../blockrunner.h"
#include "../datetime.h"
#include "../error.h"
#include "../numtext.h"
#include "../routines.h"
#include "../session.h"
#include "../sqlscan.h"
#include "../tablefunctions.h"
#include "functions.h"
#include "sha256.h"
#include "tablefunctions.h"

#include <sqlite3.h>

#include <cstring>
#include <random>

namespace db {

Backend &defaultBackend() {
    static sqlite::SqliteBackend backend;
    return backend;
}

} // namespace db

namespace db::sqlite {

namespace {

[[noreturn]] void fail(sqlite3 *db) {
    throw Error(sqlite3_errmsg(db));
}

void exec(sqlite3 *db, const char *sql) {
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "SQLite error";
        sqlite3_free(err);
        throw Error(msg);
    }
}

// One column of the current row. sqlite3_column_value is taken once and read through the
// value calls: each sqlite3_column_* call repeats the statement's checks.
Value columnValue(sqlite3_stmt *st, int i, DataType type) {
    sqlite3_value *v = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return Value();
    case SQLITE_INTEGER: {
        auto n = sqlite3_value_int64(v);
        if (type == DataType::Date || type == DataType::DateTime)
            return Value(DateTime{static_cast<double>(n)});
        if (type == DataType::Text)
            return Value(std::to_string(n));
        return Value(static_cast<long long>(n));
    }
    case SQLITE_FLOAT: {
        double d = sqlite3_value_double(v);
        if (type == DataType::Date || type == DataType::DateTime)
            return Value(DateTime{d});
        if (type == DataType::Text)
            return Value(numbers::toText(d));
        return Value(numbers::clean(d));
    }
    case SQLITE_TEXT: {
        const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return Value(std::string(t, static_cast<size_t>(sqlite3_value_bytes(v))));
    }
    default: {
        const auto *b = static_cast<const unsigned char *>(sqlite3_value_blob(v));
        return Value(Blob(b, b + sqlite3_value_bytes(v)));
    }
    }
}

// A text travelling to a date or number column converts as Oracle's session would.
Value coerce(const Value &v, DataType target) {
    if (!v.isText())
        return v;
    const std::string s = v.toString();
    if (target == DataType::Date || target == DataType::DateTime) {
        if (auto d = dates::parse(s))
            return Value(*d);
    } else if (target == DataType::Float || target == DataType::Integer) {
        if (auto n = numbers::parseSessionNumber(s))
            return Value(*n);
        throw Error("ORA-01722: invalid number"); // as Oracle converts it; SQLite would store it
    }
    return v;
}

void bindValue(sqlite3 *db, sqlite3_stmt *st, int i, const Value &v) {
    int rc = SQLITE_OK;
    if (v.isNull())
        rc = sqlite3_bind_null(st, i);
    else if (v.isInteger())
        rc = sqlite3_bind_int64(st, i, v.toInteger());
    else if (v.isFloat())
        rc = sqlite3_bind_double(st, i, v.toFloat());
    else if (v.isDateTime())
        rc = sqlite3_bind_double(st, i, v.toDateTime().days);
    else if (v.isBlob()) {
        const Blob &b = v.blob();
        rc = sqlite3_bind_blob(st, i, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    } else {
        std::string s = v.toString();
        rc = sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        fail(db);
}

} // namespace

DataType declaredType(const char *decl) {
    if (!decl || !*decl)
        return DataType::Unknown;
    std::string d = upper(decl);
    if (d.find("DATE") != std::string::npos || d.find("TIMESTAMP") != std::string::npos)
        return DataType::DateTime;
    if (d.find("BLOB") != std::string::npos || d.find("RAW") != std::string::npos)
        return DataType::Blob;
    if (d.find("CHAR") != std::string::npos || d.find("CLOB") != std::string::npos ||
        d.find("TEXT") != std::string::npos)
        return DataType::Text;
    if (d == "INTEGER" || d == "INT")
        return DataType::Integer;
    return DataType::Float;
}

// Schema catalog

void SchemaCatalog::load(sqlite3 *db) {
    tables_.clear();
    byColumn_.clear();
    const char *sql = "SELECT s.name, p.name, p.type FROM "
                      "(SELECT name FROM sqlite_schema WHERE type IN ('table','view') UNION "
                      " SELECT name FROM sqlite_temp_schema WHERE type IN ('table','view')) s, "
                      "pragma_table_info(s.name) p";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return;
    std::map<std::string, bool> conflict;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string table = upper(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        std::string col = upper(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        DataType t = declaredType(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
        tables_[table][col] = t;
        auto it = byColumn_.find(col);
        if (it == byColumn_.end())
            byColumn_[col] = t;
        else if (it->second != t)
            it->second = DataType::Unknown;
    }
    sqlite3_finalize(st);
}

DataType SchemaCatalog::columnType(std::string_view table, std::string_view column) const {
    std::string t = upper(table), c = upper(column);
    if (!t.size() || t.front() != '"') {
        // accept both KORVA_FIS.EMPRESA and "KORVA_FIS.EMPRESA"
    } else {
        t = t.substr(1, t.size() - 2);
    }
    if (!t.empty()) {
        auto it = tables_.find(t);
        if (it != tables_.end()) {
            auto c2 = it->second.find(c);
            return c2 == it->second.end() ? DataType::Unknown : c2->second;
        }
    }
    auto it = byColumn_.find(c);
    return it == byColumn_.end() ? DataType::Unknown : it->second;
}

// Statements and cursors

struct SqliteConnection::Statement {
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

namespace {

class SqliteCursor : public Cursor {
public:
    SqliteCursor(sqlite3 *db, sqlite3_stmt *st, const std::vector<DataType> &hints)
        : db_(db), st_(st) {
        const int n = sqlite3_column_count(st);
        step(); // the first row tells the types of expression columns
        for (int i = 0; i < n; ++i) {
            ColumnInfo c;
            const char *name = sqlite3_column_name(st, i);
            c.name = name ? name : "";
            c.type = declaredType(sqlite3_column_decltype(st, i));
            if (c.type == DataType::Unknown && static_cast<size_t>(i) < hints.size())
                c.type = hints[static_cast<size_t>(i)];
            if (c.type == DataType::Unknown && hasRow_) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    c.type = DataType::Float;
                    break;
                case SQLITE_BLOB:
                    c.type = DataType::Blob;
                    break;
                case SQLITE_TEXT:
                    c.type = DataType::Text;
                    break;
                default:
                    break;
                }
            }
            if (c.type == DataType::Unknown)
                c.type = DataType::Text;
            columns_.push_back(std::move(c));
        }
        pending_ = hasRow_;
    }
    ~SqliteCursor() override { sqlite3_finalize(st_); }

    int columnCount() const override { return static_cast<int>(columns_.size()); }
    const ColumnInfo &column(int i) const override { return columns_.at(static_cast<size_t>(i)); }
    bool next() override {
        if (pending_) {
            pending_ = false;
            return true;
        }
        if (!hasRow_)
            return false;
        step();
        return hasRow_;
    }
    Value value(int i) const override {
        return columnValue(st_, i, columns_[static_cast<size_t>(i)].type);
    }
    void read(int i, Value &into) const override {
        sqlite3_value *v = sqlite3_column_value(st_, i);
        if (sqlite3_value_type(v) == SQLITE_TEXT) {
            // The common case of a bulk walk: keep the buffer the value already has.
            const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
            into.setText(t, static_cast<size_t>(sqlite3_value_bytes(v)));
            return;
        }
        into = columnValue(st_, i, columns_[static_cast<size_t>(i)].type);
    }

private:
    void step() {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            hasRow_ = true;
        else if (rc == SQLITE_DONE)
            hasRow_ = false;
        else {
            hasRow_ = false;
            fail(db_);
        }
    }
    sqlite3 *db_;
    sqlite3_stmt *st_;
    std::vector<ColumnInfo> columns_;
    bool hasRow_ = false, pending_ = false;
};

class EmptyCursor : public Cursor {
public:
    int columnCount() const override { return 0; }
    const ColumnInfo &column(int) const override { throw Error("No columns"); }
    bool next() override { return false; }
    Value value(int) const override { return Value(); }
};

} // namespace

SqliteConnection::SqliteConnection(const std::string &path, std::string user)
    : user_(std::move(user)) {
    // One thread uses a connection (the module runs on the host's UI thread): no per-call mutex.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error("Cannot open database '" + path + "': " + msg);
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 0);
    try {
        exec(db_, "CREATE TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1));"
                  "INSERT INTO DUAL SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL);"
                  "CREATE TABLE IF NOT EXISTS \"ORA$SEQUENCES\" (NAME TEXT PRIMARY KEY, "
                  "LAST_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL);"
                  "CREATE TABLE IF NOT EXISTS \"ORA$ROLES\" (ROLE TEXT PRIMARY KEY, SALT TEXT, "
                  "DIGEST TEXT);");
        registerBuiltins(db_, *this);
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    sqlite3_finalize(mainVersion_);
    sqlite3_finalize(tempVersion_);
    if (db_) {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
}

void SqliteConnection::refresh() {
    unsigned gen = Routines::instance().generation();
    if (gen != routinesGeneration_) {
        registerRoutines(db_, *this);
        routinesGeneration_ = gen;
    }
    unsigned tgen = TableFunctions::instance().generation();
    if (tgen != tableFunctionsGeneration_) {
        registerTableFunctions(db_, *this);
        tableFunctionsGeneration_ = tgen;
    }
    // Every statement asks: the two pragmas stay prepared for the connection's life.
    auto read = [this](sqlite3_stmt *&st, const char *sql) {
        if (!st && sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            return -1;
        int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_reset(st);
        return v;
    };
    // Temp tables live in their own schema; count them in too.
    const std::pair<int, int> version{read(mainVersion_, "PRAGMA schema_version"),
                                      read(tempVersion_, "PRAGMA temp.schema_version")};
    if (version != schemaVersion_) {
        catalog_.load(db_);
        cache_.clear();
        schemaVersion_ = version;
    }
}

const Translation &SqliteConnection::translated(std::string_view sql) {
    refresh();
    std::string key(sql);
    auto it = cache_.find(key);
    if (it != cache_.end())
        return it->second;
    if (cache_.size() > 2000)
        cache_.clear();
    return cache_.emplace(std::move(key), translate(sql, catalog_)).first->second;
}

std::unique_ptr<SqliteConnection::Statement> SqliteConnection::prepare(const Translation &t,
                                                                       const Binds &binds) {
    auto s = std::make_unique<Statement>();
    s->db = db_;
    if (sqlite3_prepare_v2(db_, t.sql.c_str(), static_cast<int>(t.sql.size()), &s->st, nullptr) !=
        SQLITE_OK)
        fail(db_);
    for (size_t i = 0; i < t.params.size(); ++i) {
        const ParamRef &ref = t.params[i];
        const Bind *b = nullptr;
        for (const auto &x : binds)
            if (sameName(x.name, ref.name)) {
                b = &x;
                break;
            }
        if (!b)
            throw Error("No value for parameter '" + ref.name + "'");
        Value v = b->type == DataType::Text || b->type == DataType::Unknown
                      ? coerce(b->value, ref.target)
                      : b->value;
        bindValue(db_, s->st, static_cast<int>(i + 1), v);
    }
    return s;
}

std::unique_ptr<Cursor> SqliteConnection::query(std::string_view sql, const Binds &binds) {
    if (sqlscan::isAnonymousBlock(sql)) {
        runBlock(*this, sql, binds, nullptr);
        return std::make_unique<EmptyCursor>();
    }
    const Translation &t = translated(sql);
    if (t.kind == StatementKind::SetRole) {
        setRole(t);
        return std::make_unique<EmptyCursor>();
    }
    auto s = prepare(t, binds);
    sqlite3_stmt *st = s->st;
    s->st = nullptr;
    return std::make_unique<SqliteCursor>(db_, st, t.columnTypes);
}

long long SqliteConnection::execute(std::string_view sql, const Binds &binds, Outs *outs) {
    if (sqlscan::isAnonymousBlock(sql))
        return runBlock(*this, sql, binds, outs);
    const Translation &t = translated(sql);
    if (t.kind == StatementKind::SetRole) {
        setRole(t);
        return 0;
    }
    if (t.sql.empty())
        return 0;
    auto s = prepare(t, binds);
    int rc;
    while ((rc = sqlite3_step(s->st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(db_);
    return t.kind == StatementKind::Dml ? sqlite3_changes(db_) : 0;
}

void SqliteConnection::executeNative(std::string_view sql) {
    exec(db_, std::string(sql).c_str());
}

void SqliteConnection::begin() {
    if (inTransaction())
        throw Error("Transaction already active");
    exec(db_, "BEGIN");
    explicit_ = true;
}

void SqliteConnection::commit() {
    if (!sqlite3_get_autocommit(db_))
        exec(db_, "COMMIT");
    explicit_ = false;
}

void SqliteConnection::rollback() {
    if (!sqlite3_get_autocommit(db_))
        exec(db_, "ROLLBACK");
    explicit_ = false;
}

bool SqliteConnection::inTransaction() const {
    return explicit_ && !sqlite3_get_autocommit(db_);
}

void SqliteConnection::savepoint(const std::string &name) {
    exec(db_, ("SAVEPOINT \"" + name + "\"").c_str());
}

void SqliteConnection::releaseSavepoint(const std::string &name) {
    exec(db_, ("RELEASE \"" + name + "\"").c_str());
}

void SqliteConnection::rollbackToSavepoint(const std::string &name) {
    exec(db_, ("ROLLBACK TO \"" + name + "\"").c_str());
}

void SqliteConnection::commitAll() {
    if (!sqlite3_get_autocommit(db_))
        exec(db_, "COMMIT");
    explicit_ = false;
}

void SqliteConnection::setRolePassword(const std::string &role, const std::string &password) {
    std::random_device rd;
    std::string salt;
    for (int i = 0; i < 16; ++i)
        salt += "0123456789abcdef"[rd() % 16];
    sqlite3_stmt *st = nullptr;
    const char *sql = "INSERT OR REPLACE INTO \"ORA$ROLES\" (ROLE, SALT, DIGEST) VALUES (?, ?, ?)";
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
        fail(db_);
    std::string r = upper(role), digest = sha256Hex(salt + password);
    sqlite3_bind_text(st, 1, r.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, salt.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, digest.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fail(db_);
}

void SqliteConnection::setRole(const Translation &t) {
    const std::string role = upper(t.role);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT SALT, DIGEST FROM \"ORA$ROLES\" WHERE ROLE = ?", -1, &st,
                           nullptr) != SQLITE_OK)
        fail(db_);
    sqlite3_bind_text(st, 1, role.c_str(), -1, SQLITE_TRANSIENT);
    bool ok = false, exists = false;
    if (sqlite3_step(st) == SQLITE_ROW) {
        exists = true;
        std::string salt = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        std::string digest = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        ok = sha256Hex(salt + t.rolePassword) == digest;
    }
    sqlite3_finalize(st);
    if (!exists)
        throw Error("ORA-01919: role '" + role + "' does not exist");
    if (!ok)
        throw Error("ORA-01979: missing or invalid password for role '" + role + "'");
    packageState()["ROLE:" + role] = Value(1);
}

std::unique_ptr<Connection> SqliteBackend::open(const std::map<std::string, std::string> &params) {
    auto get = [&](const char *name) {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    };
    std::string path = get("SERVER NAME");
    if (path.empty())
        path = get("DATABASE NAME");
    if (path.empty())
        path = get("PATH");
    if (path.empty())
        throw Error("No database file given (parameter SERVER NAME)");
    std::string user = upper(get("USER NAME"));
    if (user.empty())
        user = "KORVA";
    return std::make_unique<SqliteConnection>(path, user);
}

} // namespace db::sqlite
