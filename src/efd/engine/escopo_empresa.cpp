#include "efd/v018/layout.h"

#include "efd/sql/comum.h"

#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

using Trocas = std::vector<std::pair<std::string_view, std::string_view>>;

// Every occurrence of each `de` replaced by its `para`; counts the queries changed.
void troca(const char *&sql, const Trocas &trocas, int &mudadas) {
    if (!sql)
        return;
    std::string s = sql;
    bool mudou = false;
    for (const auto &[de, para] : trocas)
        for (std::string::size_type p = s.find(de); p != std::string::npos;
             p = s.find(de, p + para.size())) {
            s.replace(p, de.size(), para);
            mudou = true;
        }
    if (mudou) {
        sql = guarda(std::move(s));
        ++mudadas;
    }
}

void troca(PrePasso &p, const Trocas &t, int &n) {
    troca(p.sql, t, n);
    for (PrePasso &f : p.filhos)
        troca(f, t, n);
}

void troca(Registro &r, const Trocas &t, int &n) {
    troca(r.sql, t, n);
    troca(r.sqlIntercalada, t, n);
    for (Registro &f : r.filhos)
        troca(f, t, n);
}

void troca(Passo &p, const Trocas &t, int &n) {
    if (auto *r = std::get_if<Registro>(&p))
        troca(*r, t, n);
    else if (auto *pp = std::get_if<PrePasso>(&p))
        troca(*pp, t, n);
}

int trocaEmTodas(Layout &l, const Trocas &t) {
    int n = 0;
    for (Bloco &b : l.blocos) {
        for (auto *passos : {&b.antes, &b.corpo})
            for (Passo &p : *passos)
                troca(p, t, n);
        for (PassoEncaixado &p : b.noBloco0)
            troca(p.passo, t, n);
        troca(b.abertura.sql, t, n);
        troca(b.fechamento.sql, t, n);
    }
    for (auto &[nome, sql] : l.consultas)
        troca(sql, t, n);
    return n;
}

} // namespace

void EscopoEmpresa(Layout &l) {
    trocaEmTodas(l, Trocas(std::begin(kGrupos), std::end(kGrupos)));
}

const char *EscopoEmpresaSql(const char *sql) {
    int n = 0;
    troca(sql, Trocas(std::begin(kGrupos), std::end(kGrupos)), n);
    return sql;
}

const char *TrocaTodasSql(const char *sql, const std::string &de, const std::string &para) {
    int n = 0;
    troca(sql, {{de, para}}, n);
    return sql;
}

const char *GuardaSql(std::string sql) {
    return guarda(std::move(sql));
}

int TrocaEmTodas(Layout &l, const std::string &de, const std::string &para) {
    const int n = trocaEmTodas(l, {{de, para}});
    if (n == 0)
        throw std::logic_error("EFD " + l.codigo + ": no query holds " + de);
    return n;
}

} // namespace efd
