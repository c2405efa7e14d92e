#include "efd/engine/declaracao.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace efd {

namespace {

// A step as the dump sees it: where it is, what it is, and its members by name (SQL as text:
// the line shows its hash, the difference compares the text).
struct Passo_ {
    std::string caminho;
    std::string bloco;
    int profundidade = 0;
    std::string tipo;
    std::string nome;
    std::vector<std::pair<std::string, std::string>> membros;
};

const char *nomeTipo(db::DataType t) {
    switch (t) {
    case db::DataType::Unknown:
        return "Unknown";
    case db::DataType::Integer:
        return "Integer";
    case db::DataType::Float:
        return "Float";
    case db::DataType::Text:
        return "Text";
    case db::DataType::Date:
        return "Date";
    case db::DataType::DateTime:
        return "DateTime";
    case db::DataType::Blob:
        return "Blob";
    }
    return "?";
}

const char *nomeEncaixe(Encaixe e) {
    switch (e) {
    case Encaixe::Inventario:
        return "Inventario";
    case Encaixe::Unidades1400:
        return "Unidades1400";
    case Encaixe::BlocoK:
        return "BlocoK";
    case Encaixe::Registro1601:
        return "Registro1601";
    case Encaixe::Exportacoes:
        return "Exportacoes";
    case Encaixe::ParticipantesC160:
        return "ParticipantesC160";
    case Encaixe::Registros0300:
        return "Registros0300";
    case Encaixe::Registros0500:
        return "Registros0500";
    }
    return "?";
}

const char *nomeArquivamento(Arquivamento a) {
    switch (a) {
    case Arquivamento::Sempre:
        return "Sempre";
    case Arquivamento::QuandoEscrito:
        return "QuandoEscrito";
    case Arquivamento::QuandoSecaoRodou:
        return "QuandoSecaoRodou";
    case Arquivamento::SobTeste:
        return "SobTeste";
    }
    return "?";
}

// FNV-1a, 64 bits: the same text gives the same hash on every machine.
std::string hash(const char *sql) {
    if (!sql)
        return "-";
    std::uint64_t h = 14695981039346656037ull;
    for (const char *c = sql; *c; ++c) {
        h ^= static_cast<unsigned char>(*c);
        h *= 1099511628211ull;
    }
    char texto[17];
    std::snprintf(texto, sizeof texto, "%016llx", static_cast<unsigned long long>(h));
    return texto;
}

std::string vinculos(const std::vector<Vinculo> &lista) {
    std::string s;
    for (const Vinculo &v : lista) {
        if (!s.empty())
            s += ",";
        s += v.parametro + "=";
        switch (v.origem) {
        case Vinculo::Origem::Execucao:
            s += "execucao:";
            break;
        case Vinculo::Origem::Registro0000:
            s += "0000:";
            break;
        case Vinculo::Origem::Pai:
            s += "pai:";
            break;
        case Vinculo::Origem::Irmao:
            s += v.irmao + ":";
            break;
        }
        s += v.nome + ":" + nomeTipo(v.tipo);
        if (v.origem == Vinculo::Origem::Irmao)
            s += ":" + (v.padrao.isNull() ? std::string("null") : v.padrao.toString());
    }
    return s;
}

std::string texto(const char *sql) {
    return sql ? sql : "";
}

class Coleta {
public:
    std::vector<Passo_> passos;

    void layout(const Layout &l) {
        for (const Bloco &b : l.blocos)
            bloco(l, b);
        Passo_ p9001{"9/9001", "9", 0, "abertura", "9001", {{"sql", texto(l.sqlRegistro9001)}}};
        Passo_ p9900{"9/9900", "9", 0, "registro", "9900", {{"sql", texto(l.sqlRegistro9900)}}};
        adiciona(std::move(p9001));
        adiciona(std::move(p9900));
    }

private:
    std::set<std::string> caminhos_;

    void adiciona(Passo_ p) {
        // A repeated name in one list keeps its steps apart.
        std::string c = p.caminho;
        for (int n = 2; caminhos_.count(c); ++n)
            c = p.caminho + "#" + std::to_string(n);
        p.caminho = c;
        caminhos_.insert(c);
        passos.push_back(std::move(p));
    }

