#pragma once

#include "declarations/campos.h"

#include <string>
#include <vector>

namespace db {
class Query;
}

// The records of the DIEF of Pará: type "88", subtypes 10 to 23, fixed width. Amounts are 14
// digits with two implied decimals; a negative one keeps its minus among the zeros
// ("0000000000-500").
namespace declaracoes::dief {

// The record tables by subtype ("10", "11", "18", "19", "20", "21", "23").
const Registro &RegistroDief(const std::string &subtipo);

// A DIEF amount: 1234,56 is "00000000123456"; a null is zeros.
std::string Valor(const db::Value &v);

// The phone's digits split as the header writes them: the area code (first two) and the rest.
struct Fone {
    std::string ddd, numero;
};
Fone DigitosFone(const std::string &fone);

// The header from its query's row; anexoIII tells whether the Anexo III has rows.
std::string LinhaRegistro10(db::Query &q, bool anexoIII);
// The line of the current row of a record query of the other subtypes.
std::string Linha(const std::string &subtipo, db::Query &q);
// A previous-year line: the code ("8813") followed by its amounts.
std::string LinhaValores(const std::string &codigo, const std::vector<db::Value> &valores);

} // namespace declaracoes::dief
