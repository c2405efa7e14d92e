#include "numtext.h"

#include "ascii.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace db::numbers {

namespace {

// v as digits * 10^exponent, read from its 15-significant-digit text: that text is the
// decimal the user meant, the binary value only its nearest neighbour.
struct Decimal {
    bool negative = false;
    std::string digits; // no leading or trailing zeros; empty for zero
    int exponent = 0;
};

// Whole numbers below 10^15 need no decimal work; the fast paths of clean and toText use it.
bool isSmallWhole(double v) {
    return std::fabs(v) < 1e15 && v == std::trunc(v);
}

// The shortest fixed text that reads back as v, when it has at most 15 significant digits:
// then it is already the decimal the user meant. Returns the length, or 0.
size_t shortFixed(double v, char *buf, size_t size) {
    auto res = std::to_chars(buf, buf + size, v, std::chars_format::fixed);
    if (res.ec != std::errc())
        return 0;
    int significant = 0;
    bool leading = true;
    for (const char *p = buf; p < res.ptr; ++p) {
        if (*p < '0' || *p > '9')
            continue;
        if (leading && *p == '0')
            continue;
        leading = false;
        ++significant;
    }
    // Trailing zeros of a whole number are not significant.
    const char *end = res.ptr;
    if (std::find(static_cast<const char *>(buf), end, '.') == end)
        for (const char *p = end; p > buf && p[-1] == '0'; --p)
            --significant;
    return significant <= 15 ? static_cast<size_t>(res.ptr - buf) : 0;
}

Decimal toDecimal(double v) {
    Decimal d;
    if (v == 0 || !std::isfinite(v))
        return d;
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, 14);
    *res.ptr = '\0';
    const char *p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            d.digits += *p;
    d.exponent = std::atoi(p + 1) - 14;
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exponent;
    }
    return d;
}

double fromDecimal(const Decimal &d) {
    if (d.digits.empty())
        return 0;
    char buf[64];
    char *p = buf;
    if (d.negative)
        *p++ = '-';
    const size_t n = std::min(d.digits.size(), sizeof buf - 16);
    std::copy_n(d.digits.data(), n, p);
    p += n;
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, d.exponent + static_cast<int>(d.digits.size() - n)).ptr;
    double out = 0;
    std::from_chars(buf, p, out);
    return out;
}

// v already on the grid of `decimals` places (an amount as stored): k / 10^decimals when v is
// that quotient's nearest double, so its 15-digit text is k's digits; 0 otherwise. Bounded so
// that k keeps fewer than 15 digits.
bool onGrid(double v, int decimals, double &out) {
    static constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    if (decimals < 0 || decimals > 6 || !(std::fabs(v) < 1e8))
        return false;
    const double p = kPowers[decimals];
    const double s = v * p;
    const double k = std::nearbyint(s);
    // Off by less than the product's rounding: v is k / p's nearest double.
    if (std::fabs(s - k) > 3e-16 * std::fabs(s))
        return false;
    out = k == 0 ? 0.0 : k / p;
    return true;
}

