#pragma once

#include "builders.h"

namespace erpdb {

// March 2021 and March 2020 of company 1, open, with block K on and complete: a product stocked
// in an own and in a third party's warehouse, a material with two products, a product with a
// technical sheet, a supplier named with 70 characters, a coupon paid by credit and by debit
// card, a sale and warehouse stock of company 2, closed joint-production orders (two groups in
// 2021, one in 2020). `cliente` buys; `depositante` holds the third party's warehouse.
void addEfd306Demo(db::Connection &conn, Builder &b, const Columns &contador, long cliente);

} // namespace erpdb
