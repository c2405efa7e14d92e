#include "declarations/arquivo_declaracao.h"

namespace declaracoes {

ArquivoDeclaracao::ArquivoDeclaracao(std::string caminho, UltimaLinha ultima)
    : arquivo_(std::move(caminho)), ultima_(ultima) {}

void ArquivoDeclaracao::escreveLinha(std::string_view utf8) {
    common::TextFile &texto = arquivo_.texto();
    if (ultima_ == UltimaLinha::SemQuebra) {
        if (linhas_ > 0)
            texto.terminaLinha();
        texto.escreve(utf8);
    } else {
        texto.escreveLinha(utf8);
    }
    ++linhas_;
}

void ArquivoDeclaracao::conclui() {
    arquivo_.conclui();
}

} // namespace declaracoes
