#include "generator.h"

#include "schema.h"

namespace erpdb {

void generateMonth(db::Connection &conn, const GeneratorOptions &) {
    createSchema(conn);
}

} // namespace erpdb
