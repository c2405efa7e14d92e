#pragma once

#include "efd/engine/motor.h"

#include <cstddef>
#include <string>
#include <string_view>

// The dump of a layout's declaration, to read what a layout code writes and what it changes
// from the code it is declared over.
namespace efd {

// One line per step in walk order (block 0's points hold the steps the later blocks put
// there): block, depth, kind, code or name, field count, flags, counting, binds, label and
// the SQL's hash; then the tests and the named queries.
std::string DescreveLayout(const Layout &layout);

// Per step, in walk order: "+ path description" for a step only `layout` has, "- path" for one
// only `vizinho` has, "~ path members" for one whose members differ, each change under it,
// indented: a query as the unified difference of its text, any other member before and after.
// `vizinho` may be any code, not only the one `layout` is declared over.
std::string DiferencaLayouts(const Layout &vizinho, const Layout &layout);

// The queries of every step of a code or name (a record, a pre-pass, a block's opener or
// closer, a named query), each after its path and binds as SQL comments: its own query and,
// for a merge walk, the merged one; empty when no step has that name.
std::string SqlDoRegistro(const Layout &layout, const std::string &codigo);

// The unified difference of two texts by lines, as diff -u prints its hunks: "@@ -a,n +b,m @@",
// then the changed lines ('-' and '+') among `contexto` kept lines (' ') on each side; changes
// closer than twice the context share a hunk. Empty when the lines are the same.
std::string DiferencaUnificada(std::string_view antes, std::string_view depois,
                               std::size_t contexto = 3);

} // namespace efd
