#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace db {

// Declared type of a field or a parameter.
enum class DataType { Unknown, Integer, Float, Text, Date, DateTime, Blob };

using Blob = std::vector<unsigned char>;

// A date-time counted in days since 30/12/1899 with the time as the fraction, as the ERP's
// clients have always held it; a date without time has no fraction.
struct DateTime {
    double days = 0;
    friend bool operator==(const DateTime &, const DateTime &) = default;
};

// One database value. Oracle has no empty text: an empty string is always held as Null.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(std::int64_t{v}) {}
    Value(long v) : v_(std::int64_t{v}) {}
    Value(long long v) : v_(std::int64_t{v}) {}
    Value(double v) : v_(v) {}
    Value(bool v) : v_(std::int64_t{v ? 1 : 0}) {}
    Value(const char *s) : Value(std::string(s)) {}
    Value(std::string s) {
        if (!s.empty())
            v_ = std::move(s);
    }
    Value(DateTime d) : v_(d) {}
    Value(Blob b) : v_(std::move(b)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isFloat() const { return std::holds_alternative<double>(v_); }
    bool isNumber() const { return isInteger() || isFloat(); }
    bool isText() const { return std::holds_alternative<std::string>(v_); }
    bool isDateTime() const { return std::holds_alternative<DateTime>(v_); }
    bool isBlob() const { return std::holds_alternative<Blob>(v_); }

    // Sets a text, reusing the held text's buffer (bulk reads fill one row over and over);
    // an empty text is Null.
    void setText(const char *data, std::size_t size) {
        if (size == 0) {
            v_ = std::monostate{};
        } else if (auto *s = std::get_if<std::string>(&v_)) {
            s->assign(data, size);
        } else {
            v_ = std::string(data, size);
        }
    }

    // The natural type of the held value (Unknown for Null).
    DataType type() const;

    // Conversions as the ERP's clients do them; they throw db::Error when the value cannot
    // be converted ("'abc' is not a valid floating point value").
    std::int64_t toInteger() const;
    double toFloat() const;
    DateTime toDateTime() const;
    // Numbers in the general number-to-text rule (no grouping, no trailing zeros, comma
    // decimal); dates "dd/mm/yyyy", followed by " hh:nn:ss" unless midnight; Null is "".
    std::string toString() const;
    const Blob &blob() const;

    friend bool operator==(const Value &, const Value &) = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string, DateTime, Blob> v_;
};

} // namespace db
