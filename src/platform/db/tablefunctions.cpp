#include "tablefunctions.h"

#include "param.h"

namespace db {

TableFunctions &TableFunctions::instance() {
    static TableFunctions t;
    return t;
}

void TableFunctions::add(TableFunction f) {
    f.name = upper(f.name);
    for (auto &c : f.columns)
        c.name = upper(c.name);
    for (auto &existing : functions_)
        if (existing.name == f.name) {
            existing = std::move(f);
            ++generation_;
            return;
        }
    functions_.push_back(std::move(f));
    ++generation_;
}

} // namespace db
