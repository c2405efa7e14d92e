#pragma once

#include "builders.h"

namespace erpdb {

// March 2012, September 2012 and March 2013 of company 1, closed, for the layout 005, 006 and
// 007 writers: each with a sale of picanha to a meat shop of Campo Grande; 2013's accounting
// office has an e-mail. `contador` holds the accountant's columns of an assessment.
void addEfd2012Demo(Builder &b, const Columns &contador);

} // namespace erpdb
