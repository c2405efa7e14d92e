// What a typed column keeps of a stored value, as Oracle keeps it: NUMBER(p,s) rounds to its
// scale and refuses more integer digits than it has, VARCHAR2(n) and CHAR(n) refuse a longer
// text. The translator wraps every value an INSERT or UPDATE stores into such a column.
#include "../datetime.h"
#include "../error.h"
#include "../numtext.h"
#include "functions_call.h"

#include <array>
#include <cmath>

namespace db::sqlite::detail {

namespace {

constexpr std::array<double, 23> kPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double power10(int n) {
    if (n >= 0 && n < static_cast<int>(kPowers.size()))
        return kPowers[static_cast<size_t>(n)];
    return std::pow(10.0, n);
}

[[noreturn]] void tooPrecise(Call &c) {
    throw Error("ORA-01438: value larger than specified precision allowed for this column (" +
                c.text(3) + ")");
}

// v rounded half away from zero to `scale` places, as roundDecimal does it. Most stored values
// need no decimal work: when v * 10^s is clearly off the half-way mark (by more than the noise
// of v and of its 15-digit reading) its nearest whole k gives the result, k / 10^s being the
// nearest double to that decimal.
double onScale(double v, int scale) {
    if (scale >= 0 && scale < static_cast<int>(kPowers.size())) {
        const double p = kPowers[static_cast<size_t>(scale)];
        const double k = v * p;
        if (std::fabs(k) < 1e15) {
            const double whole = std::round(k);
            const double offHalf = std::fabs(std::fabs(k - whole) - 0.5);
            if (offHalf > std::fabs(k) * 1e-13 + 1e-12) {
                const double r = whole / p;
                return r == 0 ? 0.0 : r;
            }
        }
    }
    return numbers::roundDecimal(v, scale);
}

// ora_number(value, precision, scale, column)
void storeNumber(Call &c) {
    if (c.null(0))
        return c.resultNull();
    const int precision = static_cast<int>(sqlite3_value_int(c.raw(1)));
    const int scale = static_cast<int>(sqlite3_value_int(c.raw(2)));
    const double limit = power10(precision - scale);
    const int type = c.type(0);
    if (type == SQLITE_BLOB)
        return c.resultArgument(0);
    if (type == SQLITE_INTEGER && scale >= 0) {
        const long long n = sqlite3_value_int64(c.raw(0));
        if (std::fabs(static_cast<double>(n)) >= limit)
            tooPrecise(c);
        return c.resultInteger(n);
    }
    // A text reads with the session's rules (ORA-01722 when it is no number).
    const double v = onScale(c.number(0), scale);
    if (!std::isfinite(v) || std::fabs(v) >= limit)
        tooPrecise(c);
    if (scale <= 0 && std::fabs(v) < 9e18)
        return c.resultInteger(static_cast<long long>(v));
    c.resultReal(v);
}

// ora_text(value, length, fixed, column): numbers and dates become Oracle's text of them.
void storeText(Call &c) {
    if (c.null(0))
        return c.resultNull();
    if (c.type(0) == SQLITE_BLOB)
        return c.resultArgument(0);
    const long long length = sqlite3_value_int64(c.raw(1));
    const bool fixed = sqlite3_value_int(c.raw(2)) != 0;
    const bool asIs = c.type(0) == SQLITE_TEXT;
    std::string converted;
    if (!asIs)
        converted = c.text(0);
    const std::string_view text =
        asIs ? std::string_view(reinterpret_cast<const char *>(sqlite3_value_text(c.raw(0))),
                                static_cast<size_t>(sqlite3_value_bytes(c.raw(0))))
             : std::string_view(converted);
    // Characters, not bytes: the ERP's databases hold one byte a character.
    long long count = 0;
    for (unsigned char ch : text)
        count += (ch & 0xC0) != 0x80;
    if (count > length)
        throw Error("ORA-12899: value too large for column " + c.text(3) + " (actual: " +
                    std::to_string(count) + ", maximum: " + std::to_string(length) + ")");
    if (fixed && count < length) {
        std::string padded(text);
        padded.append(static_cast<size_t>(length - count), ' ');
        return c.resultText(padded);
    }
    if (asIs)
        return c.resultArgument(0);
    c.resultText(text);
}

// Days since 30/12/1899 of 01/01/0001 and of 01/01/10000: a DATE holds years 1 to 9999.
constexpr double kFirstDay = -693593, kPastLastDay = 2958466;

// ora_date(value, column): a date, or a text the session reads as one; any other text is
// refused as Oracle refuses it, and so is a day outside the years a DATE holds.
void storeDate(Call &c) {
    if (c.null(0))
        return c.resultNull();
    const int type = c.type(0);
    if (type == SQLITE_BLOB)
        throw Error("ORA-00932: inconsistent datatypes: expected DATE got BLOB");
    const double days =
        type == SQLITE_TEXT ? storedDateText(c.text(0)).days : sqlite3_value_double(c.raw(0));
    if (!std::isfinite(days) || days < kFirstDay || days >= kPastLastDay)
        throw Error("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    c.resultDate(DateTime{days});
}

// ora_finite(value): an unsized NUMBER holds no infinity (SQLite turns NaN into NULL).
void storeFinite(Call &c) {
    if (c.type(0) == SQLITE_FLOAT && !std::isfinite(sqlite3_value_double(c.raw(0))))
        throw Error("ORA-01426: numeric overflow");
    c.resultArgument(0);
}

} // namespace

void registerStoreFunctions(sqlite3 *db, Connection &owner) {
    addBuiltin(db, owner, "ora_number", 4, storeNumber);
    addBuiltin(db, owner, "ora_text", 4, storeText);
    addBuiltin(db, owner, "ora_store_date", 2, storeDate);
    addBuiltin(db, owner, "ora_finite", 1, storeFinite);
}

} // namespace db::sqlite::detail
