#include "declarations/campos.h"

#include "common/rotinas_texto.h"

#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/numtext.h"
#include "platform/db/query.h"

#include <cmath>
#include <cstdio>

namespace declaracoes {

namespace {

std::string corteUtf8(const std::string &s, int caracteres) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == caracteres)
            return s.substr(0, i);
    }
    return s;
}

std::string zeros(int n) {
    return std::string(static_cast<size_t>(std::max(n, 0)), '0');
}

std::string doisDigitos(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

std::string texto(const db::Value &v) {
    return v.toString();
}

std::string trim(const std::string &s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// What a null writes: the field's own default, else blanks (text) or zeros.
std::string nulo(const Campo &c) {
    if (!c.fixo.empty())
        return c.fixo;
    return c.forma == Forma::Texto ? std::string(static_cast<size_t>(c.largura), ' ')
                                   : zeros(c.largura);
}

std::string valor(const Registro &r, const Campo &c, const db::Value &v) {
    double numero = 0;
    try {
        numero = v.toFloat();
    } catch (const db::Error &) {
        throw ErroCampo(r, c, texto(v), "não é um número");
    }
    const double arredondado = db::numbers::roundDecimal(numero, c.decimais);
    const auto inteiro = std::llround(std::fabs(arredondado) * std::pow(10.0, c.decimais));
    const std::string digitos = std::to_string(inteiro);
    const bool negativo = arredondado < 0 && inteiro != 0;
    if (!negativo) {
        if (static_cast<int>(digitos.size()) > c.largura)
            throw ErroCampo(r, c, texto(v),
                            "não cabe em " + std::to_string(c.largura) + " posições");
        return zeros(c.largura - static_cast<int>(digitos.size())) + digitos;
    }
    if (c.negativo == Negativo::Recusado)
        throw ErroCampo(r, c, texto(v), "é negativo, e o leiaute não admite sinal");
    if (static_cast<int>(digitos.size()) + 1 > c.largura)
        throw ErroCampo(r, c, texto(v), "não cabe em " + std::to_string(c.largura) + " posições");
    const std::string pad = zeros(c.largura - 1 - static_cast<int>(digitos.size()));
    return c.negativo == Negativo::MenosPrimeiro ? "-" + pad + digitos : pad + "-" + digitos;
}

std::string digitos(const Registro &r, const Campo &c, const db::Value &v) {
    std::string d;
    if (v.isNumber()) {
        const double n = v.toFloat();
        if (n < 0 || n != std::floor(n))
            throw ErroCampo(r, c, texto(v), "não é um número inteiro sem sinal");
        d = std::to_string(std::llround(n));
    } else {
        d = trim(texto(v));
        for (char ch : d)
            if (ch < '0' || ch > '9')
                throw ErroCampo(r, c, texto(v), "não é um número");
    }
    if (static_cast<int>(d.size()) > c.largura) {
        if (!c.corta)
            throw ErroCampo(r, c, texto(v),
                            "não cabe em " + std::to_string(c.largura) + " posições");
        d.resize(static_cast<size_t>(c.largura));
    }
    return zeros(c.largura - static_cast<int>(d.size())) + d;
}

std::string data(const Registro &r, const Campo &c, const db::Value &v) {
    db::DateTime d;
    try {
        d = v.toDateTime();
    } catch (const db::Error &) {
        throw ErroCampo(r, c, texto(v), "não é uma data");
    }
    const db::dates::Parts p = db::dates::decode(d);
    char ano[8];
    std::snprintf(ano, sizeof ano, "%04d", p.year);
    switch (c.forma) {
    case Forma::AAAAMMDD:
        return ano + doisDigitos(p.month) + doisDigitos(p.day);
    case Forma::DDMMAAAA:
        return doisDigitos(p.day) + doisDigitos(p.month) + ano;
    case Forma::AAAAMM:
        return ano + doisDigitos(p.month);
    case Forma::MMAAAA:
        return doisDigitos(p.month) + ano;
    default:
        return doisDigitos(p.hour) + doisDigitos(p.minute) + doisDigitos(p.second);
    }
}

} // namespace

int Caracteres(const std::string &utf8) {
    int n = 0;
    for (char ch : utf8)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::optional<int> Registro::largura() const {
    int total = 0;
    for (const Campo &c : campos) {
        if (c.forma == Forma::Livre)
            return std::nullopt;
        total += c.largura;
    }
    return total;
}

const Campo &Registro::campo(const std::string &nome) const {
    for (const Campo &c : campos)
        if (c.nome == nome)
            return c;
    throw std::logic_error("Registro " + codigo + " sem o campo " + nome);
}

ErroCampo::ErroCampo(const Registro &r, const Campo &c, const std::string &valor,
                     const std::string &motivo)
    : std::runtime_error("Registro " + r.codigo + ", campo " + c.nome + ": o valor \"" + valor +
                         "\" " + motivo + ".") {}

std::string Formata(const Registro &r, const Campo &c, const db::Value &v) {
    if (c.forma == Forma::Fixo) {
        if (Caracteres(c.fixo) != c.largura)
            throw ErroCampo(r, c, c.fixo, "não tem " + std::to_string(c.largura) + " posições");
        return c.fixo;
    }
    if (v.isNull())
        return nulo(c);
    switch (c.forma) {
    case Forma::Texto: {
        const std::string t = corteUtf8(common::TextoDeCampo(texto(v)), c.largura);
        return t + std::string(static_cast<size_t>(c.largura - Caracteres(t)), ' ');
    }
    case Forma::Digitos:
        return digitos(r, c, v);
    case Forma::Valor:
    case Forma::Taxa:
        return valor(r, c, v);
    case Forma::Livre:
        return common::TextoDeCampo(texto(v));
    default:
        return data(r, c, v);
    }
}

std::string MontaLinha(const Registro &r, const Valores &valores) {
    std::string linha;
    for (const Campo &c : r.campos) {
        const auto it = valores.find(c.nome);
        if (it == valores.end() && c.forma != Forma::Fixo)
            throw std::logic_error("Registro " + r.codigo + ": falta o campo " + c.nome);
        linha += Formata(r, c, it == valores.end() ? db::Value() : it->second);
    }
    if (const auto largura = r.largura(); largura && Caracteres(linha) != *largura)
        throw std::logic_error("Registro " + r.codigo + " com " +
                               std::to_string(Caracteres(linha)) + " posições em vez de " +
                               std::to_string(*largura));
    return linha;
}

std::string MontaLinha(const Registro &r, db::Query &q, const Valores &proprios) {
    Valores v = proprios;
    for (const Campo &c : r.campos)
        if (c.forma != Forma::Fixo && !v.count(c.nome))
            v[c.nome] = q.fieldByName(c.nome).value();
    return MontaLinha(r, v);
}

void DefineParametro(db::Query &q, const char *nome, const db::Value &v) {
    db::Param *p = q.params().find(nome);
    if (!p)
        return;
    if (v.isNull())
        p->setValue(v);
    else if (v.isDateTime())
        p->setAsDate(v.toDateTime());
    else if (v.isText())
        p->setAsString(v.toString());
    else
        p->setAsFloat(v.toFloat());
}

} // namespace declaracoes
