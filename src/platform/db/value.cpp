#include "value.h"

#include "datetime.h"
#include "error.h"
#include "numtext.h"

#include <charconv>
#include <cmath>

namespace db {

namespace {

template <class... F> struct Visitor : F... { using F::operator()...; };

std::int64_t floatToInteger(double v) {
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
        throw Error("'" + numbers::toText(v) + "' is not a valid integer value");
    // A value within binary noise of an integer is that integer; anything else is cut.
    const double nearest = std::round(v);
    if (std::fabs(v - nearest) < 1e-9)
        return std::llround(v);
    return static_cast<std::int64_t>(std::trunc(v));
}

} // namespace

DataType Value::type() const {
    return std::visit(Visitor{[](std::monostate) { return DataType::Unknown; },
                              [](std::int64_t) { return DataType::Integer; },
                              [](double) { return DataType::Float; },
                              [](const std::string &) { return DataType::Text; },
                              [](DateTime) { return DataType::DateTime; },
                              [](const Blob &) { return DataType::Blob; }},
                      v_);
}

std::int64_t Value::toInteger() const {
    return std::visit(
        Visitor{[](std::monostate) -> std::int64_t { return 0; }, [](std::int64_t v) { return v; },
                [](double v) { return floatToInteger(v); },
                [](const std::string &s) -> std::int64_t {
                    std::string_view t = s;
                    while (!t.empty() && t.front() == ' ')
                        t.remove_prefix(1);
                    while (!t.empty() && t.back() == ' ')
                        t.remove_suffix(1);
                    if (!t.empty() && t.front() == '+')
                        t.remove_prefix(1);
                    std::int64_t v = 0;
                    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
                    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
                        throw Error("'" + s + "' is not a valid integer value");
                    return v;
                },
                [](DateTime d) { return floatToInteger(std::trunc(d.days)); },
                [](const Blob &) -> std::int64_t {
                    throw Error("A blob is not a valid integer value");
                }},
        v_);
}

double Value::toFloat() const {
    return std::visit(Visitor{[](std::monostate) { return 0.0; },
                              [](std::int64_t v) { return static_cast<double>(v); },
                              [](double v) { return v; },
                              [](const std::string &s) {
                                  if (auto v = numbers::parse(s))
                                      return *v;
                                  throw Error("'" + s + "' is not a valid floating point value");
                              },
                              [](DateTime d) { return d.days; },
                              [](const Blob &) -> double {
                                  throw Error("A blob is not a valid floating point value");
                              }},
                      v_);
}

DateTime Value::toDateTime() const {
    return std::visit(
        Visitor{[](std::monostate) { return DateTime{}; },
                [](std::int64_t v) { return DateTime{static_cast<double>(v)}; },
                [](double v) { return DateTime{v}; },
                [](const std::string &s) {
                    if (auto d = dates::parse(s))
                        return *d;
                    throw Error("'" + s + "' is not a valid date");
                },
                [](DateTime d) { return d; },
                [](const Blob &) -> DateTime { throw Error("A blob is not a valid date"); }},
        v_);
}

std::string Value::toString() const {
    return std::visit(Visitor{[](std::monostate) { return std::string(); },
                              [](std::int64_t v) { return std::to_string(v); },
                              [](double v) { return numbers::toText(v); },
                              [](const std::string &s) { return s; },
                              [](DateTime d) { return dates::format(d); },
                              [](const Blob &b) { return std::string(b.begin(), b.end()); }},
                      v_);
}

const Blob &Value::blob() const {
    if (const Blob *b = std::get_if<Blob>(&v_))
        return *b;
    throw Error("Value is not a blob");
}

} // namespace db
