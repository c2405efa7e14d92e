#pragma once

#include "builders.h"

namespace erpdb {

// Company 7, a Santa Catarina meat packer with its closed March 2024 and what its DIME writes:
// sales inside the state, to Paraná and to persons, a sale's return, purchases, electricity
// with ST, taxation rows of its entries, an ST assessment for SC and a credit entry.
void addDimeDemo(Builder &b);

} // namespace erpdb
