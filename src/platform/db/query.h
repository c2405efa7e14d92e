#pragma once

#include "connection.h"
#include "field.h"
#include "param.h"
#include "sqltext.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

class Database;
class DataSource;
class UpdateSql;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

struct Bookmark {
    long long id = -1; // stable id of a row in the snapshot
    bool valid() const { return id >= 0; }
};

// A SQL statement and, once open, its result. A result is a snapshot by default: its rows stay
// as read while the program changes the tables; setUniDirectional(true) reads forward only,
// one row at a time, for large read-only walks.
class Query {
public:
    using Event = std::function<void(Query &)>;

    explicit Query(std::string databaseName = "Data_Base");
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    const std::string &databaseName() const { return databaseName_; }
    void setDatabaseName(std::string name);
    // Binds the query to a database component directly instead of by name.
    void setDatabase(Database *d);
    Database &database() const;

    // The SQL; any change closes the query and rebuilds the parameters.
    SqlText &sql() { return sql_; }
    const SqlText &sql() const { return sql_; }
    void setSql(std::string_view text) { sql_.setText(text); }

    Params &params() { return params_; }
    Param &paramByName(std::string_view name) { return params_.byName(name); }

    bool uniDirectional() const { return uniDirectional_; }
    void setUniDirectional(bool on);

    // Reads a large result a window of rows at a time, for a grid that shows a few of them:
    // `keySql` (bound with the query's parameters) gives the key of every row, in the order of
    // the rows, and the query's own SQL, with the comment /*KEYS*/ where a list of keys goes,
    // reads the rows of a window of those keys when one of them is first read. Columns of
    // `keySql` after the key are fields of every row too. A row holds what the database held
    // when it was first read. Open reads the keys of the first window; recordCount, last,
    // locate, a move past them and readAllKeys read the rest. `totalsSql`, one row over the
    // rows of `keySql`, is read when a total is first asked for: its columns are the totals
    // (keyedSums) of the fields of the same names. An empty `keySql` reads every row at open
    // again.
    void setKeyedWindow(std::string keySql, std::string keyField, int windowRows = 500,
                        std::string totalsSql = {});
    const std::string &keySql() const { return keySql_; }
    const std::string &totalsSql() const { return totalsSql_; }
    // False for a row (0-based) of a keyed window whose values are not read yet.
    bool rowLoaded(int row) const;
    bool allRowsLoaded() const { return pendingRows_ == 0 && allKeysRead(); }
    // The rows whose keys are read so far (every row of any other query), without reading more.
    int keysRead() const { return static_cast<int>(rows_.size()); }
    bool allKeysRead() const;
    void readAllKeys() const;
    // The totals of the fields (indexes) over every row of a keyed window, from its totals
    // statement and the changes this query made since. Empty when the query is no keyed window
    // or the statement has no total of one of the fields.
    std::optional<std::vector<double>> keyedSums(const std::vector<int> &fields) const;

    void open();
    void close();
    void setActive(bool on) { on ? open() : close(); }
    bool active() const { return state_ != DataSetState::Inactive; }
    // Runs a statement that returns no rows; returns the rows it affected.
    long long execSql();
    long long rowsAffected() const { return rowsAffected_; }

    // Navigation.
    void first();
    void next();
    void prior();
    void last();
    void moveBy(int distance);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recordCount() const;
    bool isEmpty() const;
    int recNo() const; // 1-based, 0 when empty
    // The value at a row of the result as navigation sees it (0-based), without moving; the
    // row being inserted is not among them. Throws db::Error out of range or forward-only.
    const Value &valueAt(int row, int column) const;
    void setRecNo(int n);

    // Fields in select-list order.
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field &field(int i) { return *fields_.at(static_cast<size_t>(i)); }
    const Field &field(int i) const { return *fields_.at(static_cast<size_t>(i)); }
    Field *findField(std::string_view name);
    // Throws db::Error "Field 'X' not found".
    Field &fieldByName(std::string_view name);
    std::vector<std::string> fieldNames() const;
    // A display mask for a field, kept across opens.
    void setFieldDisplayFormat(std::string_view fieldName, std::string mask);

