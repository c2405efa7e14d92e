// erpdb: builds stand-in database files.
//   erpdb schema <file>                      creates or upgrades the schema
//   erpdb demo <file>                        the demonstration database
//   erpdb generate <file> --seed N --documents N --items N [--year Y --month M]
#include "erpdb/demo.h"
#include "erpdb/generator.h"
#include "erpdb/schema.h"

#include "db/error.h"
#include "db/session.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: erpdb schema <file>\n"
                 "       erpdb demo <file>\n"
                 "       erpdb generate <file> --seed N --documents N --items N "
                 "[--year Y] [--month M]\n";
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3)
        return usage();
    const std::string command = argv[1], file = argv[2];
    try {
        auto &session = db::Session::defaultSession();
        // Only the commands that make a database may create its file.
        const bool creates = command == "demo" || command == "generate";
        const db::Handle h = session.openHandle(
            {"SERVER NAME=" + file, "USER NAME=KORVA", creates ? "CREATE=1" : "CREATE=0"});
        db::Connection &conn = session.connection(h);
        if (command == "schema") {
            erpdb::createSchema(conn);
        } else if (command == "demo") {
            erpdb::buildDemoDatabase(conn);
        } else if (command == "generate") {
            erpdb::GeneratorOptions o;
            for (int i = 3; i + 1 < argc; i += 2) {
                const std::string opt = argv[i];
                const long v = std::strtol(argv[i + 1], nullptr, 10);
                if (opt == "--seed")
                    o.seed = static_cast<unsigned>(v);
                else if (opt == "--documents")
                    o.documents = static_cast<int>(v);
                else if (opt == "--items")
                    o.itemsPerDocument = static_cast<int>(v);
                else if (opt == "--year")
                    o.year = static_cast<int>(v);
                else if (opt == "--month")
                    o.month = static_cast<int>(v);
                else
                    return usage();
            }
            erpdb::generateMonth(conn, o);
        } else {
            return usage();
        }
        session.closeHandle(h);
    } catch (const std::exception &e) {
        std::cerr << "erpdb: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
