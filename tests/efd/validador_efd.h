#pragma once

#include <string>
#include <vector>

namespace efd::teste {

// Applies the authority validator's rules that this project checks to a whole EFD file (text as
// written, CR LF lines). Returns one readable message per broken rule, empty when clean.
std::vector<std::string> ValidaEfd(const std::string &arquivo);

} // namespace efd::teste
