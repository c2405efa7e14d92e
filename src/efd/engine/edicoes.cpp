#include "efd/engine/edicoes.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace efd {

namespace {

void abrePorLinha(std::vector<Registro> &lista) {
    for (Registro &r : lista) {
        r.sqlIntercalada = nullptr;
        abrePorLinha(r.filhos);
    }
}

// Every record and pre-pass of a layout, parents before their children.
struct Visita {
    std::function<void(Registro &)> registro;
    std::function<void(PrePasso &)> prePasso;
};

void visita(Registro &r, const Visita &v) {
    if (v.registro)
        v.registro(r);
    for (Registro &f : r.filhos)
        visita(f, v);
}

void visita(PrePasso &p, const Visita &v) {
    if (v.prePasso)
        v.prePasso(p);
    for (PrePasso &f : p.filhos)
        visita(f, v);
}

void visita(Passo &p, const Visita &v) {
    if (auto *r = std::get_if<Registro>(&p))
        visita(*r, v);
    else if (auto *pp = std::get_if<PrePasso>(&p))
        visita(*pp, v);
}

void visita(Layout &l, const Visita &v) {
    for (Bloco &b : l.blocos) {
        for (auto *passos : {&b.antes, &b.corpo})
            for (Passo &p : *passos)
                visita(p, v);
        for (PassoEncaixado &pe : b.noBloco0)
            visita(pe.passo, v);
    }
}

// The nodes of the tree whose key (a record's code, a pre-pass's name) is the one given,
// removed at every depth; false when none was there.
template <class No>
bool removeDaArvore(std::vector<No> &lista, std::string No::*chave, const std::string &valor) {
    const auto n = lista.size();
    std::erase_if(lista, [&](const No &x) { return x.*chave == valor; });
    bool removeu = lista.size() != n;
    for (No &x : lista)
        removeu = removeDaArvore(x.filhos, chave, valor) || removeu;
    return removeu;
}

// The code of a record or line, the name of a pre-pass or step of its own.
const std::string *nomeDoPasso(const Passo &p) {
    if (const auto *r = std::get_if<Registro>(&p))
        return &r->codigo;
    if (const auto *pp = std::get_if<PrePasso>(&p))
        return &pp->nome;
    if (const auto *l = std::get_if<LinhaManual>(&p))
        return &l->codigo;
    if (const auto *a = std::get_if<Acao>(&p))
        return &a->nome;
    return nullptr;
}

bool mesmoTexto(const char *a, const char *b) {
    return a && b && std::strcmp(a, b) == 0;
}

// The texts of the queries a switch rewrote: they live as long as the declarations that point
// at them.
const char *guarda(std::string sql) {
    static std::mutex m;
    static std::set<std::string> textos;
    const std::lock_guard<std::mutex> trava(m);
    return textos.insert(std::move(sql)).first->c_str();
}

// Every occurrence of `de` replaced by `para`; false when there is none.
bool trocaTodas(std::string &s, std::string_view de, std::string_view para) {
    bool achou = false;
    for (auto p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size())) {
        s.replace(p, de.size(), para);
        achou = true;
    }
    return achou;
}

using Trocas = std::vector<std::pair<std::string_view, std::string_view>>;

