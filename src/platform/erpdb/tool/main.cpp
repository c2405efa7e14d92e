// erpdb: builds stand-in database files.
//   erpdb schema <file>                      creates or upgrades the schema
//   erpdb demo <file>                        the demonstration database
//   erpdb generate <file> --seed N --documents N --items N [--year Y --month M --cases 0]
#include "erpdb/demo.h"
#include "erpdb/generator.h"
#include "erpdb/schema.h"
#include "erpdb/tool_arguments.h"

#include "db/error.h"
#include "db/session.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    const erpdb::ToolCommand command =
        erpdb::parseToolArguments(std::vector<std::string>(argv + 1, argv + argc));
    using Kind = erpdb::ToolCommand::Kind;
    if (command.kind == Kind::Help) {
        std::cout << erpdb::kToolUsage;
        return 0;
    }
    if (command.kind == Kind::Invalid) {
        std::cerr << "erpdb: " << command.error << "\n" << erpdb::kToolUsage;
        return 2;
    }
    try {
        auto &session = db::Session::defaultSession();
        // Only the commands that make a database may create its file.
        const bool creates = command.kind == Kind::Demo || command.kind == Kind::Generate;
        const db::Handle h = session.openHandle(
            {"SERVER NAME=" + command.file, "USER NAME=KORVA", creates ? "CREATE=1" : "CREATE=0"});
        db::Connection &conn = session.connection(h);
        if (command.kind == Kind::Schema)
            erpdb::createSchema(conn);
        else if (command.kind == Kind::Demo)
            erpdb::buildDemoDatabase(conn);
        else
            erpdb::generateMonth(conn, command.options);
        session.closeHandle(h);
    } catch (const std::exception &e) {
        std::cerr << "erpdb: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
