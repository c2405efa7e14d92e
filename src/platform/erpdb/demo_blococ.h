#pragma once

#include "builders.h"

namespace erpdb {

// The demo's rows for block C of the EFD, added after its documents and assessments.
void addBlocoCDemo(Builder &b, db::Connection &c);

} // namespace erpdb
