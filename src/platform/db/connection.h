#pragma once

#include "param.h"
#include "value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class Session;

struct ColumnInfo {
    std::string name;
    DataType type = DataType::Unknown;
    // The table column the value is read from, as the backend names them (upper case); empty
    // for an expression.
    std::string table, origin;
};

// A statement's result, read one row at a time.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual int columnCount() const = 0;
    virtual const ColumnInfo &column(int i) const = 0;
    // Moves to the next row; false when there is none.
    virtual bool next() = 0;
    virtual Value value(int column) const = 0;
    // Reads a column into `into`, reusing what it holds where it can.
    virtual void read(int column, Value &into) const { into = value(column); }
};

// A bound value for a statement: the name as written after ':' and its value, already
// converted to the parameter's declared type.
struct Bind {
    std::string name;
    Value value;
    DataType type = DataType::Unknown;
};
using Binds = std::vector<Bind>;
using Outs = std::map<std::string, Value>;

Binds bindsOf(const Params &params);

// One connection of a backend. Statements are in the Oracle dialect the module writes; the
// backend translates them. Anonymous blocks (BEGIN ... END;) run through the block runner.
class Connection {
public:
    virtual ~Connection() = default;

    virtual std::unique_ptr<Cursor> query(std::string_view sql, const Binds &binds) = 0;
    // DML, DDL or an anonymous block; returns the rows affected (blocks: of the last statement).
    // OUT arguments of the procedures a block calls come back in `outs` (bind name, upper case).
    virtual long long execute(std::string_view sql, const Binds &binds, Outs *outs = nullptr) = 0;
    // The backend's own dialect, untranslated: schema building and tests only.
    virtual void executeNative(std::string_view sql) = 0;

    // The explicit transaction of the client (StartTransaction). Outside it every statement
    // commits by itself.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    virtual void savepoint(const std::string &name) = 0;
    // A savepoint before statements that will write: a connection that holds no transaction
    // yet takes the database's write lock now, waiting for it as any write does.
    virtual void writeSavepoint(const std::string &name) { savepoint(name); }
    virtual void releaseSavepoint(const std::string &name) = 0;
    virtual void rollbackToSavepoint(const std::string &name) = 0;
    // COMMIT as an anonymous block writes it: commits all the session's pending work.
    virtual void commitAll() = 0;

    // The connected database user, as the database spells it (upper case).
    virtual std::string user() const = 0;

    // A view's rows of a period held still on this connection: `columns` of the rows (all when
    // empty; in their order, then the dates and the indexes' columns) with any of `dates` at
    // least `from` and below `to` + 1 day are read once into a temporary table, indexed on each
    // column list of `indexes`. Until dropViewCopy(view) the
    // connection's queries that keep the view to that period (one of the dates, its TRUNC or a
    // GREATEST of them, `>= :from` and `< :to + 1`, `<= :to` or `BETWEEN :from AND :to`, ANDed
    // with their other conditions, with the same values bound) and name only copied columns
    // read the copy instead; any other reads the view. Other connections always read the view.
    // Where the view has a view of its notes, those queries that read it as a set of note
    // columns read a row per note of the copy: the first row of each value of the first index
    // when all its columns are the note's (a note's columns are the same on each of its rows;
    // rows missing part of that key are all kept), else the distinct rows of those columns.
    virtual void copyView(std::string_view view, const std::vector<std::string> &columns,
                          const std::vector<std::string> &dates, const Bind &from, const Bind &to,
                          const std::vector<std::string> &indexes) {
        (void)view, (void)columns, (void)dates, (void)from, (void)to, (void)indexes;
    }
    // Drops the copy of a view, if any: the connection reads the view again.
    virtual void dropViewCopy(std::string_view view) { (void)view; }

    // Per-connection state the database's packages keep (the session company, NLS values).
    std::map<std::string, Value> &packageState() { return packageState_; }

    Session *session() const { return session_; }
    void setSession(Session *s) { session_ = s; }

private:
    Session *session_ = nullptr;
    std::map<std::string, Value> packageState_;
};

// Opens connections from a parameter list (NAME=VALUE).
class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string name() const = 0;
    virtual std::unique_ptr<Connection> open(const std::map<std::string, std::string> &params) = 0;
};

} // namespace db
