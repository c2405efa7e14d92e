#pragma once

#include "builders.h"

#include "db/connection.h"

namespace erpdb {

// March 2015 of company 1, closed, for the layout 009 writer (block K from the plant's orders,
// a product with a technical sheet, own and a depositor's stock); March 2014, closed, for the
// 008 writer (a reversed ST credit, an export of February). Each has an NFC-e. `contador`
// holds the accountant's columns of an assessment.
void addEfd2015Demo(db::Connection &c, Builder &b, const Columns &contador);

} // namespace erpdb
