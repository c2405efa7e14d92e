#pragma once

struct sqlite3;

namespace db {
class Connection;
}

namespace db::sqlite {

// Registers every db::TableFunctions entry as an eponymous virtual table named by mangle().
void registerTableFunctions(sqlite3 *db, Connection &owner);

} // namespace db::sqlite
