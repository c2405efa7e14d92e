#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/db/session.h"

#include "executa.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs the host offscreen with its arguments, through `prefixo` (a program that runs it with
// fewer rights), and waits for it. `resposta` is what the user types at the host's question.
Executado executaComo(const std::vector<std::string> &prefixo,
                      const std::vector<std::string> &argumentos,
                      const std::string &resposta = "") {
    Programa p{
        .argumentos = prefixo, .entrada = resposta, .ambiente = {"QT_QPA_PLATFORM=offscreen"}};
    p.argumentos.push_back(KORVA_HOST);
    p.argumentos.insert(p.argumentos.end(), argumentos.begin(), argumentos.end());
    return executaPrograma(p);
}

Executado executa(const std::vector<std::string> &argumentos, const std::string &resposta = "") {
    return executaComo({}, argumentos, resposta);
}

bool contem(const std::string &texto, const std::string &parte) {
    return texto.find(parte) != std::string::npos;
}

// A fresh demo database per test.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        arquivo = (std::filesystem::temp_directory_path() /
                   ("host_test_" + std::to_string(::getpid()) + ".db"))
                      .string();
        std::filesystem::remove(arquivo);
        auto &s = db::Session::defaultSession();
        db::Handle h = s.openHandle({"SERVER NAME=" + arquivo, "CREATE=1"});
        erpdb::createSchema(s.connection(h));
        erpdb::buildDemoDatabase(s.connection(h));
        s.closeHandle(h);
    }
    // The host's connection leaves the journal's files beside the database.
    void TearDown() override {
        for (const char *fim : {"", "-wal", "-shm"})
            std::filesystem::remove(arquivo + fim);
    }

    long long linhasSessao() {
        auto &s = db::Session::defaultSession();
        db::Handle h = s.openHandle({"SERVER NAME=" + arquivo});
        auto c = s.connection(h).query("select count(*) from korva.korva_session", {});
        c->next();
        const long long n = c->value(0).toInteger();
        s.closeHandle(h);
        return n;
    }

    std::string arquivo;
};

TEST_F(HostTest, RunsTheExportsInOrderAndUnloadsCleanly) {
    const std::vector<std::string> modos[] = {{}, {"--modeless"}, {"--language", "2"}};
    for (const std::vector<std::string> &modo : modos) {
        SCOPED_TRACE(modo.empty() ? "" : modo[0]);
        std::vector<std::string> argumentos = {"--database", arquivo, "--close-after-show"};
        argumentos.insert(argumentos.end(), modo.begin(), modo.end());
        const Executado r = executa(argumentos);
        EXPECT_EQ(r.codigo, 0) << r.saida;
        EXPECT_TRUE(contem(r.saida, "korva-module: shown F_ApuracaoIcmsIPI")) << r.saida;
        // The module took the hand-over rows.
        EXPECT_EQ(linhasSessao(), 0);
    }
}

TEST_F(HostTest, ModuleThatCannotBeLoadedOrLacksAnExport) {
    struct Caso {
        std::string modulo;
        int codigo;
        std::string mensagem;
    };
    for (const Caso &c : {Caso{"/nonexistent/libmodulo.so", 3, "cannot load the module"},
                          Caso{KORVA_OTHER_LIBRARY, 4, "lacks the export DBSync"}}) {
        SCOPED_TRACE(c.modulo);
        const Executado r = executa({"--database", arquivo, "--module", c.modulo});
        EXPECT_EQ(r.codigo, c.codigo) << r.saida;
        EXPECT_TRUE(contem(r.saida, c.mensagem)) << r.saida;
    }
}

