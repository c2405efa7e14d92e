#pragma once

#include "common/texto_arquivo.h"

#include <string>
#include <string_view>

namespace declaracoes {

// The file of a declaration run: Windows-1252, CR LF line ends (optionally none after the last
// line). It is written beside its path and takes the path's place only when the run concludes
// it; a run that fails leaves the path as it was (the previous run's file stays whole) and
// removes only the file it created.
class ArquivoDeclaracao {
public:
    enum class UltimaLinha { ComQuebra, SemQuebra };

    explicit ArquivoDeclaracao(std::string caminho, UltimaLinha ultima = UltimaLinha::ComQuebra);
    ArquivoDeclaracao(const ArquivoDeclaracao &) = delete;
    ArquivoDeclaracao &operator=(const ArquivoDeclaracao &) = delete;

    void escreveLinha(std::string_view utf8);
    // The open file, for the line writer (GravaLinhaRegistro) of a file that ends every line.
    common::TextFile &texto() { return arquivo_.texto(); }
    // Closes the file and puts it at its path.
    void conclui();

    bool concluido() const { return arquivo_.concluido(); }
    int linhas() const { return linhas_; }
    const std::string &caminho() const { return arquivo_.caminho(); }

private:
    common::ArquivoNoLugar arquivo_;
    UltimaLinha ultima_;
    int linhas_ = 0;
};

} // namespace declaracoes
