#include "common/rotinas_texto.h"

#include "platform/db/datetime.h"
#include "platform/db/error.h"

#include <cmath>

namespace common {

namespace {

constexpr const char *kSentinela = "#FIM#";

} // namespace

std::string TrimControle(const std::string &Texto) {
    size_t b = 0, e = Texto.size();
    while (b < e && static_cast<unsigned char>(Texto[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(Texto[e - 1]) <= ' ')
        --e;
    return Texto.substr(b, e - b);
}

std::string TextoDeCampo(std::string Texto, const std::string &Separador) {
    if (!Separador.empty())
        for (size_t p = Texto.find(Separador); p != std::string::npos;
             p = Texto.find(Separador, p + 1))
            Texto.replace(p, Separador.size(), " ");
    for (char &c : Texto)
        if (static_cast<unsigned char>(c) < ' ' || c == '\x7F')
            c = ' ';
    return Texto;
}

std::string LTrim(const std::string &Texto) {
    const size_t b = Texto.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : Texto.substr(b);
}

std::string RTrim(const std::string &Texto) {
    const size_t e = Texto.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : Texto.substr(0, e + 1);
}

std::string AllTrim(const std::string &Texto) {
    return LTrim(RTrim(Texto));
}

std::string Replicate(char Caractere, int Quantidade) {
    return Quantidade > 0 ? std::string(static_cast<size_t>(Quantidade), Caractere) : std::string();
}

std::string Espacos(int Quantidade) {
    return Replicate(' ', Quantidade);
}

std::string CompletaBrancos(const std::string &Texto, int Tamanho) {
    const int comprimento = static_cast<int>(Texto.size());
    return AllTrim(Texto) + Replicate(' ', Tamanho - comprimento);
}

DataHoraDecodificada DecodificaDataHora(db::DateTime Data) {
    const double dia = std::floor(Data.days);
    long long ms = std::llround((Data.days - dia) * 86400000.0);
    db::DateTime soData{dia};
    if (ms >= 86400000) { // rounding reached the next midnight
        soData.days += 1;
        ms = 0;
    }
    const db::dates::Parts p = db::dates::decode(soData);
    auto u16 = [](long long v) { return static_cast<std::uint16_t>(v); };
    return {u16(p.year),          u16(p.month),        u16(p.day),    u16(ms / 3600000),
            u16(ms / 60000 % 60), u16(ms / 1000 % 60), u16(ms % 1000)};
}

db::DateTime PrimeiroDiaMes(db::DateTime Data) {
    const DataHoraDecodificada d = DecodificaDataHora(Data);
    return db::dates::encode(d.Ano, d.Mes, 1);
}

db::DateTime UltimoDiaMes(db::DateTime Data) {
    // One month on (a missing day clamps to that month's end), its first day, one day back.
    const DataHoraDecodificada d = DecodificaDataHora(Data);
    int ano = d.Ano, mes = d.Mes + 1;
    if (mes > 12) {
        mes = 1;
        ++ano;
    }
    const db::DateTime seguinte = db::dates::encode(ano, mes, 1);
    return db::DateTime{seguinte.days - 1};
}

db::Value ValorOuPadrao(const db::Value &Valor, const db::Value &Padrao) {
    return Valor.isNull() ? Padrao : Valor;
}

void GravaLinhaRegistro(db::Query &Query, int QtdCampos, const std::string &Separador,
                        TextFile &Arquivo, int Modo) {
    const bool apara = !TrimControle(Separador).empty() && (Modo == 1 || Modo == 9);
    auto texto = [&](int i) {
        const std::string v = TextoDeCampo(Query.field(i).value().toString(), Separador);
        return apara ? TrimControle(v) : v;
    };

    // The line is built whole first: a row that cannot be written leaves nothing in the file.
    std::string linha;
    if (Modo == 1)
        linha += Separador;
    if (QtdCampos > 0) {
        if (QtdCampos > Query.fieldCount())
            throw db::Error("Field index out of range: " + std::to_string(Query.fieldCount()));
        for (int i = 0; i < QtdCampos; ++i) {
            linha += texto(i);
            if (i + 1 < QtdCampos || Modo != 0)
                linha += Separador;
        }
    } else {
        int fim = 0;
        while (fim < Query.fieldCount() && Query.field(fim).value().toString() != kSentinela)
            ++fim;
        if (fim == Query.fieldCount())
            throw db::Error("Field index out of range: " + std::to_string(fim));
        for (int i = 0; i < fim; ++i)
            linha += texto(i) + Separador;
    }
    Arquivo.escreveLinha(linha);
}

} // namespace common
