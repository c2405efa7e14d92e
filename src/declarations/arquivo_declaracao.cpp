#include "declarations/arquivo_declaracao.h"

#include <filesystem>
#include <system_error>

namespace declaracoes {

ArquivoDeclaracao::ArquivoDeclaracao(std::string caminho, UltimaLinha ultima)
    : caminho_(std::move(caminho)), temporario_(caminho_ + ".tmp"), ultima_(ultima) {
    try {
        arquivo_.abre(temporario_);
    } catch (const std::system_error &e) {
        throw std::system_error(e.code(), "Não foi possível criar o arquivo " + caminho_);
    }
}

ArquivoDeclaracao::~ArquivoDeclaracao() {
    if (concluido_)
        return;
    try {
        arquivo_.fecha();
    } catch (...) {
        // The run's own error is the one to report.
    }
    std::error_code ignorado;
    std::filesystem::remove(temporario_, ignorado);
    std::filesystem::remove(caminho_, ignorado);
}

void ArquivoDeclaracao::escreveLinha(std::string_view utf8) {
    if (ultima_ == UltimaLinha::SemQuebra) {
        if (linhas_ > 0)
            arquivo_.terminaLinha();
        arquivo_.escreve(utf8);
    } else {
        arquivo_.escreveLinha(utf8);
    }
    ++linhas_;
}

void ArquivoDeclaracao::conclui() {
    arquivo_.fecha();
    std::error_code erro;
    std::filesystem::rename(temporario_, caminho_, erro);
    if (erro)
        throw std::system_error(erro, "Não foi possível gravar o arquivo " + caminho_);
    concluido_ = true;
}

} // namespace declaracoes
