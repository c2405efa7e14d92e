#include "efd/layout316.h"

#include "efd/sql_comum.h"

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace efd {

namespace {

// The CNPJ-group conditions after their column, and what each becomes for the company alone.
const std::pair<std::string_view, std::string_view> kGrupos[] = {
    {EFD_GRUPO_CNPJ(""), " = :codigo_empresa"},
    {EFD_GRUPO_CNPJ_APURACAO(""), " = A.CODIGO_EMPRESA"},
};

// The texts of the queries a switch rewrote: they live as long as the declarations that point
// at them.
const char *guarda(std::string sql) {
    static std::mutex m;
    static std::set<std::string> textos;
    const std::lock_guard<std::mutex> trava(m);
    return textos.insert(std::move(sql)).first->c_str();
}

void escopo(const char *&sql) {
    if (!sql)
        return;
    std::string s = sql;
    bool mudou = false;
    for (const auto &[grupo, empresa] : kGrupos)
        for (std::string::size_type p = s.find(grupo); p != std::string::npos;
             p = s.find(grupo, p + empresa.size())) {
            s.replace(p, grupo.size(), empresa);
            mudou = true;
        }
    if (mudou)
        sql = guarda(std::move(s));
}

void escopo(PrePasso &p) {
    escopo(p.sql);
    for (PrePasso &f : p.filhos)
        escopo(f);
}

void escopo(Registro &r) {
    escopo(r.sql);
    escopo(r.sqlIntercalada);
    for (Registro &f : r.filhos)
        escopo(f);
}

void escopo(Passo &p) {
    if (auto *r = std::get_if<Registro>(&p))
        escopo(*r);
    else if (auto *pp = std::get_if<PrePasso>(&p))
        escopo(*pp);
}

} // namespace

void EscopoEmpresa(Layout &l) {
    for (Bloco &b : l.blocos) {
        for (auto *passos : {&b.antes, &b.corpo})
            for (Passo &p : *passos)
                escopo(p);
        for (PassoEncaixado &p : b.noBloco0)
            escopo(p.passo);
        escopo(b.abertura.sql);
        escopo(b.fechamento.sql);
    }
    for (auto &[nome, sql] : l.consultas)
        escopo(sql);
}

} // namespace efd
