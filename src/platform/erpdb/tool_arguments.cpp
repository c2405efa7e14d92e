#include "erpdb/tool_arguments.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace erpdb {

const char *const kToolUsage = R"(usage: erpdb schema <file>
       erpdb demo <file>
       erpdb generate <file> --seed N --documents N --items N [--year Y] [--month M] [--cases 0]
)";

namespace {

std::optional<long> wholeNumber(const std::string &text) {
    if (text.empty())
        return std::nullopt;
    errno = 0;
    char *end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < 0 || v > INT_MAX)
        return std::nullopt;
    return v;
}

ToolCommand invalid(std::string why) {
    ToolCommand c;
    c.error = std::move(why);
    return c;
}

} // namespace

ToolCommand parseToolArguments(const std::vector<std::string> &arguments) {
    for (const std::string &a : arguments)
        if (a == "--help" || a == "-h") {
            ToolCommand help;
            help.kind = ToolCommand::Kind::Help;
            return help;
        }
    if (arguments.empty())
        return invalid("no command");
    ToolCommand c;
    const std::string &command = arguments[0];
    if (command == "schema")
        c.kind = ToolCommand::Kind::Schema;
    else if (command == "demo")
        c.kind = ToolCommand::Kind::Demo;
    else if (command == "generate")
        c.kind = ToolCommand::Kind::Generate;
    else
        return invalid("unknown command " + command);
    if (arguments.size() < 2 || arguments[1].empty())
        return invalid("no file");
    if (arguments[1][0] == '-')
        return invalid("the file comes before the options: " + arguments[1]);
    c.file = arguments[1];

    if (c.kind != ToolCommand::Kind::Generate) {
        if (arguments.size() > 2)
            return invalid("unexpected argument " + arguments[2]);
        return c;
    }
    struct Option {
        const char *name;
        long min, max;
        void (*set)(GeneratorOptions &, long);
    };
    static const Option options[] = {
        {"--seed", 0, INT_MAX,
         [](GeneratorOptions &o, long v) { o.seed = static_cast<unsigned>(v); }},
        {"--documents", 0, INT_MAX,
         [](GeneratorOptions &o, long v) { o.documents = static_cast<int>(v); }},
        {"--items", 1, INT_MAX,
         [](GeneratorOptions &o, long v) { o.itemsPerDocument = static_cast<int>(v); }},
        {"--year", kFirstGeneratedYear, kLastGeneratedYear,
         [](GeneratorOptions &o, long v) { o.year = static_cast<int>(v); }},
        {"--month", 1, 12, [](GeneratorOptions &o, long v) { o.month = static_cast<int>(v); }},
        {"--cases", 0, 1, [](GeneratorOptions &o, long v) { o.everyCase = v == 1; }},
    };
    // The tool's month holds every case unless told "--cases 0".
    c.options.everyCase = true;
    for (size_t i = 2; i < arguments.size(); i += 2) {
        const std::string &name = arguments[i];
        const Option *option = nullptr;
        for (const Option &o : options)
            if (name == o.name)
                option = &o;
        if (!option)
            return invalid("unknown option " + name);
        if (i + 1 >= arguments.size())
            return invalid(name + " needs a value");
        const std::optional<long> v = wholeNumber(arguments[i + 1]);
        if (!v || *v < option->min || *v > option->max)
            return invalid("bad value for " + name + ": " + arguments[i + 1]);
        option->set(c.options, *v);
    }
    return c;
}

} // namespace erpdb
