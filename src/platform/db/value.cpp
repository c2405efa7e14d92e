#include "value.h"

#include "conversion.h"
#include "datetime.h"
#include "error.h"
#include "numtext.h"

#include <charconv>
#include <cmath>

namespace db {

namespace {

template <class... F> struct Visitor : F... { using F::operator()...; };

// What a user reads when a typed or stored text does not convert; the quoted text is as given.
[[noreturn]] void notA(const std::string &quoted, const char *what) {
    throw Error("'" + quoted + "' não é " + what + ".");
}
constexpr const char *kInteger = "um número inteiro válido";
constexpr const char *kNumber = "um valor numérico válido";
constexpr const char *kDate = "uma data válida";

std::int64_t floatToInteger(double v) {
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
        notA(numbers::toText(v), kInteger);
    // A value within binary noise of an integer is that integer; anything else is cut.
    const double nearest = std::round(v);
    if (std::fabs(v - nearest) < 1e-9)
        return std::llround(v);
    return static_cast<std::int64_t>(std::trunc(v));
}

} // namespace

void refuseDate(const std::string &text) {
    notA(text, kDate);
}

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
                        notA(s, kInteger);
                    return v;
                },
                [](DateTime d) { return floatToInteger(std::trunc(d.days)); },
                [](const Blob &) -> std::int64_t {
                    throw Error("Um valor binário não é um número inteiro válido.");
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
                                  notA(s, kNumber);
                              },
                              [](DateTime d) { return d.days; },
                              [](const Blob &) -> double {
                                  throw Error("Um valor binário não é um valor numérico válido.");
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
                    refuseDate(s);
                },
                [](DateTime d) { return d; },
                [](const Blob &) -> DateTime {
                    throw Error("Um valor binário não é uma data válida.");
                }},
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
