#pragma once

#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/erpdb/builders.h"
#include "platform/erpdb/schema.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/form.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A stand-in database with a few participants, the search dialogs' callers' typical source,
// and every modal form handed to `noDialogo`; message boxes are answered OK and recorded.
class PesquisaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto &s = db::Session::defaultSession();
        handle = s.openHandle({"SERVER NAME=:memory:"});
        erpdb::createSchema(s.connection(handle));
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setHandle(handle);
        erpdb::Builder b(s.connection(handle));
        for (const char *nome : {"Frigorífico D'Ávila", "Açougue 100% Boi", "Casa de Carnes",
                                 "Boi Gordo Ltda", "Fazenda boi_bravo"}) {
            erpdb::EntityData e;
            e.name = nome;
            e.uf = "MS";
            b.addEntity(e);
        }
        ui::Application::instance().setExceptionHandler(
            [this](std::exception_ptr e) { erros.push_back(ui::errorText(e)); });
        responder = std::make_unique<ui::ScopedResponder>([this](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form)
                return noDialogo ? noDialogo(*r.form) : ui::ModalResult::Cancel;
            return ui::ModalResult::Ok;
        });
    }
    void TearDown() override {
        responder.reset();
        ui::Application::instance().setExceptionHandler(nullptr);
        database.reset();
        db::Session::defaultSession().closeHandle(handle);
    }
    std::vector<std::string> mensagens() const {
        std::vector<std::string> r;
        for (const auto &d : ui::DialogSeam::recorded())
            if (d.type == ui::DialogRequest::Type::Message)
                r.push_back(d.text);
        return r;
    }

    db::Handle handle = 0;
    std::unique_ptr<db::Database> database;
    std::function<ui::ModalResult(ui::Form &)> noDialogo;
    std::unique_ptr<ui::ScopedResponder> responder;
    std::vector<std::string> erros;
};