// Every occurrence of each `de` replaced by its `para`; counts the queries changed.
void troca(const char *&sql, const Trocas &trocas, int &mudadas) {
    if (!sql)
        return;
    std::string s = sql;
    bool mudou = false;
    for (const auto &[de, para] : trocas)
        mudou = trocaTodas(s, de, para) || mudou;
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

// The first step of the name that a block puts into block 0, removed; false when none.
bool removePassoDoBloco0(Layout &l, const std::string &nome) {
    for (Bloco &b : l.blocos) {
        const auto it = std::find_if(b.noBloco0.begin(), b.noBloco0.end(), [&](const auto &p) {
            const std::string *n = nomeDoPasso(p.passo);
            return n && *n == nome;
        });
        if (it != b.noBloco0.end()) {
            b.noBloco0.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace

Registro *EncontraRegistro(Layout &layout, const std::string &codigo) {
    Registro *achado = nullptr;
    visita(layout, {[&](Registro &r) {
                        if (!achado && r.codigo == codigo)
                            achado = &r;
                    },
                    {}});
    return achado;
}

const Registro *EncontraRegistro(const Layout &layout, const std::string &codigo) {
    return EncontraRegistro(const_cast<Layout &>(layout), codigo);
}

Campo &EncontraCampo(Layout &layout, const std::string &registro, const std::string &nome) {
    Registro *r = EncontraRegistro(layout, registro);
    if (!r)
        throw std::logic_error("EFD: no record '" + registro + "'");
    for (Campo &c : r->colunas)
        if (c.nome == nome)
            return c;
    throw std::logic_error("EFD: record '" + registro + "' has no field '" + nome + "'");
}

bool RemoveRegistro(Layout &layout, const std::string &codigo) {
    bool removeu = false;
    for (Bloco &b : layout.blocos) {
        for (auto *passos : {&b.antes, &b.corpo}) {
            const auto n = passos->size();
            std::erase_if(*passos, [&](const Passo &p) {
                const auto *r = std::get_if<Registro>(&p);
                return r && r->codigo == codigo;
            });
            removeu = removeu || passos->size() != n;
            for (Passo &p : *passos)
                if (auto *r = std::get_if<Registro>(&p))
                    removeu = removeDaArvore(r->filhos, &Registro::codigo, codigo) || removeu;
        }
        const auto n = b.noBloco0.size();
        std::erase_if(b.noBloco0, [&](const PassoEncaixado &pe) {
            const auto *r = std::get_if<Registro>(&pe.passo);
            const auto *pp = std::get_if<PrePasso>(&pe.passo);
            return (r && r->codigo == codigo) || (pp && pp->nome == codigo);
        });
        removeu = removeu || b.noBloco0.size() != n;
        for (PassoEncaixado &pe : b.noBloco0) {
            if (auto *r = std::get_if<Registro>(&pe.passo))
                removeu = removeDaArvore(r->filhos, &Registro::codigo, codigo) || removeu;
            else if (auto *pp = std::get_if<PrePasso>(&pe.passo))
                removeu = removeDaArvore(pp->filhos, &PrePasso::nome, codigo) || removeu;
        }
        std::erase(b.abertura.principais, codigo);
    }
    return removeu;
}

const char *EditaSql(const char *sql, const std::string &de, const std::string &para) {
    std::string s = sql ? sql : "";
    const std::string::size_type p = s.find(de);
    if (de.empty() || p == std::string::npos)
        throw std::logic_error("EditaSql: text not found: " + de);
    if (s.find(de, p + 1) != std::string::npos)
        throw std::logic_error("EditaSql: text found more than once: " + de);
    s.replace(p, de.size(), para);
    return GuardaSql(std::move(s));
}

const char *SemTrecho(const char *sql, const std::string &inicio, const std::string &fim) {
    const std::string s = sql ? sql : "";
    const std::string::size_type a = s.find(inicio);
    const std::string::size_type b = a == std::string::npos ? a : s.find(fim, a + inicio.size());
    if (b == std::string::npos)
        throw std::logic_error("SemTrecho: no text from " + inicio + " to " + fim);
    return EditaSql(sql, s.substr(a, b - a), "");
}

int TrocaSql(Layout &layout, const char *antiga, const char *nova) {
    int trocas = 0;
    auto troca = [&](const char *&sql) {
        if (mesmoTexto(sql, antiga)) {
            sql = nova;
            ++trocas;
        }
    };
    visita(layout, {[&](Registro &r) {
                        troca(r.sql);
                        troca(r.sqlIntercalada);
                    },
                    [&](PrePasso &p) { troca(p.sql); }});
    for (auto &[nome, sql] : layout.consultas)
        troca(sql);
    if (trocas == 0)
        throw std::logic_error("TrocaSql: no step has the query");
    return trocas;
}

PrePasso *EncontraPrePasso(Layout &layout, const std::string &nome) {
    PrePasso *achado = nullptr;
    visita(layout, {{}, [&](PrePasso &p) {
                        if (!achado && p.nome == nome)
                            achado = &p;
                    }});
    if (!achado)
        throw std::logic_error("EncontraPrePasso: no pre-pass " + nome);
    return achado;
}

Acao *EncontraAcao(Layout &layout, const std::string &nome) {
    for (Bloco &b : layout.blocos) {
        for (auto *passos : {&b.antes, &b.corpo})
            for (Passo &p : *passos)
                if (auto *a = std::get_if<Acao>(&p); a && a->nome == nome)
                    return a;
        for (PassoEncaixado &pe : b.noBloco0)
            if (auto *a = std::get_if<Acao>(&pe.passo); a && a->nome == nome)
                return a;
    }
    throw std::logic_error("EncontraAcao: no step " + nome);
}

namespace {

// Inserts after the first step of the name in a block's lists and their children; with
// `mesmoTipo` only after a step of the new step's kind.
const std::string &nomeDe(const Registro &r) {
    return r.codigo;
}

const std::string &nomeDe(const PrePasso &p) {
    return p.nome;
}

template <typename T> bool insereEmFilhos(std::vector<T> &lista, const std::string &nome, T &novo) {
    for (auto it = lista.begin(); it != lista.end(); ++it) {
        if (nomeDe(*it) == nome) {
            lista.insert(it + 1, std::move(novo));
            return true;
        }
        if (insereEmFilhos(it->filhos, nome, novo))
            return true;
    }
    return false;
}

bool insere(Layout &l, const std::string &nome, Passo &passo, bool mesmoTipo) {
    auto casa = [&](const Passo &p) {
        const std::string *n = nomeDoPasso(p);
        return n && *n == nome && (!mesmoTipo || p.index() == passo.index());
    };
    for (Bloco &b : l.blocos) {
        for (auto *passos : {&b.antes, &b.corpo}) {
            for (auto it = passos->begin(); it != passos->end(); ++it) {
                if (casa(*it)) {
                    passos->insert(it + 1, std::move(passo));
                    return true;
                }
                if (auto *r = std::get_if<Registro>(&*it); r && mesmoTipo) {
                    if (auto *novo = std::get_if<Registro>(&passo);
                        novo && insereEmFilhos(r->filhos, nome, *novo))
                        return true;
                }
            }
        }
        for (auto it = b.noBloco0.begin(); it != b.noBloco0.end(); ++it) {
            if (casa(it->passo)) {
                b.noBloco0.insert(it + 1, PassoEncaixado{it->encaixe, std::move(passo)});
                return true;
            }
            if (!mesmoTipo)
                continue;
            if (auto *r = std::get_if<Registro>(&it->passo)) {
                if (auto *novo = std::get_if<Registro>(&passo);
                    novo && insereEmFilhos(r->filhos, nome, *novo))
                    return true;
            } else if (auto *pp = std::get_if<PrePasso>(&it->passo)) {
                if (auto *novo = std::get_if<PrePasso>(&passo);
                    novo && insereEmFilhos(pp->filhos, nome, *novo))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

void InsereApos(Layout &layout, const std::string &codigo, Passo passo) {
    if (!insere(layout, codigo, passo, true) && !insere(layout, codigo, passo, false))
        throw std::logic_error("InsereApos: no step " + codigo);
}

void VisitaPassos(Layout &layout, const std::function<void(Registro &)> &registro,
                  const std::function<void(PrePasso &)> &prePasso) {
    visita(layout, {registro, prePasso});
}

void AbrePorLinha(Layout &layout) {
    for (Bloco &b : layout.blocos)
        for (auto *passos : {&b.antes, &b.corpo})
            for (Passo &p : *passos)
                if (auto *r = std::get_if<Registro>(&p))
                    abrePorLinha(r->filhos);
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

Bloco &BlocoDe(Layout &l, const std::string &abertura) {
    for (Bloco &b : l.blocos)
        if (b.abertura.codigo == abertura)
            return b;
    throw std::logic_error("EFD " + l.codigo + ": no block " + abertura);
}

Registro &RegistroDe(Layout &l, const std::string &codigo) {
    Registro *r = EncontraRegistro(l, codigo);
    if (!r)
        throw std::logic_error("EFD " + l.codigo + ": no record " + codigo);
    return *r;
}

const Registro &RegistroDe(const Layout &l, const std::string &codigo) {
    return RegistroDe(const_cast<Layout &>(l), codigo);
}

Registro &FilhoDe(Registro &pai, const std::string &codigo) {
    for (Registro &r : pai.filhos)
        if (r.codigo == codigo)
            return r;
    throw std::logic_error("EFD: " + pai.codigo + " has no child " + codigo);
}

void RemovePassoDoBloco0(Layout &l, const std::string &nome) {
    if (!removePassoDoBloco0(l, nome))
        throw std::logic_error("EFD " + l.codigo + ": no block-0 step " + nome);
}

const char *EditaTodasSql(const char *sql, const std::string &de, const std::string &para) {
    std::string s = sql ? sql : "";
    if (de.empty() || !trocaTodas(s, de, para))
        throw std::logic_error("EditaTodasSql: text not found: " + de);
    return GuardaSql(std::move(s));
}

const char *SemTrechoEntre(const char *sql, const std::string &desde, const std::string &ate) {
    const std::string s = sql;
    const auto inicio = s.find(desde);
    if (inicio == std::string::npos || s.find(desde, inicio + 1) != std::string::npos)
        throw std::logic_error("SemTrechoEntre: the query has not exactly one " + desde);
    const auto corte = inicio + desde.size();
    const auto fim = s.find(ate, corte);
    if (fim == std::string::npos)
        throw std::logic_error("SemTrechoEntre: the query has no " + ate + " after " + desde);
    return GuardaSql(s.substr(0, corte) + s.substr(fim));
}

std::string Trecho(const char *sql, const std::string &inicio, const std::string &fim) {
    const std::string s = sql ? sql : "";
    const auto a = s.find(inicio);
    const auto b = a == std::string::npos ? a : s.find(fim, a);
    if (b == std::string::npos)
        throw std::logic_error("Trecho: no text from " + inicio + " to " + fim);
    return s.substr(a, b + fim.size() - a);
}

// The query without its closing ORDER BY (the last one, on a line of its own).
std::string SemOrdem(const char *sql) {
    const std::string s = sql;
    const std::string::size_type p = s.rfind("\n ORDER BY ");
    if (p == std::string::npos)
        throw std::logic_error("EFD: the query has no closing ORDER BY");
    return s.substr(0, p);
}

std::string RamoUnionAll(const char *sql, const std::string &marca) {
    const std::string s = sql;
    const std::string::size_type m = s.find(marca);
    if (m == std::string::npos || s.find(marca, m + 1) != std::string::npos)
        throw std::logic_error("EFD: no single branch with " + marca);
    const std::string::size_type a = s.rfind("UNION ALL ", m);
    std::string::size_type b = s.find("UNION ALL ", m);
    if (b == std::string::npos)
        b = s.find("ORDER BY ", m);
    if (a == std::string::npos || b == std::string::npos)
        throw std::logic_error("EFD: no branch around " + marca);
    return s.substr(a, b - a);
}

void EditaSqlRegistro(Layout &l, const std::string &codigo, const std::string &de,
                      const std::string &para) {
    const char *antiga = RegistroDe(l, codigo).sql;
    TrocaSql(l, antiga, EditaTodasSql(antiga, de, para));
}

void EditaRegistro(Layout &l, const std::string &codigo, const std::string &de,
                   const std::string &para) {
    Registro &r = RegistroDe(l, codigo);
    bool editou = false;
    for (const char *antiga : {r.sql, r.sqlIntercalada})
        if (const char *nova = antiga ? TrocaTodasSql(antiga, de, para) : antiga; nova != antiga) {
            TrocaSql(l, antiga, nova);
            editou = true;
        }
    if (!editou)
        throw std::logic_error("EFD " + l.codigo + ": " + codigo + " has no " + de);
}

} // namespace efd
