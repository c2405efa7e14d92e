#pragma once

#include "outra_sessao.h"

#include "erpdb/builders.h"
#include "erpdb/schema.h"

#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

// A fresh stand-in database in a file of its own, attached as "Data_Base" and connected as `user`.
class BancoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto *t = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string nome = std::string(t->test_suite_name()) + "_" + t->name();
        for (char &c : nome)
            if (c == '/')
                c = '_';
        arquivo = ::testing::TempDir() + "common_" + nome + "_" + std::to_string(getpid()) + ".db";
        abre("TESTE");
    }
    void TearDown() override {
        fecha();
        std::remove(arquivo.c_str());
    }

    // A fresh database file each time.
    void abre(const std::string &user) {
        fecha();
        std::remove(arquivo.c_str());
        handle = db::Session::defaultSession().openHandle(
            {"SERVER NAME=" + arquivo, "USER NAME=" + user, "CREATE=1"});
        erpdb::createSchema(conn());
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setHandle(handle);
    }
    void fecha() {
        outra_.reset();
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
    // Rows as another user sees them: only what was committed counts (a session-private
    // table shows none).
    long long vistos(const std::string &tabela, const std::string &onde = "1=1") {
        if (!outra_)
            outra_ = std::make_unique<OutraSessao>(arquivo, erpdb::prepareConnection);
        return outra_->conta(tabela, onde);
    }
    static db::DateTime data(int a, int m, int d, int h = 0, int mi = 0, int s = 0) {
        return db::dates::encode(a, m, d, h, mi, s);
    }

    std::string arquivo;
    db::Handle handle = 0;
    std::unique_ptr<db::Database> database;

private:
    std::unique_ptr<OutraSessao> outra_;
};