TEST_F(HostTest, BadOptionsAndMissingDatabase) {
    EXPECT_EQ(executa({"--bogus"}).codigo, 2);
    const Executado r = executa({"--database", "/nonexistent/erp.db"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(contem(r.saida, "o banco de dados /nonexistent/erp.db não existe.")) << r.saida;
    // A missing file in a folder that exists is not made.
    const std::string ausente = arquivo + ".ausente";
    EXPECT_EQ(executa({"--database", ausente}).codigo, 1);
    EXPECT_FALSE(std::filesystem::exists(ausente));
}

std::string conteudo(const std::string &caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A file the engine made, then stripped back to a plain SQLite file with no ERP tables, in the
// rollback journal's mode.
void sqliteSemEsquema(const std::string &caminho) {
    auto &s = db::Session::defaultSession();
    db::Handle h = s.openHandle({"SERVER NAME=" + caminho, "CREATE=1"});
    s.connection(h).executeNative("DROP TABLE DUAL; DROP TABLE \"ORA$SEQUENCES\"; DROP TABLE "
                                  "\"ORA$ROLES\"; CREATE TABLE CLIENTE (NOME TEXT); INSERT "
                                  "INTO CLIENTE VALUES ('Matriz'); PRAGMA journal_mode=DELETE");
    s.closeHandle(h);
}

// The demo file with 4 KiB of noise a quarter of the way in, over the pages of its tables.
void danifica(const std::string &caminho) {
    const auto tamanho = std::filesystem::file_size(caminho);
    std::fstream f(caminho, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(tamanho / 4));
    std::mt19937 sorteio(7);
    for (int i = 0; i < 4096; ++i)
        f.put(static_cast<char>(sorteio() & 0xFF));
}

TEST_F(HostTest, FilesThatAreNoDatabaseAreRefusedUntouched) {
    struct Caso {
        std::string nome;
        std::function<void(const std::string &)> prepara;
        std::string mensagem;
    };
    const std::string demo = conteudo(arquivo);
    auto escreve = [](std::string bytes) {
        return [bytes](const std::string &c) { std::ofstream(c, std::ios::binary) << bytes; };
    };
    const Caso casos[] = {
        {"vazio", escreve(""), "está vazio: não é um banco de dados. O arquivo não foi alterado."},
        {"texto", escreve("CODIGO;NOME\n1;Matriz\n"),
         "não é um banco de dados e não foi aberto. O arquivo não foi alterado."},
        {"sqlite_sem_esquema", sqliteSemEsquema,
         "não é um banco de dados do ERP (não tem versão de esquema) e não foi aberto. O arquivo "
         "não foi alterado."},
        {"danificado",
         [&](const std::string &c) {
             escreve(demo)(c);
             danifica(c);
         },
         "está danificado e não foi aberto. O arquivo não foi alterado: restaure a cópia de "
         "segurança mais recente."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string caminho = arquivo + "." + c.nome;
        c.prepara(caminho);
        const std::string antes = conteudo(caminho);
        const Executado r = executa({"--database", caminho, "--close-after-show"});
        EXPECT_EQ(r.codigo, 1) << r.saida;
        EXPECT_TRUE(contem(r.saida, caminho + " " + c.mensagem)) << r.saida;
        EXPECT_TRUE(conteudo(caminho) == antes) << "the refused file changed";
        for (const char *fim : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(caminho + fim);
    }
}

TEST_F(HostTest, AReadOnlyDatabaseOpensAndListsAndStaysAsItWas) {
    namespace fs = std::filesystem;
    const fs::perms leitura =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms pastaFechada =
        leitura | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // Root writes anywhere: as root, the host runs without the capabilities that override a
    // file's permissions, so it meets the folder as its owner does, wherever the checkout is.
    std::vector<std::string> semPrivilegios;
    if (::geteuid() == 0) {
        semPrivilegios = {"setpriv", "--inh-caps=-all", "--bounding-set=-all", "--"};
        const Executado prova = executaComo(semPrivilegios, {"--bogus"});
        if (prova.codigo != 2)
            GTEST_SKIP() << "root cannot run the host without its capabilities here: "
                         << prova.saida;
    }
    // In a folder nobody may write, the journal's files cannot be made beside it.
    const fs::path pasta = arquivo + ".pasta";
    fs::create_directory(pasta);
    const std::string naPasta = (pasta / "erp.db").string();
    fs::copy_file(arquivo, naPasta);
    struct Caso {
        std::string nome, caminho;
        bool pasta;
    };
    for (const Caso &c : {Caso{"arquivo", arquivo, false}, Caso{"pasta", naPasta, true}}) {
        SCOPED_TRACE(c.nome);
        const std::string antes = conteudo(c.caminho);
        fs::permissions(c.caminho, leitura);
        if (c.pasta)
            fs::permissions(pasta, pastaFechada);
        const Executado r = executaComo(c.pasta ? semPrivilegios : std::vector<std::string>{},
                                        {"--database", c.caminho, "--close-after-show"});
        if (c.pasta)
            fs::permissions(pasta, fs::perms::owner_all | pastaFechada);
        fs::permissions(c.caminho, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(r.codigo, 0) << r.saida;
        EXPECT_TRUE(contem(r.saida, "korva-module: shown F_ApuracaoIcmsIPI")) << r.saida;
        EXPECT_TRUE(conteudo(c.caminho) == antes) << "the read-only file changed";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1);
    fs::remove_all(pasta);
}

// The demo file as the build before left it.
void envelhece(const std::string &arquivo) {
    auto &s = db::Session::defaultSession();
    db::Handle h = s.openHandle({"SERVER NAME=" + arquivo});
    s.connection(h).executeNative("UPDATE \"KORVA.ERPDB_VERSION\" SET VERSAO = " +
                                  std::to_string(erpdb::kSchemaVersion - 1));
    s.closeHandle(h);
}

std::string consulta(const std::string &arquivo, const std::string &sql) {
    auto &s = db::Session::defaultSession();
    db::Handle h = s.openHandle({"SERVER NAME=" + arquivo});
    std::string valor;
    try {
        auto c = s.connection(h).query(sql, {});
        valor = c->next() ? c->value(0).toString() : "";
    } catch (const std::exception &e) {
        valor = std::string("error: ") + e.what();
    }
    s.closeHandle(h);
    return valor;
}

TEST_F(HostTest, AnOlderSchemaIsUpgradedOnlyOnceTheUserAgrees) {
    envelhece(arquivo);
    const std::string antes = conteudo(arquivo);
    const std::string versao = "SELECT MAX(VERSAO) FROM KORVA.ERPDB_VERSION";
    const Executado nao = executa({"--database", arquivo, "--close-after-show"}, "n\n");
    EXPECT_EQ(nao.codigo, 1) << nao.saida;
    EXPECT_TRUE(contem(nao.saida, "Atualizar o banco de dados agora?")) << nao.saida;
    EXPECT_TRUE(contem(nao.saida, "não foi atualizado")) << nao.saida;
    EXPECT_TRUE(conteudo(arquivo) == antes) << "the refused upgrade changed the file";

    const Executado sim = executa({"--database", arquivo, "--close-after-show"}, "s\n");
    EXPECT_EQ(sim.codigo, 0) << sim.saida;
    EXPECT_TRUE(
        contem(sim.saida, "atualizado para o esquema " + std::to_string(erpdb::kSchemaVersion)))
        << sim.saida;
    EXPECT_TRUE(contem(sim.saida, "korva-module: shown F_ApuracaoIcmsIPI")) << sim.saida;
    EXPECT_EQ(consulta(arquivo, versao), std::to_string(erpdb::kSchemaVersion));
    // Opened again, it asks nothing.
    const Executado depois = executa({"--database", arquivo, "--close-after-show"});
    EXPECT_EQ(depois.codigo, 0) << depois.saida;
    EXPECT_FALSE(contem(depois.saida, "Atualizar")) << depois.saida;
}

TEST_F(HostTest, ANewerSchemaIsRefusedUntouched) {
    {
        auto &s = db::Session::defaultSession();
        db::Handle h = s.openHandle({"SERVER NAME=" + arquivo});
        s.connection(h).executeNative("UPDATE \"KORVA.ERPDB_VERSION\" SET VERSAO = " +
                                      std::to_string(erpdb::kSchemaVersion + 1));
        s.closeHandle(h);
    }
    const std::string antes = conteudo(arquivo);
    const Executado r = executa({"--database", arquivo, "--close-after-show"}, "s\n");
    EXPECT_EQ(r.codigo, 1) << r.saida;
    EXPECT_TRUE(contem(r.saida, "foi criado por uma versão mais nova do sistema")) << r.saida;
    EXPECT_TRUE(conteudo(arquivo) == antes) << "the newer file changed";
}

} // namespace
