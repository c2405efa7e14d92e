#include "efd/validacao/linha_efd.h"

#include "platform/db/numtext.h"

#include <sstream>

namespace efd::validacao {

std::vector<Linha> LeLinhas(const std::string &arquivo) {
    std::vector<Linha> linhas;
    std::istringstream in(arquivo);
    std::string texto;
    int numero = 0;
    while (std::getline(in, texto)) {
        ++numero;
        if (!texto.empty() && texto.back() == '\r')
            texto.pop_back();
        if (texto.empty())
            continue;
        Linha l;
        l.numero = numero;
        std::string campo;
        for (char c : texto) {
            if (c == '|') {
                l.campos.push_back(campo);
                campo.clear();
            } else {
                campo += c;
            }
        }
        l.campos.push_back(campo);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

int64_t Centavos(const std::string &s) {
    int64_t inteiro = 0, fracao = 0;
    int casas = 0;
    bool negativo = false, virgula = false;
    for (char c : s) {
        if (c == '-')
            negativo = true;
        else if (c == ',')
            virgula = true;
        else if (c >= '0' && c <= '9') {
            if (!virgula)
                inteiro = inteiro * 10 + (c - '0');
            else if (casas < 2) {
                fracao = fracao * 10 + (c - '0');
                ++casas;
            }
        }
    }
    while (casas < 2) {
        fracao *= 10;
        ++casas;
    }
    const int64_t v = inteiro * 100 + fracao;
    return negativo ? -v : v;
}

std::string Valor(int64_t centavos) {
    return db::numbers::formatMask(static_cast<double>(centavos) / 100, ",0.00");
}

} // namespace efd::validacao
