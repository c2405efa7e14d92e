#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

// Text files as the declarations are read: Windows-1252 single bytes, CR LF line ends.
namespace common {

// UTF-8 to Windows-1252; a character the code page lacks becomes '?', and so does a byte that
// is not valid UTF-8.
std::string Utf8ParaWindows1252(std::string_view utf8);
// Windows-1252 to UTF-8 (for reading back what was written).
std::string Windows1252ParaUtf8(std::string_view cp1252);

// A text file open for writing. Texts are UTF-8 on our side and land in Windows-1252; every
// line is flushed when it ends, so a failing disk is noticed at the line that hit it, unless
// the writer keeps its lines in the buffer (acumulaLinhas) and flushes them itself. Errors are
// std::system_error with the file's name.
class TextFile {
public:
    // Novo: creates the file only where nothing is at the path yet.
    enum class Modo { Cria, Acrescenta, Novo };

    TextFile() = default;
    explicit TextFile(const std::string &caminho, Modo modo = Modo::Cria) { abre(caminho, modo); }
    ~TextFile();
    TextFile(const TextFile &) = delete;
    TextFile &operator=(const TextFile &) = delete;

    // `nome` is the file the messages name (the path by default).
    void abre(const std::string &caminho, Modo modo = Modo::Cria, const std::string &nome = {});
    void fecha();
    // Writes what is buffered through to the disk.
    void sincroniza();
    bool aberto() const { return file_ != nullptr; }
    const std::string &caminho() const { return caminho_; }
    int descritor() const;

    void escreve(std::string_view utf8);
    // Ends the line with CR LF.
    void terminaLinha();
    void escreveLinha(std::string_view utf8) {
        escreve(utf8);
        terminaLinha();
    }
    // Lines wait in the buffer until descarrega() or fecha(), which report a failing disk.
    void acumulaLinhas() { porLinha_ = false; }
    void descarrega();

private:
    void grava(std::string_view bytes);
    [[noreturn]] void falha(const char *operacao) const;

    std::FILE *file_ = nullptr;
    std::string caminho_, nome_;
    bool porLinha_ = true;
};

// The system's errors with their reasons in Portuguese ("Arquivo ou pasta inexistente"); they
// compare equal to the std::errc they stand for.
const std::error_category &ErroDoSistema();

// Refuses a path that names the database's file or one the database keeps beside it: writing
// there, or only opening it, would take the database's locks from this process.
void RecusaArquivoDoBanco(const std::string &caminho);

// A file written beside its path that takes the path's place only when the run concludes it.
// A run that fails before then removes only the file it created: whatever was at the path (the
// previous run's file, a folder) stays as it was. A path that names a folder is refused.
// The file beside is named after the process and locked while it is written, so a later run
// removes what a killed one left. It reaches the disk before it takes the path's place, and
// the rename reaches it after: a power cut leaves the previous file or the new one, whole.
// Messages name the path, the file the user chose.
class ArquivoNoLugar {
public:
    explicit ArquivoNoLugar(std::string caminho);
    ~ArquivoNoLugar();
    ArquivoNoLugar(const ArquivoNoLugar &) = delete;
    ArquivoNoLugar &operator=(const ArquivoNoLugar &) = delete;

    TextFile &texto() { return arquivo_; }
    // Closes the file and puts it at its path.
    void conclui();
    bool concluido() const { return concluido_; }
    const std::string &caminho() const { return caminho_; }

private:
    std::string caminho_, temporario_;
    TextFile arquivo_;
    bool concluido_ = false;
};

} // namespace common
