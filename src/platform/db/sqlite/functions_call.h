#pragma once

#include "../connection.h"
#include "../value.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

// Shared by the functions_*.cpp files: the argument readers and result writers every Oracle
// function uses, so the NULL and implicit-conversion rules live in one place.
namespace db::sqlite::detail {

// REAL results that are dates carry this subtype, so that TO_CHAR, || and NVL can still tell
// a date from a number within one expression (a value read from a table has lost it).
inline constexpr unsigned kDateSubtype = 'D';

class Call;
using Builtin = void (*)(Call &);

// What a registered function carries as its user data.
struct Binding {
    Builtin fn = nullptr;
    Connection *owner = nullptr;
};

class Call {
public:
    Call(sqlite3_context *ctx, int argc, sqlite3_value **argv)
        : ctx_(ctx), argc_(argc), argv_(argv) {}

    int count() const { return argc_; }
    // SQLITE_NULL for NULL and for the empty text, which Oracle does not have.
    int type(int i) const;
    bool null(int i) const { return type(i) == SQLITE_NULL; }
    bool anyNull() const;
    bool isDate(int i) const;
    sqlite3_value *raw(int i) const { return argv_[i]; }

    // Implicit conversions under the session rules; they throw ORA-01722 / ORA-01858.
    double number(int i) const;
    long long integer(int i) const; // the number cut toward zero
    std::string text(int i) const;
    DateTime date(int i) const;

    Connection &owner() const { return *static_cast<Binding *>(sqlite3_user_data(ctx_))->owner; }
    sqlite3 *db() const { return sqlite3_context_db_handle(ctx_); }
    sqlite3_context *context() const { return ctx_; }

    void resultNull();
    void resultText(std::string_view s); // '' -> NULL
    void resultInteger(long long v);
    void resultReal(double v);
    // An INTEGER when `integerInputs` and the value is integral, else REAL.
    void resultNumber(double v, bool integerInputs);
    void resultDate(DateTime d);
    void resultArgument(int i); // passes an argument through, type and subtype kept

private:
    sqlite3_context *ctx_;
    int argc_;
    sqlite3_value **argv_;
};

// Registers `fn` under `name` for `argc` arguments (-1: any number).
void addBuiltin(sqlite3 *db, Connection &owner, const char *name, int argc, Builtin fn,
                bool deterministic = true);

// Oracle's implicit number-to-text with the session's "," decimal: 1.5 -> "1,5", 0.5 -> ",5".
std::string numberText(double v);
// The UTF-8 characters of s (an invalid byte is a character by itself).
std::vector<std::string_view> characters(std::string_view s);

// A text stored into a DATE column, read as the session reads one (DD/MM/RRRR, an optional
// time); Oracle's error (ORA-01858, ORA-01847, ...) when it is no date.
DateTime storedDateText(std::string_view text);

void registerTextFunctions(sqlite3 *db, Connection &owner);
void registerConversionFunctions(sqlite3 *db, Connection &owner);
void registerStoreFunctions(sqlite3 *db, Connection &owner);

} // namespace db::sqlite::detail
