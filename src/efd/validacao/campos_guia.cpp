#include "efd/validacao/campos_guia.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <tuple>

namespace efd::validacao {

namespace {

int NumeroDoCodigo(const std::string &codigo) {
    return std::atoi(codigo.c_str());
}

CampoGuia LeCampo(const std::string &texto) {
    std::vector<std::string> partes;
    std::istringstream in(texto);
    for (std::string p; std::getline(in, p, ',');)
        partes.push_back(p);
    partes.resize(5, "-");
    CampoGuia c;
    c.nome = partes[0];
    c.tipo = partes[1] == "-" ? 0 : partes[1][0];
    if (partes[2] != "-") {
        c.exato = partes[2].back() == '*';
        c.tamanho = std::atoi(partes[2].c_str());
    }
    if (partes[3] != "-")
        c.decimais = std::atoi(partes[3].c_str());
    c.obrigatorio = partes[4][0];
    return c;
}

struct Tabela {
    std::vector<std::pair<int, int>> codigos; // runs of layout codes
    std::vector<CampoGuia> campos;
};

std::vector<std::pair<int, int>> LeCodigos(const std::string &texto) {
    std::vector<std::pair<int, int>> out;
    std::istringstream in(texto);
    for (std::string r; std::getline(in, r, ',');) {
        const size_t traco = r.find('-');
        const int primeiro = NumeroDoCodigo(r.substr(0, traco));
        out.emplace_back(
            primeiro, traco == std::string::npos ? primeiro : NumeroDoCodigo(r.substr(traco + 1)));
    }
    return out;
}

// Every record's tables, read once from the generated rows.
const std::map<std::string, std::vector<Tabela>> &Tabelas() {
    static const std::map<std::string, std::vector<Tabela>> t = [] {
        std::map<std::string, std::vector<Tabela>> out;
        for (const VarianteGuia &v : VariantesGuia()) {
            Tabela tab{LeCodigos(v.codigos), {}};
            CampoGuia reg;
            reg.nome = "REG";
            reg.tipo = 'C';
            reg.tamanho = 4;
            reg.exato = true;
            reg.obrigatorio = 'O';
            tab.campos.push_back(reg);
            std::istringstream in(v.campos);
            for (std::string c; in >> c;)
                tab.campos.push_back(LeCampo(c));
            out[v.reg].push_back(std::move(tab));
        }
        return out;
    }();
    return t;
}

// How many codes away from `codigo` the table's nearest code is (0: the code's own).
int Distancia(const Tabela &t, int codigo) {
    int d = 1000;
    for (const auto &[primeiro, ultimo] : t.codigos)
        d = std::min(d, codigo < primeiro ? primeiro - codigo
                                          : (codigo > ultimo ? codigo - ultimo : 0));
    return d;
}

bool SoDigitos(const std::string &s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// "ddmmaaaa" of a real day.
bool EhData(const std::string &s) {
    if (s.size() != 8 || !SoDigitos(s))
        return false;
    const int d = std::atoi(s.substr(0, 2).c_str()), m = std::atoi(s.substr(2, 2).c_str()),
              a = std::atoi(s.substr(4).c_str());
    static const int dias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > dias[m - 1] || a < 1900)
        return false;
    return m != 2 || d < 29 || (a % 4 == 0 && (a % 100 != 0 || a % 400 == 0));
}

// The number's digits and decimals, or false when it does not read as one.
bool LeNumero(const std::string &s, size_t &digitos, int &decimais) {
    const size_t ini = !s.empty() && s[0] == '-' ? 1 : 0;
    const size_t virgula = s.find(',');
    const std::string inteiro =
        s.substr(ini, virgula == std::string::npos ? std::string::npos : virgula - ini);
    const std::string fracao = virgula == std::string::npos ? "" : s.substr(virgula + 1);
    if (!SoDigitos(inteiro) || (virgula != std::string::npos && !SoDigitos(fracao)))
        return false;
    digitos = inteiro.size() + fracao.size();
    decimais = static_cast<int>(fracao.size());
    return true;
}

// The document situations whose lines carry their identification alone (cancelled, denied,
// voided), and those whose other fields are optional (complementary, special regime).
bool SoIdentificacao(const std::string &sit) {
    return sit == "02" || sit == "03" || sit == "04" || sit == "05";
}
const std::set<std::string> kObrigatoriosComplementar = {
    "REG", "IND_OPER", "IND_EMIT", "COD_PART", "COD_MOD", "COD_SIT", "NUM_DOC", "DT_DOC"};

} // namespace

namespace {

bool NoCodigo(const char *codigos, int codigo) {
    for (const auto &[primeiro, ultimo] : LeCodigos(codigos))
        if (codigo >= primeiro && codigo <= ultimo)
            return true;
    return false;
}

// "mm/aaaa" of a yyyymm.
std::string MesAno(int anoMes) {
    const std::string m = std::to_string(anoMes % 100);
    return (m.size() < 2 ? "0" + m : m) + "/" + std::to_string(anoMes / 100);
}

// The fields of the code's table that the period goes without: " (sem F1, F2: só a partir de
// mm/aaaa)"; empty when none.
std::string DatadosDepois(const std::string &codigo, int periodo, const std::string &reg) {
    std::string out;
    for (const InclusaoGuia &d : InclusoesGuia())
        if (d.campo && reg == d.reg && periodo < d.desde &&
            NoCodigo(d.codigos, NumeroDoCodigo(codigo)))
            out += (out.empty() ? " (" : "; ") + std::string(d.campo) + " só a partir de " +
                   MesAno(d.desde);
    return out.empty() ? out : out + ")";
}

} // namespace

int InicioDoRegistro(const std::string &codigo, const std::string &reg) {
    for (const InclusaoGuia &d : InclusoesGuia())
        if (!d.campo && reg == d.reg && NoCodigo(d.codigos, NumeroDoCodigo(codigo)))
            return d.desde;
    return 0;
}

const std::vector<CampoGuia> *CamposGuia(const std::string &codigo, int periodo,
                                         const std::string &reg, bool &conhecido) {
    const auto it = Tabelas().find(reg);
    conhecido = it != Tabelas().end();
    if (!conhecido)
        return nullptr;
    const int n = NumeroDoCodigo(codigo);
    const Tabela *propria = nullptr;
    for (const Tabela &t : it->second)
        if (Distancia(t, n) == 0)
            propria = &t;
    if (!propria || periodo < InicioDoRegistro(codigo, reg))
        return nullptr;
    // The fields included after the period, by name.
    std::set<std::string> depois;
    for (const InclusaoGuia &d : InclusoesGuia())
        if (d.campo && reg == d.reg && periodo < d.desde && NoCodigo(d.codigos, n))
            depois.insert(d.campo);
    if (depois.empty())
        return &propria->campos;
    // A table of the period, built once per record, code and set of fields left out.
    static std::mutex trava;
    static std::map<std::tuple<std::string, int, std::set<std::string>>, std::vector<CampoGuia>>
        datadas;
    const std::lock_guard<std::mutex> guarda(trava);
    auto [pos, nova] = datadas.try_emplace({reg, n, depois});
    if (nova)
        for (const CampoGuia &c : propria->campos)
            if (!depois.count(c.nome))
                pos->second.push_back(c);
    return &pos->second;
}

void ConfereCamposGuia(const std::vector<Linha> &linhas, const std::string &codigo, int periodo,
                       std::vector<std::string> &mensagens) {
    // One message per record, field and kind of fault: its first line and its count.
    struct Falha {
        int linha = 0, vezes = 0;
        std::string texto;
    };
    std::map<std::tuple<std::string, size_t, int>, Falha> falhas;
    std::vector<std::tuple<std::string, size_t, int>> ordem;
    auto falha = [&](const Linha &l, size_t campo, int tipo, const std::string &texto) {
        const auto chave = std::make_tuple(l.reg(), campo, tipo);
        Falha &f = falhas[chave];
        if (f.vezes++ == 0) {
            f.linha = l.numero;
            f.texto = texto;
            ordem.push_back(chave);
        }
    };
    std::string operacao, modelo, situacao;
    for (const Linha &l : linhas) {
        bool conhecido = false;
        const std::vector<CampoGuia> *campos = CamposGuia(codigo, periodo, l.reg(), conhecido);
        if (!campos) {
            const int desde = InicioDoRegistro(codigo, l.reg());
            falha(l, 0, 0,
                  !conhecido ? "registro desconhecido no leiaute " + codigo
                  : desde > periodo
                      ? "registro do leiaute " + codigo + " só a partir de " + MesAno(desde)
                      : "registro fora do leiaute " + codigo);
            continue;
        }
        if (campos->size() != l.quantidade()) {
            falha(l, 0, 0,
                  "registro com " + std::to_string(l.quantidade()) + " campos, o leiaute " +
                      codigo + " tem " + std::to_string(campos->size()) +
                      DatadosDepois(codigo, periodo, l.reg()));
            continue;
        }
        // A document's direction, model and situation hold for its children too.
        for (size_t i = 1; i < campos->size(); ++i) {
            const std::string &nome = (*campos)[i].nome;
            if (nome == "IND_OPER" && i == 1)
                operacao = l.campo(i + 1);
            else if (nome == "COD_MOD")
                modelo = l.campo(i + 1);
            else if (nome == "COD_SIT")
                situacao = l.campo(i + 1);
        }
        bool temSituacao = false;
        for (const CampoGuia &c : *campos)
            temSituacao = temSituacao || c.nome == "COD_SIT";
        const std::string sit = temSituacao ? situacao : "";
        for (size_t i = 1; i < campos->size(); ++i) {
            const CampoGuia &c = (*campos)[i];
            const std::string &v = l.campo(i + 1);
            const std::string nome = "campo " + std::to_string(i + 1) + " " + c.nome;
            if (i > 1 && SoIdentificacao(sit) && c.nome != "CHV_NFE" && c.nome != "CHV_CTE")
                continue;
            // Whether a document's key is required depends on its situation, issuer and period:
            // the rule of the access keys decides it.
            if (v.empty() && c.nome.rfind("CHV_", 0) == 0)
                continue;
            if (v.empty()) {
                // A field required on one side only is a document's (blocks C and D).
                const bool documento = l.reg()[0] == 'C' || l.reg()[0] == 'D';
                bool exigido = c.obrigatorio == 'O' ||
                               (documento && c.obrigatorio == 'E' && operacao == "0") ||
                               (documento && c.obrigatorio == 'S' && operacao == "1");
                // Complementary and special-regime documents require their identification
                // only; a consumer's NF-e (model 65) names no participant.
                if ((sit == "06" || sit == "07" || sit == "08") &&
                    !kObrigatoriosComplementar.count(c.nome))
                    exigido = false;
                if (c.nome == "COD_PART" && modelo == "65")
                    exigido = false;
                if (exigido)
                    falha(l, i, 1, nome + " obrigatório não informado");
                continue;
            }
            if (c.tipo == 'N') {
                size_t digitos = 0;
                int decimais = 0;
                if (!LeNumero(v, digitos, decimais) || decimais > std::max(c.decimais, 0)) {
                    falha(l, i, 2,
                          nome + " '" + v + "' não é um número" +
                              (c.decimais > 0
                                   ? " de até " + std::to_string(c.decimais) + " decimais"
                                   : " inteiro"));
                    continue;
                }
                if (c.nome.rfind("DT_", 0) == 0 && c.tamanho == 8 && !EhData(v)) {
                    falha(l, i, 3, nome + " '" + v + "' não é uma data ddmmaaaa");
                    continue;
                }
                if (c.tamanho && (c.exato ? digitos != static_cast<size_t>(c.tamanho)
                                          : digitos > static_cast<size_t>(c.tamanho)))
                    falha(l, i, 4,
                          nome + " '" + v + "' com " + std::to_string(digitos) + " dígitos, " +
                              (c.exato ? "exige " : "até ") + std::to_string(c.tamanho));
            } else if (c.tamanho && (c.exato ? v.size() != static_cast<size_t>(c.tamanho)
                                             : v.size() > static_cast<size_t>(c.tamanho))) {
                falha(l, i, 4,
                      nome + " '" + v + "' com " + std::to_string(v.size()) + " caracteres, " +
                          (c.exato ? "exige " : "até ") + std::to_string(c.tamanho));
            }
        }
    }
    for (const auto &chave : ordem) {
        const Falha &f = falhas[chave];
        mensagens.push_back("linha " + std::to_string(f.linha) + " " + std::get<0>(chave) + ": " +
                            f.texto +
                            (f.vezes > 1 ? " (" + std::to_string(f.vezes) + " linhas)" : ""));
    }
}

} // namespace efd::validacao
