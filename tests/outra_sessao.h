#pragma once

#include "platform/db/connection.h"
#include "platform/db/session.h"

#include <functional>
#include <string>

// What another user sees: a second connection to the same database file, which reads only
// what was committed. `prepara` readies it as the product readies its own (functions, roles).
class OutraSessao {
public:
    explicit OutraSessao(const std::string &arquivo,
                         const std::function<void(db::Connection &)> &prepara = {})
        : handle_(db::Session::defaultSession().openHandle(
              {"SERVER NAME=" + arquivo, "USER NAME=TESTEMUNHA"})) {
        if (prepara)
            prepara(conn());
    }
    ~OutraSessao() { db::Session::defaultSession().closeHandle(handle_); }
    OutraSessao(const OutraSessao &) = delete;
    OutraSessao &operator=(const OutraSessao &) = delete;

    db::Connection &conn() { return db::Session::defaultSession().connection(handle_); }
    // The first column of the first row, as text: "" when there is no row, "-" for null.
    std::string visto(const std::string &sql) {
        auto cur = conn().query(sql, {});
        if (!cur->next())
            return "";
        const db::Value v = cur->value(0);
        return v.isNull() ? "-" : v.toString();
    }
    long long conta(const std::string &tabela, const std::string &onde = "1 = 1") {
        auto cur = conn().query("SELECT COUNT(*) FROM " + tabela + " WHERE " + onde, {});
        return cur->next() ? cur->value(0).toInteger() : -1;
    }

private:
    db::Handle handle_;
};
