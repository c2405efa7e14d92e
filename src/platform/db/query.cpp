#include "query.h"

#include "database.h"
#include "datetime.h"
#include "error.h"
#include "numtext.h"
#include "sqlscan.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace db {

namespace {

// The database whose list holds each open query: the one it was opened in. A query found by
// name reaches another database once the default session changes (a second session's form),
// so its close and destruction leave the list it is in, not the one its name finds then.
std::mutex listasTrava;
std::unordered_map<const Query *, Database *> listas;

void entraNaLista(const Query *q, Database &d) {
    d.addDataset(const_cast<Query *>(q));
    const std::lock_guard<std::mutex> g(listasTrava);
    listas[q] = &d;
}

void saiDaLista(const Query *q) {
    Database *d = nullptr;
    {
        const std::lock_guard<std::mutex> g(listasTrava);
        const auto it = listas.find(q);
        if (it == listas.end())
            return;
        d = it->second;
        listas.erase(it);
    }
    d->removeDataset(const_cast<Query *>(q));
}

// The database is going away: it forgets its queries itself.
void esqueceLista(const Query *q) {
    const std::lock_guard<std::mutex> g(listasTrava);
    listas.erase(q);
}

enum Notice { kState, kRecord, kField, kDataset };

// True when the statement holds nothing but comments and blanks: such an update statement
// keeps the row in the cache only.
bool onlyComments(const std::string &sql) {
    size_t i = 0, n = sql.size();
    while (i < n) {
        char c = sql[i];
        if (static_cast<unsigned char>(c) <= ' ') {
            ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t end = sql.find("*/", i + 2);
            if (end == std::string::npos)
                return true;
            i = end + 2;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            size_t end = sql.find('\n', i);
            if (end == std::string::npos)
                return true;
            i = end + 1;
        } else {
            return false;
        }
    }
    return true;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && sameName(s.substr(0, prefix.size()), prefix);
}

Value convertTo(DataType t, const Value &v) {
    if (v.isNull())
        return v;
    switch (t) {
    case DataType::Integer:
        return Value(v.toInteger());
    case DataType::Float:
        return Value(v.toFloat());
    case DataType::Text:
        return Value(v.toString());
    case DataType::Date:
        return Value(dates::truncDay(v.toDateTime()));
    case DataType::DateTime:
        return Value(v.toDateTime());
    default:
        return v;
    }
}

bool sameValue(DataType t, const Value &field, const Value &key, bool noCase, bool partial) {
    if (field.isNull() || key.isNull())
        return field.isNull() && key.isNull();
    switch (t) {
    case DataType::Integer:
    case DataType::Float:
        return field.toFloat() == key.toFloat();
    case DataType::Date:
    case DataType::DateTime:
        return field.toDateTime() == key.toDateTime();
    default: {
        std::string a = field.toString(), b = key.toString();
        if (noCase) {
            a = upper(a);
            b = upper(b);
        }
        return partial ? a.compare(0, b.size(), b) == 0 : a == b;
    }
    }
}

} // namespace

// What a keyed window holds besides its rows.
struct Query::Keyed {
    // Keys beyond the ones read: the key statement runs again for them.
    bool more = false;
    // Rows with ids from `first` on have their key columns in keyValues_ from `at` on.
    struct Segment {
        long long first;
        std::size_t at;
    };
    std::vector<Segment> segments;
    // The totals statement's row, read when first asked for: the field each column totals (-1:
    // none), the values as read and what this query saved since.
    bool totalsRead = false;
    std::vector<int> totalOf;
    std::vector<Value> totals;
    std::vector<double> saved;

    std::size_t keyIndex(long long id, std::size_t columns) const {
        auto s = std::upper_bound(segments.begin(), segments.end(), id,
                                  [](long long v, const Segment &g) { return v < g.first; });
        --s;
        return s->at + static_cast<std::size_t>(id - s->first) * columns;
    }
    // Adds to `sums` (one per totals column) what a row changed: its values now, when it is
    // still there, less the values as read, unless it is new.
    void change(std::vector<double> &sums, const Row &r, bool present) const {
        for (std::size_t j = 0; j < totalOf.size(); ++j) {
            if (totalOf[j] < 0)
                continue;
            const auto f = static_cast<std::size_t>(totalOf[j]);
            if (present && !r.values.at(f).isNull())
                sums[j] = numbers::add(sums[j], r.values.at(f).toFloat());
            if (r.status != UpdateStatus::Inserted && !r.old(f).isNull())
                sums[j] = numbers::add(sums[j], -r.old(f).toFloat());
        }
    }
};

Query::Query(std::string databaseName)
    : databaseName_(std::move(databaseName)), sql_([this] { sqlChanged(); }) {}

Query::~Query() {
    beforeClose = afterClose = nullptr;
    try {
        close();
    } catch (...) {
    }
    for (auto *s : sources_)
        s->datasetGone();
    saiDaLista(this);
}

void Query::setDatabaseName(std::string name) {
    close();
    databaseName_ = std::move(name);
}

void Query::setDatabase(Database *d) {
    if (d == nullptr) {
        // The database is going away: forget it without touching it.
        esqueceLista(this);
        cursor_.reset();
        clearRows();
        fields_.clear();
        if (state_ != DataSetState::Inactive) {
            state_ = DataSetState::Inactive;
            notify(kState);
        }
    } else {
        close();
    }
    database_ = d;
}

Database &Query::database() const {
    if (database_)
        return *database_;
    if (auto *d = Session::defaultSession().findDatabase(databaseName_))
        return *d;
    throw Error("Database '" + databaseName_ + "' not found");
}

void Query::sqlChanged() {
    close();
    auto names = sqlscan::parameterNames(sql_.text());
    for (auto &n : sqlscan::parameterNames(keySql_ + "\n" + totalsSql_))
        if (std::none_of(names.begin(), names.end(), [&](const auto &m) { return sameName(m, n); }))
            names.push_back(std::move(n));
    params_.rebuild(names);
}