    static std::string codigoBloco(const Bloco &b) {
        return b.abertura.codigo.empty() ? "?" : b.abertura.codigo.substr(0, 1);
    }

    void bloco(const Layout &l, const Bloco &b) {
        const std::string x = codigoBloco(b);
        for (const Passo &p : b.antes)
            passo(l, p, x, x, 0);
        std::string principais;
        for (const std::string &c : b.abertura.principais)
            principais += (principais.empty() ? "" : ",") + c;
        adiciona({x + "/" + b.abertura.codigo,
                  x,
                  0,
                  "abertura",
                  b.abertura.codigo,
                  {{"principais", principais},
                   {"bloco", b.condicao ? "sim" : ""},
                   {"teste", b.abertura.teste ? "sim" : ""},
                   {"soComMovimento", b.abertura.corpoSoComMovimento ? "sim" : ""},
                   {"sql", texto(b.abertura.sql)}}});
        for (const Passo &p : b.corpo)
            passo(l, p, x, x, 0);
        adiciona({x + "/" + b.fechamento.codigo,
                  x,
                  0,
                  "fechamento",
                  b.fechamento.codigo,
                  {{"parametro", b.fechamento.parametro}, {"sql", texto(b.fechamento.sql)}}});
    }

    void passo(const Layout &l, const Passo &p, const std::string &bloco, const std::string &base,
               int profundidade) {
        if (const auto *r = std::get_if<Registro>(&p)) {
            registro(*r, bloco, base, profundidade);
        } else if (const auto *pp = std::get_if<PrePasso>(&p)) {
            prePasso(*pp, bloco, base, profundidade);
        } else if (const auto *lm = std::get_if<LinhaManual>(&p)) {
            adiciona({base + "/" + lm->codigo,
                      bloco,
                      profundidade,
                      "linha",
                      lm->codigo,
                      {{"condicao", lm->condicao ? "sim" : ""},
                       {"arquivamento", nomeArquivamento(lm->arquivamento)},
                       {"rotulo", lm->rotulo}}});
        } else if (const auto *a = std::get_if<Acao>(&p)) {
            adiciona({base + "/" + a->nome, bloco, profundidade, "acao", a->nome, {}});
        } else {
            const auto &pe = std::get<PontoEncaixe>(p);
            const std::string nome = nomeEncaixe(pe.encaixe);
            adiciona({base + "/@" + nome,
                      bloco,
                      profundidade,
                      "ponto",
                      nome,
                      {{"condicao", pe.condicao ? "sim" : ""}}});
            // The steps the blocks put here run here, in block order.
            for (const Bloco &b : l.blocos)
                for (const PassoEncaixado &x : b.noBloco0)
                    if (x.encaixe == pe.encaixe)
                        passo(l, x.passo, bloco, codigoBloco(b) + "@" + nome, profundidade + 1);
        }
    }

