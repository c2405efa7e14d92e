// The host program. Until the module can be loaded it opens the database through the engine
// and reports the connection.
#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/session.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

std::string defaultDatabase(const char *argv0) {
    std::error_code ec;
    auto exe = std::filesystem::canonical(argv0, ec);
    auto dir = ec ? std::filesystem::current_path() : exe.parent_path();
    return (dir.parent_path() / "demo.db").string();
}

} // namespace

int main(int argc, char **argv) {
    std::string path = defaultDatabase(argv[0]);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--database") == 0 && i + 1 < argc) {
            path = argv[++i];
        } else {
            std::fprintf(stderr, "usage: korva-host [--database FILE]\n");
            return 2;
        }
    }
    if (!std::filesystem::exists(path)) {
        std::fprintf(stderr, "korva-host: database file %s not found\n", path.c_str());
        return 1;
    }
    try {
        db::Handle h = db::Session::defaultSession().openHandle({"SERVER NAME=" + path});
        db::Database database;
        database.setDatabaseName("Data_Base");
        database.setHandle(h);
        db::Query q;
        q.setSql("SELECT USER USUARIO, SYSDATE AGORA FROM DUAL");
        q.open();
        std::printf("korva-host: connected to %s as %s at %s\n", path.c_str(),
                    q.fieldByName("USUARIO").asString().c_str(),
                    q.fieldByName("AGORA").asString().c_str());
        std::printf("korva-host: the assessment module is not built yet.\n");
        q.close();
        database.setHandle(0);
        db::Session::defaultSession().closeHandle(h);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "korva-host: %s\n", e.what());
        return 1;
    }
    return 0;
}
