#pragma once

#include "connection.h"

#include <string_view>

namespace db {

// Runs an anonymous PL/SQL block on a connection, with Oracle's atomicity: an unhandled error
// undoes the whole block and propagates; an error caught by EXCEPTION WHEN ... undoes only the
// failed statement. DML goes back through Connection::execute, procedure calls to
// db::Routines. Returns the row count of the last DML statement.
long long runBlock(Connection &conn, std::string_view block, const Binds &binds, Outs *outs);

} // namespace db