void Query::setKeyedWindow(std::string keySql, std::string keyField, int windowRows,
                           std::string totalsSql) {
    keySql_ = std::move(keySql);
    totalsSql_ = std::move(totalsSql);
    keyField_ = std::move(keyField);
    windowRows_ = std::max(1, windowRows);
    sqlChanged();
}

bool Query::rowLoaded(int row) const {
    return row < 0 || row >= static_cast<int>(rows_.size()) ||
           !rows_[static_cast<size_t>(row)].pending;
}

void Query::setUniDirectional(bool on) {
    close();
    uniDirectional_ = on;
}

void Query::buildFields(const std::vector<ColumnInfo> &columns) {
    fields_.clear();
    origins_.clear();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const ColumnInfo &c = columns[static_cast<size_t>(i)];
        origins_.emplace_back(c.table, c.origin);
        auto f = std::make_unique<Field>(*this, i, c.name, c.type);
        auto it = displayFormats_.find(upper(c.name));
        if (it != displayFormats_.end())
            f->setDisplayFormat(it->second);
        fields_.push_back(std::move(f));
    }
}

void Query::setFieldDisplayFormat(std::string_view fieldName, std::string mask) {
    displayFormats_[upper(fieldName)] = mask;
    if (Field *f = findField(fieldName))
        f->setDisplayFormat(std::move(mask));
}

Query::Block::Block(std::size_t n)
    : values(static_cast<Value *>(::operator new(n * sizeof(Value)))), size(n) {}

Query::Block::~Block() {
    std::destroy_n(values, used);
    ::operator delete(values);
}

// Room for a row of n values in the last block, made Null.
Value *Query::cellsFor(std::size_t n) {
    constexpr std::size_t kBlockValues = 16384; // 256 KiB
    if (blocks_.empty() || blocks_.back()->used + n > blocks_.back()->size)
        blocks_.push_back(std::make_unique<Block>(std::max(n, kBlockValues)));
    Block &b = *blocks_.back();
    Value *cells = std::uninitialized_value_construct_n(b.values + b.used, n) - n;
    b.used += n;
    return cells;
}

// Rows first: they point into the blocks.
void Query::clearRows() {
    rows_.clear();
    deleted_.clear();
    editBuffer_.reset();
    blocks_.clear();
    saved_.clear();
    keyValues_.clear();
    windowSql_.clear();
    pendingRows_ = 0;
    keyed_.reset();
}

namespace {

std::vector<ColumnInfo> columnsOf(const Cursor &c) {
    std::vector<ColumnInfo> out;
    for (int i = 0; i < c.columnCount(); ++i)
        out.push_back(c.column(i));
    return out;
}

// A key as the list of a window writes it: numbers as numbers, anything else quoted.
std::string keyText(const Value &v) {
    if (v.isNull())
        return "NULL";
    if (v.isNumber()) {
        const double d = v.toFloat();
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return std::to_string(static_cast<long long>(d));
        return numbers::pointGeneral(d, 17);
    }
    std::string out = "'";
    for (char c : v.toString()) {
        out += c;
        if (c == '\'')
            out += c;
    }
    return out + "'";
}

constexpr std::string_view kKeysMark = "/*KEYS*/";
// A key statement slower than this to its first key sorted every key first.
constexpr std::chrono::milliseconds kSortedKeys{250};

} // namespace

Binds Query::bindsOf(const std::string &text) const {
    Binds binds;
    const auto names = sqlscan::parameterNames(text);
    for (const auto &p : params_)
        if (p.isBound() && std::any_of(names.begin(), names.end(),
                                       [&](const auto &n) { return sameName(n, p.name()); }))
            binds.push_back({p.name(), p.boundValue(), p.dataType()});
    return binds;
}

void Query::openKeyed(Connection &conn) {
    if (sql_.text().find(kKeysMark) == std::string::npos)
        throw Error("A keyed window's SQL has no /*KEYS*/ list");
    keyed_ = std::make_unique<Keyed>();
    // The keys of the first window; whether there are others. A statement that gave its first
    // key only after a long while had worked out every key (a sort of the whole result): the
    // others cost little more now, and the statement would work them all out again later.
    const auto started = std::chrono::steady_clock::now();
    auto keys = conn.query(keySql_, bindsOf(keySql_));
    keyColumns_ = static_cast<size_t>(keys->columnCount());
    keyed_->segments.push_back({nextRowId_, 0});
    const std::vector<ColumnInfo> keyInfo = columnsOf(*keys);
    bool every = false, end = false;
    while (every || rows_.size() < static_cast<size_t>(windowRows_)) {
        if (!keys->next()) {
            end = true;
            break;
        }
        if (rows_.empty())
            every = std::chrono::steady_clock::now() - started > kSortedKeys;
        Row &r = rows_.emplace_back();
        r.id = nextRowId_++;
        r.read = true;
        r.pending = true;
        for (size_t i = 0; i < keyColumns_; ++i)
            keys->read(static_cast<int>(i), keyValues_.emplace_back());
    }
    keyed_->more = !end && keys->next();
    keys.reset();
    pendingRows_ = rows_.size();
    // The statement of every window: the list of keys bound.
    std::string list;
    for (int i = 1; i <= windowRows_; ++i)
        list += (i > 1 ? ", :KEY_" : ":KEY_") + std::to_string(i);
    windowSql_ = sql_.text();
    windowSql_.replace(windowSql_.find(kKeysMark), kKeysMark.size(), list);
    // The fields: the rows' columns, then the key statement's others.
    Binds none = bindsOf(sql_.text());
    for (int i = 1; i <= windowRows_; ++i)
        none.push_back({"KEY_" + std::to_string(i), Value(), DataType::Float});
    std::vector<ColumnInfo> columns = columnsOf(*conn.query(windowSql_, none));
    rowColumns_ = columns.size();
    keyFields_.clear();
    for (size_t i = 1; i < keyColumns_; ++i)
        if (std::none_of(columns.begin(), columns.begin() + static_cast<long>(rowColumns_),
                         [&](const ColumnInfo &c) { return sameName(c.name, keyInfo[i].name); })) {
            keyFields_.push_back(i);
            columns.push_back(keyInfo[i]);
        }
    buildFields(columns);
    if (fieldByName(keyField_).index() >= static_cast<int>(rowColumns_))
        throw Error("The key '" + keyField_ + "' is not a column of the rows");
    // The first window, which a grid shows at once.
    if (!rows_.empty())
        loadWindow(0);
}

