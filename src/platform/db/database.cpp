#include "database.h"

#include "error.h"
#include "query.h"

#include <algorithm>

namespace db {

Database::Database(Session &session) : session_(session) {
    session_.addDatabase(this);
}

Database::~Database() {
    try {
        close();
    } catch (...) {
        // A failing close at destruction has nobody left to tell.
    }
    for (auto *q : datasets_)
        q->setDatabase(nullptr);
    session_.removeDatabase(this);
}

void Database::setDatabaseName(std::string name) {
    if (connected() && !sameName(name, name_))
        throw Error("Cannot perform this operation on an open database");
    name_ = std::move(name);
}

std::string Database::paramValue(std::string_view name) const {
    auto map = parseParams(params_);
    auto it = map.find(upper(name));
    return it == map.end() ? std::string() : it->second;
}

void Database::open() {
    if (connected())
        return;
    ownHandle_ = session_.openHandle(params_);
    conn_ = &session_.connection(ownHandle_);
    attached_ = false;
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Database::close() {
    closeDatasets();
    if (ownHandle_) {
        Handle h = ownHandle_;
        ownHandle_ = 0;
        conn_ = nullptr;
        session_.closeHandle(h);
    }
    conn_ = nullptr;
    attached_ = false;
}

void Database::setHandle(Handle h) {
    if (h != 0 && !session_.owns(h))
        throw Error("Database handle owned by a different session");
    close();
    if (h == 0)
        return;
    conn_ = &session_.connection(h);
    attached_ = true;
}

Handle Database::handle() const {
    return reinterpret_cast<Handle>(conn_);
}

Connection &Database::connection() {
    if (!conn_)
        open();
    return *conn_;
}

void Database::startTransaction() {
    Connection &c = connection();
    if (c.inTransaction())
        throw Error("Transaction already active");
    c.begin();
}

void Database::commit() {
    Connection &c = connection();
    // A COMMIT inside an anonymous block may already have ended the transaction.
    if (c.inTransaction())
        c.commit();
}

void Database::rollback() {
    Connection &c = connection();
    if (c.inTransaction())
        c.rollback();
}

bool Database::inTransaction() const {
    return conn_ && conn_->inTransaction();
}

void Database::addDataset(Query *q) {
    if (std::find(datasets_.begin(), datasets_.end(), q) == datasets_.end())
        datasets_.push_back(q);
}

void Database::removeDataset(Query *q) {
    datasets_.erase(std::remove(datasets_.begin(), datasets_.end(), q), datasets_.end());
}

void Database::closeDatasets() {
    auto copy = datasets_;
    for (auto *q : copy)
        q->close();
}

} // namespace db
