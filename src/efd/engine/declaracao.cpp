#include "efd/engine/declaracao.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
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
            }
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

bool ehSql(const std::string &membro) {
    return membro == "sql" || membro == "intercalada";
}

std::string membros(const Passo_ &p) {
    std::string s;
    for (const auto &[nome, valor] : p.membros) {
        if (valor.empty())
            continue;
        if (ehSql(nome))
            s += " " + nome + "=" + hash(valor.c_str());
        else if (nome == "rotulo")
            s += " rotulo=\"" + valor + "\"";
        else
            s += " " + nome + "=" + valor;
    }
    return s;
}

std::string linha(const Passo_ &p) {
    return p.bloco + " " + std::to_string(p.profundidade) + " " + p.tipo + " " + p.nome +
           membros(p);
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

std::string DescreveLayout(const Layout &layout) {
    std::string s = "layout " + layout.codigo + "\n";
    for (const Passo_ &p : passos(layout))
        s += linha(p) + "\n";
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
        const Passo_ &a = antes[it->second];
        std::map<std::string, std::string> ma(a.membros.begin(), a.membros.end());
        std::map<std::string, std::string> md(p.membros.begin(), p.membros.end());
        std::string diferentes;
        for (const auto &[n, v] : p.membros)
            if (ma[n] != v)
                diferentes += " " + n;
        for (const auto &[n, v] : a.membros)
            if (!md.count(n) && !v.empty())
                diferentes += " " + n;
        if (a.tipo != p.tipo)
            diferentes = " tipo" + diferentes;
        if (!diferentes.empty())
            s += "~ " + p.caminho + diferentes + "\n";
    }
    removidos(antes.size());
    return s;
}

} // namespace efd
