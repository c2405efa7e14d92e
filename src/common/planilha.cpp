#include "common/planilha.h"

#include "common/texto_arquivo.h"
#include "platform/db/datetime.h"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace common {

namespace {

// UTF-16 units of a UTF-8 text: one per character, two past the basic plane.
size_t unidadesUtf16(const std::string &utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) == 0x80 ? 0 : c >= 0xF0 ? 2 : 1;
    return n;
}

bool cabeNaCelula(const std::string &texto) {
    // A text of no more bytes than a cell holds units always fits.
    return texto.size() <= static_cast<size_t>(kCaracteresCelula) ||
           unidadesUtf16(texto) <= static_cast<size_t>(kCaracteresCelula);
}

std::string textoLongo(size_t linha, const ColunaPlanilha &coluna, const std::string &texto) {
    return "O texto da linha " + std::to_string(linha) + ", coluna \"" + coluna.titulo +
           "\", tem " + std::to_string(unidadesUtf16(texto)) +
           " caracteres; uma célula de planilha comporta até " + std::to_string(kCaracteresCelula) +
           ". Nada foi exportado.";
}

} // namespace

std::string LimitesPlanilha(const Planilha &planilha, FormatoPlanilha formato) {
    const size_t linhas = planilha.linhas.size() + 1;
    if (formato == FormatoPlanilha::Xls &&
        (linhas > static_cast<size_t>(kLinhasXls) ||
         planilha.colunas.size() > static_cast<size_t>(kColunasXls)))
        return "A planilha teria " + std::to_string(linhas) + " linhas e " +
               std::to_string(planilha.colunas.size()) +
               " colunas; um arquivo XLS comporta até 65536 linhas e 256 colunas. Exporte em "
               "XLSX.";
    for (const ColunaPlanilha &c : planilha.colunas)
        if (!cabeNaCelula(c.titulo))
            return textoLongo(1, c, c.titulo);
    for (size_t l = 0; l < planilha.linhas.size(); ++l) {
        const auto &valores = planilha.linhas[l];
        for (size_t c = 0; c < valores.size() && c < planilha.colunas.size(); ++c)
            if (valores[c].isText() && !cabeNaCelula(valores[c].toString()))
                return textoLongo(l + 2, planilha.colunas[c], valores[c].toString());
    }
    return {};
}

void GravaCompleto(const std::string &caminho,
                   const std::function<void(const std::string &parcial)> &grava) {
    namespace fs = std::filesystem;
    RecusaArquivoDoBanco(caminho);
    const fs::path destino = caminho;
    const fs::path parcial =
        destino.parent_path() / ("." + destino.filename().string() + ".parcial");
    try {
        grava(parcial.string());
        fs::rename(parcial, destino);
    } catch (...) {
        std::error_code ignorado;
        fs::remove(parcial, ignorado);
        throw;
    }
}

void GravaPlanilha(const Planilha &planilha, const std::string &caminho, FormatoPlanilha formato) {
    GravaCompleto(caminho, [&](const std::string &parcial) {
        try {
            if (formato == FormatoPlanilha::Xls)
                GravaPlanilhaXls(planilha, parcial);
            else
                GravaPlanilhaXlsx(planilha, parcial);
        } catch (const std::runtime_error &e) {
            // The user knows the file by the name chosen, not by its temporary one.
            std::string texto = e.what();
            for (size_t p = 0; (p = texto.find(parcial, p)) != std::string::npos;
                 p += caminho.size())
                texto.replace(p, parcial.size(), caminho);
            throw std::runtime_error(texto);
        }
    });
}

namespace detail {

Celula CelulaDe(const db::Value &valor) {
    using Tipo = Celula::Tipo;
    if (valor.isNumber()) {
        const double n = valor.toFloat();
        return std::isfinite(n) ? Celula{Tipo::Numero, n, {}} : Celula{};
    }
    if (valor.isDateTime()) {
        const double dias = valor.toDateTime().days;
        if (!std::isfinite(dias))
            return {};
        if (dias < 61) // 01/03/1900
            return {Tipo::Texto, 0, db::dates::format(valor.toDateTime())};
        return {dias == std::floor(dias) ? Tipo::Data : Tipo::DataHora, dias, {}};
    }
    if (valor.isText())
        return {Tipo::Texto, 0, valor.toString()};
    return {};
}

namespace {

std::string secao(const std::string &s) {
    std::string prefixo, sufixo;
    size_t i = 0;
    while (i < s.size() && s[i] != '0' && s[i] != '#' && s[i] != ',' && s[i] != '.')
        prefixo += s[i++];
    bool agrupa = false;
    int inteiros = 0, decimais = 0;
    bool aposPonto = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ',')
            agrupa = true;
        else if (c == '.')
            aposPonto = true;
        else if (c == '0')
            (aposPonto ? decimais : inteiros)++;
        else if (c == '#')
            continue;
        else
            break;
    }
    sufixo = s.substr(i);
    auto quoted = [](const std::string &t) {
        if (t.empty())
            return std::string();
        std::string q = "\"";
        for (char c : t)
            q += c == '"' ? std::string("\\\"") : std::string(1, c);
        return q + "\"";
    };
    const std::string zeros(static_cast<size_t>(inteiros > 0 ? inteiros : 1), '0');
    std::string corpo = !agrupa ? zeros : zeros.size() == 1 ? "#,##0" : "#," + zeros;
    if (decimais > 0)
        corpo += "." + std::string(static_cast<size_t>(decimais), '0');
    return quoted(prefixo) + corpo + quoted(sufixo);
}

} // namespace

std::string FormatoNumero(const std::string &mascara) {
    if (mascara.empty())
        return "General";
    std::string out;
    std::stringstream partes(mascara);
    std::string parte;
    bool primeira = true;
    while (std::getline(partes, parte, ';')) {
        if (!primeira)
            out += ';';
        out += secao(parte);
        primeira = false;
    }
    return out;
}

} // namespace detail

} // namespace common
