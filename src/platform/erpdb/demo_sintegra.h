#pragma once

#include "builders.h"

#include "db/connection.h"

namespace erpdb::detail {

// The demonstration's rows for every Sintegra record (demo_sintegra.cpp).
void addSintegraDemo(db::Connection &conn, Builder &b);

} // namespace erpdb::detail
