#include "ie/ie.h"

#include "db/ascii.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>

namespace ie {
namespace {

// A registration reduced to its digits. Only São Paulo's rural producers carry a letter, "P",
// in front of the digits; every other rule rejects it.
struct Number {
    std::string digits;
    bool producer = false;

    std::size_t size() const { return digits.size(); }
    int at(std::size_t i) const { return digits[i] - '0'; }
    bool startsWith(std::initializer_list<std::string_view> prefixes) const {
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&](std::string_view p) { return digits.starts_with(p); });
    }
};

std::optional<Number> parse(std::string_view text) {
    Number number;
    for (char c : text) {
        if (c == '.' || c == '-' || c == '/' || c == ' ' || c == '\t')
            continue;
        if (db::ascii::isDigit(c)) {
            number.digits += c;
        } else if ((c == 'P' || c == 'p') && number.digits.empty() && !number.producer) {
            number.producer = true;
        } else {
            return std::nullopt;
        }
    }
    return number;
}

// Sum of the first `count` digits, weighted from the left by `weights`.
int weighted(const Number &n, std::size_t count, std::initializer_list<int> weights) {
    int sum = 0;
    std::size_t i = 0;
    for (int w : weights) {
        if (i == count)
            break;
        sum += n.at(i++) * w;
    }
    return sum;
}

// Weights count+1, count, ..., 2 from the left: the most common layout.
int descending(const Number &n, std::size_t count, std::size_t from = 0) {
    int sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += n.at(from + i) * static_cast<int>(count + 1 - i);
    return sum;
}

// Weights 2, 3, ..., top from the right, starting again at 2 after top.
int cyclic(const Number &n, std::size_t count, int top) {
    int sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum +=
            n.at(i) * (2 + static_cast<int>((count - 1 - i) % static_cast<std::size_t>(top - 1)));
    return sum;
}

