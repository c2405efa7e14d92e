#pragma once

#include "builders.h"

namespace erpdb {

// March 2016 of company 1, open, for the layout 010 writer: a purchase of an item without NCM,
// sales to consumers of two other states (DIFAL with and without FCP), outside processing, own
// and third parties' stock and an aggregated asset; March 2017, open, for the 011 writer: a
// purchase in boxes, a consumer sale, outside processing of a table of origin "B" and a note of
// a CF-e SAT, among others. Both write block K whole. `contador` holds the accountant's columns
// of an assessment.
void addEfd2016Demo(Builder &b, const Columns &contador);

} // namespace erpdb
