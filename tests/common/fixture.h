#pragma once

#include "erpdb/builders.h"
#include "erpdb/schema.h"

#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fresh stand-in database in memory, attached as "Data_Base" and connected as `user`.
class BancoFixture : public ::testing::Test {
protected:
    void SetUp() override { abre("TESTE"); }
    void TearDown() override { fecha(); }

    void abre(const std::string &user) {
        fecha();
        handle =
            db::Session::defaultSession().openHandle({"SERVER NAME=:memory:", "USER NAME=" + user});
        erpdb::createSchema(conn());
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setHandle(handle);
    }
    void fecha() {
        database.reset();
        if (handle)
            db::Session::defaultSession().closeHandle(handle);
        handle = 0;
    }
    db::Connection &conn() { return db::Session::defaultSession().connection(handle); }
    erpdb::Builder builder() { return erpdb::Builder(conn()); }
    db::Value escalar(const std::string &sql) {
        db::Query q;
        q.sql().setText(sql);
        q.open();
        return q.isEmpty() ? db::Value() : q.field(0).value();
    }
    long long conta(const std::string &tabela, const std::string &onde = "1=1") {
        return escalar("SELECT COUNT(*) FROM " + tabela + " WHERE " + onde).toInteger();
    }
    static db::DateTime data(int a, int m, int d, int h = 0, int mi = 0, int s = 0) {
        return db::dates::encode(a, m, d, h, mi, s);
    }

    db::Handle handle = 0;
    std::unique_ptr<db::Database> database;
};
