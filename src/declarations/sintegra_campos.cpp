#include "declarations/sintegra_campos.h"

#include "declarations/campos.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/numtext.h"

#include <cmath>

namespace declaracoes::sintegra {

namespace {

std::string texto(const db::Value &v) {
    if (v.isNull())
        return {};
    if (v.isNumber()) {
        const double d = v.toFloat();
        if (d == std::trunc(d))
            return db::numbers::pointFixed(d, 0);
    }
    return v.toString();
}

std::string digitos(const std::string &s) {
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

std::string maiusculas(std::string s) {
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string texto(db::Query &q, const char *coluna) {
    db::Field *f = q.findField(coluna);
    return f ? common::AllTrim(texto(f->value())) : std::string();
}

} // namespace

std::string CnpjParticipante(const db::Value &cpfCnpj, const std::string &uf) {
    const std::string d = digitos(texto(cpfCnpj));
    if (uf == "EX" || d.empty())
        return std::string(14, '0');
    const std::string n =
        d.find_first_not_of('0') == std::string::npos ? "0" : d.substr(d.find_first_not_of('0'));
    return n.size() >= 14 ? n.substr(n.size() - 14) : std::string(14 - n.size(), '0') + n;
}

std::string InscricaoParticipante(const db::Value &inscricao, const std::string &uf,
                                  const std::string &tipo) {
    if (uf == "EX" || tipo == "F")
        return "ISENTO";
    std::string s = common::AllTrim(texto(inscricao));
    for (const char *tira :
         {"SSP/MS", ".", "-", "RG", "SSP/MT", "SSPMS", "SSP/PR", "SSP/SP", "SSP/RN"})
        s = common::SubstituiTexto(s, tira, "");
    s = common::SubstituiTexto(s, "I S E N T O", "ISENTO        ");
    return s;
}

std::string Numero6(const db::Value &numero) {
    std::string s = common::AllTrim(texto(numero));
    if (s.size() > 6)
        s = s.substr(s.size() - 6);
    s = digitos(s);
    return std::string(6 - s.size(), '0') + s;
}

std::string Serie3(const db::Value &serie) {
    std::string d = digitos(texto(serie));
    if (d.empty())
        d = "1";
    return d;
}

std::string Modelo(const db::Value &especie) {
    return maiusculas(common::AllTrim(texto(especie))) == "NFE" ? "55" : "01";
}

std::string Formata(db::Query &q, const Campo &c, const std::string &registro) {
    using G = declaracoes::Forma;
    const declaracoes::Registro r{registro, {}};
    declaracoes::Campo f{c.coluna, c.largura, G::Texto};
    if (c.forma == Forma::Fixo) {
        f.forma = G::Fixo;
        f.fixo = c.coluna;
        f.largura = declaracoes::Caracteres(c.coluna);
        return declaracoes::Formata(r, f, {});
    }
    db::Field *campo = q.findField(c.coluna);
    if (!campo)
        throw db::Error("Registro " + registro + ": a consulta não tem a coluna " + c.coluna + ".");
    const db::Value v = campo->value();
    db::Value valor = v;
    switch (c.forma) {
    case Forma::Fixo:
    case Forma::Texto:
        break;
    case Forma::Zeros:
        f.forma = G::Digitos;
        valor = digitos(texto(v));
        break;
    case Forma::Decimais:
        f.forma = G::Valor;
        f.decimais = c.decimais;
        break;
    case Forma::Montante:
        f.forma = G::Valor;
        f.decimais = 2;
        f.negativo = declaracoes::Negativo::MenosEntreZeros;
        break;
    case Forma::Data:
    case Forma::AnoMes:
        // A missing date leaves its field blank.
        f.forma = c.forma == Forma::Data ? G::AAAAMMDD : G::AAAAMM;
        f.fixo = std::string(static_cast<size_t>(c.largura), ' ');
        if (v.isNumber())
            valor = db::DateTime{v.toFloat()};
        break;
    case Forma::Cnpj:
        valor = CnpjParticipante(v, texto(q, c.colunaUf));
        break;
    case Forma::Inscricao:
        valor = InscricaoParticipante(v, texto(q, c.colunaUf), texto(q, c.colunaTipo));
        break;
    case Forma::Numero6:
        f.forma = G::Digitos;
        valor = Numero6(v);
        break;
    case Forma::Serie3:
        valor = Serie3(v);
        break;
    case Forma::Modelo:
        valor = Modelo(v);
        break;
    case Forma::Situacao: {
        const std::string s = common::AllTrim(texto(v));
        valor = s == "C" || s == "G" ? "S" : "N";
        break;
    }
    case Forma::Cfop:
        f.forma = G::Digitos;
        valor = v.isNull() ? std::string("0")
                           : std::to_string(static_cast<long long>(std::trunc(v.toFloat())));
        break;
    case Forma::Serie1: {
        const std::string s = texto(v);
        valor = s.empty() || s[0] == '-' ? std::string(" ") : s.substr(0, 1);
        break;
    }
    case Forma::Subserie: {
        std::string s = texto(v).size() > 1 ? texto(v).substr(1, 2) : std::string();
        for (char &ch : s)
            if (ch == '-' || ch == '.')
                ch = ' ';
        valor = common::AllTrim(s);
        break;
    }
    case Forma::Descricao:
        // The lines of a long description joined by one blank, cut to the field.
        valor = common::JuntaLinhas(texto(v));
        break;
    case Forma::InscricaoEmpresa: {
        if (v.isNull())
            break;
        std::string s = common::SubstituiTexto(common::SubstituiTexto(texto(v), ".", ""), "-", "");
        s = s.substr(0, 14);
        if (s.empty() || digitos(s) != s)
            throw db::Error("Registro " + registro +
                            ": a inscrição estadual da empresa deve ter só dígitos, pontos e "
                            "traços (\"" +
                            texto(v) + "\").");
        s = s.find_first_not_of('0') == std::string::npos ? "0"
                                                          : s.substr(s.find_first_not_of('0'));
        if (texto(q, c.colunaUf) == "RO")
            f.forma = G::Digitos;
        valor = s;
        break;
    }
    }
    return declaracoes::Formata(r, f, valor);
}

std::string Linha(db::Query &q, const Tabela &t, const std::string &registro) {
    std::string l;
    for (const Campo &c : t)
        l += Formata(q, c, registro);
    return l;
}

int Largura(const Tabela &t) {
    int n = 0;
    for (const Campo &c : t)
        n += c.forma == Forma::Fixo ? declaracoes::Caracteres(c.coluna) : c.largura;
    return n;
}

} // namespace declaracoes::sintegra
