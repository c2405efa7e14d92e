#pragma once

#include "erpdb/generator.h"

#include <string>
#include <vector>

// The command line of the erpdb tool, read whole before any file is opened.
namespace erpdb {

struct ToolCommand {
    enum class Kind { Schema, Demo, Generate, Help, Invalid };
    Kind kind = Kind::Invalid;
    std::string file;
    GeneratorOptions options;
    // Why the line is invalid (an unknown option, a missing or bad value).
    std::string error;
};

// The arguments after the program's name. "--help" or "-h" anywhere asks for the usage; a file
// name starting with "-" is taken for a misplaced option.
ToolCommand parseToolArguments(const std::vector<std::string> &arguments);

extern const char *const kToolUsage;

} // namespace erpdb
