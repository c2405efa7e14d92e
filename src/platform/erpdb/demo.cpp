#include "demo.h"

#include "schema.h"

namespace erpdb {

void buildDemoDatabase(db::Connection &conn) {
    createSchema(conn);
}

} // namespace erpdb