bool Query::allKeysRead() const {
    return !keyed_ || !keyed_->more;
}

// The key statement runs again from its start; the keys read before are skipped, the others
// follow the rows in the statement's order.
void Query::readAllKeys() const {
    if (allKeysRead() || !active())
        return;
    auto &self = const_cast<Query &>(*this);
    std::unordered_set<std::string> known;
    for (size_t i = 0; i < keyValues_.size(); i += keyColumns_)
        known.insert(keyText(keyValues_[i]));
    std::vector<Value> values;
    auto keys = database().connection().query(keySql_, bindsOf(keySql_));
    std::vector<Value> row(keyColumns_);
    while (keys->next()) {
        for (size_t i = 0; i < keyColumns_; ++i)
            keys->read(static_cast<int>(i), row[i]);
        if (known.insert(keyText(row[0])).second)
            values.insert(values.end(), row.begin(), row.end());
    }
    keys.reset();
    if (!values.empty())
        self.keyed_->segments.push_back({self.nextRowId_, keyValues_.size()});
    self.keyValues_.insert(self.keyValues_.end(), values.begin(), values.end());
    for (size_t i = 0; i < values.size(); i += keyColumns_) {
        Row &r = self.rows_.emplace_back();
        r.id = self.nextRowId_++;
        r.read = true;
        r.pending = true;
        ++pendingRows_;
    }
    self.keyed_->more = false;
}

std::optional<std::vector<double>> Query::keyedSums(const std::vector<int> &fields) const {
    if (!keyed_ || totalsSql_.empty() || !active())
        return std::nullopt;
    if (!keyed_->totalsRead) {
        // What the database holds now, the changes this query saved before included.
        Keyed &k = *const_cast<Query &>(*this).keyed_;
        auto totals = database().connection().query(totalsSql_, bindsOf(totalsSql_));
        std::vector<int> totalOf;
        std::vector<Value> values(static_cast<size_t>(totals->columnCount()));
        for (int i = 0; i < totals->columnCount(); ++i) {
            const Field *f = const_cast<Query &>(*this).findField(totals->column(i).name);
            totalOf.push_back(f && f->index() < static_cast<int>(rowColumns_) ? f->index() : -1);
        }
        if (totals->next())
            for (size_t i = 0; i < values.size(); ++i)
                totals->read(static_cast<int>(i), values[i]);
        k.totalOf = std::move(totalOf);
        k.totals = std::move(values);
        k.saved.assign(k.totals.size(), 0.0);
        k.totalsRead = true;
    }
    std::vector<size_t> column;
    for (int f : fields) {
        auto it = std::find(keyed_->totalOf.begin(), keyed_->totalOf.end(), f);
        if (f < 0 || it == keyed_->totalOf.end())
            return std::nullopt;
        column.push_back(static_cast<size_t>(it - keyed_->totalOf.begin()));
    }
    std::vector<double> all = keyed_->saved;
    for (size_t j = 0; j < all.size(); ++j)
        if (!keyed_->totals[j].isNull())
            all[j] = numbers::add(all[j], keyed_->totals[j].toFloat());
    // What the database does not hold yet: rows changed, inserted or deleted in the cache.
    for (const Row &r : rows_)
        if (!r.pending && r.status != UpdateStatus::Unmodified)
            keyed_->change(all, r, true);
    for (const Row &r : deleted_)
        keyed_->change(all, r, false);
    // The row being edited counts with its edit, as the rows show it.
    if (state_ == DataSetState::Edit && editBuffer_ && currentRow())
        for (size_t j = 0; j < keyed_->totalOf.size(); ++j)
            if (const int f = keyed_->totalOf[j]; f >= 0) {
                const Value &now = editBuffer_->values.at(static_cast<size_t>(f));
                const Value &was = currentRow()->values.at(static_cast<size_t>(f));
                if (!now.isNull())
                    all[j] = numbers::add(all[j], now.toFloat());
                if (!was.isNull())
                    all[j] = numbers::add(all[j], -was.toFloat());
            }
    std::vector<double> sums;
    for (size_t j : column)
        sums.push_back(all[j]);
    return sums;
}

