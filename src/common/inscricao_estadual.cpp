#include "common/inscricao_estadual.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "common/texto_arquivo.h"

#include "platform/db/error.h"
#include "platform/db/query.h"

#include <dlfcn.h>

#include <string>

namespace common {

namespace {

// The entity's own registration ("ISENTO" and none as a blank) and state.
const char *const kSqlEntidade =
    R"(SELECT /*PRG# 8819*/ CASE WHEN UPPER(TRIM(E.RG_INSCRICAO)) = 'ISENTO' THEN ' '
            ELSE NVL(REPLACE(REPLACE(REPLACE(E.RG_INSCRICAO, '.', ''), '-', ''), '/', ''), ' ') END ID_ST,
       E.UF UF_ST
  FROM KORVA_VEN.ENTIDADE E
 WHERE E.ID_ENTIDADE = :id_entidade)";

bool invalida(const std::string &inscricao, const std::string &uf) {
    return common::ValidaInscricaoEstadual(inscricao, uf) == 1;
}

struct Entidade {
    std::string inscricao, uf;
};

Entidade LeEntidade(const db::Value &id) {
    db::Query q;
    q.setSql(kSqlEntidade);
    q.paramByName("id_entidade").setValue(id);
    q.paramByName("id_entidade").setDataType(db::DataType::Float);
    q.open();
    if (q.isEmpty())
        return {};
    return {q.fieldByName("ID_ST").asString(), q.fieldByName("UF_ST").asString()};
}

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

std::string DecideInscricaoEstadual(const CandidatoInscricao &c) {
    if (c.tipo != "J" || c.origem == "FE")
        return c.inscricao;
    const db::Value validar = common::ValorConfiguracao("validar_inscricao_estadual");
    if (validar.isNull() || validar.toInteger() != 1)
        return c.inscricao;
    const bool valida = !invalida(c.inscricao, c.uf);
    if (valida && c.uf != "PE")
        return c.inscricao;
    const Entidade entidade = LeEntidade(c.entidade);
    if (valida && common::AllTrim(entidade.inscricao) == common::AllTrim(c.inscricao))
        return c.inscricao;
    if (invalida(entidade.inscricao, entidade.uf))
        IncluirClausulaIN(7, "I", c.entidade.toFloat());
    return entidade.inscricao;
}

} // namespace common
