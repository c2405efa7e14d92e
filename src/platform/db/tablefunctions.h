#pragma once

#include "connection.h"
#include "value.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// A function read as a table, as SQL writes TABLE(schema.package.fn(args)) in FROM.
struct TableFunction {
    using Rows = std::vector<std::vector<Value>>;
    std::string name;                // "SCHEMA.PACKAGE.FN", upper case
    std::vector<ColumnInfo> columns; // the rows' columns, in order
    int argc = 0;
    // Trailing arguments may be left out down to this many (-1: all are needed); the function
    // then gets only those given and applies its defaults.
    int minArgc = -1;
    std::function<Rows(Connection &, const std::vector<Value> &args)> fn;
};

// Process-wide, like db::Routines: connections opened or used after a registration see it.
class TableFunctions {
public:
    static TableFunctions &instance();
    void add(TableFunction f);
    const std::vector<TableFunction> &all() const { return functions_; }
    unsigned generation() const { return generation_; }

private:
    std::vector<TableFunction> functions_;
    unsigned generation_ = 0;
};

} // namespace db
