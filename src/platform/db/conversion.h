#pragma once

#include <string>

namespace db {

// The refusal of a text that does not read as a date ("'x' não é uma data válida."), as
// db::Value::toDateTime throws it; for callers that check a text before storing it.
[[noreturn]] void refuseDate(const std::string &text);

} // namespace db
