#include "erpdb/tool_arguments.h"

#include "executa.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using erpdb::ToolCommand;
using Kind = erpdb::ToolCommand::Kind;

TEST(ToolArguments, TheLineIsReadWholeBeforeAnythingIsOpened) {
    struct Case {
        std::vector<std::string> args;
        Kind kind;
        std::string error;
    } cases[] = {
        {{"generate", "--help"}, Kind::Help, ""},
        {{"--help"}, Kind::Help, ""},
        {{"demo", "x.db", "-h"}, Kind::Help, ""},
        {{}, Kind::Invalid, "no command"},
        {{"build", "x.db"}, Kind::Invalid, "unknown command build"},
        {{"schema"}, Kind::Invalid, "no file"},
        {{"generate", "--seed", "3"}, Kind::Invalid, "the file comes before the options: --seed"},
        {{"schema", "x.db", "extra"}, Kind::Invalid, "unexpected argument extra"},
        {{"generate", "x.db", "--sed", "3"}, Kind::Invalid, "unknown option --sed"},
        {{"generate", "x.db", "--seed"}, Kind::Invalid, "--seed needs a value"},
        {{"generate", "x.db", "--documents", "10k"},
         Kind::Invalid,
         "bad value for --documents: 10k"},
        {{"generate", "x.db", "--month", "13"}, Kind::Invalid, "bad value for --month: 13"},
        {{"generate", "x.db", "--items", "0"}, Kind::Invalid, "bad value for --items: 0"},
        {{"generate", "x.db", "--year", "2008"}, Kind::Invalid, "bad value for --year: 2008"},
        {{"generate", "x.db", "--year", "2025"}, Kind::Invalid, "bad value for --year: 2025"},
        {{"generate", "x.db", "--cases", "2"}, Kind::Invalid, "bad value for --cases: 2"},
        {{"demo", "x.db"}, Kind::Demo, ""},
        {{"generate", "x.db"}, Kind::Generate, ""},
    };
    for (const Case &c : cases) {
        std::string line;
        for (const auto &a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const ToolCommand got = erpdb::parseToolArguments(c.args);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.error, c.error);
    }
}

TEST(ToolArguments, GenerateTakesEveryOption) {
    const ToolCommand c =
        erpdb::parseToolArguments({"generate", "m.db", "--seed", "7", "--documents", "250",
                                   "--items", "3", "--year", "2023", "--month", "12"});
    ASSERT_EQ(c.kind, Kind::Generate);
    EXPECT_EQ(c.file, "m.db");
    EXPECT_EQ(c.options.seed, 7u);
    EXPECT_EQ(c.options.documents, 250);
    EXPECT_EQ(c.options.itemsPerDocument, 3);
    EXPECT_EQ(c.options.year, 2023);
    EXPECT_EQ(c.options.month, 12);
    // The tool's month holds every case; "--cases 0" the ordinary notes alone.
    EXPECT_TRUE(c.options.everyCase);
    EXPECT_FALSE(erpdb::parseToolArguments({"generate", "m.db", "--cases", "0"}).options.everyCase);
}

// The tool itself: the usage for a help or a bad line, and no database file either way.
TEST(ToolArguments, TheToolPrintsTheUsageAndCreatesNothing) {
    const fs::path dir = fs::temp_directory_path() / ("erpdb_tool_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {{{"generate", "--help"}, 0},
                 {{"generate", "-x", "--seed", "1"}, 2},
                 {{"generate", "out.db", "--sed", "1"}, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[1]);
        Programa tool{.pasta = dir.string()};
        tool.argumentos = {ERPDB_TOOL};
        tool.argumentos.insert(tool.argumentos.end(), c.args.begin(), c.args.end());
        const Executado r = executaPrograma(tool);
        EXPECT_EQ(r.codigo, c.status);
        EXPECT_NE(r.saida.find("usage: erpdb schema <file>"), std::string::npos) << r.saida;
        EXPECT_TRUE(fs::is_empty(dir));
    }
    fs::remove_all(dir);
}
