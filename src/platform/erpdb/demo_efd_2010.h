#pragma once

#include "builders.h"

namespace erpdb {

// March 2010 of company 1, closed, for the layout 003 writer: the exercise of 2010, categories
// of its own with the record flags, a purchase of another's issue and a sale, and the ICMS
// assessment of their totals. `contador` holds the accountant's columns of an assessment.
void addEfd2010Demo(Builder &b, const Columns &contador);
// March 2009 of company 1, closed, for the layout 002 writer: the exercise of 2009, its own
// categories, a purchase of another's issue with a text and two sales to the participants of
// 2010 (after them).
void addEfd2009Demo(Builder &b, const Columns &contador);

} // namespace erpdb