void Query::loadWindow(std::size_t at) const {
    auto &self = const_cast<Query &>(*this);
    auto keyIndex = [&](long long id) { return keyed_->keyIndex(id, keyColumns_); };
    const auto size = static_cast<size_t>(windowRows_);
    const size_t from = at / size * size, to = std::min(rows_.size(), from + size);
    const size_t keyField = static_cast<size_t>(self.fieldByName(keyField_).index());
    auto keyOf = [&](size_t r) -> const Value & { return keyValues_[keyIndex(rows_[r].id)]; };
    // The window's rows not read yet, by key; the list of keys is bound, the same statement
    // for every window.
    std::map<std::string, std::vector<size_t>> byKey;
    Binds binds = bindsOf(sql_.text());
    const DataType type = self.field(static_cast<int>(keyField)).dataType();
    for (size_t r = from; r < to; ++r) {
        if (!rows_[r].pending)
            continue;
        auto &slot = byKey[keyText(keyOf(r))];
        if (slot.empty())
            binds.push_back({"KEY_" + std::to_string(byKey.size()), keyOf(r), type});
        slot.push_back(r);
    }
    if (byKey.empty())
        return;
    for (size_t i = byKey.size() + 1; i <= size; ++i)
        binds.push_back({"KEY_" + std::to_string(i), Value(), type});
    const size_t n = fields_.size();
    auto fill = [&](size_t r, const std::function<void(Value *)> &read) {
        Row &row = self.rows_[r];
        Value *cells = self.cellsFor(n);
        read(cells);
        const Value *keys = &keyValues_[keyIndex(row.id)];
        size_t c = rowColumns_;
        for (size_t j : keyFields_)
            cells[c++] = keys[j];
        row.values = Cells(cells, n);
        row.pending = false;
        --pendingRows_;
    };
    auto cursor = database().connection().query(windowSql_, binds);
    while (cursor->next()) {
        Value key;
        cursor->read(static_cast<int>(keyField), key);
        auto it = byKey.find(keyText(key));
        if (it == byKey.end())
            continue;
        for (size_t r : it->second)
            if (rows_[r].pending)
                fill(r, [&](Value *cells) {
                    for (size_t i = 0; i < rowColumns_; ++i)
                        cursor->read(static_cast<int>(i), cells[i]);
                });
    }
    // A row gone since the keys were read keeps its key alone.
    for (const auto &[k, rows] : byKey)
        for (size_t r : rows)
            if (rows_[r].pending)
                fill(r, [&](Value *cells) { cells[keyField] = keyOf(r); });
}

void Query::fetchAll() {
    const int n = cursor_->columnCount();
    while (cursor_->next()) {
        Value *cells = cellsFor(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            cursor_->read(i, cells[i]);
        Row &r = rows_.emplace_back();
        r.id = nextRowId_++;
        r.read = true;
        r.values = Cells(cells, static_cast<size_t>(n));
    }
    cursor_.reset();
}

bool Query::fetchNext() {
    if (!cursor_ || !cursor_->next())
        return false;
    const int n = cursor_->columnCount();
    if (rows_.empty())
        rows_.emplace_back();
    Row &r = rows_.front();
    r.id = nextRowId_++;
    r.read = true;
    r.values.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        cursor_->read(i, r.values[static_cast<size_t>(i)]);
    return true;
}

void Query::open() {
    if (active())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    Database &db = database();
    Connection &conn = db.connection();
    Binds binds;
    for (const auto &p : params_)
        if (p.isBound())
            binds.push_back({p.name(), p.boundValue(), p.dataType()});
    clearRows();
    if (!keySql_.empty() && !uniDirectional_) {
        try {
            openKeyed(conn);
        } catch (...) {
            clearRows();
            fields_.clear();
            throw;
        }
        current_ = rows_.empty() ? -1 : 0;
        eof_ = rows_.empty();
    } else if (uniDirectional_) {
        cursor_ = conn.query(sql_.text(), binds);
        buildFields(columnsOf(*cursor_));
        bool any = fetchNext();
        current_ = any ? 0 : -1;
        eof_ = !any;
    } else {
        cursor_ = conn.query(sql_.text(), binds);
        buildFields(columnsOf(*cursor_));
        fetchAll();
        current_ = rows_.empty() ? -1 : 0;
        eof_ = rows_.empty();
    }
    bof_ = true;
    state_ = DataSetState::Browse;
    entraNaLista(this, db);
    if (afterOpen)
        afterOpen(*this);
    notify(kDataset);
    if (afterScroll)
        afterScroll(*this);
}

void Query::close() {
    if (!active())
        return;
    if (beforeClose)
        beforeClose(*this);
    cursor_.reset();
    clearRows();
    fields_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    modified_ = false;
    state_ = DataSetState::Inactive;
    saiDaLista(this);
    if (afterClose)
        afterClose(*this);
    notify(kState);
}

long long Query::execSql() {
    close();
    Connection &conn = database().connection();
    Binds binds;
    for (const auto &p : params_)
        if (p.isBound())
            binds.push_back({p.name(), p.boundValue(), p.dataType()});
    Outs outs;
    rowsAffected_ = conn.execute(sql_.text(), binds, &outs);
    writeOutParams(outs);
    return rowsAffected_;
}

void Query::writeOutParams(const Outs &outs) {
    for (const auto &[name, value] : outs)
        if (Param *p = params_.find(name)) {
            DataType t = p->dataType();
            p->setValue(value);
            if (t != DataType::Unknown)
                p->setDataType(t);
        }
}

void Query::checkActive() const {
    if (!active())
        throw Error("Cannot perform this operation on a closed dataset");
}

void Query::checkBidirectional(const char *what) const {
    if (uniDirectional_)
        throw Error(std::string("Operation not allowed on a unidirectional dataset: ") + what);
}

void Query::checkBrowse(const char *) {
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        if (modified_)
            post();
        else
            cancel();
    }
}

const Query::Row *Query::currentRow() const {
    if (current_ < 0 || current_ >= static_cast<int>(rows_.size()))
        return nullptr;
    load(static_cast<size_t>(current_));
    return &rows_[static_cast<size_t>(current_)];
}

Query::Row *Query::currentRow() {
    return const_cast<Row *>(static_cast<const Query *>(this)->currentRow());
}

void Query::scrolled() {
    if (afterScroll)
        afterScroll(*this);
    notify(kRecord);
}

void Query::first() {
    checkBrowse("First");
    if (uniDirectional_) {
        if (nextRowId_ > 1)
            checkBidirectional("First");
        bof_ = true;
        return;
    }
    if (beforeScroll)
        beforeScroll(*this);
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    scrolled();
}

