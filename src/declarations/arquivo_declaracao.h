#pragma once

#include "common/texto_arquivo.h"

#include <string>
#include <string_view>

namespace declaracoes {

// The file of a declaration run: Windows-1252, CR LF line ends (optionally none after the last
// line). It is written beside its path and takes the path's place only when the run concludes
// it; a run that fails once the file was opened leaves no file at the path, not even an older
// one, so that nobody sends a partial declaration. A run refused before opening it keeps what
// was there.
class ArquivoDeclaracao {
public:
    enum class UltimaLinha { ComQuebra, SemQuebra };

    explicit ArquivoDeclaracao(std::string caminho, UltimaLinha ultima = UltimaLinha::ComQuebra);
    ~ArquivoDeclaracao();
    ArquivoDeclaracao(const ArquivoDeclaracao &) = delete;
    ArquivoDeclaracao &operator=(const ArquivoDeclaracao &) = delete;

    void escreveLinha(std::string_view utf8);
    // The open file, for the line writer (GravaLinhaRegistro) of a file that ends every line.
    common::TextFile &texto() { return arquivo_; }
    // Closes the file and puts it at its path.
    void conclui();

    bool concluido() const { return concluido_; }
    int linhas() const { return linhas_; }
    const std::string &caminho() const { return caminho_; }

private:
    std::string caminho_, temporario_;
    UltimaLinha ultima_;
    common::TextFile arquivo_;
    int linhas_ = 0;
    bool concluido_ = false;
};

} // namespace declaracoes
