#pragma once

#include "builders.h"

namespace erpdb {

// A partial assessment of company 3's March 2024, from the 1st to the 15th, not yet computed:
// the accountant and options copied from its month, and the payable title the ERP made for its
// ICMS with the title's two cost rows.
void addParcialDemo(Builder &b);

} // namespace erpdb
