/*
 * Gives each test a database file of its own in the temporary directory, opened as "Data_Base",
 * together with automatic answers to the dialogs and the list form. SetUp and reconecta both go
 * through `abre`, which creates the schema, the database component and the responder. Messages are
 * gathered in `mensagens`, and `conta` reads through a separate session that is opened at its
 * first use. Forms, responder and component depend on the handle, so they are always released
 * before it is closed.
 */
#pragma once

#include "assessment/apuracao_detalhe.h"
#include "assessment/apuracao_icms_ipi.h"

#include "outra_sessao.h"

#include "common/rotinas_banco.h"
#include "erpdb/builders.h"
#include "erpdb/schema.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/session.h"
#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

// A stand-in database in memory as "Data_Base", connected as `user`, with every dialog
// answered by `responde` (forms: closed with Cancel; messages: OK).
class AssessmentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto *t = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string nome = std::string(t->test_suite_name()) + "_" + t->name();
        // Names of parameterised tests contain slashes, which the path would take for directories:
        // "Casos/X" becomes "Casos_X".
        for (char &c : nome)
            if (c == '/')
                c = '_';
        // The process id too: test runs of other checkouts share the temporary directory.
        arquivo =
            ::testing::TempDir() + "assessment_" + nome + "_" + std::to_string(getpid()) + ".db";
        // A file left by an earlier run that was cut short would bring its rows into this test.
        std::remove(arquivo.c_str());
        abre("KORVA");
    }
    // Releases things in reverse order of use: the second session and the list, the responder, the
    // component, then the handle, and last the file that they all had open.
    void TearDown() override {
        outraSessao_.reset();
        lista.reset();
        responder.reset();
        database.reset();
        db::Session::defaultSession().closeHandle(handle);
        std::remove(arquivo.c_str());
    }
    // Reconnects to the same file as another database user.
    void reconecta(const std::string &user) {
        outraSessao_.reset();
        lista.reset();
        responder.reset();
        database.reset();
        db::Session::defaultSession().closeHandle(handle);
        abre(user);
    }
    void abre(const std::string &user) {
        handle = db::Session::defaultSession().openHandle(
            {"SERVER NAME=" + arquivo, "USER NAME=" + user, "CREATE=1"});
        // Also runs after `reconecta`, over a file that already has its tables and rows.
        erpdb::createSchema(conn());
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setHandle(handle);
        // The text is recorded before `responde` is asked, so a test that sets its own answers
        // still finds the messages in the list.
        responder = std::make_unique<ui::ScopedResponder>([this](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Message)
                mensagens.push_back(r.text);
            if (responde)
                return responde(r);
            return r.type == ui::DialogRequest::Type::Form ? ui::ModalResult::Cancel
                                                           : ui::ModalResult::Ok;
        });
    }
    db::Connection &conn() { return db::Session::defaultSession().connection(handle); }
    erpdb::Builder builder() { return erpdb::Builder(conn()); }
    // Gives the first column of the first row, or an empty Value when the query returns no rows.
    db::Value scalar(const std::string &sql) {
        auto cur = conn().query(sql, {});
        return cur->next() ? cur->value(0) : db::Value();
    }
    // Rows as another user sees them: only what was committed counts.
    long long conta(const std::string &tabela, const std::string &where = "1 = 1") {
        return outraSessao().conta(tabela, where);
    }
    // Opened when first needed and kept until `reconecta` or TearDown, so several counts share one
    // session.
    OutraSessao &outraSessao() {
        if (!outraSessao_)
            outraSessao_ = std::make_unique<OutraSessao>(arquivo, erpdb::prepareConnection);
        return *outraSessao_;
    }
    static db::DateTime data(int y, int m, int d) { return db::dates::encode(y, m, d); }

    // Company 1, "Frigorífico Teste", alone under its CNPJ.
    void empresa(int codigo = 1, const std::string &cnpj = "11222333000181",
                 const std::string &uf = "MS") {
        erpdb::CompanyData c;
        c.code = codigo;
        c.name = "Frigorífico Teste " + std::to_string(codigo);
        c.cnpj = cnpj;
        c.uf = uf;
        builder().addCompany(c);
    }
    // The list form, created and shown as the module shows it.
    apuracao::TF_ApuracaoIcmsIPI &abreLista() {
        lista = std::make_unique<apuracao::TF_ApuracaoIcmsIPI>();
        lista->showModeless();
        return *lista;
    }

    std::string arquivo;
    db::Handle handle = 0;
    std::unique_ptr<db::Database> database;
    std::function<ui::ModalResult(const ui::DialogRequest &)> responde;
    std::unique_ptr<ui::ScopedResponder> responder;
    std::vector<std::string> mensagens;
    std::unique_ptr<apuracao::TF_ApuracaoIcmsIPI> lista;

private:
    std::unique_ptr<OutraSessao> outraSessao_;
};
