#pragma once

#include "builders.h"

namespace erpdb {

// The demo's rows for block C of the EFD, added after its documents and assessments.
void addBlocoCDemo(Builder &b, db::Connection &c);
// Block C's stored header fields and the outgoing C197 parts, after every other demo row.
void addBlocoCCamposDemo(Builder &b, db::Connection &c);

} // namespace erpdb