void Query::next() {
    checkBrowse("Next");
    if (beforeScroll)
        beforeScroll(*this);
    if (uniDirectional_) {
        if (!fetchNext())
            eof_ = true;
        bof_ = false;
        scrolled();
        return;
    }
    if (current_ + 1 >= static_cast<int>(rows_.size()))
        readAllKeys();
    if (current_ + 1 < static_cast<int>(rows_.size())) {
        ++current_;
        bof_ = false;
        eof_ = false;
    } else {
        eof_ = true;
    }
    scrolled();
}

void Query::prior() {
    checkBrowse("Prior");
    checkBidirectional("Prior");
    if (beforeScroll)
        beforeScroll(*this);
    if (current_ > 0) {
        --current_;
        eof_ = false;
        bof_ = false;
    } else {
        bof_ = true;
    }
    scrolled();
}

void Query::last() {
    checkBrowse("Last");
    checkBidirectional("Last");
    readAllKeys();
    if (beforeScroll)
        beforeScroll(*this);
    current_ = static_cast<int>(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.empty();
    scrolled();
}

void Query::moveBy(int distance) {
    while (distance > 0 && !eof_) {
        next();
        --distance;
    }
    while (distance < 0 && !bof_) {
        prior();
        ++distance;
    }
}

int Query::recordCount() const {
    checkActive();
    checkBidirectional("RecordCount");
    readAllKeys();
    return static_cast<int>(rows_.size()) + (state_ == DataSetState::Insert ? 1 : 0);
}

bool Query::isEmpty() const {
    return !active() || (rows_.empty() && state_ != DataSetState::Insert) ||
           (uniDirectional_ && current_ < 0);
}

const Value &Query::valueAt(int row, int column) const {
    checkActive();
    if (uniDirectional_)
        throw Error("Operation not allowed on a unidirectional dataset: valueAt");
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= fieldCount())
        throw Error("Row or column out of range");
    load(static_cast<size_t>(row));
    const Row &r = rows_[static_cast<size_t>(row)];
    if (row == current_ && editBuffer_ && state_ == DataSetState::Edit)
        return editBuffer_->values[static_cast<size_t>(column)];
    return r.values[static_cast<size_t>(column)];
}

int Query::recNo() const {
    return current_ < 0 ? 0 : current_ + 1;
}

void Query::setRecNo(int n) {
    checkBrowse("RecNo");
    checkBidirectional("RecNo");
    if (n > static_cast<int>(rows_.size()))
        readAllKeys();
    if (n < 1 || n > static_cast<int>(rows_.size()))
        return;
    if (beforeScroll)
        beforeScroll(*this);
    current_ = n - 1;
    bof_ = eof_ = false;
    scrolled();
}

Field *Query::findField(std::string_view name) {
    for (auto &f : fields_)
        if (sameName(f->fieldName(), name))
            return f.get();
    return nullptr;
}

Field &Query::fieldByName(std::string_view name) {
    if (Field *f = findField(name))
        return *f;
    throw Error("Field '" + std::string(name) + "' not found");
}

std::vector<std::string> Query::fieldNames() const {
    std::vector<std::string> out;
    for (const auto &f : fields_)
        out.push_back(f->fieldName());
    return out;
}

bool Query::locate(std::string_view names, const std::vector<Value> &values, LocateOptions o) {
    checkBrowse("Locate");
    checkBidirectional("Locate");
    std::vector<Field *> keys;
    size_t start = 0;
    while (start <= names.size()) {
        size_t end = names.find(';', start);
        if (end == std::string_view::npos)
            end = names.size();
        keys.push_back(&fieldByName(names.substr(start, end - start)));
        start = end + 1;
    }
    if (keys.size() != values.size())
        throw Error("Locate: field and value counts differ");
    readAllKeys();
    for (size_t r = 0; r < rows_.size(); ++r) {
        load(r);
        bool all = true;
        for (size_t k = 0; k < keys.size() && all; ++k)
            all = sameValue(keys[k]->dataType(),
                            rows_[r].values[static_cast<size_t>(keys[k]->index())], values[k],
                            o.caseInsensitive, o.partialKey);
        if (all) {
            if (beforeScroll)
                beforeScroll(*this);
            current_ = static_cast<int>(r);
            bof_ = eof_ = false;
            scrolled();
            return true;
        }
    }
    return false;
}

Bookmark Query::bookmark() const {
    const Row *r = currentRow();
    return r ? Bookmark{r->id} : Bookmark{};
}

bool Query::bookmarkValid(const Bookmark &b) const {
    if (!active() || !b.valid() || uniDirectional_)
        return false;
    return std::any_of(rows_.begin(), rows_.end(), [&](const Row &r) { return r.id == b.id; });
}

void Query::gotoBookmark(const Bookmark &b) {
    checkBrowse("GotoBookmark");
    checkBidirectional("GotoBookmark");
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].id == b.id) {
            if (beforeScroll)
                beforeScroll(*this);
            current_ = static_cast<int>(r);
            bof_ = eof_ = false;
            scrolled();
            return;
        }
    throw Error("Record not found");
}

void Query::disableControls() {
    ++disableCount_;
}

void Query::enableControls() {
    if (disableCount_ == 0)
        return;
    if (--disableCount_ == 0 && pendingNotify_) {
        pendingNotify_ = false;
        notify(kDataset);
    }
}

