#pragma once

#include "builders.h"

namespace erpdb {

// March 2011 of company 1, closed, for the layout 004 writer (the first generation): its own
// categories with the record flags, a purchase with its complementary text, sales (one of them
// on a fiscal coupon, one cancelled, one with IPI and ICMS ST), a voided NF-e number, a freight
// document, the ICMS, ST and IPI assessments and the exercise of 2011. `contador` holds the
// accountant's columns of an assessment.
void addEfd2011Demo(Builder &b, const Columns &contador);

} // namespace erpdb
