#include "backend.h"

#include "../ascii.h"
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace db {

Backend &defaultBackend() {
    static sqlite::SqliteBackend backend;
    return backend;
}

namespace {

// The files of the connections open in this process, as SQLite names them (absolute).
std::mutex &openFilesMutex() {
    static std::mutex m;
    return m;
}
std::multiset<std::string> &openFiles() {
    static std::multiset<std::string> files;
    return files;
}

bool sameEntry(const std::filesystem::path &a, const struct stat *statA, const std::string &b) {
    std::error_code e;
    if (std::filesystem::weakly_canonical(b, e) == a && !e)
        return true;
    struct stat statB {};
    return statA && ::stat(b.c_str(), &statB) == 0 && statB.st_dev == statA->st_dev &&
           statB.st_ino == statA->st_ino;
}

} // namespace

bool isDatabaseFile(const std::string &path) {
    if (path.empty())
        return false;
    std::error_code e;
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(path, e);
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    std::lock_guard<std::mutex> lock(openFilesMutex());
    for (const std::string &f : openFiles())
        for (const char *beside : {"", "-wal", "-shm", "-journal"})
            if (sameEntry(wanted, exists ? &st : nullptr, f + beside))
                return true;
    return false;
}

namespace sqlite {

void noteOpenFile(const std::string &file, bool open) {
    if (file.empty())
        return;
    std::lock_guard<std::mutex> lock(openFilesMutex());
    if (open) {
        openFiles().insert(file);
    } else if (auto it = openFiles().find(file); it != openFiles().end()) {
        openFiles().erase(it);
    }
}

} // namespace sqlite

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
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string name = upper(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        std::string col = upper(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        const char *decl = reinterpret_cast<const char *>(sqlite3_column_text(st, 2));
        DataType t = declaredType(decl);
        Table &table = tables_[name];
        if (table.byName.emplace(col, Column{t, columnStore(decl ? decl : "")}).second)
            table.order.push_back(col);
        auto it = byColumn_.find(col);
        if (it == byColumn_.end())
            byColumn_[col] = t;
        else if (it->second != t)
            it->second = DataType::Unknown;
    }
    sqlite3_finalize(st);
    const char *views = "SELECT name FROM sqlite_schema WHERE type = 'view' AND sql LIKE '%UNION%' "
                        "UNION SELECT name FROM sqlite_temp_schema "
                        "WHERE type = 'view' AND sql LIKE '%UNION%'";
    if (sqlite3_prepare_v2(db, views, -1, &st, nullptr) != SQLITE_OK)
        return;
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto it = tables_.find(upper(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        if (it != tables_.end())
            it->second.compound = true;
    }
    sqlite3_finalize(st);
    static constexpr std::string_view kNotes = ":NOTAS";
    for (const auto &[name, t] : tables_)
        if (name.size() > kNotes.size() &&
            name.compare(name.size() - kNotes.size(), kNotes.size(), kNotes) == 0)
            if (auto base = tables_.find(name.substr(0, name.size() - kNotes.size()));
                base != tables_.end())
                base->second.notes = name;
}

bool SchemaCatalog::hasColumn(std::string_view table, std::string_view column) const {
    const Table *t = this->table(table);
    return t && t->byName.count(upper(column));
}

bool SchemaCatalog::isCompoundView(std::string_view table) const {
    const Table *t = this->table(table);
    return t && t->compound;
}

std::string SchemaCatalog::noteView(std::string_view table) const {
    const Table *t = this->table(table);
    return t ? t->notes : std::string();
}

const ViewCopy *SchemaCatalog::copyOf(std::string_view table) const {
    if (copies.empty())
        return nullptr;
    std::string t = upper(table);
    if (t.size() >= 2 && t.front() == '"')
        t = t.substr(1, t.size() - 2);
    auto it = copies.find(t);
    return it == copies.end() ? nullptr : &it->second.copy;
}

const SchemaCatalog::Table *SchemaCatalog::table(std::string_view name) const {
    // accept both KORVA_FIS.EMPRESA and "KORVA_FIS.EMPRESA"
    std::string t = upper(name);
    if (t.size() >= 2 && t.front() == '"')
        t = t.substr(1, t.size() - 2);
    if (t.empty())
        return nullptr;
    auto it = tables_.find(t);
    return it == tables_.end() ? nullptr : &it->second;
}

DataType SchemaCatalog::columnType(std::string_view table, std::string_view column) const {
    const std::string c = upper(column);
    if (const Table *t = this->table(table)) {
        auto it = t->byName.find(c);
        return it == t->byName.end() ? DataType::Unknown : it->second.type;
    }
    auto it = byColumn_.find(c);
    return it == byColumn_.end() ? DataType::Unknown : it->second;
}

ColumnStore SchemaCatalog::store(std::string_view table, std::string_view column) const {
    if (const Table *t = this->table(table)) {
        auto it = t->byName.find(upper(column));
        if (it != t->byName.end())
            return it->second.store;
    }
    return {};
}

std::vector<std::string> SchemaCatalog::columns(std::string_view table) const {
    const Table *t = this->table(table);
    return t ? t->order : std::vector<std::string>{};
}

// Statements and cursors

struct SqliteConnection::Prepared {
    sqlite3_stmt *st = nullptr;
    bool busy = false;
    ~Prepared() { sqlite3_finalize(st); }
};

struct SqliteConnection::Statement {
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    std::shared_ptr<Prepared> kept; // set when `st` belongs to the connection's cache
    ~Statement() {
        if (!kept) {
            sqlite3_finalize(st);
            return;
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        kept->busy = false;
    }
};

namespace {

// A cursor's statement: finalized when the cursor ends, or handed back to the connection's
// cache by `release`, also when the first step fails.
struct CursorStatement {
    sqlite3_stmt *st;
    std::function<void()> release;
    ~CursorStatement() {
        if (release)
            release();
        else
            sqlite3_finalize(st);
    }
};

class SqliteCursor : public Cursor {
public:
    SqliteCursor(sqlite3 *db, sqlite3_stmt *st, const std::vector<DataType> &hints,
                 std::function<void()> release = {})
        : db_(db), owned_{st, std::move(release)}, st_(st) {
        const int n = sqlite3_column_count(st);
        step(); // the first row tells the types of expression columns
        for (int i = 0; i < n; ++i) {
            ColumnInfo c;
            const char *name = sqlite3_column_name(st, i);
            c.name = name ? name : "";
            c.type = declaredType(sqlite3_column_decltype(st, i));
            if (const char *table = sqlite3_column_table_name(st, i))
                if (const char *origin = sqlite3_column_origin_name(st, i)) {
                    c.table = upper(table);
                    c.origin = upper(origin);
                }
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
    CursorStatement owned_;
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

namespace {

// A path names a file of its own (not ":memory:" nor a URI, which the caller controls).
bool isPlainFile(const std::string &path) {
    return path != ":memory:" && path.rfind("file:", 0) != 0;
}

std::string cannotOpen(const std::string &path, const std::string &why) {
    return "Cannot open database '" + path + "': " + why;
}

bool onReadOnlyMedia(const std::string &path) {
    struct statvfs fs {};
    return ::statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
}

// Whether the journal's files could be made beside the file.
bool folderWritable(const std::string &path) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    return ::access(folder.c_str(), W_OK) == 0;
}

// SQLite's quick check of every page, given `budget` at most: a check that runs out of time
// finds nothing. Empty when the file is sound (or too large to check whole in time), else
// what the check found first.
std::string damage(sqlite3 *db, std::chrono::milliseconds budget) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    sqlite3_progress_handler(
        db, 10000,
        [](void *d) {
            return std::chrono::steady_clock::now() >
                           *static_cast<std::chrono::steady_clock::time_point *>(d)
                       ? 1
                       : 0;
        },
        const_cast<std::chrono::steady_clock::time_point *>(&deadline));
    std::string found;
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto *text = sqlite3_column_text(st, 0);
            found = text ? reinterpret_cast<const char *>(text) : "";
            if (found == "ok")
                found.clear();
        }
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && rc != SQLITE_INTERRUPT)
        found = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return found;
}

// file:<path>?immutable=1, the path's reserved characters escaped.
std::string immutableUri(const std::string &path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (ascii::isAlnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?immutable=1";
}

} // namespace

SqliteConnection::SqliteConnection(const std::string &path, std::string user,
                                   const OpenOptions &options)
    : user_(std::move(user)) {
    bool create = options.create || !isPlainFile(path);
    if (isPlainFile(path)) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            if (!create)
                throw Error(cannotOpen(path, "the file does not exist"));
        } else if (!S_ISREG(st.st_mode)) {
            throw Error(cannotOpen(path, "not a file"));
        } else if (st.st_size == 0 && !create) {
            throw Error(cannotOpen(path, "the file is empty, not a database"));
        } else {
            // Without write permission the file is read, even by a user the system would let
            // write it.
            readOnly_ = ::access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0;
        }
    }
    // SQLite's count of its own memory takes a global lock on every allocation; nothing reads it.
    static const bool noMemoryCount = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); // refused, harmlessly, once SQLite is running
        return true;
    }();
    (void)noMemoryCount;
    // Each statement's temporary tables (materialised views, IN lists) take a page cache that
    // is freed when the statement ends; glibc would hand the heap's top back to the system
    // every time and fault it in again on the next one, several times a statement. Freed
    // memory is kept up to 32 MiB, and blocks below 32 MiB come from the heap.
    static const bool keepHeapTop = [] {
#ifdef __GLIBC__
        mallopt(M_TRIM_THRESHOLD, 32 << 20);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
        return true;
    }();
    (void)keepHeapTop;
    // One thread uses a connection (the module runs on the host's UI thread): no per-call mutex.
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    flags |= readOnly_ ? SQLITE_OPEN_READONLY
                       : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(cannotOpen(path, msg));
    }
    // A double-quoted name is a name: a misspelt column must not become a text.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    busyTimeoutMs_ = options.busyTimeoutMs;
    sqlite3_busy_handler(db_, &SqliteConnection::busyWait, this);
    sqlite3_extended_result_codes(db_, 0);
    try {
        // Reading the schema tells a database from any other file.
        try {
            exec(db_, "SELECT COUNT(*) FROM sqlite_schema");
        } catch (const Error &e) {
            // A file in WAL mode on read-only media cannot have its shared-memory index made
            // beside it; nothing can change such a file, so it is read as immutable.
            if (!readOnly_ || (!onReadOnlyMedia(path) && folderWritable(path)))
                throw Error(cannotOpen(path, e.what()));
            sqlite3_close(db_);
            db_ = nullptr;
            if (sqlite3_open_v2(immutableUri(path).c_str(), &db_, flags, nullptr) != SQLITE_OK)
                throw Error(cannotOpen(path, db_ ? sqlite3_errmsg(db_) : "out of memory"));
            sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
            sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
            sqlite3_busy_handler(db_, &SqliteConnection::busyWait, this);
            sqlite3_extended_result_codes(db_, 0);
            try {
                exec(db_, "SELECT COUNT(*) FROM sqlite_schema");
            } catch (const Error &again) {
                throw Error(cannotOpen(path, again.what()));
            }
        }
        // A damaged file is refused before anything reads or writes its pages.
        if (isPlainFile(path) && !create)
            if (const std::string found = damage(db_, std::chrono::seconds(3)); !found.empty())
                throw Error(cannotOpen(path, "the file is damaged (database disk image is "
                                             "malformed: " +
                                                 found + ")"));
        // Reads map the file instead of copying each page through a system call: a month's
        // document grids read tens of thousands of pages.
        if (isPlainFile(path))
            sqlite3_exec(db_, "PRAGMA mmap_size=1073741824", nullptr, nullptr, nullptr);
        creating_ = create;
        // Readers never wait for a writer, nor a writer for readers. Switching is a one-off
        // change of the file's header, made only to a file of ours: any other is left as it is,
        // and a file another process holds stays as it is.
        if (createEngineTables() && isPlainFile(path) && !readOnly_)
            sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        registerBuiltins(db_, *this);
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
    if (const char *f = sqlite3_db_filename(db_, "main"))
        file_ = f;
    noteOpenFile(file_, true);
}

