#pragma once

#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

// An in-memory database attached as "Data_Base", with a small table of items; in `file` when a
// test names one, so that another connection can read it.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!file.empty())
            removeFile();
        handle = db::Session::defaultSession().openHandle(
            {"SERVER NAME=" + (file.empty() ? std::string(":memory:") : file), "USER NAME=tester",
             "CREATE=1"});
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setHandle(handle);
        native("CREATE TABLE \"KORVA_FIS.ITEM\" (ID INTEGER PRIMARY KEY, NOME VARCHAR2(40), "
               "VALOR NUMBER(15,2), DATA DATE)");
        native("INSERT INTO \"KORVA_FIS.ITEM\" VALUES (1, 'Alcatra', 10.5, 46000), "
               "(2, 'Picanha', 20.25, 46001.5), (3, 'Costela', NULL, NULL)");
    }
    void TearDown() override {
        database.reset();
        db::Session::defaultSession().closeHandle(handle);
        if (!file.empty())
            removeFile();
    }
    void removeFile() {
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            std::remove((file + suffix).c_str());
    }
    void native(const std::string &sql) { database->connection().executeNative(sql); }
    long long count(const std::string &where = "1=1") {
        db::Query q;
        q.sql().add("SELECT COUNT(*) N FROM KORVA_FIS.ITEM WHERE " + where);
        q.open();
        return q.fieldByName("N").asInteger();
    }

    std::string file;
    db::Handle handle = 0;
    std::unique_ptr<db::Database> database;
};
