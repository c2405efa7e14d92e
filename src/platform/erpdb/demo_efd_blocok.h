#pragma once

#include "builders.h"

namespace erpdb {

// March 2024 of company 1 with block K: slaughter, deboning, offal, reprocessing, processing by
// an outside party, a transformation and the month-end stock; `depositante` is the entity whose
// warehouses hold stock.
void addEfdBlocoKDemo(db::Connection &conn, Builder &b, long depositante);

} // namespace erpdb