void Query::edit() {
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    if (uniDirectional_)
        throw Error("Cannot modify a read-only dataset");
    if (rows_.empty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    editBuffer_ = *currentRow();
    blobTouched_.assign(fields_.size(), false);
    modified_ = false;
    state_ = DataSetState::Edit;
    if (afterEdit)
        afterEdit(*this);
    notify(kState);
}

void Query::insert() {
    checkBrowse("Insert");
    if (uniDirectional_)
        throw Error("Cannot modify a read-only dataset");
    if (beforeInsert)
        beforeInsert(*this);
    Row r;
    r.id = nextRowId_++;
    r.values = std::vector<Value>(fields_.size());
    r.original = r.values.toVector();
    r.status = UpdateStatus::Inserted;
    editBuffer_ = std::move(r);
    blobTouched_.assign(fields_.size(), false);
    insertAt_ = current_ < 0 ? 0 : current_;
    modified_ = false;
    state_ = DataSetState::Insert;
    notify(kState);
    if (onNewRecord)
        onNewRecord(*this);
    if (afterInsert)
        afterInsert(*this);
}

void Query::append() {
    insert();
    insertAt_ = static_cast<int>(rows_.size());
}

void Query::post() {
    checkActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    if (beforePost)
        beforePost(*this);
    Row row = *editBuffer_;
    const bool inserting = state_ == DataSetState::Insert;
    if (!inserting && row.original.empty())
        row.original = currentRow()->values.toVector();
    if (!cachedUpdates_) {
        if (!updateObject_)
            throw Error("Cannot modify a read-only dataset");
        row.status = inserting ? UpdateStatus::Inserted : UpdateStatus::Modified;
        Connection &conn = database().connection();
        applyInSavepoint(conn, [&] { applyRow(conn, row); });
        if (keyed_)
            keyed_->change(keyed_->saved, row, true);
        row.original.clear();
        row.status = UpdateStatus::Unmodified;
    } else if (!inserting && row.status == UpdateStatus::Unmodified) {
        row.status = UpdateStatus::Modified;
    }
    if (inserting) {
        int at = std::clamp(insertAt_, 0, static_cast<int>(rows_.size()));
        rows_.insert(rows_.begin() + at, std::move(row));
        current_ = at;
    } else {
        *currentRow() = std::move(row);
    }
    editBuffer_.reset();
    modified_ = false;
    state_ = DataSetState::Browse;
    eof_ = bof_ = false;
    if (afterPost)
        afterPost(*this);
    notify(kState);
    notify(kRecord);
}

void Query::cancel() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    if (beforeCancel)
        beforeCancel(*this);
    editBuffer_.reset();
    modified_ = false;
    state_ = DataSetState::Browse;
    if (afterCancel)
        afterCancel(*this);
    notify(kState);
    notify(kRecord);
}

void Query::deleteRecord() {
    checkActive();
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DataSetState::Edit)
        cancel();
    if (rows_.empty())
        throw Error("Cannot perform this operation on an empty dataset");
    if (uniDirectional_)
        throw Error("Cannot modify a read-only dataset");
    if (beforeDelete)
        beforeDelete(*this);
    Row row = *currentRow();
    if (!cachedUpdates_) {
        if (!updateObject_)
            throw Error("Cannot modify a read-only dataset");
        row.status = UpdateStatus::Deleted;
        Connection &conn = database().connection();
        applyInSavepoint(conn, [&] { applyRow(conn, row); });
        if (keyed_)
            keyed_->change(keyed_->saved, row, false);
        saved_.erase(row.id);
    } else if (row.status != UpdateStatus::Inserted) {
        row.status = UpdateStatus::Deleted;
        deleted_.push_back(std::move(row));
    }
    rows_.erase(rows_.begin() + current_);
    if (current_ >= static_cast<int>(rows_.size()))
        current_ = static_cast<int>(rows_.size()) - 1;
    eof_ = rows_.empty();
    bof_ = rows_.empty();
    if (afterDelete)
        afterDelete(*this);
    notify(kDataset);
    if (afterScroll)
        afterScroll(*this);
}

void Query::setCachedUpdates(bool on) {
    if (on == cachedUpdates_)
        return;
    if (!on && updatesPending())
        cancelUpdates();
    cachedUpdates_ = on;
}

bool Query::updatesPending() const {
    if (!deleted_.empty())
        return true;
    if (state_ == DataSetState::Insert)
        return modified_;
    // A row edited again after a post whose apply failed still holds that post's changes.
    if (state_ == DataSetState::Edit && modified_)
        return true;
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const Row &r) { return r.status != UpdateStatus::Unmodified; });
}

UpdateStatus Query::updateStatus() const {
    if (state_ == DataSetState::Insert)
        return UpdateStatus::Inserted;
    const Row *r = currentRow();
    return r ? r->status : UpdateStatus::Unmodified;
}

Binds Query::bindsFor(const SqlText &stmt, const Row &row) const {
    return bindsFor(stmt.text(), row);
}

Binds Query::bindsFor(const std::string &text, const Row &row) const {
    Binds out;
    for (const auto &name : sqlscan::parameterNames(text)) {
        bool old = startsWithNoCase(name, "OLD_");
        const Field *f = nullptr;
        if (old)
            f = const_cast<Query *>(this)->findField(std::string_view(name).substr(4));
        if (!f) {
            f = const_cast<Query *>(this)->findField(name);
            old = false;
        }
        if (!f)
            throw Error("Parameter '" + name + "' not found");
        const auto col = static_cast<size_t>(f->index());
        out.push_back({name, old ? row.old(col) : row.values[col], f->dataType()});
    }
    return out;
}

void Query::applyRow(Connection &conn, const Row &row) {
    if (!updateObject_)
        throw Error("No update object assigned to the dataset");
    const SqlText *stmt = nullptr;
    switch (row.status) {
    case UpdateStatus::Modified:
        stmt = &updateObject_->modifySql();
        break;
    case UpdateStatus::Inserted:
        stmt = &updateObject_->insertSql();
        break;
    case UpdateStatus::Deleted:
        stmt = &updateObject_->deleteSql();
        break;
    case UpdateStatus::Unmodified:
        return;
    }
    const std::string text = stmt->text();
    if (onlyComments(text))
        return;
    if (row.status != UpdateStatus::Inserted)
        checkStored(conn, *stmt, row);
    conn.execute(text, bindsFor(*stmt, row));
    if (row.status != UpdateStatus::Deleted)
        keepStored(conn, row);
}

