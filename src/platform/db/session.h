#pragma once

#include "connection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class Database;

// A pointer-sized connection handle, as the host hands it over.
using Handle = std::uintptr_t;

// An engine session: the databases known by name and the connections it owns. Host and module
// share the process-wide "Default" session.
class Session {
public:
    explicit Session(std::string name);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    static Session &defaultSession();

    const std::string &name() const { return name_; }

    // Opens a connection of this session from NAME=VALUE parameters (the SQLite backend reads
    // the database file from SERVER NAME or DATABASE NAME; ":memory:" works).
    Handle openHandleMap(const std::map<std::string, std::string> &params);
    Handle openHandle(const std::vector<std::string> &nameValueLines);
    // Takes over a connection opened elsewhere (one that wraps a backend's connection, say)
    // and hands out its handle, as for a connection this session opened.
    Handle adopt(std::unique_ptr<Connection> conn);
    void closeHandle(Handle h);
    bool owns(Handle h) const;
    // The connection behind a handle; throws db::Error for a handle of another session.
    Connection &connection(Handle h) const;

    // Databases register themselves while they exist; found by name without regard to case.
    Database *findDatabase(std::string_view name) const;
    void addDatabase(Database *d);
    void removeDatabase(Database *d);

private:
    std::string name_;
    std::map<Handle, std::unique_ptr<Connection>> connections_;
    std::vector<Database *> databases_;
};

// The backend that opens connections (SQLite).
Backend &defaultBackend();

// Whether `path` names the file of a database a connection of this process has open, or a file
// the engine keeps beside it ("-wal", "-shm", "-journal"), whether it exists yet or not. Such a
// file must be opened by nothing but the engine: closing any descriptor of it drops every lock
// the process holds on it (docs/engine.md). Looks at names and folder entries only.
bool isDatabaseFile(const std::string &path);

// Splits "NAME=VALUE" lines into a map with upper-case names (blanks around both trimmed).
std::map<std::string, std::string> parseParams(const std::vector<std::string> &lines);

} // namespace db
