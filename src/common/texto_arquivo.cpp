#include "common/texto_arquivo.h"

#include "platform/db/ascii.h"
#include "platform/db/session.h"
#include "platform/db/utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

} // namespace

std::string Utf8ParaWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const long cp = db::decodeUtf8(utf8, i);
        out += cp < 0 ? '?' : byteDe(static_cast<char32_t>(cp));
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
        db::appendUtf8(out, cp);
    }
    return out;
}

TextFile::~TextFile() {
    if (file_)
        std::fclose(file_);
}

void TextFile::abre(const std::string &caminho, Modo modo, const std::string &nome) {
    fecha();
    caminho_ = caminho;
    nome_ = nome.empty() ? caminho : nome;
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

void TextFile::sincroniza() {
    if (!file_) {
        errno = EBADF;
        falha("gravar");
    }
    if (std::fflush(file_) != 0 || ::fsync(fileno(file_)) != 0)
        falha("gravar");
}

int TextFile::descritor() const {
    return file_ ? fileno(file_) : -1;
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
                            std::string("Não foi possível ") + operacao + " o arquivo " + nome_);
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

namespace {

// The names runs write beside `base`: "<base>.~<pid>.tmp", "<base>.~<pid>-<n>.tmp". Any other
// file there is the user's.
bool TemporarioDe(const std::string &nome, const std::string &base) {
    const std::string inicio = base + ".~", fim = ".tmp";
    if (nome.size() <= inicio.size() + fim.size() || nome.compare(0, inicio.size(), inicio) != 0 ||
        nome.compare(nome.size() - fim.size(), fim.size(), fim) != 0)
        return false;
    const std::string meio = nome.substr(inicio.size(), nome.size() - inicio.size() - fim.size());
    const auto traco = meio.find('-');
    auto digitos = [](std::string_view t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), db::ascii::isDigit);
    };
    if (traco == std::string::npos)
        return digitos(meio);
    return digitos(std::string_view(meio).substr(0, traco)) &&
           digitos(std::string_view(meio).substr(traco + 1));
}

// Removes the files a run that ended before concluding left beside `caminho`: those no live
// run holds locked.
void RemoveRestosDeExecucoes(const std::filesystem::path &caminho) {
    namespace fs = std::filesystem;
    const fs::path pasta = caminho.has_parent_path() ? caminho.parent_path() : fs::path(".");
    const std::string base = caminho.filename().string();
    std::error_code erro;
    for (fs::directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro)) {
        const std::string nome = it->path().filename().string();
        if (!TemporarioDe(nome, base) || !it->is_regular_file(erro))
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ignorado;
            fs::remove(it->path(), ignorado);
        }
        ::close(fd);
    }
}

// The folder's entry of a renamed file reaches the disk.
void SincronizaPasta(const std::filesystem::path &caminho) {
    const std::filesystem::path pasta =
        caminho.has_parent_path() ? caminho.parent_path() : std::filesystem::path(".");
    const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const int r = ::fsync(fd);
    const int erro = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename itself stands.
    if (r != 0 && erro != EINVAL && erro != EROFS)
        throw std::system_error(erro, ErroDoSistema(), "");
}

} // namespace

void RecusaArquivoDoBanco(const std::string &caminho) {
    if (db::isDatabaseFile(caminho))
        throw std::runtime_error("Não foi possível criar o arquivo " + caminho +
                                 ": é o arquivo do banco de dados em uso, que nada além do banco "
                                 "pode abrir. Escolha outro nome.");
}

ArquivoNoLugar::ArquivoNoLugar(std::string caminho) : caminho_(std::move(caminho)) {
    const std::string mensagem = "Não foi possível criar o arquivo " + caminho_;
    std::error_code erro;
    if (std::filesystem::is_directory(caminho_, erro))
        throw std::system_error(EISDIR, ErroDoSistema(), mensagem);
    RecusaArquivoDoBanco(caminho_);
    RemoveRestosDeExecucoes(caminho_);
    // Beside the path under a name nothing holds yet: what this run removes is its own.
    const std::string processo = std::to_string(::getpid());
    for (int n = 0;; ++n) {
        temporario_ = caminho_ + ".~" + processo + (n == 0 ? "" : "-" + std::to_string(n)) + ".tmp";
        try {
            arquivo_.abre(temporario_, TextFile::Modo::Novo, caminho_);
        } catch (const std::system_error &e) {
            if (e.code() != std::errc::file_exists || n == 99)
                throw std::system_error(e.code().value(), ErroDoSistema(), mensagem);
            continue;
        }
        if (::flock(arquivo_.descritor(), LOCK_EX | LOCK_NB) != 0) {
            const int falha = errno;
            arquivo_.fecha();
            std::filesystem::remove(temporario_, erro);
            throw std::system_error(falha, ErroDoSistema(), mensagem);
        }
        return;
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
    arquivo_.sincroniza();
    arquivo_.fecha();
    std::error_code erro;
    std::filesystem::rename(temporario_, caminho_, erro);
    const std::string mensagem = "Não foi possível gravar o arquivo " + caminho_;
    if (erro)
        throw std::system_error(erro.value(), ErroDoSistema(), mensagem);
    concluido_ = true;
    try {
        SincronizaPasta(caminho_);
    } catch (const std::system_error &e) {
        throw std::system_error(e.code().value(), ErroDoSistema(), mensagem);
    }
}

} // namespace common