namespace {

// Numbers compare by value (a whole amount may come back as an integer), the rest as they are.
bool sameStored(const Value &a, const Value &b) {
    const bool an = a.isNumber() || a.isDateTime(), bn = b.isNumber() || b.isDateTime();
    if (an && bn)
        return (a.isDateTime() ? a.toDateTime().days : a.toFloat()) ==
               (b.isDateTime() ? b.toDateTime().days : b.toFloat());
    return a == b;
}

bool sameTable(const std::string &origin, const std::string &target) {
    return origin == target || (origin.size() > target.size() && origin.ends_with(target) &&
                                origin[origin.size() - target.size() - 1] == '.');
}

} // namespace

std::optional<Query::RecordCheck> Query::recordCheck(const SqlText &stmt) const {
    const sqlscan::WriteTarget target = sqlscan::writeTarget(stmt.text());
    if (target.table.empty())
        return std::nullopt;
    RecordCheck check;
    std::string columns;
    for (std::size_t i = 0; i < origins_.size(); ++i) {
        const auto &[table, column] = origins_[i];
        if (column.empty() || !sameTable(table, target.table))
            continue;
        // A column read twice (a table joined to itself) cannot tell which row it came from.
        const auto twice = std::count(origins_.begin(), origins_.end(), origins_[i]);
        if (twice > 1)
            continue;
        check.fields.push_back(i);
        columns += (columns.empty() ? "" : ", ") + column;
    }
    if (check.fields.empty())
        return std::nullopt;
    check.sql = "SELECT " + columns + "\n  FROM " + target.from + "\n WHERE " + target.where;
    return check;
}

std::optional<std::vector<Value>> Query::storedValues(Connection &conn, const RecordCheck &check,
                                                      const Row &row, bool asRead) const {
    Row now;
    if (!asRead)
        now.values = row.values; // its :OLD_ names are the values just saved
    auto cursor = conn.query(check.sql, bindsFor(check.sql, asRead ? row : now));
    if (!cursor->next())
        return std::nullopt;
    std::vector<Value> held(check.fields.size());
    for (std::size_t k = 0; k < held.size(); ++k)
        cursor->read(static_cast<int>(k), held[k]);
    return held;
}

void Query::checkStored(Connection &conn, const SqlText &stmt, const Row &row) const {
    const auto check = recordCheck(stmt);
    if (!check)
        return;
    // What this query knows the row held: as it saved it last, and as read (or as the cache
    // holds it while a transaction that saved it was rolled back).
    std::vector<std::vector<Value>> known;
    if (auto it = saved_.find(row.id); it != saved_.end()) {
        if (it->second.empty())
            return; // a row this query made and could not read back: nothing to hold it to
        known.push_back(it->second);
    }
    if (row.read || !known.empty()) {
        std::vector<Value> old;
        for (std::size_t f : check->fields)
            old.push_back(row.old(f));
        known.push_back(std::move(old));
    }
    if (known.empty())
        return;
    std::optional<std::vector<Value>> held;
    try {
        held = storedValues(conn, *check, row, true);
    } catch (const TransactionRolledBack &) {
        throw;
    } catch (const Error &) {
        return; // a condition the row cannot bind: the statement reports it itself
    }
    if (!held)
        throw RecordChanged();
    for (const auto &expected : known) {
        bool same = true;
        for (std::size_t k = 0; same && k < expected.size(); ++k)
            same = sameStored((*held)[k], expected[k]);
        if (same)
            return;
    }
    throw RecordChanged();
}

// What the database holds after a save (rounded, defaulted) is what the next save checks.
void Query::keepStored(Connection &conn, const Row &row) {
    saved_.erase(row.id);
    const auto check = recordCheck(updateObject_->modifySql());
    if (!check)
        return;
    // A row it cannot read back (its key made by the statement) is held to nothing.
    std::optional<std::vector<Value>> held;
    try {
        held = storedValues(conn, *check, row, false);
    } catch (const TransactionRolledBack &) {
        throw;
    } catch (const Error &) {
    }
    saved_[row.id] = held ? std::move(*held) : std::vector<Value>{};
}

void Query::checkRecord() {
    checkActive();
    const Row *row = currentRow();
    if (!row || !updateObject_ || state_ == DataSetState::Insert)
        return;
    Row as = *row;
    as.status = UpdateStatus::Modified;
    checkStored(database().connection(), updateObject_->modifySql(), as);
}

void Query::recordSavedHere() {
    if (!active())
        return;
    if (const Row *row = currentRow(); row && updateObject_)
        keepStored(database().connection(), *row);
}

// A check and the statement it guards run under one write lock, all or nothing.
void Query::applyInSavepoint(Connection &conn, const std::function<void()> &apply) {
    static int counter = 0;
    const std::string sp = "apply_updates_" + std::to_string(++counter);
    conn.writeSavepoint(sp);
    try {
        apply();
        // Outside a transaction this commits; a failure is undone below like any other.
        conn.releaseSavepoint(sp);
    } catch (...) {
        try {
            conn.rollbackToSavepoint(sp);
            conn.releaseSavepoint(sp);
        } catch (...) {
            // The transaction is gone already (a failed commit rolled it back).
        }
        throw;
    }
}

void Query::applyUpdates() {
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        post();
    if (!updatesPending())
        return;
    Connection &conn = database().connection();
    // The saved values are kept only once all of the rows are saved.
    const auto savedBefore = saved_;
    try {
        applyInSavepoint(conn, [&] {
            for (const auto &r : deleted_)
                applyRow(conn, r);
            for (const auto &r : rows_)
                applyRow(conn, r);
        });
    } catch (...) {
        saved_ = savedBefore;
        throw;
    }
    for (const auto &r : deleted_)
        saved_.erase(r.id);
}

