#pragma once

#include "declarations/exportacao_sintegra.h"
#include "declarations/sintegra_registros.h"

#include "common/texto_arquivo.h"
#include "efd/exportacao_efd316.h"
#include "erpdb/builders.h"
#include "erpdb/schema.h"
#include "framework/exporta_relatorio.h"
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
#include <sstream>
#include <string>
#include <vector>

// A fresh stand-in database with company 1 in Campo Grande/MS (branch 2 shares its CNPJ), the
// categories of each record, and the writer form run as a user runs it.
class SintegraFixture : public ::testing::Test {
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
                ("sintegra_" + nome + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(pasta);
        caminho = (pasta / "Sintegra-03.txt").string();
        responder = std::make_unique<ui::ScopedResponder>([this](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Message)
                mensagens.push_back(r.text);
            return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::No : ui::ModalResult::Ok;
        });
        framework::AbridorArquivo::setResponder([this](const QUrl &u) {
            abertos.push_back(u.toLocalFile().toStdString());
            return true;
        });
    }
    void TearDown() override {
        framework::AbridorArquivo::setResponder({});
        responder.reset();
        database.reset();
        db::Session::defaultSession().closeHandle(handle);
        std::error_code e;
        std::filesystem::remove_all(pasta, e);
    }
    db::Connection &conn() { return db::Session::defaultSession().connection(handle); }
    erpdb::Builder builder() { return erpdb::Builder(conn()); }
    void executa(const std::string &sql) {
        db::Query q;
        q.setSql(sql);
        q.execSql();
    }

    // Company 1 (head office) and 2 (its branch) of one CNPJ, and a company 3 of another.
    void empresas(const std::string &uf = "MS") {
        erpdb::CompanyData c;
        c.code = 1;
        c.name = "Frigorífico Teste Ltda";
        c.cnpj = "11.222.333/0001-81";
        c.stateReg = "28.345.678-0";
        c.uf = uf;
        c.extra = {{"ENDERECO", "Rua das Flores"},
                   {"NUMERO", "100"},
                   {"BAIRRO", "Centro"},
                   {"FONE", "(67) 3321-4567"},
                   {"FAX", "(67) 3321-4568"}};
        builder().addCompany(c);
        c.code = 2;
        c.name = "Frigorífico Teste Filial";
        builder().addCompany(c);
        builder().insert("KORVA_FIS.FILIAL",
                         {{"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_FILIAL", 2}});
        c.code = 3;
        c.cnpj = "99888777000100";
        builder().addCompany(c);
        executa("UPDATE KORVA.CONFIG_KORVA SET SINTEGRA_DESENVOLVEDOR_NOME = 'Sistemas Exemplo "
                "Ltda', SINTEGRA_DESENVOLVEDOR_CNPJ = '12345678000195', "
                "SINTEGRA_DESENVOLVEDOR_CPF = '12345678909', SINTEGRA_DESENVOLVEDOR_FONE = "
                "'67999990000', SINTEGRA_DESENVOLVEDOR_EMAIL = 'suporte@exemplo.test'");
    }
    // An entry and an order category with the given flags.
    long categoriaEntrada(long id, const erpdb::Columns &flags) {
        erpdb::Columns c{{"SEQUENCIAL_CATEGORIA_ENTRADA", id}, {"DESCRICAO", "Compra"},
                         {"LIVRO_FISCAL", 1}};
        for (const auto &[k, v] : flags)
            c[k] = v;
        builder().insert("KORVA_MAT.CATEGORIA_NOTA_ENTRADA", c);
        return id;
    }
    long categoriaPedido(long id, const erpdb::Columns &flags) {
        erpdb::Columns c{{"CATEGORIA", id}, {"DESCRICAO", "Venda"}, {"LIVRO_FISCAL", 1}};
        for (const auto &[k, v] : flags)
            c[k] = v;
        builder().insert("KORVA_VEN.CATEGORIA_PEDIDO", c);
        return id;
    }
    long cliente(const std::string &uf = "SP", const std::string &tipo = "J",
                 const std::string &doc = "22333444000172",
                 const std::string &ie = "123.456.789.110") {
        erpdb::EntityData e;
        e.name = "Cliente " + uf;
        e.cpfCnpj = doc;
        e.stateReg = ie;
        e.uf = uf;
        e.personType = tipo;
        e.customer = true;
        e.supplier = true;
        return builder().addEntity(e);
    }

    // Runs the writer once; `ajusta` sets the options as a user would.
    void gera(const std::function<void(declaracoes::TF_ExportacaoSintegra &)> &ajusta = {},
              const std::string &uf = "MS", int empresa = 1) {
        declaracoes::TF_ExportacaoSintegra f(nullptr);
        f.v_empresa = empresa;
        f.v_data_inicial = data(2024, 3, 1);
        f.v_data_final = data(2024, 3, 31);
        f.v_arquivo = caminho;
        f.v_uf_empresa = uf;
        f.showModeless();
        if (ajusta)
            ajusta(f);
        ui::guarded([&] { f.B_Visualiza->click(); });
        inconsistenciaVisivel = f.b_Inconsistencia->isVisible();
        guardaArtefato();
    }
    void guardaArtefato() const {
        const char *dir = std::getenv("ARTIFACT_DIR");
        if (!dir || !*dir || !std::filesystem::exists(caminho))
            return;
        std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(nome.begin(), nome.end(), '/', '_');
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(caminho,
                                   std::filesystem::path(dir) / ("Sintegra_" + nome + ".txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static std::string le(const std::string &arquivo) {
        std::ifstream in(arquivo, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string bytes() const { return le(caminho); }
    // The file's lines in UTF-8; the last one has no line end.
    std::vector<std::string> linhas() const {
        const std::string b = bytes();
        std::vector<std::string> out;
        size_t p = 0;
        for (size_t q; (q = b.find("\r\n", p)) != std::string::npos; p = q + 2)
            out.push_back(common::Windows1252ParaUtf8(b.substr(p, q - p)));
        if (p < b.size())
            out.push_back(common::Windows1252ParaUtf8(b.substr(p)));
        return out;
    }
    std::vector<std::string> registro(const std::string &tipo) const {
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            if (l.rfind(tipo, 0) == 0)
                out.push_back(l);
        return out;
    }
    // Record 90's total of a type ("50", ..., "99").
    int total90(const std::string &tipo) const {
        const auto l90 = registro("90");
        for (const std::string &l : l90)
            for (size_t p = 30; p + 10 <= l.size(); p += 10)
                if (l.substr(p, 2) == tipo)
                    return std::stoi(l.substr(p + 2, 8));
        return -1;
    }
    static db::DateTime data(int a, int m, int d) { return db::dates::encode(a, m, d); }

    db::Handle handle = 0;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<ui::ScopedResponder> responder;
    std::vector<std::string> mensagens, abertos;
    std::filesystem::path pasta;
    std::string caminho;
    bool inconsistenciaVisivel = false;
};
