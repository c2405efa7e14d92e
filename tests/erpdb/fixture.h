#pragma once

#include "erpdb/builders.h"
#include "erpdb/functions.h"
#include "erpdb/schema.h"

#include "db/datetime.h"
#include "db/error.h"
#include "db/session.h"

#include <gtest/gtest.h>

#include <string>

// A fresh stand-in database in memory, connected as `user`.
class ErpdbFixture : public ::testing::Test {
protected:
    void SetUp() override { open("KORVA"); }
    void TearDown() override { db::Session::defaultSession().closeHandle(handle); }
    void open(const std::string &user) {
        handle =
            db::Session::defaultSession().openHandle({"SERVER NAME=:memory:", "USER NAME=" + user});
        erpdb::createSchema(conn());
    }
    db::Connection &conn() { return db::Session::defaultSession().connection(handle); }
    db::Value scalar(const std::string &sql, const db::Binds &binds = {}) {
        auto cur = conn().query(sql, binds);
        return cur->next() ? cur->value(0) : db::Value();
    }
    static db::DateTime date(int y, int m, int d) { return db::dates::encode(y, m, d); }

    db::Handle handle = 0;
};