// Keeps `decimals` places, rounding half away from zero when `round` is set.
double cut(double v, int decimals, bool round) {
    if (!std::isfinite(v))
        return v;
    if (double r; onGrid(v, decimals, r))
        return r;
    Decimal d = toDecimal(v);
    if (d.digits.empty())
        return 0.0;
    if (d.exponent >= -decimals)
        return fromDecimal(d); // already on the grid: only the noise goes
    const long long drop = -static_cast<long long>(decimals) - d.exponent;
    const long long keep = static_cast<long long>(d.digits.size()) - drop;
    bool up = false;
    std::string kept;
    if (keep >= 0) {
        kept = d.digits.substr(0, static_cast<size_t>(keep));
        up = round && d.digits[static_cast<size_t>(keep)] >= '5';
    }
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i)
            kept[static_cast<size_t>(i)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<size_t>(i)];
    }
    d.digits = kept;
    d.exponent = -decimals;
    const double r = fromDecimal(d);
    return r == 0 ? 0.0 : r; // no negative zero
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An integer part with optional "." grouping: "1234" or "1.234.567".
bool readIntegerPart(std::string_view s, std::string &digits) {
    if (s.find('.') == std::string_view::npos) {
        if (!allDigits(s))
            return false;
        digits += s;
        return true;
    }
    size_t start = 0;
    bool first = true;
    while (true) {
        const size_t dot = s.find('.', start);
        const std::string_view group =
            s.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (!allDigits(group) || group.empty() || (first && group.front() == '0') ||
            (first ? group.size() > 3 : group.size() != 3))
            return false;
        digits += group;
        first = false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

std::optional<double> readNumber(std::string_view text, bool lenientDot) {
    std::string_view s = trimBlanks(text);
    std::string out;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        if (s.front() == '-')
            out += '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    std::string_view exponent;
    if (lenientDot) {
        const size_t e = s.find_first_of("eE");
        if (e != std::string_view::npos) {
            exponent = s.substr(e + 1);
            s = s.substr(0, e);
            std::string_view digits = exponent;
            if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
                digits.remove_prefix(1);
            if (digits.empty() || !allDigits(digits))
                return std::nullopt;
        }
    }
    std::string_view intPart = s, fracPart;
    bool hasPoint = false;
    const size_t comma = s.find(',');
    if (comma != std::string_view::npos) {
        intPart = s.substr(0, comma);
        fracPart = s.substr(comma + 1);
        hasPoint = true;
    } else if (lenientDot) {
        const size_t dot = s.find('.');
        if (dot != std::string_view::npos && s.find('.', dot + 1) == std::string_view::npos &&
            (s.size() - dot - 1 != 3 || dot == 0 || s.front() == '0')) {
            intPart = s.substr(0, dot);
            fracPart = s.substr(dot + 1);
            hasPoint = true;
        }
    }
    if (intPart.empty() && fracPart.empty())
        return std::nullopt;
    if (!intPart.empty() && !readIntegerPart(intPart, out))
        return std::nullopt;
    if (intPart.empty())
        out += '0';
    if (hasPoint) {
        if (!allDigits(fracPart))
            return std::nullopt;
        out += '.';
        out += fracPart;
    }
    if (!exponent.empty()) {
        out += 'e';
        out += exponent;
    }
    return readPoint(out);
}

} // namespace

double roundDecimal(double v, int decimals) {
    return cut(v, decimals, true);
}
double truncDecimal(double v, int decimals) {
    return cut(v, decimals, false);
}

int decimalPlaces(double v) {
    // On the grid of six places, the places are six less k's trailing zeros.
    if (double r; v != 0 && onGrid(v, 6, r)) {
        auto k = static_cast<long long>(std::nearbyint(std::fabs(v) * 1e6));
        int places = 6;
        for (; places > 0 && k % 10 == 0; --places)
            k /= 10;
        return places;
    }
    const Decimal d = toDecimal(v);
    return d.digits.empty() ? 0 : std::max(0, -d.exponent);
}

namespace {

constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// v as n / 10^places with the fewest places (at most 9), when v is the double nearest that
// decimal and |n| < 10^15: the 15-digit reading of the slow path gives that same decimal.
bool exactDecimal(double v, std::int64_t &n, int &places) {
    for (int k = 0; k < 10; ++k) {
        const double scaled = v * kPowers[k];
        if (!(std::fabs(scaled) < 1e15))
            return false;
        const double whole = std::nearbyint(scaled);
        if (whole / kPowers[k] == v) {
            n = static_cast<std::int64_t>(whole);
            places = k;
            return true;
        }
    }
    return false;
}

// a + sign * b in whole units of the larger places, when both operands and the result are
// such decimals: the nearest double to the exact result, as the decimal path gives it.
std::optional<double> exactSum(double a, double b, int sign) {
    std::int64_t na = 0, nb = 0;
    int pa = 0, pb = 0;
    if (!exactDecimal(a, na, pa) || !exactDecimal(b, nb, pb))
        return std::nullopt;
    const int places = std::max(pa, pb);
    auto scale = [](int k) { return static_cast<std::int64_t>(kPowers[k]); };
    const __int128 sum = static_cast<__int128>(na) * scale(places - pa) +
                         sign * static_cast<__int128>(nb) * scale(places - pb);
    if (sum >= 1'000'000'000'000'000 || sum <= -1'000'000'000'000'000)
        return std::nullopt;
    return static_cast<double>(static_cast<std::int64_t>(sum)) / kPowers[places];
}

} // namespace

double add(double a, double b) {
    if (auto r = exactSum(a, b, 1))
        return *r;
    return roundDecimal(a + b, std::max(decimalPlaces(a), decimalPlaces(b)));
}

double subtract(double a, double b) {
    if (auto r = exactSum(a, b, -1))
        return *r;
    return roundDecimal(a - b, std::max(decimalPlaces(a), decimalPlaces(b)));
}

double clean(double v) {
    if (!std::isfinite(v) || isSmallWhole(v))
        return v;
    char buf[400];
    if (std::fabs(v) > 1e-300 && shortFixed(v, buf, sizeof buf))
        return v;
    return fromDecimal(toDecimal(v));
}

std::string toText(double v) {
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v < 0 ? "-Inf" : "Inf";
    if (isSmallWhole(v)) {
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        return std::string(buf, res.ptr);
    }
    if (std::fabs(v) >= 1e-6 && std::fabs(v) < 1e15) {
        char buf[64];
        if (size_t n = shortFixed(v, buf, sizeof buf)) {
            std::string out(buf, n);
            std::replace(out.begin(), out.end(), '.', ',');
            return out;
        }
    }
    const Decimal d = toDecimal(v);
    if (d.digits.empty())
        return "0";
    std::string out = d.negative ? "-" : "";
    const int len = static_cast<int>(d.digits.size());
    const int intDigits = len + d.exponent; // digits before the decimal point
    if (intDigits <= 0) {
        out += "0," + std::string(static_cast<size_t>(-intDigits), '0') + d.digits;
    } else if (d.exponent >= 0) {
        out += d.digits + std::string(static_cast<size_t>(d.exponent), '0');
    } else {
        out += d.digits.substr(0, static_cast<size_t>(intDigits)) + "," +
               d.digits.substr(static_cast<size_t>(intDigits));
    }
    return out;
}

std::optional<double> parse(std::string_view text) {
    return readNumber(text, true);
}

std::optional<double> parseSessionNumber(std::string_view text) {
    return readNumber(text, false);
}

namespace {

struct Section {
    std::string prefix, suffix;
    int minInt = 0, minFrac = 0, maxFrac = 0;
    bool grouping = false, hasDigits = false;
};

bool isPlaceholder(char c) {
    return c == '#' || c == '0' || c == ',' || c == '.';
}

// Splits on ';' outside quotes.
std::vector<std::string_view> splitSections(std::string_view mask) {
    std::vector<std::string_view> out;
    char quote = 0;
    size_t start = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            out.push_back(mask.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(mask.substr(start));
    return out;
}

Section readSection(std::string_view text) {
    Section s;
    char quote = 0;
    bool inNumber = false, afterNumber = false, afterPoint = false;
    int intPlaces = 0, firstZero = -1, fracPlaces = 0, lastFracZero = 0;
    std::string pending; // literals met inside the number part go after it
    for (char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                (inNumber || afterNumber ? pending : s.prefix) += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (isPlaceholder(c) && !afterNumber) {
            inNumber = s.hasDigits = true;
            if (c == '.') {
                afterPoint = true;
            } else if (c == ',') {
                if (!afterPoint)
                    s.grouping = true;
            } else if (afterPoint) {
                ++fracPlaces;
                if (c == '0')
                    lastFracZero = fracPlaces;
            } else {
                if (c == '0' && firstZero < 0)
                    firstZero = intPlaces;
                ++intPlaces;
            }
            continue;
        }
        if (inNumber)
            afterNumber = true;
        (afterNumber ? pending : s.prefix) += c;
    }
    s.suffix = pending;
    s.minInt = firstZero < 0 ? 0 : intPlaces - firstZero;
    s.maxFrac = fracPlaces;
    s.minFrac = lastFracZero;
    return s;
}

std::string formatSection(double absValue, const Section &s, bool minus) {
    std::string out = s.prefix;
    if (s.hasDigits) {
        std::string text = pointFixed(absValue, s.maxFrac);
        const size_t point = text.find('.');
        std::string intDigits = text.substr(0, point);
        std::string frac = point == std::string::npos ? "" : text.substr(point + 1);
        while (static_cast<int>(frac.size()) > s.minFrac && frac.back() == '0')
            frac.pop_back();
        if (intDigits == "0" && s.minInt == 0)
            intDigits.clear();
        if (static_cast<int>(intDigits.size()) < s.minInt)
            intDigits.insert(0, static_cast<size_t>(s.minInt) - intDigits.size(), '0');
        if (s.grouping) {
            for (int i = static_cast<int>(intDigits.size()) - 3; i > 0; i -= 3)
                intDigits.insert(static_cast<size_t>(i), 1, '.');
        }
        if (minus)
            out += '-';
        out += intDigits;
        if (!frac.empty())
            out += "," + frac;
    } else if (minus) {
        out += '-';
    }
    return out + s.suffix;
}

} // namespace

std::string formatMask(double v, std::string_view mask) {
    if (mask.empty())
        return toText(v);
    const std::vector<std::string_view> texts = splitSections(mask);
    const Section positive = readSection(texts[0]);
    const double rounded = roundDecimal(std::fabs(v), positive.maxFrac);
    if (rounded == 0 && texts.size() > 2 && !texts[2].empty())
        return formatSection(0, readSection(texts[2]), false);
    if (v < 0 && rounded != 0) {
        if (texts.size() > 1 && !texts[1].empty()) {
            const Section negative = readSection(texts[1]);
            return formatSection(roundDecimal(std::fabs(v), negative.maxFrac), negative, false);
        }
        return formatSection(rounded, positive, true);
    }
    return formatSection(rounded, positive, false);
}

namespace {

template <typename... Format> std::string pointText(double v, Format... format) {
    std::string out(64, '\0');
    for (;;) {
        const auto res = std::to_chars(out.data(), out.data() + out.size(), v, format...);
        if (res.ec == std::errc()) {
            out.resize(static_cast<size_t>(res.ptr - out.data()));
            return out;
        }
        out.resize(out.size() * 4);
    }
}

} // namespace

std::string pointFixed(double v, int places) {
    return pointText(v, std::chars_format::fixed, places);
}

std::string pointGeneral(double v, int significant) {
    return pointText(v, std::chars_format::general, significant);
}

std::optional<double> readPoint(std::string_view text) {
    double v = 0;
    const char *end = text.data() + text.size();
    const auto res = std::from_chars(text.data(), end, v);
    if (res.ec != std::errc() || res.ptr != end)
        return std::nullopt;
    return v;
}

std::optional<double> readPointPrefix(std::string_view text) {
    while (!text.empty() && ascii::isSpace(text.front()))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+' && (text.size() < 2 || text[1] != '-'))
        text.remove_prefix(1);
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec == std::errc::invalid_argument)
        return std::nullopt;
    return v;
}

} // namespace db::numbers