    void registro(const Registro &r, const std::string &bloco, const std::string &base,
                  int profundidade) {
        std::string flags;
        auto flag = [&](bool f, const char *n) {
            if (f)
                flags += (flags.empty() ? "" : ",") + std::string(n);
        };
        flag(r.primeiraLinha, "primeiraLinha");
        flag(r.instantaneo, "instantaneo");
        flag(r.deixaAberta, "deixaAberta");
        flag(static_cast<bool>(r.condicao), "condicao");
        flag(static_cast<bool>(r.antesDeAbrir), "antesDeAbrir");
        flag(static_cast<bool>(r.aposFilhos), "aposFilhos");
        flag(static_cast<bool>(r.linhaSe), "linhaSe");
        std::string arquivamento = nomeArquivamento(r.arquivamento);
        if (r.arquivamento == Arquivamento::SobTeste)
            arquivamento += ":" + r.teste;
        std::string colunas;
        for (const Campo &c : r.colunas) {
            colunas += (colunas.empty() ? "" : ",") + c.nome;
            if (c.vazio)
                colunas += "=-";
            else if (!c.coluna.empty())
                colunas += "=" + c.coluna;
            if (!c.seCampo.empty()) {
                colunas += "?" + c.seCampo + ":";
                for (std::size_t i = 0; i < c.vazioCom.size(); ++i)
                    colunas += (i ? "/" : "") + c.vazioCom[i];
                for (const auto &[v, ate] : c.vazioAntesDe)
                    colunas += "/" + v + "<" + std::to_string(ate);
            }
            if (c.desde)
                colunas += "@" + std::to_string(c.desde);
        }
        std::vector<std::pair<std::string, std::string>> m = {
            {"campos", std::to_string(CamposDe(r))},
            {"colunas", colunas},
            {"flags", flags},
            {"arquivamento", arquivamento},
            {"vinculos", vinculos(r.vinculos)},
            {"rotulo", r.rotulo},
            {"sql", texto(r.sql)}};
        if (r.sqlIntercalada) {
            m.push_back({"intercalada", texto(r.sqlIntercalada)});
            m.push_back({"vinculosIntercalada", vinculos(r.vinculosIntercalada)});
            m.push_back({"chave", r.chave});
        }
        const std::string caminho = base + "/" + r.codigo;
        adiciona({caminho, bloco, profundidade, "registro", r.codigo, std::move(m)});
        for (const Registro &f : r.filhos)
            registro(f, bloco, caminho, profundidade + 1);
    }

