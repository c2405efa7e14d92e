#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace efd::validacao {

// One line of the file: fields numbered as the layout numbers them (1 is REG).
struct Linha {
    int numero = 0;
    std::vector<std::string> campos;

    const std::string &reg() const { return campo(1); }
    const std::string &campo(size_t n) const {
        static const std::string vazio;
        return n < campos.size() ? campos[n] : vazio;
    }
    // The count of fields the line carries, REG included.
    size_t quantidade() const { return campos.size() < 2 ? 0 : campos.size() - 2; }
};

std::vector<Linha> LeLinhas(const std::string &arquivo);

// An amount with a comma as decimal point, exact to the cent ("" is 0).
int64_t Centavos(const std::string &s);
// Cents written back as the messages show them: comma decimals, "." grouping ("-1.234,50").
std::string Valor(int64_t centavos);

} // namespace efd::validacao