int SqliteConnection::busyWait(void *self, int attempt) {
    // Short, even polls: SQLite's own timeout sleeps up to 100 ms at a time, long enough for
    // a busy writer to take the lock again every time and starve the one waiting.
    auto *c = static_cast<SqliteConnection *>(self);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0)
        c->busySince_ = now;
    if (now - c->busySince_ >= std::chrono::milliseconds(c->busyTimeoutMs_))
        return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(attempt < 20 ? 500 : 2000));
    return 1;
}

bool SqliteConnection::createEngineTables() {
    // Opening writes nothing to a database that has them.
    sqlite3_stmt *st = nullptr;
    int have = 0;
    if (sqlite3_prepare_v2(db_,
                           "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name IN "
                           "('DUAL', 'ORA$SEQUENCES', 'ORA$ROLES')",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        have = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (have == 3)
        return true;
    if (readOnly_ || !creating_) {
        // Not one of ours: queries still find a DUAL, the file is left alone.
        exec(db_, "CREATE TEMP TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1));"
                  "INSERT INTO temp.DUAL SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM temp.DUAL);");
        return false;
    }
    exec(db_, "CREATE TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1));"
              "INSERT INTO DUAL SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL);"
              "CREATE TABLE IF NOT EXISTS \"ORA$SEQUENCES\" (NAME TEXT PRIMARY KEY, "
              "LAST_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL);"
              "CREATE TABLE IF NOT EXISTS \"ORA$ROLES\" (ROLE TEXT PRIMARY KEY, SALT TEXT, "
              "DIGEST TEXT);");
    return true;
}

SqliteConnection::~SqliteConnection() {
    sqlite3_finalize(mainVersion_);
    sqlite3_finalize(tempVersion_);
    sequences_.clear();
    prepared_.clear();
    if (db_) {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    noteOpenFile(file_, false);
}

std::pair<int, int> SqliteConnection::schemaVersions() {
    // Every statement asks: the two pragmas stay prepared for the connection's life.
    auto read = [this](sqlite3_stmt *&st, const char *sql) {
        if (!st && sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            return -1;
        int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_reset(st);
        return v;
    };
    // Temp tables live in their own schema; count them in too.
    return {read(mainVersion_, "PRAGMA schema_version"),
            read(tempVersion_, "PRAGMA temp.schema_version")};
}

void SqliteConnection::keepCatalogOverCopies(std::pair<int, int> before) {
    // A copy's table is no name a statement writes: the catalog needs no reading again for it
    // (only for whatever else changed meanwhile).
    const std::pair<int, int> now = schemaVersions();
    if (before == schemaVersion_ && now.first == schemaVersion_.first)
        schemaVersion_ = now;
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
    const std::pair<int, int> version = schemaVersions();
    if (version != schemaVersion_) {
        catalog_.load(db_);
        cache_.clear();
        prepared_.clear();
        schemaVersion_ = version;
    }
}

namespace {

// The schema as another catalog gives it.
class Forwarding : public Catalog {
public:
    explicit Forwarding(const Catalog &c) : c_(c) {}
    DataType columnType(std::string_view table, std::string_view column) const override {
        return c_.columnType(table, column);
    }
    ColumnStore store(std::string_view table, std::string_view column) const override {
        return c_.store(table, column);
    }
    std::vector<std::string> columns(std::string_view table) const override {
        return c_.columns(table);
    }
    bool hasColumn(std::string_view table, std::string_view column) const override {
        return c_.hasColumn(table, column);
    }
    bool isCompoundView(std::string_view table) const override { return c_.isCompoundView(table); }
    std::string noteView(std::string_view table) const override { return c_.noteView(table); }
    const ViewCopy *copyOf(std::string_view table) const override { return c_.copyOf(table); }

private:
    const Catalog &c_;
};

// The schema as it is, with no view read through the columns a query uses.
class AsWritten : public Forwarding {
public:
    using Forwarding::Forwarding;
    bool isCompoundView(std::string_view) const override { return false; }
    std::string noteView(std::string_view) const override { return {}; }
};

// The columns an index's list names, upper case, blanks trimmed.
std::vector<std::string> indexColumns(const std::string &list) {
    std::vector<std::string> out;
    for (std::size_t from = 0; from <= list.size();) {
        const std::size_t to = std::min(list.find(',', from), list.size());
        std::string c = upper(list.substr(from, to - from));
        c.erase(0, c.find_first_not_of(' '));
        c.erase(c.find_last_not_of(' ') + 1);
        out.push_back(c);
        from = to + 1;
    }
    return out;
}

} // namespace

namespace {

// The schema with no view read from its copy.
class WithoutCopies : public Forwarding {
public:
    using Forwarding::Forwarding;
    const ViewCopy *copyOf(std::string_view) const override { return nullptr; }
};

bool sameValue(const Value &a, const Value &b) {
    if (a.isNull() || b.isNull())
        return false;
    if ((a.isNumber() || a.isDateTime()) && (b.isNumber() || b.isDateTime()))
        return (a.isDateTime() ? a.toDateTime().days : a.toFloat()) ==
               (b.isDateTime() ? b.toDateTime().days : b.toFloat());
    return a.toString() == b.toString();
}

} // namespace

const Translation &SqliteConnection::translated(std::string_view sql, const Binds &binds) {
    const Translation &t = translated(sql);
    if (!t.readsCopy)
        return t;
    // Every copy's period parameter the statement binds holds the copy's value.
    bool held = true;
    for (const auto &[view, c] : catalog_.copies)
        for (const Bind &b : binds) {
            const std::string name = upper(b.name);
            if ((name == c.copy.from && !sameValue(b.value, c.from)) ||
                (name == c.copy.to && !sameValue(b.value, c.to)))
                held = false;
        }
    if (held)
        return t;
    std::string key(sql);
    auto it = uncopied_.find(key);
    if (it == uncopied_.end()) {
        if (uncopied_.size() > 500)
            uncopied_.clear();
        Translation u = translate(sql, WithoutCopies(catalog_));
        u.usesSequence = u.sql.find("ora_nextval(") != std::string::npos;
        it = uncopied_.emplace(std::move(key), std::move(u)).first;
    }
    return it->second;
}

const Translation &SqliteConnection::translated(std::string_view sql) {
    refresh();
    std::string key(sql);
    auto it = cache_.find(key);
    if (it != cache_.end())
        return it->second;
    if (cache_.size() > 2000)
        cache_.clear();
    Translation t = translate(sql, catalog_);
    // A column the projection missed fails the prepare: such a statement reads the view whole.
    // One that compiles is kept for its first run: a month's query is costly to parse.
    auto compiles = [this](const std::string &text) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, text.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return false;
        }
        std::shared_ptr<Prepared> &slot = prepared_[text];
        if (slot) {
            sqlite3_finalize(st);
        } else {
            slot = std::make_shared<Prepared>();
            slot->st = st;
        }
        return true;
    };
    // A statement naming a column the copy lacks reads the view.
    if (t.readsCopy && !compiles(t.sql))
        t = translate(sql, WithoutCopies(catalog_));
    if (t.projected && !compiles(t.sql))
        t = translate(sql, AsWritten(catalog_));
    t.usesSequence = t.sql.find("ora_nextval(") != std::string::npos;
    return cache_.emplace(std::move(key), std::move(t)).first->second;
}

std::unique_ptr<SqliteConnection::Statement>
SqliteConnection::prepare(const Translation &t, const Binds &binds, bool keep) {
    auto s = std::make_unique<Statement>();
    s->db = db_;
    // A statement run again (the same insert for every row) is parsed once; one that is still
    // running (a routine inside it runs it again) gets a fresh copy.
    std::shared_ptr<Prepared> *slot = nullptr;
    if (keep) {
        if (prepared_.size() > 500)
            prepared_.clear();
        slot = &prepared_[t.sql];
        if (*slot && !(*slot)->busy) {
            s->kept = *slot;
            s->st = s->kept->st;
        }
    }
    if (!s->st) {
        if (sqlite3_prepare_v2(db_, t.sql.c_str(), static_cast<int>(t.sql.size()), &s->st,
                               nullptr) != SQLITE_OK) {
            const std::string msg = sqlite3_errmsg(db_);
            if (msg.find("parser stack overflow") != std::string::npos)
                throw Error("SQL statement nested too deeply for SQLite (" + msg +
                            "): calls or scalar subqueries nest about 30 deep at most, "
                            "chains of operators, NVL, CASE ... ELSE CASE and inline views "
                            "have no such limit");
            fail(db_);
        }
        if (slot && !*slot) {
            *slot = std::make_shared<Prepared>();
            (*slot)->st = s->st;
            s->kept = *slot;
        }
    }
    if (s->kept)
        s->kept->busy = true;
    // Many binds are found through their upper-case names; the first of a name wins.
    std::unordered_map<std::string, const Bind *> byName;
    const bool hashed = t.params.size() * binds.size() > 64;
    if (hashed) {
        byName.reserve(binds.size());
        for (const auto &x : binds)
            byName.emplace(upper(x.name), &x);
    }
    for (size_t i = 0; i < t.params.size(); ++i) {
        const ParamRef &ref = t.params[i];
        const Bind *b = nullptr;
        if (hashed) {
            auto it = byName.find(upper(ref.name));
            b = it == byName.end() ? nullptr : it->second;
        } else {
            for (const auto &x : binds)
                if (sameName(x.name, ref.name)) {
                    b = &x;
                    break;
                }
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

namespace {

// Rows read to the end before the cursor is handed out.
class RowsCursor : public Cursor {
public:
    explicit RowsCursor(Cursor &from) {
        for (int i = 0; i < from.columnCount(); ++i)
            columns_.push_back(from.column(i));
        while (from.next()) {
            std::vector<Value> row(columns_.size());
            for (size_t i = 0; i < row.size(); ++i)
                from.read(static_cast<int>(i), row[i]);
            rows_.push_back(std::move(row));
        }
    }
    int columnCount() const override { return static_cast<int>(columns_.size()); }
    const ColumnInfo &column(int i) const override { return columns_.at(static_cast<size_t>(i)); }
    bool next() override { return ++at_ < rows_.size(); }
    Value value(int i) const override { return rows_.at(at_).at(static_cast<size_t>(i)); }

private:
    std::vector<ColumnInfo> columns_;
    std::vector<std::vector<Value>> rows_;
    size_t at_ = static_cast<size_t>(-1);
};

} // namespace

std::unique_ptr<Cursor> SqliteConnection::queryInOwnTransaction(const Translation &t,
                                                                const Binds &binds) {
    // A NEXTVAL outside a transaction: the value leaves only once its increment is committed,
    // and the write lock is taken first so the increment waits for it rather than failing.
    exec(db_, readOnly_ ? "BEGIN" : "BEGIN IMMEDIATE");
    try {
        auto s = prepare(t, binds);
        sqlite3_stmt *st = s->st;
        s->st = nullptr;
        SqliteCursor cursor(db_, st, t.columnTypes);
        auto rows = std::make_unique<RowsCursor>(cursor);
        commitOrUndo();
        return rows;
    } catch (...) {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteConnection::checkTransaction() const {
    if (lost_)
        throw TransactionRolledBack("The database ended the transaction by itself (" + lostReason_ +
                                    "): nothing of it was saved; roll it back");
}

void SqliteConnection::failStatement(const std::string &msg) {
    // A full disk or an I/O error can end the whole transaction, not just the statement.
    const bool holding = explicit_ || !outerSavepoint_.empty();
    if (!holding || !sqlite3_get_autocommit(db_))
        throw Error(msg);
    outerSavepoint_.clear();
    if (explicit_) {
        lost_ = true;
        lostReason_ = msg;
    }
    throw TransactionRolledBack(msg + " (the transaction was rolled back)");
}

std::unique_ptr<Cursor> SqliteConnection::query(std::string_view sql, const Binds &binds) {
    checkTransaction();
    if (sqlscan::isAnonymousBlock(sql)) {
        runBlock(*this, sql, binds, nullptr);
        return std::make_unique<EmptyCursor>();
    }
    const Translation &t = translated(sql, binds);
    if (t.kind == StatementKind::SetRole) {
        setRole(t);
        return std::make_unique<EmptyCursor>();
    }
    if (t.usesSequence && sqlite3_get_autocommit(db_))
        return queryInOwnTransaction(t, binds);
    // A query opened again (a child query for every parent row) is parsed once.
    auto s = prepare(t, binds, true);
    sqlite3_stmt *st = s->st;
    s->st = nullptr;
    try {
        if (!s->kept)
            return std::make_unique<SqliteCursor>(db_, st, t.columnTypes);
        auto kept = std::move(s->kept);
        return std::make_unique<SqliteCursor>(db_, st, t.columnTypes, [kept] {
            sqlite3_reset(kept->st);
            sqlite3_clear_bindings(kept->st);
            kept->busy = false;
        });
    } catch (const TransactionRolledBack &) {
        throw;
    } catch (const Error &e) {
        failStatement(e.what());
    }
}

long long SqliteConnection::execute(std::string_view sql, const Binds &binds, Outs *outs) {
    checkTransaction();
    if (sqlscan::isAnonymousBlock(sql))
        return runBlock(*this, sql, binds, outs);
    const Translation &t = translated(sql, binds);
    if (t.kind == StatementKind::SetRole) {
        setRole(t);
        return 0;
    }
    if (t.sql.empty())
        return 0;
    auto s = prepare(t, binds, true);
    int rc;
    while ((rc = sqlite3_step(s->st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        failStatement(sqlite3_errmsg(db_));
    return t.kind == StatementKind::Dml ? sqlite3_changes(db_) : 0;
}

void SqliteConnection::executeNative(std::string_view sql) {
    exec(db_, std::string(sql).c_str());
}

void SqliteConnection::copyView(std::string_view view, const std::vector<std::string> &columns,
                                const std::vector<std::string> &dates, const Bind &from,
                                const Bind &to, const std::vector<std::string> &indexes) {
    checkTransaction();
    // The catalog names the view's notes view: read it before a first statement has.
    refresh();
    dropViewCopy(view);
    const std::string bare = upper(view);
    // The copy's columns are declared as the view's, so its values read as the view's did.
    std::set<std::string> wanted;
    for (const auto *names : {&columns, &dates})
        for (const std::string &n : *names)
            wanted.insert(upper(n));
    // An index names its columns in a list.
    for (const std::string &list : indexes)
        for (std::string &c : indexColumns(list))
            wanted.insert(std::move(c));
    // The note columns go into a second table too, a row per note.
    const std::string notesView = catalog_.noteView(bare);
    std::string declared, selected, noteDeclared, noteSelected;
    std::set<std::string> noteColumns;
    // The view's columns with their types, in its order.
    std::vector<std::pair<std::string, std::string>> viewColumns;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?1, 'main')", -1, &st,
                           nullptr) != SQLITE_OK)
        fail(db_);
    sqlite3_bind_text(st, 1, bare.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const char *type = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        viewColumns.emplace_back(upper(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                                 type ? type : "");
    }
    sqlite3_finalize(st);
    // The columns asked for come first, in their order: a row's columns are read from its
    // start, so those a run reads most cost least to reach. The dates and the indexes' columns
    // follow in the view's order.
    std::vector<const std::pair<std::string, std::string> *> copied;
    std::set<std::string> placed;
    for (const std::string &n : columns)
        for (const auto &c : viewColumns)
            if (c.first == upper(n) && placed.insert(c.first).second)
                copied.push_back(&c);
    for (const auto &c : viewColumns)
        if ((columns.empty() || wanted.count(c.first)) && placed.insert(c.first).second)
            copied.push_back(&c);
    for (const auto *c : copied) {
        const std::string &name = c->first;
        const std::string column = objectName(name) + " " + c->second;
        declared += (declared.empty() ? "" : ", ") + column;
        selected += (selected.empty() ? "V." : ", V.") + objectName(name);
        if (!notesView.empty() && catalog_.hasColumn(notesView, name)) {
            noteDeclared += (noteDeclared.empty() ? "" : ", ") + column;
            noteSelected += (noteSelected.empty() ? "" : ", ") + objectName(name);
            noteColumns.insert(name);
        }
    }
    // The first index's columns, when all are the note's, name the note.
    const std::vector<std::string> key =
        indexes.empty() ? std::vector<std::string>{} : indexColumns(indexes[0]);
    bool noteKey = !key.empty();
    std::string keyMissing;
    for (const std::string &c : key) {
        noteKey = noteKey && noteColumns.count(c) > 0;
        keyMissing += (keyMissing.empty() ? "" : " OR ") + objectName(c) + " IS NULL";
    }
    if (declared.empty() || dates.empty())
        throw Error("no view to copy: " + bare);
    std::string select = "SELECT " + selected + " FROM " + bare + " V WHERE ";
    for (std::size_t i = 0; i < dates.size(); ++i)
        select += (i ? " OR " : "") + ("V." + dates[i] + " >= :" + from.name + " AND V." +
                                       dates[i] + " < :" + to.name + " + 1");
    // Translated while the name still reads the view.
    Translation t = translated(select);
    const std::pair<int, int> before = schemaVersion_;
    const std::string copy = bare + "$" + std::to_string(++copyCount_);
    const std::string notes = copy + ":NOTAS";
    exec(db_, ("CREATE TEMP TABLE " + objectName(copy) + " (" + declared + ")").c_str());
    std::string idColumn;
    try {
        t.sql = "INSERT INTO temp." + objectName(copy) + " " + t.sql;
        auto s = prepare(t, {from, to});
        int rc;
        while ((rc = sqlite3_step(s->st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            failStatement(sqlite3_errmsg(db_));
        for (std::size_t i = 0; i < indexes.size(); ++i)
            exec(db_, ("CREATE INDEX temp." + objectName(copy + "$" + std::to_string(i)) + " ON " +
                       objectName(copy) + " (" + indexes[i] + ")")
                          .c_str());
        if (!noteColumns.empty()) {
            exec(db_,
                 ("CREATE TEMP TABLE " + objectName(notes) + " (" + noteDeclared + ")").c_str());
            // A note's columns are the same on each of its rows: the first row of each note
            // (the first index names it) is the note, found through that index. Rows without
            // the whole key are all kept (the table is read as a set).
            std::string rows = " FROM temp." + objectName(copy);
            if (noteKey)
                rows += " WHERE rowid IN (SELECT MIN(rowid) FROM temp." + objectName(copy) +
                        " GROUP BY " + indexes[0] + " UNION ALL SELECT rowid FROM temp." +
                        objectName(copy) + " WHERE " + keyMissing + ")";
            exec(db_, ("INSERT INTO temp." + objectName(notes) + " SELECT " +
                       (noteKey ? "" : "DISTINCT ") + noteSelected + rows)
                          .c_str());
        }
        // A note id every row has groups the note's rows alone (found through the index).
        if (noteKey && key.size() == 1) {
            sqlite3_stmt *probe = nullptr;
            if (sqlite3_prepare_v2(
                    db_,
                    ("SELECT 1 FROM temp." + objectName(copy) + " WHERE " + keyMissing + " LIMIT 1")
                        .c_str(),
                    -1, &probe, nullptr) != SQLITE_OK)
                fail(db_);
            const int rc = sqlite3_step(probe);
            sqlite3_finalize(probe);
            if (rc == SQLITE_DONE)
                idColumn = key[0];
            else if (rc != SQLITE_ROW)
                fail(db_);
        }
    } catch (...) {
        staleCopies_.push_back(copy);
        if (!noteColumns.empty())
            staleCopies_.push_back(notes);
        dropStaleCopies();
        throw;
    }
    SchemaCatalog::Copy c;
    c.copy.table = copy;
    for (const std::string &d : dates)
        c.copy.dates.push_back(upper(d));
    c.copy.from = upper(from.name);
    c.copy.to = upper(to.name);
    if (!noteColumns.empty()) {
        c.copy.notes = notes;
        c.copy.noteColumns = std::move(noteColumns);
        c.copy.noteKey = idColumn;
    }
    c.from = from.value;
    c.to = to.value;
    catalog_.copies[bare] = std::move(c);
    cache_.clear();
    uncopied_.clear();
    keepCatalogOverCopies(before);
}

void SqliteConnection::dropViewCopy(std::string_view view) {
    auto it = catalog_.copies.find(upper(view));
    if (it != catalog_.copies.end()) {
        staleCopies_.push_back(it->second.copy.table);
        if (!it->second.copy.notes.empty())
            staleCopies_.push_back(it->second.copy.notes);
        catalog_.copies.erase(it);
        cache_.clear();
        uncopied_.clear();
    }
    dropStaleCopies();
}

void SqliteConnection::dropStaleCopies() {
    // A DROP waits for no running statement: one that cannot be dropped yet (another cursor is
    // open) is tried again with the next copy. Nothing reads it any more.
    if (staleCopies_.empty())
        return;
    refresh();
    const std::pair<int, int> before = schemaVersion_;
    std::vector<std::string> kept;
    for (const std::string &copy : staleCopies_)
        if (sqlite3_exec(db_, ("DROP TABLE IF EXISTS temp." + objectName(copy)).c_str(), nullptr,
                         nullptr, nullptr) != SQLITE_OK)
            kept.push_back(copy);
    staleCopies_ = std::move(kept);
    keepCatalogOverCopies(before);
}

void SqliteConnection::begin() {
    if (inTransaction())
        throw Error("Transaction already active");
    // The client's transaction is there to write: its lock is taken at once, waiting for
    // another writer, so no later statement of it fails halfway for a lock.
    exec(db_, readOnly_ ? "BEGIN" : "BEGIN IMMEDIATE");
    explicit_ = true;
}

void SqliteConnection::commitOrUndo() {
    checkTransaction();
    explicit_ = false;
    outerSavepoint_.clear();
    if (sqlite3_get_autocommit(db_))
        return;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    // A failed COMMIT leaves SQLite's transaction open; the connection would report none.
    const std::string msg = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw TransactionRolledBack(msg + " (the transaction was rolled back)");
}

void SqliteConnection::commit() {
    commitOrUndo();
}

void SqliteConnection::rollback() {
    explicit_ = false;
    lost_ = false;
    outerSavepoint_.clear();
    if (!sqlite3_get_autocommit(db_))
        exec(db_, "ROLLBACK");
}

bool SqliteConnection::inTransaction() const {
    // A transaction the database ended by itself stays open for the client until it rolls back.
    return explicit_ && (lost_ || !sqlite3_get_autocommit(db_));
}

void SqliteConnection::openSavepoint(const std::string &name, bool write) {
    checkTransaction();
    if (sqlite3_get_autocommit(db_)) {
        outerSavepoint_.clear();
        exec(db_, write && !readOnly_ ? "BEGIN IMMEDIATE" : "BEGIN");
        outerSavepoint_ = name;
    }
    try {
        exec(db_, ("SAVEPOINT \"" + name + "\"").c_str());
    } catch (...) {
        if (outerSavepoint_ == name) {
            outerSavepoint_.clear();
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

void SqliteConnection::savepoint(const std::string &name) {
    openSavepoint(name, false);
}

void SqliteConnection::writeSavepoint(const std::string &name) {
    openSavepoint(name, true);
}

void SqliteConnection::releaseSavepoint(const std::string &name) {
    checkTransaction();
    exec(db_, ("RELEASE \"" + name + "\"").c_str());
    if (name == outerSavepoint_)
        commitOrUndo();
}

void SqliteConnection::rollbackToSavepoint(const std::string &name) {
    checkTransaction();
    exec(db_, ("ROLLBACK TO \"" + name + "\"").c_str());
}

void SqliteConnection::commitAll() {
    commitOrUndo();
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
    OpenOptions options;
    const std::string create = upper(get("CREATE"));
    options.create = create == "1" || create == "TRUE" || create == "YES";
    // Milliseconds: the connection's parameter, else the environment's, else the default.
    std::string wait = get("BUSY TIMEOUT");
    if (wait.empty())
        if (const char *env = std::getenv("KORVA_BUSY_TIMEOUT"))
            wait = env;
    if (!wait.empty()) {
        char *end = nullptr;
        const long ms = std::strtol(wait.c_str(), &end, 10);
        if (end == wait.c_str() || *end || ms < 0)
            throw Error("Invalid BUSY TIMEOUT '" + wait + "' (milliseconds)");
        options.busyTimeoutMs = static_cast<int>(std::min(ms, 3600000L));
    }
    return std::make_unique<SqliteConnection>(path, user, options);
}

} // namespace db::sqlite
