/*
 * Gives the form tests a file database with three items, replaceable answers for the rights
 * functions and a scripted user for the dialogs. SetUp builds these in order of dependence and
 * TearDown takes them down again, with the sessions on the file released before it is deleted. A
 * test steers the dialogs by assigning responde and checks the data either through its own session
 * with count or through a second one with vistos.
 */
#pragma once

#include "outra_sessao.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/routines.h"
#include "platform/db/session.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/translator.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

// The answers of KORVA.PKG_KORVA's rights functions, which the tests change per case.
struct DireitosTeste {
    // Each function hands out a reference to one static value, so a test can assign through it and
    // the routines registered below read the current value when they are called.
    static db::Value &insert() {
        static db::Value v;
        return v;
    }
    static db::Value &update() {
        static db::Value v;
        return v;
    }
    static db::Value &del() {
        static db::Value v;
        return v;
    }
};

// An in-memory "Data_Base" with a small item table, the rights functions, and every dialog
// answered through the kit's seam by `responde`.
class FormsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The routine registry is shared by the whole process, so the functions are added once, by
        // the first test that runs.
        static bool registrado = false;
        if (!registrado) {
            auto &r = db::Routines::instance();
            r.addFunction("KORVA.PKG_KORVA.GET_NO_INSERT", 0,
                          [](db::Connection &, auto &) { return DireitosTeste::insert(); });
            r.addFunction("KORVA.PKG_KORVA.GET_NO_UPDATE", 0,
                          [](db::Connection &, auto &) { return DireitosTeste::update(); });
            r.addFunction("KORVA.PKG_KORVA.GET_NO_DELETE", 0,
                          [](db::Connection &, auto &) { return DireitosTeste::del(); });
            registrado = true;
        }
        // The values outlive a test, so they are set back to null before each one.
        DireitosTeste::insert() = DireitosTeste::update() = DireitosTeste::del() = db::Value();
        // A file of its own, so that another session can read what was committed.
        const auto *t = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id keep parallel runs apart. Parameterised tests have
        // slashes in their names, which would otherwise be taken for directories.
        std::string nome = std::string(t->test_suite_name()) + "_" + t->name();
        for (char &c : nome)
            if (c == '/')
                c = '_';
        arquivo = ::testing::TempDir() + "forms_" + nome + "_" + std::to_string(getpid()) + ".db";
        std::remove(arquivo.c_str());
        handle = db::Session::defaultSession().openHandle({"SERVER NAME=" + arquivo, "CREATE=1"});
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setHandle(handle);
        // The quotes make the dot part of a single table name in the native SQL, while the queries
        // write KORVA_FIS.ITEM without quotes.
        native("CREATE TABLE \"KORVA_FIS.ITEM\" (ID INTEGER PRIMARY KEY, NOME VARCHAR2(40) "
               "NOT NULL, VALOR NUMBER(15,2), DATA DATE)");
        // The filter tests depend on these rows: dates 46000 and 46001 are the ones they reach as
        // 09/12/2025 and 10/12/2025, 46010 falls outside that range, and Costela is the only item
        // without a value.
        native("INSERT INTO \"KORVA_FIS.ITEM\" VALUES (1, 'Alcatra', 10.5, 46000), "
               "(2, 'Picanha', 20.25, 46001), (3, 'Costela', NULL, 46010)");
        ui::LanguageDispatcher::global().setLanguage(ui::Language::Portuguese);
        // The responder looks at responde on every request, so a test can set or clear it at any
        // time. With none set, forms are cancelled and the rest is answered with Ok.
        responder = std::make_unique<ui::ScopedResponder>([this](const ui::DialogRequest &r) {
            if (responde)
                return responde(r);
            return r.type == ui::DialogRequest::Type::Form ? ui::ModalResult::Cancel
                                                           : ui::ModalResult::Ok;
        });
    }
    void TearDown() override {
        responder.reset();
        ui::LanguageDispatcher::global().setLanguage(ui::Language::Portuguese);
        // The second session and the database object go before the handle is closed, and the file
        // is removed last.
        outra_.reset();
        database.reset();
        db::Session::defaultSession().closeHandle(handle);
        std::remove(arquivo.c_str());
    }
    // What another user sees of the item table: only what was committed.
    OutraSessao &outra() {
        // Opened on first use, since most of the work needs only one session, and then kept until
        // TearDown.
        if (!outra_)
            outra_ = std::make_unique<OutraSessao>(arquivo);
        return *outra_;
    }
    // The condition is pasted into the SQL as it stands; the default counts all rows.
    long long vistos(const std::string &where = "1=1") {
        return outra().conta("KORVA_FIS.ITEM", where);
    }
    void native(const std::string &sql) { database->connection().executeNative(sql); }
    long long count(const std::string &where = "1=1") {
        db::Query q;
        q.sql().add("SELECT COUNT(*) N FROM KORVA_FIS.ITEM WHERE " + where);
        q.open();
        return q.fieldByName("N").asInteger();
    }
    // The texts of the message boxes shown so far.
    std::vector<std::string> mensagens() const {
        std::vector<std::string> r;
        for (const auto &d : ui::DialogSeam::recorded())
            if (d.type == ui::DialogRequest::Type::Message)
                r.push_back(d.text);
        return r;
    }

    std::string arquivo;
    db::Handle handle = 0;
    std::unique_ptr<db::Database> database;
    std::function<ui::ModalResult(const ui::DialogRequest &)> responde;
    std::unique_ptr<ui::ScopedResponder> responder;
    std::unique_ptr<OutraSessao> outra_;
};
