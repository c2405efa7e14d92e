#include "common/inscricao_estadual.h"

#include "common/rotinas_banco.h"
#include "common/texto_arquivo.h"

#include "platform/db/error.h"

#include <dlfcn.h>

#include <string>

namespace common {

namespace {

constexpr const char *kBiblioteca = "libinscricao_estadual.so";
constexpr const char *kEntrada = "ConsisteInscricaoEstadual";

std::string &bibliotecaDeTeste() {
    static std::string caminho;
    return caminho;
}

// The module's own directory comes first, so a copy elsewhere on the search path cannot take
// the check's place; the bare name then uses the system's search.
void *carrega() {
    if (!bibliotecaDeTeste().empty())
        return dlopen(bibliotecaDeTeste().c_str(), RTLD_NOW | RTLD_LOCAL);
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&ValidaInscricaoEstadual), &info) && info.dli_fname) {
        const std::string modulo = info.dli_fname;
        const size_t barra = modulo.rfind('/');
        if (barra != std::string::npos) {
            const std::string ao_lado = modulo.substr(0, barra + 1) + kBiblioteca;
            if (void *h = dlopen(ao_lado.c_str(), RTLD_NOW | RTLD_LOCAL))
                return h;
        }
    }
    return dlopen(kBiblioteca, RTLD_NOW | RTLD_LOCAL);
}

class Biblioteca {
public:
    explicit Biblioteca(void *h) : h_(h) {}
    ~Biblioteca() {
        if (h_)
            dlclose(h_);
    }
    Biblioteca(const Biblioteca &) = delete;
    Biblioteca &operator=(const Biblioteca &) = delete;
    void *get() const { return h_; }

private:
    void *h_;
};

} // namespace

int ValidaInscricaoEstadual(const std::string &Inscricao, const std::string &UF) {
    if (Inscricao == "ISENTO")
        return 0;
    const std::string semPontos = SubstituiTexto(Inscricao, ".", "");

    Biblioteca biblioteca(carrega());
    if (!biblioteca.get())
        throw db::Error("DllInscE32.Dll Checagem Inscrição Estadual não carregada");
    using Consiste = int (*)(const char *, const char *);
    auto consiste = reinterpret_cast<Consiste>(dlsym(biblioteca.get(), kEntrada));
    if (!consiste)
        throw db::Error(
            "Entrypoint Download não encontrado em DllInscE32.Dll Checagem Inscrição Estadual");
    const std::string inscricao = Utf8ParaWindows1252(semPontos);
    const std::string uf = Utf8ParaWindows1252(UF);
    return consiste(inscricao.c_str(), uf.c_str());
}

namespace detail {
void DefineBibliotecaInscricao(const std::string &caminho) {
    bibliotecaDeTeste() = caminho;
}
} // namespace detail

} // namespace common
