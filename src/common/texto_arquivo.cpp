#include "common/texto_arquivo.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace common {

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves unused.
constexpr std::array<char32_t, 32> kFaixa80 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char byteDe(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (size_t i = 0; i < kFaixa80.size(); ++i)
        if (kFaixa80[i] != 0 && kFaixa80[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

void acrescentaUtf8(std::string &out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string Utf8ParaWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            out += '?';
            ++i;
            continue;
        }
        bool valido = i + static_cast<size_t>(extra) < utf8.size();
        for (int k = 1; valido && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                valido = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        if (!valido) {
            out += '?';
            ++i;
            continue;
        }
        out += byteDe(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string Windows1252ParaUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (char ch : cp1252) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t cp = b;
        if (b >= 0x80 && b < 0xA0)
            cp = kFaixa80[b - 0x80] ? kFaixa80[b - 0x80] : U'?';
        acrescentaUtf8(out, cp);
    }
    return out;
}

TextFile::~TextFile() {
    if (file_)
        std::fclose(file_);
}

void TextFile::abre(const std::string &caminho, Modo modo) {
    fecha();
    caminho_ = caminho;
    const char *como = modo == Modo::Cria ? "wb" : modo == Modo::Novo ? "wbx" : "ab";
    file_ = std::fopen(caminho.c_str(), como);
    if (!file_)
        falha(modo == Modo::Acrescenta ? "abrir" : "criar");
}

void TextFile::fecha() {
    if (!file_)
        return;
    std::FILE *f = file_;
    file_ = nullptr;
    if (std::fclose(f) != 0)
        falha("fechar");
}

void TextFile::escreve(std::string_view utf8) {
    grava(Utf8ParaWindows1252(utf8));
}

void TextFile::terminaLinha() {
    grava("\r\n");
    if (porLinha_)
        descarrega();
}

void TextFile::descarrega() {
    if (!file_) {
        errno = EBADF;
        falha("gravar");
    }
    if (std::fflush(file_) != 0)
        falha("gravar");
}

void TextFile::grava(std::string_view bytes) {
    if (!file_) {
        errno = EBADF;
        falha("gravar");
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        falha("gravar");
}

void TextFile::falha(const char *operacao) const {
    const int erro = errno ? errno : EIO;
    throw std::system_error(erro, ErroDoSistema(),
                            std::string("Não foi possível ") + operacao + " o arquivo " + caminho_);
}

namespace {

class CategoriaErroDoSistema : public std::error_category {
public:
    const char *name() const noexcept override { return "sistema"; }
    std::error_condition default_error_condition(int codigo) const noexcept override {
        return std::generic_category().default_error_condition(codigo);
    }
    std::string message(int codigo) const override {
        struct Motivo {
            int codigo;
            const char *texto;
        };
        static constexpr Motivo motivos[] = {
            {ENOENT, "Arquivo ou pasta inexistente"},
            {ENOTDIR, "Uma parte do caminho não é uma pasta"},
            {EISDIR, "O caminho é uma pasta"},
            {EACCES, "Permissão negada"},
            {EPERM, "Operação não permitida"},
            {EROFS, "A unidade é somente leitura"},
            {ENOSPC, "Não há espaço livre no disco"},
            {EDQUOT, "A cota de disco foi excedida"},
            {EFBIG, "O arquivo excede o tamanho permitido"},
            {EEXIST, "O arquivo já existe"},
            {ENAMETOOLONG, "O nome do arquivo é longo demais"},
            {EMFILE, "Arquivos abertos demais"},
            {ENFILE, "Arquivos abertos demais no sistema"},
            {EIO, "Erro de entrada e saída no disco"},
            {EBUSY, "O arquivo está em uso"},
            {ETXTBSY, "O arquivo está em uso"},
            {EXDEV, "O destino está em outra unidade"},
            {ENOTEMPTY, "A pasta não está vazia"},
            {EBADF, "O arquivo não está aberto"},
        };
        for (const Motivo &m : motivos)
            if (m.codigo == codigo)
                return m.texto;
        return "Erro do sistema " + std::to_string(codigo);
    }
};

} // namespace

const std::error_category &ErroDoSistema() {
    static const CategoriaErroDoSistema categoria;
    return categoria;
}

ArquivoNoLugar::ArquivoNoLugar(std::string caminho) : caminho_(std::move(caminho)) {
    const std::string mensagem = "Não foi possível criar o arquivo " + caminho_;
    std::error_code erro;
    if (std::filesystem::is_directory(caminho_, erro))
        throw std::system_error(EISDIR, ErroDoSistema(), mensagem);
    // Beside the path under a name nothing holds yet: what this run removes is its own.
    for (int n = 0;; ++n) {
        temporario_ = caminho_ + (n == 0 ? "" : "." + std::to_string(n)) + ".tmp";
        try {
            arquivo_.abre(temporario_, TextFile::Modo::Novo);
            return;
        } catch (const std::system_error &e) {
            if (e.code() != std::errc::file_exists || n == 99)
                throw std::system_error(e.code().value(), ErroDoSistema(), mensagem);
        }
    }
}

ArquivoNoLugar::~ArquivoNoLugar() {
    if (concluido_)
        return;
    try {
        arquivo_.fecha();
    } catch (...) {
        // The run's own error is the one to report.
    }
    std::error_code ignorado;
    std::filesystem::remove(temporario_, ignorado);
}

void ArquivoNoLugar::conclui() {
    arquivo_.fecha();
    std::error_code erro;
    std::filesystem::rename(temporario_, caminho_, erro);
    if (erro)
        throw std::system_error(erro.value(), ErroDoSistema(),
                                "Não foi possível gravar o arquivo " + caminho_);
    concluido_ = true;
}

} // namespace common
