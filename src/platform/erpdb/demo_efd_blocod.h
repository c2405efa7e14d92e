#pragma once

#include "builders.h"

namespace erpdb::detail {

// The demo's rows for block D of the EFD, added after the Sintegra demo's documents.
void addEfdBlocoDDemo(db::Connection &conn, Builder &b);

} // namespace erpdb::detail
