#pragma once

#include <functional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_value;
struct sqlite3_context;
struct sqlite3_stmt;

namespace db {
class Connection;
class Value;
} // namespace db

// SQL functions that give SQLite Oracle's results (see docs/sql-dialect.md).
namespace db::sqlite {

// Registers the built-in Oracle functions on a connection: ora_add, ora_sub, ora_div,
// ora_concat, ora_sysdate, ora_user, ora_nextval, ora_currval, SUM, ROUND, TRUNC, TO_CHAR,
// TO_DATE, TO_NUMBER, NVL, NVL2, DECODE, ... `owner` is the engine connection the functions
// belong to (for USER, the package state and re-entrant calls).
void registerBuiltins(sqlite3 *db, Connection &owner);

// A SQLite value as the engine's (REAL stays Float: dates are not told apart here).
Value valueOf(sqlite3_value *v);
// Sets a function's result; a date-time becomes REAL days marked as a date.
void setResult(sqlite3_context *ctx, const Value &v);

// The increment of one sequence and the read of the value it left, prepared once.
struct SequenceStatements {
    sqlite3_stmt *next = nullptr;
    sqlite3_stmt *value = nullptr;
    SequenceStatements() = default;
    SequenceStatements(const SequenceStatements &) = delete;
    SequenceStatements &operator=(const SequenceStatements &) = delete;
    ~SequenceStatements();
};
using SequenceStatementCache = std::unordered_map<std::string, SequenceStatements>;

// Registers every function of db::Routines under its mangled name.
void registerRoutines(sqlite3 *db, Connection &owner);

// The server clock as SYSDATE gives it: the local clock plus an offset that tests can set,
// always in whole seconds.
void setServerClockOffsetSeconds(long long seconds);
long long serverClockOffsetSeconds();

} // namespace db::sqlite
