#pragma once

#include "efd/engine/motor.h"

#include <string>

// The dump of a layout's declaration, to read what a layout code writes and what it changes
// from the code it is declared over.
namespace efd {

// One line per step in walk order (block 0's points hold the steps the later blocks put
// there): block, depth, kind, code or name, field count, flags, counting, binds, label and
// the SQL's hash; then the tests and the named queries.
std::string DescreveLayout(const Layout &layout);

// Per step, in walk order: "+ path description" for a step only `layout` has, "- path" for one
// only `vizinho` has, "~ path members" for one whose members differ (SQL compared as text).
std::string DiferencaLayouts(const Layout &vizinho, const Layout &layout);

} // namespace efd