// 11 minus the remainder, where remainders 0 and 1 give 0.
int mod11(int sum) {
    int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// 11 minus the remainder, where 10 and 11 lose their ten (Pernambuco's old form, Rondônia).
int mod11LessTen(int sum) {
    int d = 11 - sum % 11;
    return d >= 10 ? d - 10 : d;
}

int mod10(int sum) {
    return (10 - sum % 10) % 10;
}

// Nine digits, eight weighted 9..2, digit by mod11: the rule of most states.
bool nineByMod11(const Number &n) {
    return n.size() == 9 && n.at(8) == mod11(descending(n, 8));
}

bool ac(const Number &n) {
    return n.size() == 13 && n.startsWith({"01"}) && n.at(11) == mod11(cyclic(n, 11, 9)) &&
           n.at(12) == mod11(cyclic(n, 12, 9));
}

bool al(const Number &n) {
    if (n.size() != 9 || !n.startsWith({"24"}))
        return false;
    int d = descending(n, 8) * 10 % 11;
    return n.at(8) == (d == 10 ? 0 : d);
}

bool ap(const Number &n) {
    if (n.size() != 9 || !n.startsWith({"03"}))
        return false;
    // The number ranges carry a constant added to the sum and the digit used when 11 - r is 11.
    long base = std::stol(n.digits.substr(0, 8));
    int p = 0, dElevens = 0;
    if (base <= 3017000) {
        p = 5;
    } else if (base <= 3019022) {
        p = 9;
        dElevens = 1;
    }
    int d = 11 - (p + descending(n, 8)) % 11;
    if (d == 10)
        d = 0;
    else if (d == 11)
        d = dElevens;
    return n.at(8) == d;
}

bool am(const Number &n) {
    if (n.size() != 9)
        return false;
    int sum = descending(n, 8);
    return n.at(8) == (sum < 11 ? 11 - sum : mod11(sum));
}

bool ba(const Number &n) {
    if (n.size() != 8 && n.size() != 9)
        return false;
    // The selecting digit is the first of an 8-digit number, the second of a 9-digit one.
    int selector = n.at(n.size() == 8 ? 0 : 1);
    bool tens = selector != 6 && selector != 7 && selector != 9;
    auto digit = [&](int sum) { return tens ? mod10(sum) : mod11(sum); };
    std::size_t base = n.size() - 2;
    // The second check digit is computed first and takes part in the first.
    Number shifted{n.digits.substr(0, base) + n.digits[base + 1]};
    return n.at(base + 1) == digit(descending(n, base)) &&
           n.at(base) == digit(descending(shifted, base + 1));
}

bool df(const Number &n) {
    return n.size() == 13 && n.startsWith({"07", "08", "09"}) &&
           n.at(11) == mod11(cyclic(n, 11, 9)) && n.at(12) == mod11(cyclic(n, 12, 9));
}

bool go(const Number &n) {
    if (n.size() != 9 || !n.startsWith({"10", "11", "15", "20", "21", "22", "23", "24", "25", "26",
                                        "27", "28", "29"}))
        return false;
    long base = std::stol(n.digits.substr(0, 8));
    if (base == 11094402)
        return n.at(8) == 0 || n.at(8) == 1;
    int r = descending(n, 8) % 11;
    int d = r == 0 ? 0 : r == 1 ? (base >= 10103105 && base <= 10119997 ? 1 : 0) : 11 - r;
    return n.at(8) == d;
}

bool ma(const Number &n) {
    return n.startsWith({"12"}) && nineByMod11(n);
}

bool mt(const Number &n) {
    if (n.size() < 9 || n.size() > 11)
        return false;
    // Older numbers are shorter; the rule reads them padded with zeros to eleven digits.
    Number padded{std::string(11 - n.size(), '0') + n.digits};
    return padded.at(10) == mod11(cyclic(padded, 10, 9));
}

bool ms(const Number &n) {
    return n.startsWith({"28"}) && nineByMod11(n);
}

bool mg(const Number &n) {
    if (n.size() != 13)
        return false;
    // First digit: a zero goes in after the three-digit municipality code, weights alternate 1 and
    // 2 from the left, and the digits of the products (not the products) are summed.
    std::string first = n.digits.substr(0, 3) + '0' + n.digits.substr(3, 8);
    int sum = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        int product = (first[i] - '0') * (i % 2 == 0 ? 1 : 2);
        sum += product / 10 + product % 10;
    }
    return n.at(11) == mod10(sum) &&
           n.at(12) == mod11(weighted(n, 12, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool pa(const Number &n) {
    return n.startsWith({"15", "75"}) && nineByMod11(n);
}

bool pr(const Number &n) {
    return n.size() == 10 && n.at(8) == mod11(cyclic(n, 8, 7)) && n.at(9) == mod11(cyclic(n, 9, 7));
}

bool pe(const Number &n) {
    if (n.size() == 9)
        return n.at(7) == mod11(descending(n, 7)) && n.at(8) == mod11(descending(n, 8));
    // The old 14-digit form from before the current registry.
    return n.size() == 14 &&
           n.at(13) == mod11LessTen(weighted(n, 13, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool rj(const Number &n) {
    return n.size() == 8 && n.at(7) == mod11(cyclic(n, 7, 7));
}

bool rn(const Number &n) {
    if ((n.size() != 9 && n.size() != 10) || !n.startsWith({"20"}))
        return false;
    int d = descending(n, n.size() - 1) * 10 % 11;
    return n.at(n.size() - 1) == (d == 10 ? 0 : d);
}

bool rs(const Number &n) {
    return n.size() == 10 && n.at(9) == mod11(cyclic(n, 9, 9));
}

bool ro(const Number &n) {
    // Before 2000: a three-digit municipality code that stays out of the sum, five digits, one
    // check digit. Since then: thirteen digits and one check digit.
    if (n.size() == 9)
        return n.at(8) == mod11LessTen(descending(n, 5, 3));
    return n.size() == 14 && n.at(13) == mod11LessTen(cyclic(n, 13, 9));
}

bool rr(const Number &n) {
    if (n.size() != 9 || !n.startsWith({"24"}))
        return false;
    return n.at(8) == weighted(n, 8, {1, 2, 3, 4, 5, 6, 7, 8}) % 9;
}

bool sp(const Number &n) {
    auto first = [&] { return weighted(n, 8, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10; };
    // Rural producers: "P", eight digits, the check digit, three digits of order.
    if (n.producer)
        return n.size() == 12 && n.at(8) == first();
    return n.size() == 12 && n.at(8) == first() &&
           n.at(11) == weighted(n, 11, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10;
}

bool to(const Number &n) {
    if (n.size() == 9)
        return nineByMod11(n);
    // The 11-digit form kept a two-digit kind in third and fourth place, outside the sum.
    if (n.size() != 11)
        return false;
    std::string_view kind = std::string_view(n.digits).substr(2, 2);
    if (kind != "01" && kind != "02" && kind != "03" && kind != "99")
        return false;
    Number base{n.digits.substr(0, 2) + n.digits.substr(4)};
    return n.at(10) == mod11(descending(base, 8));
}

struct Rule {
    std::string_view state;
    bool (*check)(const Number &);
};

constexpr std::array kRules{
    Rule{"AC", ac}, Rule{"AL", al},          Rule{"AP", ap},          Rule{"AM", am},
    Rule{"BA", ba}, Rule{"CE", nineByMod11}, Rule{"DF", df},          Rule{"ES", nineByMod11},
    Rule{"GO", go}, Rule{"MA", ma},          Rule{"MT", mt},          Rule{"MS", ms},
    Rule{"MG", mg}, Rule{"PA", pa},          Rule{"PB", nineByMod11}, Rule{"PR", pr},
    Rule{"PE", pe}, Rule{"PI", nineByMod11}, Rule{"RJ", rj},          Rule{"RN", rn},
    Rule{"RS", rs}, Rule{"RO", ro},          Rule{"RR", rr},          Rule{"SC", nineByMod11},
    Rule{"SP", sp}, Rule{"SE", nineByMod11}, Rule{"TO", to},
};

const Rule *find(std::string_view state) {
    while (!state.empty() && state.front() == ' ')
        state.remove_prefix(1);
    while (!state.empty() && state.back() == ' ')
        state.remove_suffix(1);
    if (state.size() != 2)
        return nullptr;
    const char code[2] = {db::ascii::toUpper(state[0]), db::ascii::toUpper(state[1])};
    for (const Rule &rule : kRules)
        if (rule.state == std::string_view(code, 2))
            return &rule;
    return nullptr;
}

} // namespace

bool isKnownState(std::string_view state) {
    return find(state) != nullptr;
}

bool validate(std::string_view registration, std::string_view state) {
    std::optional<Number> number = parse(registration);
    if (!number)
        return false;
    if (number->digits.empty() && !number->producer)
        return true;
    const Rule *rule = find(state);
    if (!rule || (number->producer && rule->state != "SP"))
        return false;
    return rule->check(*number);
}

} // namespace ie