    void prePasso(const PrePasso &p, const std::string &bloco, const std::string &base,
                  int profundidade) {
        std::string colunas;
        for (const PrePasso::Coluna &c : p.colunas)
            colunas += (colunas.empty() ? "" : ",") + c.coluna + ">" + std::to_string(c.chave) +
                       (c.caracter ? "" : "n");
        std::string flags;
        auto flag = [&](bool f, const char *n) {
            if (f)
                flags += (flags.empty() ? "" : ",") + std::string(n);
        };
        flag(static_cast<bool>(p.condicao), "condicao");
        flag(static_cast<bool>(p.antesDeAbrir), "antesDeAbrir");
        flag(static_cast<bool>(p.percorreSe), "percorreSe");
        flag(static_cast<bool>(p.linhaSe), "linhaSe");
        flag(p.fecha, "fecha");
        const std::string caminho = base + "/" + p.nome;
        adiciona({caminho,
                  bloco,
                  profundidade,
                  "prepasso",
                  p.nome,
                  {{"colunas", colunas},
                   {"regras", std::to_string(p.regras.size())},
                   {"flags", flags},
                   {"vinculos", vinculos(p.vinculos)},
                   {"rotulo", p.rotulo},
                   {"sql", texto(p.sql)}}});
        for (const PrePasso &f : p.filhos)
            prePasso(f, bloco, caminho, profundidade + 1);
    }
};

// The lines of a text; a final line break ends the last line, as a file's does.
std::vector<std::string_view> linhasDe(std::string_view texto) {
    std::vector<std::string_view> l;
    while (!texto.empty()) {
        const std::size_t n = texto.find('\n');
        l.push_back(texto.substr(0, n));
        texto = n == std::string_view::npos ? std::string_view() : texto.substr(n + 1);
    }
    return l;
}

// A line of a query written as one (longer than kLinhaLonga) broken before each clause, as the
// source writes SQL: before SELECT, FROM, JOIN, WHERE, AND, GROUP BY, HAVING, ORDER BY and UNION,
// and after each comma of its own level; never inside a quoted text or a comment. The pieces
// keep the line's margin, four more spaces after the first.
constexpr std::size_t kLinhaLonga = 160;

std::string emClausulas(std::string_view l) {
    static const char *const kClausulas[] = {"SELECT ",   "FROM ", "LEFT JOIN ", "JOIN ",
                                             "WHERE ",    "AND ",  "GROUP BY ",  "HAVING ",
                                             "ORDER BY ", "UNION "};
    const std::size_t margem = l.find_first_not_of(' ');
    const std::string recuo(margem == std::string_view::npos ? 0 : margem + 4, ' ');
    std::string s;
    bool aspas = false, comentario = false;
    int nivel = 0;
    auto quebra = [&] {
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        s += "\n" + recuo;
    };
    for (std::size_t i = 0; i < l.size(); ++i) {
        const char c = l[i];
        if (comentario) {
            s += c;
            if (c == '*' && i + 1 < l.size() && l[i + 1] == '/') {
                s += '/';
                ++i;
                comentario = false;
            }
            continue;
        }
        if (aspas) {
            s += c;
            aspas = c != '\'';
            continue;
        }
        if (c == '/' && i + 1 < l.size() && l[i + 1] == '*') {
            comentario = true;
            s += c;
            continue;
        }
        if (i > margem && l[i - 1] == ' ' && !(i >= 5 && l.substr(i - 5, 5) == "LEFT "))
            for (const char *k : kClausulas)
                if (l.substr(i, std::char_traits<char>::length(k)) == k) {
                    quebra();
                    break;
                }
        s += c;
        if (c == '\'')
            aspas = true;
        else if (c == '(')
            ++nivel;
        else if (c == ')')
            --nivel;
        else if (c == ',' && nivel == 0 && i + 1 < l.size() && l[i + 1] == ' ') {
            quebra();
            ++i;
        }
    }
    return s;
}

std::string umaClausulaPorLinha(const std::string &sql) {
    std::string s;
    for (std::string_view l : linhasDe(sql)) {
        s += l.size() > kLinhaLonga ? emClausulas(l) : std::string(l);
        s += "\n";
    }
    if (!sql.empty() && sql.back() != '\n')
        s.pop_back();
    return s;
}

// A line of the edit from one text to the other: ' ' kept, '-' only in the first, '+' only in
// the second; `antes` and `depois` are the lines of each text before it, plus one.
struct Edicao {
    char tipo;
    std::string_view linha;
    std::size_t antes, depois;
};

// comum[i][j]: the longest common subsequence of a[i..] and b[j..], in one vector.
class Comum {
public:
    Comum(const std::vector<std::string_view> &a, std::size_t ia, std::size_t fa,
          const std::vector<std::string_view> &b, std::size_t ib, std::size_t fb)
        : ia_(ia), ib_(ib), m_(fb - ib + 1), c_((fa - ia + 1) * m_, 0) {
        for (std::size_t i = fa; i-- > ia;)
            for (std::size_t j = fb; j-- > ib;)
                c_[indice(i, j)] =
                    a[i] == b[j] ? operator()(i + 1, j + 1) + 1
                                 : std::max(operator()(i + 1, j), operator()(i, j + 1));
    }
    std::uint32_t operator()(std::size_t i, std::size_t j) const { return c_[indice(i, j)]; }

private:
    std::size_t ia_, ib_, m_;
    std::vector<std::uint32_t> c_;
    std::size_t indice(std::size_t i, std::size_t j) const { return (i - ia_) * m_ + j - ib_; }
};

// The shortest edit, by the longest common subsequence of the lines between the common head and
// tail; within a change the removed lines come before the added ones, as diff -u prints them.
std::vector<Edicao> edicoes(const std::vector<std::string_view> &a,
                            const std::vector<std::string_view> &b) {
    std::size_t ini = 0, fa = a.size(), fb = b.size();
    while (ini < fa && ini < fb && a[ini] == b[ini])
        ++ini;
    while (fa > ini && fb > ini && a[fa - 1] == b[fb - 1])
        --fa, --fb;
    const Comum comum(a, ini, fa, b, ini, fb);
    std::vector<Edicao> e;
    std::size_t i = 0, j = 0;
    auto poe = [&](char tipo) {
        e.push_back({tipo, tipo == '+' ? b[j] : a[i], i + 1, j + 1});
        i += tipo != '+';
        j += tipo != '-';
    };
    while (i < ini)
        poe(' ');
    while (i < fa || j < fb) {
        if (i < fa && j < fb && a[i] == b[j])
            poe(' ');
        else if (j == fb || (i < fa && comum(i + 1, j) >= comum(i, j + 1)))
            poe('-');
        else
            poe('+');
    }
    while (i < a.size())
        poe(' ');
    return e;
}

// The end (exclusive) of the hunk whose first change is e[i]: changes closer than twice the
// context share a hunk, which ends `contexto` lines after its last change.
std::size_t fimDoTrecho(const std::vector<Edicao> &e, std::size_t i, std::size_t contexto) {
    std::size_t ultima = i;
    for (std::size_t j = i; j < e.size() && j - ultima <= 2 * contexto + 1; ++j)
        if (e[j].tipo != ' ')
            ultima = j;
    return std::min(e.size(), ultima + contexto + 1);
}

// "N" for one line, else "N,count"; an empty range names the line before it.
std::string faixa(std::size_t primeira, std::size_t linhas) {
    if (linhas == 0)
        return std::to_string(primeira - 1) + ",0";
    return linhas == 1 ? std::to_string(primeira)
                       : std::to_string(primeira) + "," + std::to_string(linhas);
}

// The hunk of e[ini, fim): its "@@ -a,n +b,m @@" line and its lines.
std::string trecho(const std::vector<Edicao> &e, std::size_t ini, std::size_t fim) {
    std::size_t antes = 0, depois = 0;
    std::string corpo;
    for (std::size_t k = ini; k < fim; ++k) {
        antes += e[k].tipo != '+';
        depois += e[k].tipo != '-';
        corpo += e[k].tipo;
        corpo += e[k].linha;
        corpo += '\n';
    }
    return "@@ -" + faixa(e[ini].antes, antes) + " +" + faixa(e[ini].depois, depois) + " @@\n" +
           corpo;
}

bool ehSql(const std::string &membro) {
    return membro == "sql" || membro == "intercalada";
}

// A member as the dump line shows it: an SQL by its hash, a label in quotes.
std::string membro(const std::string &nome, const std::string &valor) {
    if (ehSql(nome))
        return nome + "=" + hash(valor.c_str());
    if (nome == "rotulo")
        return "rotulo=\"" + valor + "\"";
    return nome + "=" + valor;
}

std::string membros(const Passo_ &p) {
    std::string s;
    for (const auto &[nome, valor] : p.membros)
        if (!valor.empty())
            s += " " + membro(nome, valor);
    return s;
}

std::string linha(const Passo_ &p) {
    return p.bloco + " " + std::to_string(p.profundidade) + " " + p.tipo + " " + p.nome +
           membros(p);
}

// The lines of a text, each after a margin.
std::string recuado(const std::string &texto) {
    std::string s;
    for (std::string_view l : linhasDe(texto))
        s += "    " + std::string(l) + "\n";
    return s;
}

// How one member changed from `a` to `b`, under its step's line: an SQL as the unified
// difference of its text, any other member as its value before and after.
std::string mudancaDoMembro(const std::string &nome, const std::string &a, const std::string &b,
                            const std::string &codigoA, const std::string &codigoB) {
    if (!ehSql(nome))
        return recuado("-" + membro(nome, a) + "\n+" + membro(nome, b));
    std::string d = DiferencaUnificada(umaClausulaPorLinha(a), umaClausulaPorLinha(b));
    // Spaces the breaks drop: the lines as written.
    if (d.empty())
        d = DiferencaUnificada(a, b);
    if (d.empty())
        d = "(only the final line break differs)\n";
    return recuado("--- " + codigoA + " " + nome + "\n+++ " + codigoB + " " + nome + "\n" + d);
}

// "~ path members" for a step found in both whose members differ, each change under it; empty
// when none does.
std::string mudanca(const Passo_ &a, const Passo_ &p, const std::string &codigoA,
                    const std::string &codigoB) {
    std::map<std::string, std::string> ma(a.membros.begin(), a.membros.end());
    std::map<std::string, std::string> md(p.membros.begin(), p.membros.end());
    std::vector<std::string> diferentes;
    for (const auto &[n, v] : p.membros)
        if (ma[n] != v)
            diferentes.push_back(n);
    for (const auto &[n, v] : a.membros)
        if (!md.count(n) && !v.empty())
            diferentes.push_back(n);
    if (diferentes.empty() && a.tipo == p.tipo)
        return "";
    std::string s = "~ " + p.caminho + (a.tipo != p.tipo ? " tipo" : "");
    std::string detalhes;
    for (const std::string &n : diferentes) {
        s += " " + n;
        detalhes += mudancaDoMembro(n, ma[n], md[n], codigoA, codigoB);
    }
    return s + "\n" + detalhes;
}

// The tests and the named queries as steps of their own, after the blocks.
void extras(const Layout &l, std::vector<Passo_> &passos) {
    for (const auto &[nome, t] : l.testes)
        passos.push_back({"teste:" + nome, "-", 0, "teste", nome, {{"rotulo", t.rotulo}}});
    for (const auto &[nome, sql] : l.consultas)
        passos.push_back({"consulta:" + nome, "-", 0, "consulta", nome, {{"sql", texto(sql)}}});
}

std::vector<Passo_> passos(const Layout &l) {
    Coleta c;
    c.layout(l);
    extras(l, c.passos);
    return c.passos;
}

} // namespace

