#pragma once

#include "builders.h"

namespace erpdb {

// What the demonstration's own builder made that the EFD rows refer to.
struct DemoIds {
    Columns contador; // the accountant's columns of an assessment
    long outrosCreditos = 0;
    long acougue = 0, importador = 0;
    int costela = 0, alcatra = 0; // materials
};

// The rows of the EFD's blocks E and 1 (exports, producers' cities, a card receipt, a
// contingency run) and December 2023 of company 1, closed, for layout 017.
void addEfdBlocosE1Demo(db::Connection &conn, Builder &b, const DemoIds &ids);

} // namespace erpdb