    // Finds the first row whose fields (names separated by ';') equal `values`.
    bool locate(std::string_view fieldNames, const std::vector<Value> &values,
                LocateOptions options = {});
    bool locate(std::string_view fieldName, const Value &value, LocateOptions options = {}) {
        return locate(fieldName, std::vector<Value>{value}, options);
    }

    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark &b) const;
    void gotoBookmark(const Bookmark &b);

    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    // Editing.
    DataSetState state() const { return state_; }
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    bool modified() const { return modified_; }

    // Cached updates: changes stay in the query until applyUpdates runs the update object.
    bool cachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool on);
    UpdateSql *updateObject() const { return updateObject_; }
    void setUpdateObject(UpdateSql *u) { updateObject_ = u; }
    bool updatesPending() const;
    UpdateStatus updateStatus() const;
    // Runs the update object's statements for every changed row, all or nothing; on failure
    // the cache is left as it was and the error propagates.
    void applyUpdates();
    // Raises RecordChanged when the current row no longer holds, in the database, the values
    // this query read (or last saved) in the columns of the modify statement's table.
    void checkRecord();
    // Takes what the database holds now in the current row as what its next save checks:
    // after this connection changed the row with statements of its own.
    void recordSavedHere();
    // Forgets the cache: the current rows become the original ones.
    void commitUpdates();
    // Drops the cache and restores the rows as read.
    void cancelUpdates();

    // Events.
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, onNewRecord;
    Event beforeEdit, afterEdit;
    Event beforePost, afterPost;
    Event beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;
    Event beforeScroll, afterScroll;

    // Data sources that show this dataset.
    void addDataSource(DataSource *ds);
    void removeDataSource(DataSource *ds);

    // Used by Field.
    Value currentValue(int column) const;
    const Value &currentValueRef(int column) const;
    Value originalValue(int column) const;
    void setCurrentValue(int column, const Value &v);
    bool blobModified(int column) const;
    void fieldChanged(Field &f);

private:
    // The values of a row: as read, a slice of the query's blocks; a copy, or a row changed as
    // a whole, holds a vector of its own.
    class Cells {
    public:
        Cells() = default;
        Cells(Value *slice, std::size_t n) : slice_(slice), n_(n) {}
        Cells(const Cells &o) : own_(o.begin(), o.end()) {}
        Cells(Cells &&o) noexcept : own_(std::move(o.own_)), slice_(o.slice_), n_(o.n_) {
            o.slice_ = nullptr;
            o.n_ = 0;
        }
        Cells &operator=(const Cells &o) {
            if (this != &o)
                *this = std::vector<Value>(o.begin(), o.end());
            return *this;
        }
        Cells &operator=(Cells &&o) noexcept {
            if (this != &o) {
                own_ = std::move(o.own_);
                slice_ = std::exchange(o.slice_, nullptr);
                n_ = std::exchange(o.n_, 0);
            }
            return *this;
        }
        Cells &operator=(std::vector<Value> &&v) {
            own_ = std::move(v);
            slice_ = nullptr;
            n_ = 0;
            return *this;
        }
        std::size_t size() const { return slice_ ? n_ : own_.size(); }
        Value *begin() { return slice_ ? slice_ : own_.data(); }
        Value *end() { return begin() + size(); }
        const Value *begin() const { return slice_ ? slice_ : own_.data(); }
        const Value *end() const { return begin() + size(); }
        Value &operator[](std::size_t i) { return begin()[i]; }
        const Value &operator[](std::size_t i) const { return begin()[i]; }
        Value &at(std::size_t i) {
            check(i);
            return begin()[i];
        }
        const Value &at(std::size_t i) const {
            check(i);
            return begin()[i];
        }
        std::vector<Value> toVector() const { return std::vector<Value>(begin(), end()); }
        // Owned from here on: n values, the first as held now.
        void resize(std::size_t n) {
            if (slice_)
                *this = toVector();
            own_.resize(n);
        }

    private:
        void check(std::size_t i) const {
            if (i >= size())
                throw std::out_of_range("row value out of range");
        }
        std::vector<Value> own_;
        Value *slice_ = nullptr; // in the query's blocks, which outlive every row read
        std::size_t n_ = 0;
    };

    struct Row {
        long long id = 0;
        Cells values;                // as now
        std::vector<Value> original; // as read or applied last; empty while equal to values
        const Value &old(std::size_t c) const {
            return original.empty() ? values.at(c) : original.at(c);
        }
        UpdateStatus status = UpdateStatus::Unmodified;
        bool read = false;    // its values as read are the database's
        bool pending = false; // a keyed window's row not read yet
    };

    // What a modify or delete statement checks before it runs: the row, read by the
    // statement's own condition, must still hold what this query read in the columns of the
    // statement's table.
    struct RecordCheck {
        std::string sql;                 // SELECT <columns> FROM <table> WHERE <condition>
        std::vector<std::size_t> fields; // the fields read from those columns, in order
    };
    std::optional<RecordCheck> recordCheck(const SqlText &stmt) const;
    std::optional<std::vector<Value>> storedValues(Connection &conn, const RecordCheck &check,
                                                   const Row &row, bool asRead) const;
    void checkStored(Connection &conn, const SqlText &stmt, const Row &row) const;
    void keepStored(Connection &conn, const Row &row);
    void applyInSavepoint(Connection &conn, const std::function<void()> &apply);

    void sqlChanged();
    void buildFields(const std::vector<ColumnInfo> &columns);
    Binds bindsOf(const std::string &text) const;
    void openKeyed(Connection &conn);
    // Reads the window of rows around rows_[at] whose values are not read yet.
    void loadWindow(std::size_t at) const;
    void load(std::size_t at) const {
        if (rows_[at].pending)
            loadWindow(at);
    }
    void fetchAll();
    bool fetchNext(); // forward-only
    Value *cellsFor(std::size_t n);
    void clearRows();
    const Row *currentRow() const;
    Row *currentRow();
    void checkActive() const;
    void checkBrowse(const char *what);
    void checkBidirectional(const char *what) const;
    void notify(int event, Field *f = nullptr);
    void scrolled();
    void applyRow(Connection &conn, const Row &row);
    Binds bindsFor(const SqlText &stmt, const Row &row) const;
    Binds bindsFor(const std::string &text, const Row &row) const;
    void writeOutParams(const Outs &outs);

    std::string databaseName_;
    Database *database_ = nullptr;
    SqlText sql_;
    Params params_;
    bool uniDirectional_ = false;

    DataSetState state_ = DataSetState::Inactive;
    std::vector<std::unique_ptr<Field>> fields_;
    std::deque<Row> rows_; // a deque: reading a large result never moves the rows read so far
    // The values of the rows as read, in blocks of many rows: one allocation for hundreds. A
    // block's values are made as they are read.
    struct Block {
        explicit Block(std::size_t n);
        ~Block();
        Block(const Block &) = delete;
        Block &operator=(const Block &) = delete;
        Value *values;
        std::size_t size, used = 0;
    };
    std::vector<std::unique_ptr<Block>> blocks_;
    std::unique_ptr<Cursor> cursor_; // forward-only reading
    // A keyed window: the key statement, the key field, how many rows a window reads, the
    // key-statement columns of every row (by row id) and which of them are fields.
    std::string keySql_, keyField_, totalsSql_;
    struct Keyed; // the keys not read yet, the totals and their changes
    std::unique_ptr<Keyed> keyed_;
    int windowRows_ = 500;
    std::size_t keyColumns_ = 0, rowColumns_ = 0;
    std::vector<Value> keyValues_;
    mutable std::string windowSql_;      // the SQL with the window's key parameters
    std::vector<std::size_t> keyFields_; // key-statement columns that are fields, in order
    mutable std::size_t pendingRows_ = 0;
    long long nextRowId_ = 0;
    int current_ = -1; // index into rows_
    bool eof_ = true, bof_ = true;
    long long rowsAffected_ = 0;

    // The row being edited or inserted, before it is posted.
    std::optional<Row> editBuffer_;
    std::vector<bool> blobTouched_;
    int insertAt_ = -1; // rows_ index before which an insert goes
    bool modified_ = false;

    bool cachedUpdates_ = false;
    UpdateSql *updateObject_ = nullptr;
    std::vector<Row> deleted_; // rows deleted in the cache, in order
    // Where each field is read from (backend table and column; empty for an expression).
    std::vector<std::pair<std::string, std::string>> origins_;
    // The values the database held after this query saved a row, by row id: what its next
    // save checks instead of the values as read.
    std::map<long long, std::vector<Value>> saved_;

    int disableCount_ = 0;
    bool pendingNotify_ = false;
    std::vector<DataSource *> sources_;
    std::map<std::string, std::string> displayFormats_;
    friend class DataSource;
};