void Query::commitUpdates() {
    // The totals of a keyed window keep what the cache held.
    if (keyed_) {
        for (const auto &r : rows_)
            if (!r.pending && r.status != UpdateStatus::Unmodified)
                keyed_->change(keyed_->saved, r, true);
        for (const auto &r : deleted_)
            keyed_->change(keyed_->saved, r, false);
    }
    for (auto &r : rows_) {
        r.original.clear();
        r.status = UpdateStatus::Unmodified;
    }
    deleted_.clear();
}

void Query::cancelUpdates() {
    if (!active())
        return;
    cancel();
    std::deque<Row> kept;
    for (auto &r : rows_) {
        if (r.status == UpdateStatus::Inserted)
            continue;
        if (!r.original.empty())
            r.values = std::move(r.original);
        r.original.clear();
        r.status = UpdateStatus::Unmodified;
        kept.push_back(std::move(r));
    }
    for (auto &r : deleted_) {
        if (!r.original.empty())
            r.values = std::move(r.original);
        r.original.clear();
        r.status = UpdateStatus::Unmodified;
        kept.push_back(std::move(r));
    }
    deleted_.clear();
    std::sort(kept.begin(), kept.end(), [](const Row &a, const Row &b) { return a.id < b.id; });
    rows_ = std::move(kept);
    current_ = rows_.empty() ? -1 : std::clamp(current_, 0, static_cast<int>(rows_.size()) - 1);
    eof_ = bof_ = rows_.empty();
    notify(kDataset);
}

const Value &Query::currentValueRef(int column) const {
    static const Value null;
    const auto c = static_cast<size_t>(column);
    if (editBuffer_)
        return editBuffer_->values.at(c);
    const Row *r = currentRow();
    if (!r)
        return null;
    return r->values.at(c);
}

Value Query::currentValue(int column) const {
    const auto c = static_cast<size_t>(column);
    if (editBuffer_)
        return editBuffer_->values.at(c);
    const Row *r = currentRow();
    if (!r || (uniDirectional_ && eof_ && current_ < 0))
        return Value();
    return r->values.at(c);
}

Value Query::originalValue(int column) const {
    const auto c = static_cast<size_t>(column);
    if (editBuffer_) {
        if (state_ == DataSetState::Edit) {
            const Row *r = currentRow();
            return r ? r->values.at(c) : Value();
        }
        return Value();
    }
    const Row *r = currentRow();
    return r ? r->old(c) : Value();
}

void Query::setCurrentValue(int column, const Value &v) {
    if (!editBuffer_)
        throw Error("Dataset not in edit or insert mode");
    const auto c = static_cast<size_t>(column);
    Value converted = convertTo(fields_.at(c)->dataType(), v);
    editBuffer_->values.at(c) = std::move(converted);
    if (fields_.at(c)->isBlob())
        blobTouched_.at(c) = true;
    modified_ = true;
}

bool Query::blobModified(int column) const {
    const auto c = static_cast<size_t>(column);
    return editBuffer_ && c < blobTouched_.size() && blobTouched_[c];
}

void Query::fieldChanged(Field &f) {
    notify(kField, &f);
}

void Query::addDataSource(DataSource *ds) {
    if (std::find(sources_.begin(), sources_.end(), ds) == sources_.end())
        sources_.push_back(ds);
}

void Query::removeDataSource(DataSource *ds) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), ds), sources_.end());
}

void Query::notify(int event, Field *f) {
    if (disableCount_ > 0) {
        pendingNotify_ = true;
        return;
    }
    DataEvent e = event == kState    ? DataEvent::StateChanged
                  : event == kRecord ? DataEvent::RecordChanged
                  : event == kField  ? DataEvent::FieldChanged
                                     : DataEvent::DatasetChanged;
    auto copy = sources_;
    for (auto *s : copy)
        s->notify(e, f);
}

// Field

Value Field::value() const {
    return owner_->currentValue(index_);
}

Value Field::oldValue() const {
    return owner_->originalValue(index_);
}

std::string Field::asString() const {
    return owner_->currentValueRef(index_).toString();
}

void Field::setValue(const Value &v) {
    DataSetState s = owner_->state();
    if (s != DataSetState::Edit && s != DataSetState::Insert)
        throw Error("Dataset not in edit or insert mode");
    if (readOnly_)
        throw Error("Field '" + name_ + "' cannot be modified");
    owner_->setCurrentValue(index_, v);
    owner_->fieldChanged(*this);
}

void Field::setAsString(const std::string &s) {
    setValue(Value(s));
}

void Field::setAsBlob(Blob b) {
    setValue(Value(std::move(b)));
}

bool Field::blobModified() const {
    return isBlob() && owner_->blobModified(index_);
}

std::string Field::displayText() const {
    Value v = value();
    if (v.isNull())
        return {};
    if (!displayFormat_.empty() && v.isNumber())
        return numbers::formatMask(v.toFloat(), displayFormat_);
    if (type_ == DataType::Date)
        return dates::formatDate(v.toDateTime());
    return v.toString();
}

// DataSource

DataSource::DataSource(Query *dataset) {
    setDataSet(dataset);
}

DataSource::~DataSource() {
    if (dataset_)
        dataset_->removeDataSource(this);
}

void DataSource::setDataSet(Query *q) {
    if (dataset_ == q)
        return;
    if (dataset_)
        dataset_->removeDataSource(this);
    dataset_ = q;
    if (dataset_)
        dataset_->addDataSource(this);
    notify(DataEvent::DatasetChanged, nullptr);
}

DataSetState DataSource::state() const {
    return dataset_ ? dataset_->state() : DataSetState::Inactive;
}

int DataSource::addListener(Listener l) {
    listeners_.emplace_back(++nextId_, std::move(l));
    return nextId_;
}

void DataSource::removeListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto &p) { return p.first == id; }),
                     listeners_.end());
}

void DataSource::notify(DataEvent e, Field *f) {
    if (!enabled_)
        return;
    auto copy = listeners_;
    for (auto &[id, l] : copy)
        l(e, f);
}

} // namespace db
