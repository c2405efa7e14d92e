#pragma once

#include "connection.h"
#include "session.h"

#include <functional>
#include <string>
#include <vector>

namespace db {

class Query;

// The named database component: connects by itself from its parameters, or attaches to a
// connection the host opened. Transactions are the connection's.
class Database {
public:
    explicit Database(Session &session = Session::defaultSession());
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    Session &session() const { return session_; }
    const std::string &databaseName() const { return name_; }
    void setDatabaseName(std::string name);
    const std::string &driverName() const { return driver_; }
    void setDriverName(std::string name) { driver_ = std::move(name); }

    // NAME=VALUE lines.
    std::vector<std::string> &params() { return params_; }
    const std::vector<std::string> &params() const { return params_; }
    void setParams(std::vector<std::string> lines) { params_ = std::move(lines); }
    std::string paramValue(std::string_view name) const;

    // Runs after the database connected by itself (not after attaching a handle).
    std::function<void(Database &)> afterConnect;

    void open();
    // Closes the open datasets, then the own connection, or detaches the host's.
    void close();
    bool connected() const { return conn_ != nullptr; }

    // Attaches to a connection of this database's session; 0 detaches. Attaching closes what
    // was open first. Detaching never closes the host's connection.
    void setHandle(Handle h);
    Handle handle() const;
    bool attached() const { return attached_; }

    // The connection, connecting first when the database is neither connected nor attached.
    Connection &connection();

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    void addDataset(Query *q);
    void removeDataset(Query *q);
    void closeDatasets();

private:
    Session &session_;
    std::string name_;
    std::string driver_;
    std::vector<std::string> params_;
    Connection *conn_ = nullptr;
    Handle ownHandle_ = 0; // the connection this component opened itself
    bool attached_ = false;
    std::vector<Query *> datasets_;
};

} // namespace db
