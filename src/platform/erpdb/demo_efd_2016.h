#pragma once

#include "builders.h"

namespace erpdb {

// March 2016 of company 1, open, for the layout 010 writer: a purchase of an item without NCM
// and sales to consumers of two other states (DIFAL with and without FCP); March 2017, open,
// for the 011 writer: a purchase in boxes and a consumer sale. `contador` holds the
// accountant's columns of an assessment.
void addEfd2016Demo(Builder &b, const Columns &contador);

} // namespace erpdb
