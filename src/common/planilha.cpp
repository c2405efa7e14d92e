#include "common/planilha.h"

#include <sstream>

namespace common::detail {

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

} // namespace common::detail
