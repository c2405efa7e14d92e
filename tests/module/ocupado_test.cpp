// A save while another process holds the database's write lock: after the busy wait the user
// reads the Portuguese text in the error form, and the save goes through once the lock is gone.
#include "framework/erro.h"
#include "module/modulo.h"

#include "erpdb/schema.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/translator.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

class BancoOcupado : public ::testing::Test {
protected:
    void SetUp() override {
        arquivo = (std::filesystem::temp_directory_path() /
                   ("ocupado_" + std::to_string(::getpid()) + ".db"))
                      .string();
        std::filesystem::remove(arquivo);
        auto &s = db::Session::defaultSession();
        db::Handle criador = s.openHandle({"SERVER NAME=" + arquivo, "CREATE=1"});
        erpdb::createSchema(s.connection(criador));
        s.closeHandle(criador);
        handle = s.openHandle({"SERVER NAME=" + arquivo, "USER NAME=GERENTE", "BUSY TIMEOUT=300"});
        erpdb::prepareConnection(s.connection(handle));
        ui::LanguageDispatcher::global().setLanguage(ui::Language::Portuguese);
        modulo::InicializaBiblioteca();
        responder = std::make_unique<ui::ScopedResponder>([this](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form && r.formName == "F_Erro") {
                mostradas.push_back(static_cast<framework::TF_Erro &>(*r.form).Memo1->value());
                return ui::ModalResult::Ok;
            }
            return ui::ModalResult::Cancel;
        });
        modulo::DBSync(handle);
    }
    void TearDown() override {
        modulo::LibExit();
        modulo::FinalizaBiblioteca();
        responder.reset();
        db::Session::defaultSession().closeHandle(handle);
        std::filesystem::remove(arquivo);
        std::filesystem::remove(arquivo + "-wal");
        std::filesystem::remove(arquivo + "-shm");
    }

    // A second process takes the write lock and keeps it until told to go.
    void outroProcessoEscreve() {
        int pronto[2], solta[2];
        ASSERT_EQ(pipe(pronto), 0);
        ASSERT_EQ(pipe(solta), 0);
        filho = fork();
        if (filho == 0) {
            char c = 0;
            int codigo = 0;
            try {
                auto conn = db::defaultBackend().open({{"SERVER NAME", arquivo}});
                conn->begin();
                conn->execute("update korva.erpdb_version set versao = versao", {});
                c = 'x';
                (void)!write(pronto[1], &c, 1);
                (void)!read(solta[0], &c, 1);
                conn->rollback();
            } catch (...) {
                codigo = 1;
                (void)!write(pronto[1], &c, 1);
            }
            _exit(codigo);
        }
        close(pronto[1]);
        close(solta[0]);
        char c = 0;
        ASSERT_EQ(read(pronto[0], &c, 1), 1);
        close(pronto[0]);
        ASSERT_EQ(c, 'x') << "the second process could not take the lock";
        soltar = solta[1];
    }
    void outroProcessoTermina() {
        char c = 'x';
        (void)!write(soltar, &c, 1);
        close(soltar);
        int estado = 0;
        waitpid(filho, &estado, 0);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    static void grava() {
        ui::guarded([] {
            db::Query q;
            q.sql().add("update korva.erpdb_version set versao = versao");
            q.execSql();
        });
    }

    std::string arquivo;
    db::Handle handle = 0;
    std::unique_ptr<ui::ScopedResponder> responder;
    std::vector<std::string> mostradas;
    pid_t filho = -1;
    int soltar = -1;
};

TEST_F(BancoOcupado, ASaveWhileAnotherProcessWritesShowsThePortugueseMessage) {
    outroProcessoEscreve();
    grava();
    outroProcessoTermina();
    ASSERT_EQ(mostradas.size(), 1u);
    EXPECT_EQ(mostradas[0], "O banco de dados está em uso por outro usuário. Tente novamente.");
    // The connection is left usable: the same save goes through now.
    grava();
    EXPECT_EQ(mostradas.size(), 1u);
}

} // namespace
