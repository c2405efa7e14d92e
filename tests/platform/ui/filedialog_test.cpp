// A file dialog listing the database's folder: the process keeps the locks its connection holds,
// so other processes never take it for gone and another user's writes are never lost.
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/ui/filedialog.h"

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char *kOutroProcesso = "KORVA_TESTE_OUTRO_PROCESSO";

std::unique_ptr<db::Connection> abre(const std::string &arquivo, bool cria = false) {
    std::map<std::string, std::string> p{{"SERVER NAME", arquivo}};
    if (cria)
        p["CREATE"] = "1";
    return db::defaultBackend().open(p);
}

long long linhas(db::Connection &c) {
    auto cur = c.query("SELECT COUNT(*) FROM LINHA", {});
    return cur->next() ? cur->value(0).toInteger() : -1;
}

// Run as another process (the test binary started again): opens the database, counts its rows,
// closes it and exits with the count.
const bool outroProcesso = [] {
    if (const char *arquivo = std::getenv(kOutroProcesso)) {
        int n = 100;
        try {
            auto c = abre(arquivo);
            n = static_cast<int>(linhas(*c));
        } catch (...) {
        }
        std::_Exit(n);
    }
    return false;
}();

// The rows another process counts, in a process of its own started afresh.
int contaEmOutroProcesso(const std::string &arquivo) {
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::setenv(kOutroProcesso, arquivo.c_str(), 1);
        ::execl("/proc/self/exe", "outro", static_cast<char *>(nullptr));
        std::_Exit(101);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// Shows the dialog on `pasta` in detail view until every file listed has its type and icon.
void listaPasta(QFileDialog &d, const QString &pasta) {
    d.setViewMode(QFileDialog::Detail);
    d.setDirectory(pasta);
    d.show();
    auto *m = d.findChild<QFileSystemModel *>();
    ASSERT_NE(m, nullptr);
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int tipos = 0;
    while (std::chrono::steady_clock::now() < fim) {
        QTest::qWait(50);
        const QModelIndex raiz = m->index(pasta);
        tipos = 0;
        for (int i = 0; i < m->rowCount(raiz); ++i) {
            (void)m->data(m->index(i, 0, raiz), Qt::DecorationRole);
            tipos += !m->data(m->index(i, 2, raiz)).toString().isEmpty();
        }
        if (tipos >= 3)
            break;
    }
    EXPECT_GE(tipos, 3) << "the dialog did not list the database and the files beside it";
    QTest::qWait(200);
    d.hide();
}

} // namespace

TEST(FileDialog, ListingTheDatabasesFolderLosesNoLockAndNoCommit) {
    const char *tmp = std::getenv("TEST_TMPDIR");
    const fs::path pasta = fs::path(tmp && *tmp ? tmp : fs::temp_directory_path().string()) /
                           ("korva_dialogo_" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    const std::string arquivo = (pasta / "erp.db").string();
    {
        auto c = abre(arquivo, true);
        c->executeNative("CREATE TABLE LINHA (N INTEGER)");
    }
    auto c = abre(arquivo);
    c->execute("INSERT INTO LINHA (N) VALUES (1)", {});
    ASSERT_TRUE(fs::exists(arquivo + "-wal"));
    ASSERT_TRUE(fs::exists(arquivo + "-shm"));

    QFileDialog d;
    ui::keepListedFilesClosed(d);
    listaPasta(d, QString::fromStdString(pasta.string()));

    // Another user opens and closes the file: with the first's locks gone it would take itself
    // for the last one, checkpoint and delete the log the first still writes into.
    EXPECT_EQ(contaEmOutroProcesso(arquivo), 1);
    EXPECT_TRUE(fs::exists(arquivo + "-wal"));
    c->execute("INSERT INTO LINHA (N) VALUES (2)", {});
    EXPECT_EQ(contaEmOutroProcesso(arquivo), 2);
    c.reset();
    fs::remove_all(pasta);
}

TEST(FileDialog, TheDatabasesFilesAreToldByNameWithoutOpeningThem) {
    const char *tmp = std::getenv("TEST_TMPDIR");
    const fs::path pasta = fs::path(tmp && *tmp ? tmp : fs::temp_directory_path().string()) /
                           ("korva_arquivos_" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta / "sub");
    const std::string arquivo = (pasta / "erp.db").string();
    auto c = abre(arquivo, true);
    fs::create_hard_link(arquivo, pasta / "outro_nome");
    for (const fs::path &p :
         {pasta / "erp.db", pasta / "erp.db-wal", pasta / "erp.db-shm", pasta / "erp.db-journal",
          pasta / "sub" / ".." / "erp.db", pasta / "outro_nome"})
        EXPECT_TRUE(db::isDatabaseFile(p.string())) << p;
    for (const fs::path &p : {pasta / "erp.db.txt", pasta / "erp", pasta / "sub", pasta / ""})
        EXPECT_FALSE(db::isDatabaseFile(p.string())) << p;
    c.reset();
    EXPECT_FALSE(db::isDatabaseFile(arquivo));
    fs::remove_all(pasta);
}
