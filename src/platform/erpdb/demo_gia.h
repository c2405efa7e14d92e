#pragma once

#include "builders.h"

namespace erpdb {

// Company 4, a São Paulo meat packer of layout "0210", with its closed March 2024 and what its
// GIA writes: interstate sales, a free-trade-area note, cattle from a rural property, a CT-e,
// electricity, an export and adjustment entries with refunds.
void addGiaDemo(Builder &b);

} // namespace erpdb
