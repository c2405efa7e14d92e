#pragma once

#include <string>
#include <string_view>

namespace db::sqlite {

// Lower-case hex SHA-256 of `data`; role passwords are kept and compared only in this form.
std::string sha256Hex(std::string_view data);

} // namespace db::sqlite
