#pragma once

#include "../connection.h"
#include "functions.h"
#include "translator.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db::sqlite {

class SchemaCatalog : public Catalog {
public:
    DataType columnType(std::string_view table, std::string_view column) const override;
    ColumnStore store(std::string_view table, std::string_view column) const override;
    std::vector<std::string> columns(std::string_view table) const override;
    bool hasColumn(std::string_view table, std::string_view column) const override;
    bool isCompoundView(std::string_view table) const override;
    std::string noteView(std::string_view table) const override;
    const ViewCopy *copyOf(std::string_view table) const override;
    void load(sqlite3 *db);
    // The views with a copy, by upper-case name, with the period's values.
    struct Copy {
        ViewCopy copy;
        Value from, to;
    };
    std::map<std::string, Copy> copies;

private:
    struct Column {
        DataType type = DataType::Unknown;
        ColumnStore store;
    };
    struct Table {
        std::map<std::string, Column> byName;
        std::vector<std::string> order;
        bool compound = false; // a view with a UNION
        std::string notes;     // its view of the notes, "<name>:NOTAS"
    };
    const Table *table(std::string_view name) const;
    std::map<std::string, Table> tables_;
    std::map<std::string, DataType> byColumn_; // Unknown where tables disagree
};

// Keeps the list isDatabaseFile reads: a connection's file opened or closed.
void noteOpenFile(const std::string &file, bool open);

// Maps a declared column type ("NUMBER(15,2)", "DATE", "VARCHAR2(60)") to the engine's.
DataType declaredType(const char *decl);

// How a connection opens its file.
struct OpenOptions {
    // Make the database when the file is missing or empty (and its engine tables when it
    // lacks them); otherwise such a file is refused untouched.
    bool create = false;
    // How long a statement waits for another process's lock before it fails.
    int busyTimeoutMs = 5000;
};

class SqliteConnection : public Connection {
public:
    SqliteConnection(const std::string &path, std::string user, const OpenOptions &options = {});
    ~SqliteConnection() override;

    std::unique_ptr<Cursor> query(std::string_view sql, const Binds &binds) override;
    long long execute(std::string_view sql, const Binds &binds, Outs *outs = nullptr) override;
    void executeNative(std::string_view sql) override;

    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    void savepoint(const std::string &name) override;
    void writeSavepoint(const std::string &name) override;
    void releaseSavepoint(const std::string &name) override;
    void rollbackToSavepoint(const std::string &name) override;
    void commitAll() override;
    std::string user() const override { return user_; }
    void copyView(std::string_view view, const std::vector<std::string> &columns,
                  const std::vector<std::string> &dates, const Bind &from, const Bind &to,
                  const std::vector<std::string> &indexes) override;
    void dropViewCopy(std::string_view view) override;

    sqlite3 *handle() const { return db_; }
    // The file was opened for reading only (it has no write permission).
    bool readOnly() const { return readOnly_; }
    // NEXTVAL's statements, kept prepared per sequence for the connection's life.
    SequenceStatementCache &sequenceStatements() { return sequences_; }
    // Stores the password of a role as a salted digest; SET ROLE checks against it.
    void setRolePassword(const std::string &role, const std::string &password);

private:
    const Translation &translated(std::string_view sql);
    // The translation for these binds: one that reads a view's copy only when they hold the
    // copy's period.
    const Translation &translated(std::string_view sql, const Binds &binds);
    std::unordered_map<std::string, Translation> uncopied_;
    void refresh();
    void setRole(const Translation &t);
    struct Statement;
    struct Prepared;
    void openSavepoint(const std::string &name, bool write);
    // COMMIT; when it fails the transaction is rolled back and TransactionRolledBack raised,
    // so the connection never holds a transaction it does not report.
    void commitOrUndo();
    // Whether the file is one of ours (now).
    bool createEngineTables();
    // Raises while the client's transaction is one the database ended by itself.
    void checkTransaction() const;
    // Raises the failed statement's error; TransactionRolledBack when it ended the transaction.
    [[noreturn]] void failStatement(const std::string &msg);
    std::unique_ptr<Cursor> queryInOwnTransaction(const Translation &t, const Binds &binds);
    // `keep`: the statement stays prepared for the next run of the same text.
    std::unique_ptr<Statement> prepare(const Translation &t, const Binds &binds, bool keep = false);

    sqlite3 *db_ = nullptr;
    std::string file_; // the database's file, as SQLite names it; empty in memory
    std::string user_;
    bool explicit_ = false;
    bool lost_ = false; // the database ended the client's transaction (disk full, I/O error)
    std::string lostReason_;
    bool readOnly_ = false;
    int busyTimeoutMs_ = 0;
    std::chrono::steady_clock::time_point busySince_;
    static int busyWait(void *self, int attempt);
    bool creating_ = false;
    // The outermost savepoint, when it opened the transaction: releasing it commits.
    std::string outerSavepoint_;
    SequenceStatementCache sequences_;
    unsigned routinesGeneration_ = ~0u;
    unsigned tableFunctionsGeneration_ = 0;
    std::pair<int, int> schemaVersion_{-2, -2}; // main and temp schema versions
    sqlite3_stmt *mainVersion_ = nullptr;
    sqlite3_stmt *tempVersion_ = nullptr;
    SchemaCatalog catalog_;
    std::unordered_map<std::string, Translation> cache_;
    // Copies of views no longer read that could not be dropped yet (a statement was running).
    std::vector<std::string> staleCopies_;
    unsigned copyCount_ = 0;
    void dropStaleCopies();
    std::pair<int, int> schemaVersions();
    // The schema versions after the connection's own copies changed them, `before` as read
    // before: taken as read, the catalog kept.
    void keepCatalogOverCopies(std::pair<int, int> before);
    std::unordered_map<std::string, std::shared_ptr<Prepared>> prepared_;
};

class SqliteBackend : public Backend {
public:
    std::string name() const override { return "SQLITE"; }
    std::unique_ptr<Connection> open(const std::map<std::string, std::string> &params) override;
};

} // namespace db::sqlite