// The modify, insert and delete statements of a cached-update query. In them :FIELD is the
// row's new value of FIELD and :OLD_FIELD the value as read.
class UpdateSql {
public:
    SqlText &modifySql() { return modify_; }
    SqlText &insertSql() { return insert_; }
    SqlText &deleteSql() { return delete_; }
    const SqlText &modifySql() const { return modify_; }
    const SqlText &insertSql() const { return insert_; }
    const SqlText &deleteSql() const { return delete_; }

private:
    SqlText modify_, insert_, delete_;
};

// What a data source tells the controls that show it.
enum class DataEvent { StateChanged, RecordChanged, FieldChanged, DatasetChanged };

class DataSource {
public:
    using Listener = std::function<void(DataEvent, Field *)>;

    explicit DataSource(Query *dataset = nullptr);
    ~DataSource();
    DataSource(const DataSource &) = delete;
    DataSource &operator=(const DataSource &) = delete;

    Query *dataSet() const { return dataset_; }
    void setDataSet(Query *q);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    DataSetState state() const;

    // Returns an id for removeListener.
    int addListener(Listener l);
    void removeListener(int id);

    // Called by the dataset.
    void notify(DataEvent e, Field *f);
    void datasetGone() { dataset_ = nullptr; }

private:
    Query *dataset_ = nullptr;
    bool enabled_ = true;
    int nextId_ = 0;
    std::vector<std::pair<int, Listener>> listeners_;
};

} // namespace db