std::string DiferencaUnificada(std::string_view antes, std::string_view depois,
                               std::size_t contexto) {
    const std::vector<Edicao> e = edicoes(linhasDe(antes), linhasDe(depois));
    std::string s;
    for (std::size_t i = 0; i < e.size();) {
        if (e[i].tipo == ' ') {
            ++i;
            continue;
        }
        const std::size_t fim = fimDoTrecho(e, i, contexto);
        s += trecho(e, i < contexto ? 0 : i - contexto, fim);
        i = fim;
    }
    return s;
}

std::string DescreveLayout(const Layout &layout) {
    std::string s = "layout " + layout.codigo + "\n";
    for (const Passo_ &p : passos(layout))
        s += linha(p) + "\n";
    return s;
}

std::string SqlDoRegistro(const Layout &layout, const std::string &codigo) {
    std::string s;
    for (const Passo_ &p : passos(layout)) {
        if (p.nome != codigo)
            continue;
        const std::map<std::string, std::string> m(p.membros.begin(), p.membros.end());
        for (const auto &[sql, vinculos] :
             {std::pair{"sql", "vinculos"}, std::pair{"intercalada", "vinculosIntercalada"}}) {
            const auto texto = m.find(sql);
            if (texto == m.end() || texto->second.empty())
                continue;
            s += (s.empty() ? "-- " : "\n-- ") + p.caminho + " " + sql + "\n";
            if (const auto v = m.find(vinculos); v != m.end() && !v->second.empty())
                s += "-- vinculos " + v->second + "\n";
            if (const auto c = m.find("chave"); sql == std::string("intercalada") && c != m.end())
                s += "-- chave " + c->second + "\n";
            s += texto->second + (texto->second.back() == '\n' ? "" : "\n");
        }
    }
    return s;
}

std::string DiferencaLayouts(const Layout &vizinho, const Layout &layout) {
    const std::vector<Passo_> antes = passos(vizinho);
    const std::vector<Passo_> depois = passos(layout);
    std::map<std::string, std::size_t> posicao;
    for (std::size_t i = 0; i < antes.size(); ++i)
        posicao[antes[i].caminho] = i;
    std::set<std::string> novos;
    for (const Passo_ &p : depois)
        novos.insert(p.caminho);

    std::string s;
    std::size_t j = 0;
    // The neighbour's steps that are gone, up to (not including) position `ate`.
    auto removidos = [&](std::size_t ate) {
        for (; j < ate && j < antes.size(); ++j)
            if (!novos.count(antes[j].caminho))
                s += "- " + antes[j].caminho + "\n";
    };
    for (const Passo_ &p : depois) {
        const auto it = posicao.find(p.caminho);
        if (it == posicao.end()) {
            s += "+ " + p.caminho + " " + linha(p) + "\n";
            continue;
        }
        if (it->second >= j) {
            removidos(it->second);
            j = it->second + 1;
        }
        s += mudanca(antes[it->second], p, vizinho.codigo, layout.codigo);
    }
    removidos(antes.size());
    return s;
}

} // namespace efd
