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

// A save or a check over a row that another connection changed or deleted since it was read.
class RecordChanged : public Error {
public:
    RecordChanged() : Error("Record changed by another user") {}
};

} // namespace db
