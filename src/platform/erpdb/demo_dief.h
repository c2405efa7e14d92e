#pragma once

#include "builders.h"

namespace erpdb {

// Company 8, a meat packer of Pará with its February 2024 closed for the DIEF: an accountant in
// the exercise, 2023 balances of expense and stock accounts mapped to the DIEF lists, a revenue
// catalogue with an Anexo III row, and documents in and out of the state with ST on natures that
// carry their DIEF code.
void addDiefDemo(Builder &b);

} // namespace erpdb
