#include "common/inscricao_estadual.h"

#include "platform/db/error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

using namespace common;

namespace {

class Inscricao : public ::testing::Test {
protected:
    void SetUp() override {
        log =
            (std::filesystem::temp_directory_path() / ("ie_" + std::to_string(::getpid()) + ".log"))
                .string();
        ::setenv("IE_FAKE_LOG", log.c_str(), 1);
    }
    void TearDown() override {
        detail::DefineBibliotecaInscricao({});
        ::unsetenv("IE_FAKE_LOG");
        std::filesystem::remove(log);
    }
    // What the library was handed, or empty when it was not called.
    std::string recebido() {
        std::ifstream f(log, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    std::string mensagem(const std::string &inscricao) {
        try {
            ValidaInscricaoEstadual(inscricao, "SP");
        } catch (const db::Error &e) {
            return e.what();
        }
        return "no error";
    }
    std::string log;
};

TEST_F(Inscricao, isentoNaoConsultaABiblioteca) {
    detail::DefineBibliotecaInscricao("/nao/existe/libinscricao_estadual.so");
    EXPECT_EQ(ValidaInscricaoEstadual("ISENTO", "SP"), 0);
    EXPECT_EQ(mensagem("ISENTO "), "DllInscE32.Dll Checagem Inscrição Estadual não carregada");
}

TEST_F(Inscricao, passaSemPontosEmWindows1252EDevolveAResposta) {
    detail::DefineBibliotecaInscricao(IE_FAKE);
    EXPECT_EQ(ValidaInscricaoEstadual("ISENTO ", "SP"), 0);
    EXPECT_EQ(recebido(), "ISENTO |SP");
    EXPECT_EQ(ValidaInscricaoEstadual("1.2-3/4 ç", "MS"), 0);
    EXPECT_EQ(recebido(), "12-3/4 \xE7|MS");
    EXPECT_EQ(ValidaInscricaoEstadual("9.", "PR"), 1);
}

TEST_F(Inscricao, mensagensDaBibliotecaAusenteEDaEntradaAusente) {
    detail::DefineBibliotecaInscricao(IE_SEM_ENTRADA);
    EXPECT_EQ(mensagem("123"),
              "Entrypoint Download não encontrado em DllInscE32.Dll Checagem Inscrição Estadual");
    detail::DefineBibliotecaInscricao("/nao/existe/libinscricao_estadual.so");
    EXPECT_EQ(mensagem("123"), "DllInscE32.Dll Checagem Inscrição Estadual não carregada");
    // Nothing is cached: the library found later answers.
    detail::DefineBibliotecaInscricao(IE_FAKE);
    EXPECT_EQ(ValidaInscricaoEstadual("123", "SP"), 0);
}

TEST_F(Inscricao, bibliotecaAoLadoDoModulo) {
    // The check library is built next to the executables; the default search finds it there.
    if (!std::filesystem::exists(std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                 "libinscricao_estadual.so"))
        GTEST_SKIP() << "libinscricao_estadual.so not built";
    EXPECT_EQ(ValidaInscricaoEstadual("110.042.490.114", "SP"), 0);
    EXPECT_EQ(ValidaInscricaoEstadual("110.042.490.115", "SP"), 1);
}

} // namespace
