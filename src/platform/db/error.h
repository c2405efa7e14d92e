#pragma once

#include <stdexcept>
#include <string>

namespace db {

// Every failure of the engine or of the database it talks to. The text is the database's own.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string &message) : std::runtime_error(message) {}
};

} // namespace db
