#include "declarations/sintegra_campos.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/numtext.h"

#include <cmath>
#include <cstdio>

namespace declaracoes::sintegra {

namespace {

std::string texto(const db::Value &v) {
    if (v.isNull())
        return {};
    if (v.isNumber()) {
        const double d = v.toFloat();
        if (d == std::trunc(d)) {
            char b[32];
            std::snprintf(b, sizeof b, "%.0f", d);
            return b;
        }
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

std::string ajusta(const std::string &s, int largura) {
    // Widths count characters: the file is Windows-1252, one byte per character.
    std::string out;
    int n = 0;
    for (size_t i = 0; i < s.size() && n < largura; ++n) {
        size_t len = 1;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        out += s.substr(i, len);
        i += len;
    }
    return out + std::string(static_cast<size_t>(largura - n), ' ');
}

std::string zeros(const std::string &s, int largura, const std::string &registro,
                  const char *coluna) {
    if (static_cast<int>(s.size()) > largura)
        throw db::Error("Registro " + registro + ", campo " + coluna + ": o valor \"" + s +
                        "\" não cabe em " + std::to_string(largura) + " posições.");
    return std::string(static_cast<size_t>(largura) - s.size(), '0') + s;
}

db::DateTime comoData(const db::Value &v) {
    if (v.isDateTime())
        return v.toDateTime();
    if (v.isNumber())
        return db::DateTime{v.toFloat()};
    return v.toDateTime();
}

std::string data(const db::Value &v, bool comDia) {
    if (v.isNull())
        return std::string(comDia ? 8 : 6, ' ');
    const auto p = db::dates::decode(comoData(v));
    char b[16];
    if (comDia)
        std::snprintf(b, sizeof b, "%04d%02d%02d", p.year, p.month, p.day);
    else
        std::snprintf(b, sizeof b, "%04d%02d", p.year, p.month);
    return b;
}

long long centavos(const db::Value &v, int decimais) {
    const double r = db::numbers::roundDecimal(v.isNull() ? 0.0 : v.toFloat(), decimais);
    return std::llround(r * std::pow(10.0, decimais));
}

std::string texto(db::Query &q, const char *coluna) {
    db::Field *f = q.findField(coluna);
    return f ? common::AllTrim(texto(f->value())) : std::string();
}

} // namespace

std::string Montante(const db::Value &v, int largura) {
    const long long c = centavos(v, 2);
    std::string s = std::to_string(c < 0 ? -c : c);
    if (s.size() < 3)
        s = std::string(3 - s.size(), '0') + s;
    if (c < 0)
        s = "-" + s;
    // The sign's place of a positive amount is a zero too.
    if (static_cast<int>(s.size()) > largura)
        throw db::Error("O valor " + texto(v) + " não cabe em " + std::to_string(largura) +
                        " posições.");
    return std::string(static_cast<size_t>(largura) - s.size(), '0') + s;
}

std::string Decimais(const db::Value &v, int largura, int decimais) {
    const long long c = centavos(v, decimais);
    const std::string s = std::to_string(c < 0 ? -c : c);
    const int espaco = c < 0 ? largura - 1 : largura;
    if (static_cast<int>(s.size()) > espaco)
        throw db::Error("O valor " + texto(v) + " não cabe em " + std::to_string(largura) +
                        " posições.");
    return (c < 0 ? "-" : "") + std::string(static_cast<size_t>(espaco) - s.size(), '0') + s;
}

std::string CnpjParticipante(const db::Value &cpfCnpj, const std::string &uf) {
    const std::string d = digitos(texto(cpfCnpj));
    if (uf == "EX" || d.empty())
        return std::string(14, '0');
    const std::string n = d.find_first_not_of('0') == std::string::npos
                              ? "0"
                              : d.substr(d.find_first_not_of('0'));
    return n.size() >= 14 ? n.substr(n.size() - 14) : std::string(14 - n.size(), '0') + n;
}

std::string InscricaoParticipante(const db::Value &inscricao, const std::string &uf,
                                  const std::string &tipo) {
    if (uf == "EX" || tipo == "F")
        return ajusta("ISENTO", 14);
    std::string s = common::AllTrim(texto(inscricao));
    for (const char *tira :
         {"SSP/MS", ".", "-", "RG", "SSP/MT", "SSPMS", "SSP/PR", "SSP/SP", "SSP/RN"})
        s = common::SubstituiTexto(s, tira, "");
    s = common::SubstituiTexto(s, "I S E N T O", "ISENTO        ");
    return ajusta(s, 14);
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
    return ajusta(d, 3);
}

std::string Modelo(const db::Value &especie) {
    return maiusculas(common::AllTrim(texto(especie))) == "NFE" ? "55" : "01";
}

std::string Formata(db::Query &q, const Campo &c, const std::string &registro) {
    if (c.forma == Forma::Fixo)
        return c.coluna;
    db::Field *f = q.findField(c.coluna);
    if (!f)
        throw db::Error("Registro " + registro + ": a consulta não tem a coluna " + c.coluna + ".");
    const db::Value v = f->value();
    switch (c.forma) {
    case Forma::Fixo:
        break;
    case Forma::Texto:
        return ajusta(texto(v), c.largura);
    case Forma::Zeros:
        return zeros(digitos(texto(v)), c.largura, registro, c.coluna);
    case Forma::Decimais:
        return Decimais(v, c.largura, c.decimais);
    case Forma::Montante:
        return Montante(v, c.largura);
    case Forma::Data:
        return data(v, true);
    case Forma::AnoMes:
        return data(v, false);
    case Forma::Cnpj:
        return CnpjParticipante(v, texto(q, c.colunaUf));
    case Forma::Inscricao:
        return InscricaoParticipante(v, texto(q, c.colunaUf), texto(q, c.colunaTipo));
    case Forma::Numero6:
        return std::string(static_cast<size_t>(c.largura > 6 ? c.largura - 6 : 0), '0') +
               Numero6(v);
    case Forma::Serie3:
        return Serie3(v);
    case Forma::Modelo:
        return Modelo(v);
    case Forma::Situacao: {
        const std::string s = common::AllTrim(texto(v));
        return s == "C" || s == "G" ? "S" : "N";
    }
    case Forma::Cfop:
        return zeros(v.isNull() ? "0" : std::to_string(static_cast<long long>(v.toFloat())), 4,
                     registro, c.coluna);
    case Forma::Serie1: {
        const std::string s = texto(v);
        return ajusta(s.empty() || s[0] == '-' ? " " : s.substr(0, 1), c.largura);
    }
    case Forma::Subserie: {
        std::string s = texto(v).size() > 1 ? texto(v).substr(1, 2) : std::string();
        for (char &ch : s)
            if (ch == '-' || ch == '.')
                ch = ' ';
        return ajusta(common::AllTrim(s), 2);
    }
    case Forma::Descricao: {
        // The lines of a long description joined by one blank, cut to the field.
        return ajusta(common::JuntaLinhas(texto(v)), c.largura);
    }
    case Forma::InscricaoEmpresa: {
        if (v.isNull())
            return std::string(static_cast<size_t>(c.largura), ' ');
        std::string s = common::SubstituiTexto(common::SubstituiTexto(texto(v), ".", ""), "-", "");
        s = s.substr(0, 14);
        if (s.empty() || digitos(s) != s)
            throw db::Error("Registro " + registro +
                            ": a inscrição estadual da empresa deve ter só dígitos, pontos e "
                            "traços (\"" +
                            texto(v) + "\").");
        s = s.find_first_not_of('0') == std::string::npos ? "0"
                                                            : s.substr(s.find_first_not_of('0'));
        return texto(q, c.colunaUf) == "RO" ? zeros(s, c.largura, registro, c.coluna)
                                            : ajusta(s, c.largura);
    }
    }
    return {};
}

int Caracteres(const std::string &utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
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
        n += c.forma == Forma::Fixo ? Caracteres(c.coluna) : c.largura;
    return n;
}

} // namespace declaracoes::sintegra
