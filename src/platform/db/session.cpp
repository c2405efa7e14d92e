#include "session.h"

#include "database.h"
#include "error.h"

#include <algorithm>
#include <cctype>

namespace db {

namespace {

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return std::string(s.substr(b, e - b));
}

} // namespace

std::map<std::string, std::string> parseParams(const std::vector<std::string> &lines) {
    std::map<std::string, std::string> out;
    for (const auto &line : lines) {
        auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        out[upper(trim(line.substr(0, eq)))] = trim(line.substr(eq + 1));
    }
    return out;
}

Binds bindsOf(const Params &params) {
    Binds out;
    out.reserve(static_cast<size_t>(params.count()));
    for (const auto &p : params)
        out.push_back({p.name(), p.boundValue(), p.dataType()});
    return out;
}

Session::Session(std::string name) : name_(std::move(name)) {}

Session::~Session() {
    for (auto *d : databases_)
        d->close();
}

Session &Session::defaultSession() {
    static Session s("Default");
    return s;
}

Handle Session::openHandleMap(const std::map<std::string, std::string> &params) {
    return adopt(defaultBackend().open(params));
}

Handle Session::adopt(std::unique_ptr<Connection> conn) {
    if (!conn)
        throw Error("No connection to take over");
    conn->setSession(this);
    auto h = reinterpret_cast<Handle>(conn.get());
    connections_[h] = std::move(conn);
    return h;
}

Handle Session::openHandle(const std::vector<std::string> &lines) {
    return openHandleMap(parseParams(lines));
}

void Session::closeHandle(Handle h) {
    for (auto *d : databases_)
        if (d->connected() && d->handle() == h)
            d->close();
    connections_.erase(h);
}

bool Session::owns(Handle h) const {
    return connections_.count(h) != 0;
}

Connection &Session::connection(Handle h) const {
    auto it = connections_.find(h);
    if (it == connections_.end())
        throw Error("Database handle owned by a different session");
    return *it->second;
}

Database *Session::findDatabase(std::string_view name) const {
    for (auto *d : databases_)
        if (sameName(d->databaseName(), name))
            return d;
    return nullptr;
}

void Session::addDatabase(Database *d) {
    databases_.push_back(d);
}

void Session::removeDatabase(Database *d) {
    databases_.erase(std::remove(databases_.begin(), databases_.end(), d), databases_.end());
}

} // namespace db
