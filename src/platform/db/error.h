#pragma once

#include <stdexcept>
#include <string>

namespace db {

// Every failure of the engine or of the database it talks to. The text is the database's own.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string &message) : std::runtime_error(message) {}
};

// A commit that failed: the whole transaction was rolled back, so nothing of it is saved and
// no exception handler of a block may carry on as if it were.
class TransactionRolledBack : public Error {
public:
    using Error::Error;
};

} // namespace db
