#pragma once

#include <cstddef>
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

// The rules broken and, apart, the Guia's warnings ("Advertência": the authority's program
// signs and sends the file all the same), as a document's total against the sum of its analytic
// lines from layout 2.0.2 on.
// How many rules `mensagens` break: the messages of one rule on several lines (a key missing
// on 25 documents) are one, whatever their lines and figures.
size_t ContaRegras(const std::vector<std::string> &mensagens);

struct Validacao {
    std::vector<std::string> regras, advertencias;
};
Validacao ValidaEfdComAdvertencias(const std::string &arquivo, Regras regras = Regras::Todas);

} // namespace efd::validacao
