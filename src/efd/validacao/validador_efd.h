#pragma once

#include <string>
#include <vector>

namespace efd::validacao {

enum class Regras {
    // Every rule the authority applies: the field table of the file's layout code (required,
    // number, size, date) and the rules between records.
    Todas,
    // The sums between records alone (documents against their analytic lines, E110 against
    // C197/D197 and E111, balances, obligations of the later generations, declared codes): for
    // files of fixtures whose registrations and assessments no user would close.
    SomasEntreRegistros,
};

// The validator's rules over a whole EFD file (text as written, CR LF lines). One message in
// Portuguese per broken rule, with its record, line and figures; empty when the file is clean.
std::vector<std::string> ValidaEfd(const std::string &arquivo, Regras regras = Regras::Todas);

} // namespace efd::validacao
