#pragma once

#include "builders.h"

namespace erpdb {

// Company 5, a Mato Grosso meat packer, with February and March 2024 documents (its stock's
// families classed), interstate entries and exits, freight collected in Rondonópolis, a credit
// entry, its exercise with the accountant and March closed; and company 1's March (MS) with
// its credit, debit and reversal entries.
void addGiaMsMtDemo(Builder &b);

} // namespace erpdb
