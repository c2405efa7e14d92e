#pragma once

#include "common/texto_arquivo.h"
#include "erpdb/builders.h"
#include "erpdb/builders_declaracoes.h"
#include "erpdb/schema.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace teste_declaracoes {

inline std::string LeBytes(const std::string &caminho) {
    std::ifstream in(caminho, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a file as written (Windows-1252 bytes), split at CR LF; a last line without
// one counts too.
inline std::vector<std::string> LinhasBrutas(const std::string &bytes) {
    std::vector<std::string> out;
    size_t p = 0;
    for (size_t q; (q = bytes.find("\r\n", p)) != std::string::npos; p = q + 2)
        out.push_back(bytes.substr(p, q - p));
    if (p < bytes.size())
        out.push_back(bytes.substr(p));
    return out;
}

// The same lines read back as UTF-8.
inline std::vector<std::string> Linhas(const std::string &bytes) {
    std::vector<std::string> out;
    for (const std::string &l : LinhasBrutas(bytes))
        out.push_back(common::Windows1252ParaUtf8(l));
    return out;
}

// Record code (the first `digitosCodigo` characters of each line) to the lengths its lines
// have in the file.
inline std::map<std::string, std::set<size_t>> LargurasPorRegistro(const std::string &bytes,
                                                                   size_t digitosCodigo = 2) {
    std::map<std::string, std::set<size_t>> out;
    for (const std::string &l : LinhasBrutas(bytes))
        out[l.substr(0, digitosCodigo)].insert(l.size());
    return out;
}

// With ARTIFACT_DIR set, a copy of the file under the running test's name.
inline void GuardaArtefato(const std::string &caminho, const std::string &prefixo) {
    const char *dir = std::getenv("ARTIFACT_DIR");
    if (!dir || !*dir || !std::filesystem::exists(caminho))
        return;
    std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(nome.begin(), nome.end(), '/', '_');
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(caminho, std::filesystem::path(dir) / (prefixo + nome + ".txt"),
                               std::filesystem::copy_options::overwrite_existing);
}

// A fresh stand-in database as "Data_Base", a folder for the files and every dialog answered
// through the seam (messages kept; forms cancelled unless `responde` says otherwise).
class DeclaracaoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        handle =
            db::Session::defaultSession().openHandle({"SERVER NAME=:memory:", "USER NAME=TESTE"});
        erpdb::createSchema(conn());
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setHandle(handle);
        std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(nome.begin(), nome.end(), '/', '_');
        pasta = std::filesystem::path(::testing::TempDir()) /
                ("decl_" + nome + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(pasta);
        responder = std::make_unique<ui::ScopedResponder>([this](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Message)
                mensagens.push_back(r.text);
            else
                formularios.push_back(r.formName);
            if (responde)
                return responde(r);
            if (r.type == ui::DialogRequest::Type::Form)
                return ui::ModalResult::Cancel;
            return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::No : ui::ModalResult::Ok;
        });
    }
    void TearDown() override {
        responder.reset();
        database.reset();
        db::Session::defaultSession().closeHandle(handle);
        std::error_code e;
        std::filesystem::remove_all(pasta, e);
    }
    db::Connection &conn() { return db::Session::defaultSession().connection(handle); }
    erpdb::Builder builder() { return erpdb::Builder(conn()); }
    db::Value escalar(const std::string &sql) {
        db::Query q;
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? db::Value() : q.field(0).value();
    }
    // The main assessment a generated month of every case made, with its entries.
    long apuracaoGerada(int empresa = 1, int ano = 2024, int mes = 3) {
        return static_cast<long>(
            escalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = " +
                    std::to_string(empresa) + " AND ANO = " + std::to_string(ano) +
                    " AND MES = " + std::to_string(mes) + " AND TIPO = 'P'")
                .toInteger());
    }
    void executa(const std::string &sql) {
        db::Query q;
        q.setSql(sql);
        q.execSql();
    }
    // The company's pre-formatted GIA layout as the writer form of `v0210` writes it: "0210", or
    // "0208" for the other form (a version written otherwise is kept).
    void versaoGia(int empresa, bool v0210) {
        executa(std::string("UPDATE KORVA_FIS.EMPRESA SET VERSAO_PREF = '") +
                (v0210 ? "0210" : "0208") + "' WHERE CODIGO_EMPRESA = " + std::to_string(empresa) +
                " AND NVL(VERSAO_PREF, ' ') IN ('0208', '0210')");
    }
    std::string arquivo(const std::string &nome) const { return (pasta / nome).string(); }
    // Files left in the folder (a temporary beside the target included).
    std::vector<std::string> arquivosNaPasta() const {
        std::vector<std::string> out;
        for (const auto &e : std::filesystem::directory_iterator(pasta))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    db::Handle handle = 0;
    std::unique_ptr<db::Database> database;
    std::filesystem::path pasta;
    std::vector<std::string> mensagens, formularios;
    std::function<ui::ModalResult(const ui::DialogRequest &)> responde;
    std::unique_ptr<ui::ScopedResponder> responder;
};

} // namespace teste_declaracoes
