// TO_CHAR, TO_DATE, TO_NUMBER and the date and number forms of ROUND and TRUNC: the session
// writes dates as DD/MM/RRRR and numbers with a "," decimal and a "." group separator.
#include "../ascii.h"
#include "../datetime.h"
#include "../error.h"
#include "../numtext.h"
#include "../param.h"
#include "functions_call.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace db::sqlite::detail {

namespace {

// One element of a date format model.
struct DateToken {
    enum Kind {
        Literal,
        Year4,
        Year2,
        RYear4,
        RYear2,
        Month,
        Day,
        Hour24,
        Hour12,
        Minute,
        Second,
        WeekDay
    } kind;
    std::string literal;
};

std::vector<DateToken> dateTokens(std::string_view mask) {
    static const struct {
        const char *text;
        DateToken::Kind kind;
    } names[] = {
        {"YYYY", DateToken::Year4},  {"RRRR", DateToken::RYear4}, {"HH24", DateToken::Hour24},
        {"HH12", DateToken::Hour12}, {"YY", DateToken::Year2},    {"RR", DateToken::RYear2},
        {"MM", DateToken::Month},    {"DD", DateToken::Day},      {"HH", DateToken::Hour12},
        {"MI", DateToken::Minute},   {"SS", DateToken::Second},   {"D", DateToken::WeekDay}};
    const std::string upperMask = db::upper(mask);
    std::vector<DateToken> tokens;
    size_t i = 0;
    if (upperMask.rfind("FM", 0) == 0)
        i = 2;
    while (i < upperMask.size()) {
        const char ch = upperMask[i];
        if (ch == '"') {
            const size_t end = mask.find('"', i + 1);
            if (end == std::string_view::npos)
                throw Error("ORA-01821: date format not recognized");
            tokens.push_back({DateToken::Literal, std::string(mask.substr(i + 1, end - i - 1))});
            i = end + 1;
            continue;
        }
        bool matched = false;
        for (const auto &n : names) {
            if (upperMask.compare(i, std::char_traits<char>::length(n.text), n.text) == 0) {
                tokens.push_back({n.kind, {}});
                i += std::char_traits<char>::length(n.text);
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))
            throw Error("ORA-01821: date format not recognized");
        tokens.push_back({DateToken::Literal, std::string(1, mask[i])});
        ++i;
    }
    return tokens;
}

// A number format model has digit places; a date one has none.
bool isNumberMask(std::string_view mask) {
    return mask.find_first_of("90") != std::string_view::npos;
}

int weekDay(DateTime d) {
    // 30/12/1899 was a Saturday; Sunday is day 1 as the session's territory counts.
    const long long day = static_cast<long long>(std::floor(d.days + 1e-9));
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

std::string formatDateMask(DateTime d, std::string_view mask) {
    const dates::Parts p = dates::decode(d);
    std::string out;
    char buf[16];
    const auto two = [&](int v) {
        std::snprintf(buf, sizeof buf, "%02d", v);
        out += buf;
    };
    for (const DateToken &t : dateTokens(mask)) {
        switch (t.kind) {
        case DateToken::Literal:
            out += t.literal;
            break;
        case DateToken::Year4:
        case DateToken::RYear4:
            std::snprintf(buf, sizeof buf, "%04d", p.year);
            out += buf;
            break;
        case DateToken::Year2:
        case DateToken::RYear2:
            two(p.year % 100);
            break;
        case DateToken::Month:
            two(p.month);
            break;
        case DateToken::Day:
            two(p.day);
            break;
        case DateToken::Hour24:
            two(p.hour);
            break;
        case DateToken::Hour12:
            two(p.hour % 12 == 0 ? 12 : p.hour % 12);
            break;
        case DateToken::Minute:
            two(p.minute);
            break;
        case DateToken::Second:
            two(p.second);
            break;
        case DateToken::WeekDay:
            out += std::to_string(weekDay(d));
            break;
        }
    }
    return out;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

DateTime parseDateMask(std::string_view text, std::string_view mask) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Oracle fills what the model leaves out with the current year and month, day 1, midnight.
    int year = local.tm_year + 1900, month = local.tm_mon + 1, day = 1, hour = 0, minute = 0,
        second = 0;
    bool twelveHour = false;
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    for (const DateToken &t : dateTokens(mask)) {
        if (pos >= text.size())
            break;
        if (t.kind == DateToken::Literal) {
            // Any punctuation in the input stands for the model's punctuation.
            for (size_t k = 0; k < t.literal.size() && pos < text.size(); ++k)
                if (!isDigit(text[pos]) && !ascii::isAlpha(text[pos]))
                    ++pos;
            continue;
        }
        while (pos < text.size() && !isDigit(text[pos]) && !ascii::isAlpha(text[pos]))
            ++pos;
        const size_t width = t.kind == DateToken::Year4 || t.kind == DateToken::RYear4 ? 4
                             : t.kind == DateToken::WeekDay                            ? 1
                                                                                       : 2;
        const size_t start = pos;
        int v = 0;
        while (pos < text.size() && pos - start < width && isDigit(text[pos]))
            v = v * 10 + (text[pos++] - '0');
        if (pos == start)
            throw Error(
                "ORA-01858: a non-numeric character was found where a numeric was expected");
        const size_t digits = pos - start;
        switch (t.kind) {
        case DateToken::Year4:
            year = v;
            break;
        case DateToken::RYear4:
        case DateToken::RYear2:
            year = digits <= 2 ? v + (v < 50 ? 2000 : 1900) : v;
            break;
        case DateToken::Year2:
            year = (local.tm_year + 1900) / 100 * 100 + v;
            break;
        case DateToken::Month:
            if (v < 1 || v > 12)
                throw Error("ORA-01843: not a valid month");
            month = v;
            break;
        case DateToken::Day:
            if (v < 1 || v > 31)
                throw Error("ORA-01847: day of month must be between 1 and last day of month");
            day = v;
            break;
        case DateToken::Hour24:
            hour = v;
            break;
        case DateToken::Hour12:
            hour = v;
            twelveHour = true;
            break;
        case DateToken::Minute:
            minute = v;
            break;
        case DateToken::Second:
            second = v;
            break;
        default:
            break;
        }
    }
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (pos < text.size())
        throw Error("ORA-01830: date format picture ends before converting entire input string");
    if (twelveHour) {
        if (hour < 1 || hour > 12)
            throw Error("ORA-01849: hour must be between 1 and 12");
        hour %= 12; // no AM/PM element: a 12-hour model reads morning hours
    }
    if (year < 1 || year > 9999)
        throw Error("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    if (month < 1 || month > 12)
        throw Error("ORA-01843: not a valid month");
    if (day > dates::daysInMonth(year, month))
        throw Error("ORA-01839: date not valid for month specified");
    if (hour > 23)
        throw Error("ORA-01850: hour must be between 0 and 23");
    if (minute > 59)
        throw Error("ORA-01851: minutes must be between 0 and 59");
    if (second > 59)
        throw Error("ORA-01852: seconds must be between 0 and 59");
    return dates::encode(year, month, day, hour, minute, second);
}

// Whether v >= 0 lies on the grid of `places` decimals (what ROUND and TRUNC leave), below
// 10^9: then v is whole / scale exactly, scale being 10^places.
bool onGrid(double v, std::size_t places, unsigned long long &whole, unsigned long long &scale) {
    static constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    if (places > 6 || !(v < 1e9))
        return false;
    const double p = kPowers[places];
    const double k = std::nearbyint(v * p);
    if (k / p != v)
        return false;
    whole = static_cast<unsigned long long>(k);
    scale = static_cast<unsigned long long>(p);
    return true;
}

// The digits of v >= 0 with `places` decimals, as "%.*f" writes them: an amount on the grid of
// its places is k / 10^places, and k's digits are those; anything else through the C locale's
// "%.*f".
void fixedDigits(double v, int places, std::string &intDigits, std::string &frac) {
    if (unsigned long long whole = 0, scale = 1;
        places >= 0 && onGrid(v, static_cast<std::size_t>(places), whole, scale)) {
        intDigits = std::to_string(whole / scale);
        frac = places == 0 ? std::string() : std::to_string(whole % scale);
        frac.insert(0, static_cast<size_t>(places) - frac.size(), '0');
        return;
    }
    const std::string text = numbers::pointFixed(v, places);
    const size_t dot = text.find('.');
    intDigits = text.substr(0, dot);
    frac = dot == std::string::npos ? "" : text.substr(dot + 1);
}

// A digit model read once: its places before and after the decimal character.
struct NumberModel {
    std::string text; // as written, FM included
    bool fm = false;
    std::string intSlots; // '9', '0', or the group character printed, before the decimal
    std::string fracSlots;
    char point = 0;      // the decimal character printed
    int places = 0;      // digit places before the decimal
    int forced = 0;      // of those, the ones from the first '0' on: printed zero or not
    size_t keepFrac = 0; // FM: decimals kept at least (up to the last '0')
    size_t width = 0;    // the model's length without FM
    bool groups = false; // a group character among the places
};

NumberModel readNumberModel(std::string_view text) {
    NumberModel m;
    m.text = text;
    std::string_view model = text;
    if (model.size() >= 2 && (model[0] == 'F' || model[0] == 'f') &&
        (model[1] == 'M' || model[1] == 'm')) {
        m.fm = true;
        model.remove_prefix(2);
    }
    m.width = model.size();
    for (char ch : model) {
        const char c = ch == 'd' ? 'D' : ch == 'g' ? 'G' : ch;
        if (c == '.' || c == 'D') {
            if (m.point)
                throw Error("ORA-01481: invalid number format model");
            m.point = c == 'D' ? ',' : '.';
        } else if (c == '9' || c == '0') {
            (m.point ? m.fracSlots : m.intSlots) += c;
        } else if ((c == ',' || c == 'G') && !m.point) {
            m.intSlots += c == 'G' ? '.' : ',';
            m.groups = true;
        } else {
            throw Error("ORA-01481: invalid number format model");
        }
    }
    const auto isGroup = [](char c) { return c == ',' || c == '.'; };
    for (char c : m.intSlots)
        if (!isGroup(c))
            ++m.places;
    // Every place from the first '0' to the point is printed, zero or not.
    const size_t firstZero = m.intSlots.find('0');
    if (firstZero != std::string::npos)
        for (size_t i = firstZero; i < m.intSlots.size(); ++i)
            if (!isGroup(m.intSlots[i]))
                ++m.forced;
    const size_t lastZero = m.fracSlots.rfind('0');
    m.keepFrac = lastZero == std::string::npos ? 0 : lastZero + 1;
    return m;
}

// A query formats its columns with a few models row after row: the last ones read are kept.
const NumberModel &numberModel(std::string_view text) {
    constexpr std::size_t kKept = 8;
    thread_local std::array<NumberModel, kKept> kept;
    thread_local std::size_t count = 0, next = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (kept[i].text == text)
            return kept[i];
    NumberModel &m = kept[next];
    m = readNumberModel(text);
    next = (next + 1) % kKept;
    count = std::max(count, next == 0 ? kKept : next);
    return m;
}

// TO_CHAR(n, model) for the digit models: 9 and 0 places, an FM prefix, "." and "," as the
// period and the comma they are, D and G as the session's decimal and group characters ("," and
// "."). Oracle keeps one leading place for the sign, blank for positives.
std::string formatNumberMask(double v, std::string_view text) {
    const NumberModel &m = numberModel(text);
    const int fracPlaces = static_cast<int>(m.fracSlots.size());
    const double rounded = numbers::roundDecimal(std::fabs(v), fracPlaces);
    const bool negative = v < 0 && rounded != 0;
    std::string intDigits, frac;
    fixedDigits(rounded, fracPlaces, intDigits, frac);
    if (intDigits == "0" && m.forced == 0 && fracPlaces > 0)
        intDigits.clear();
    if (static_cast<int>(intDigits.size()) > m.places)
        return std::string(m.width + 1, '#');
    if (static_cast<int>(intDigits.size()) < m.forced)
        intDigits.insert(0, static_cast<size_t>(m.forced) - intDigits.size(), '0');

    // The places left of the digits are blanks, and so is a group character among them.
    const int blanks = m.places - static_cast<int>(intDigits.size());
    size_t lead = 0; // blanks before the first character printed
    std::string rest;
    if (!m.groups) {
        lead = static_cast<size_t>(blanks);
        rest = std::move(intDigits);
    }
    int slot = 0;
    bool printed = false;
    for (char c : m.groups ? std::string_view(m.intSlots) : std::string_view()) {
        const bool group = c == ',' || c == '.';
        if (group ? !printed : slot < blanks) {
            if (rest.empty())
                ++lead;
            else
                rest += ' ';
        } else {
            rest += group ? c : intDigits[static_cast<size_t>(slot - blanks)];
            printed = printed || !group;
        }
        if (!group)
            ++slot;
    }
    if (m.point) {
        if (m.fm)
            while (frac.size() > m.keepFrac && frac.back() == '0')
                frac.pop_back();
        rest += m.point;
        rest += frac;
    }
    if (m.fm && !negative)
        return rest;
    std::string out;
    out.reserve(lead + rest.size() + 2);
    if (!m.fm)
        out.append(lead, ' ');
    if (negative)
        out += '-';
    else if (!m.fm)
        out += ' ';
    return out + rest;
}

// TO_CHAR's model: a text is read in place (a query formats row after row with one), anything
// else converted into `converted`.
std::string_view maskOf(Call &c, std::string &converted) {
    if (sqlite3_value_type(c.raw(1)) == SQLITE_TEXT)
        return {static_cast<const char *>(sqlite3_value_blob(c.raw(1))),
                static_cast<size_t>(sqlite3_value_bytes(c.raw(1)))};
    converted = c.text(1);
    return converted;
}

// The common amount, written in place: an FM model without group characters and a value on
// the grid of the model's decimals (what ROUND and TRUNC leave), the text formatNumberMask
// writes. False where formatNumberMask must write it.
bool fixedAmount(double v, const NumberModel &m, char *out, std::size_t &size) {
    const std::size_t places = m.fracSlots.size();
    unsigned long long whole = 0, scale = 1;
    if (!m.fm || m.groups || !onGrid(std::fabs(v), places, whole, scale))
        return false;
    char digits[24];
    int n = 0;
    for (unsigned long long i = whole / scale; i > 0 || n == 0; i /= 10)
        digits[n++] = static_cast<char>('0' + i % 10);
    if (n == 1 && digits[0] == '0' && m.forced == 0 && places > 0)
        n = 0;
    if (n > m.places)
        return false;
    while (n < m.forced)
        digits[n++] = '0';
    std::size_t at = 0;
    if (v < 0 && whole != 0)
        out[at++] = '-';
    while (n > 0)
        out[at++] = digits[--n];
    if (m.point) {
        out[at++] = m.point;
        char frac[8];
        unsigned long long f = whole % scale;
        for (std::size_t i = places; i > 0; --i, f /= 10)
            frac[i - 1] = static_cast<char>('0' + f % 10);
        std::size_t kept = places;
        while (kept > m.keepFrac && frac[kept - 1] == '0')
            --kept;
        std::memcpy(out + at, frac, kept);
        at += kept;
    }
    size = at;
    return true;
}

// TO_CHAR(x, model) of a number that is not NULL, when fixedAmount writes it; `comma` writes
// the decimal point as a comma.
bool fixedAmountOf(Call &c, bool comma, char *out, std::size_t &size) {
    const int type = sqlite3_value_type(c.raw(0));
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
        return false;
    std::string converted;
    const std::string_view mask = maskOf(c, converted);
    if (!isNumberMask(mask) || !fixedAmount(c.number(0), numberModel(mask), out, size))
        return false;
    if (comma)
        std::replace(out, out + size, '.', ',');
    return true;
}

// TO_CHAR(x, model) of a value that is not NULL.
std::string toCharText(Call &c) {
    std::string converted;
    const std::string_view mask = maskOf(c, converted);
    if (isNumberMask(mask))
        return formatNumberMask(c.number(0), mask);
    return formatDateMask(c.date(0), mask);
}

void toChar(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    if (c.count() == 1) {
        if (c.type(0) == SQLITE_TEXT)
            return c.resultArgument(0);
        return c.resultText(c.text(0));
    }
    char fixed[48];
    if (std::size_t size = 0; fixedAmountOf(c, false, fixed, size))
        return c.resultText({fixed, size});
    c.resultText(toCharText(c));
}

// REPLACE(TO_CHAR(x, model), '.', ',').
void toCharComma(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    char fixed[48];
    if (std::size_t size = 0; fixedAmountOf(c, true, fixed, size))
        return c.resultText({fixed, size});
    std::string s = toCharText(c);
    std::replace(s.begin(), s.end(), '.', ',');
    c.resultText(s);
}

void toDate(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    const int type = c.type(0);
    if (type == SQLITE_FLOAT || (type == SQLITE_INTEGER && c.count() == 1))
        return c.resultDate(DateTime{c.number(0)});
    const std::string mask = c.count() > 1 ? c.text(1) : "DD/MM/RRRR HH24:MI:SS";
    c.resultDate(parseDateMask(c.text(0), mask));
}

std::optional<double> readModelNumber(std::string_view text, std::string_view model) {
    const bool dotDecimal = model.find('.') != std::string_view::npos;
    const bool commaGroup = model.find(',') != std::string_view::npos;
    std::string plain;
    for (char ch : text) {
        if (ch == ' ' || (commaGroup && ch == ',') || (!dotDecimal && ch == '.'))
            continue;
        plain += (!dotDecimal && ch == ',') ? '.' : ch;
    }
    if (!plain.empty() && plain.front() == '+')
        plain.erase(0, 1);
    double v = 0;
    const auto [end, ec] =
        std::from_chars(plain.data(), plain.data() + plain.size(), v, std::chars_format::fixed);
    if (plain.empty() || ec != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    return v;
}

void toNumber(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    if (c.type(0) == SQLITE_INTEGER)
        return c.resultInteger(c.integer(0));
    if (c.type(0) == SQLITE_FLOAT)
        return c.resultReal(c.number(0));
    const std::string text = c.text(0);
    const auto v =
        c.count() > 1 ? readModelNumber(text, c.text(1)) : numbers::parseSessionNumber(text);
    if (!v)
        throw Error("ORA-01722: invalid number");
    c.resultNumber(*v, true);
}

enum class DateUnit { Day, Month, Year, Quarter, Week, IsoWeek, Hour, Minute };

DateUnit dateUnit(std::string_view format) {
    const std::string f = db::upper(format);
    if (f == "DD" || f == "DDD" || f == "J")
        return DateUnit::Day;
    if (f == "MM" || f == "MON" || f == "MONTH" || f == "RM")
        return DateUnit::Month;
    if (f == "YYYY" || f == "RRRR" || f == "YYY" || f == "YY" || f == "Y" || f == "RR" ||
        f == "YEAR" || f == "SYYYY" || f == "SYEAR")
        return DateUnit::Year;
    if (f == "Q")
        return DateUnit::Quarter;
    if (f == "D" || f == "DY" || f == "DAY")
        return DateUnit::Week;
    if (f == "IW")
        return DateUnit::IsoWeek;
    if (f == "HH" || f == "HH12" || f == "HH24")
        return DateUnit::Hour;
    if (f == "MI")
        return DateUnit::Minute;
    throw Error("ORA-01821: date format not recognized");
}

DateTime truncDate(DateTime d, DateUnit unit) {
    const dates::Parts p = dates::decode(d);
    switch (unit) {
    case DateUnit::Day:
        return dates::encode(p.year, p.month, p.day);
    case DateUnit::Month:
        return dates::encode(p.year, p.month, 1);
    case DateUnit::Year:
        return dates::encode(p.year, 1, 1);
    case DateUnit::Quarter:
        return dates::encode(p.year, (p.month - 1) / 3 * 3 + 1, 1);
    case DateUnit::Week:
        return DateTime{dates::encode(p.year, p.month, p.day).days - (weekDay(d) - 1)};
    case DateUnit::IsoWeek:
        return DateTime{dates::encode(p.year, p.month, p.day).days - (weekDay(d) + 5) % 7};
    case DateUnit::Hour:
        return dates::encode(p.year, p.month, p.day, p.hour);
    case DateUnit::Minute:
        return dates::encode(p.year, p.month, p.day, p.hour, p.minute);
    }
    return d;
}

DateTime roundDate(DateTime d, DateUnit unit) {
    const dates::Parts p = dates::decode(d);
    switch (unit) {
    case DateUnit::Day:
        return truncDate(DateTime{d.days + 0.5}, DateUnit::Day);
    case DateUnit::Month:
        return p.day >= 16 ? dates::addMonths(dates::encode(p.year, p.month, 1), 1)
                           : dates::encode(p.year, p.month, 1);
    case DateUnit::Year:
        return dates::encode(p.month >= 7 ? p.year + 1 : p.year, 1, 1);
    case DateUnit::Hour:
        return truncDate(DateTime{d.days + 1.0 / 48}, DateUnit::Hour);
    case DateUnit::Minute:
        return truncDate(DateTime{d.days + 1.0 / 2880}, DateUnit::Minute);
    default:
        throw Error("ORA-01821: date format not recognized");
    }
}

// ROUND and TRUNC serve numbers and dates alike: only a text second argument that is no
// number makes the date form, and a date produced within the expression keeps its subtype.
void roundOrTrunc(Call &c, bool round) {
    if (c.anyNull())
        return c.resultNull();
    const bool dateForm =
        c.count() > 1 && c.type(1) == SQLITE_TEXT && !numbers::parseSessionNumber(c.text(1));
    if (dateForm) {
        const DateUnit unit = dateUnit(c.text(1));
        return c.resultDate(round ? roundDate(c.date(0), unit) : truncDate(c.date(0), unit));
    }
    if (c.isDate(0) && c.count() == 1)
        return c.resultDate(round ? roundDate(c.date(0), DateUnit::Day)
                                  : truncDate(c.date(0), DateUnit::Day));
    const long long places = c.count() > 1 ? c.integer(1) : 0;
    const int d = static_cast<int>(std::clamp(places, -400LL, 400LL));
    if (c.type(0) == SQLITE_INTEGER && d >= 0)
        return c.resultInteger(c.integer(0));
    double v = 0;
    if (c.type(0) == SQLITE_TEXT) {
        const std::string text = c.text(0);
        if (auto n = numbers::parseSessionNumber(text)) {
            v = *n;
        } else if (auto date = dates::parse(text); date && c.count() == 1) {
            return c.resultDate(round ? roundDate(*date, DateUnit::Day)
                                      : truncDate(*date, DateUnit::Day));
        } else {
            throw Error("ORA-01722: invalid number");
        }
    } else {
        v = c.number(0);
    }
    const double r = round ? numbers::roundDecimal(v, d) : numbers::truncDecimal(v, d);
    c.resultNumber(r, c.type(0) == SQLITE_INTEGER);
}

void roundFn(Call &c) {
    roundOrTrunc(c, true);
}
void truncFn(Call &c) {
    roundOrTrunc(c, false);
}

void addMonths(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    c.resultDate(dates::addMonths(c.date(0), static_cast<int>(c.integer(1))));
}

void lastDay(Call &c) {
    if (c.null(0))
        return c.resultNull();
    c.resultDate(dates::lastDay(c.date(0)));
}

// The session's day names are Portuguese; English ones are taken as well.
int dayOfWeekNamed(std::string_view name) {
    const std::string n = db::upper(name);
    static const char *const prefixes[][3] = {{"DOM", "SUN", nullptr}, {"SEG", "MON", nullptr},
                                              {"TER", "TUE", nullptr}, {"QUA", "WED", nullptr},
                                              {"QUI", "THU", nullptr}, {"SEX", "FRI", nullptr},
                                              {"SÁB", "SAB", "SAT"}};
    for (int day = 0; day < 7; ++day)
        for (const char *p : prefixes[day])
            if (p && n.rfind(p, 0) == 0)
                return day + 1;
    throw Error("ORA-01846: not a valid day of the week");
}

void nextDay(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    const DateTime d = c.date(0);
    const int ahead = (dayOfWeekNamed(c.text(1)) - weekDay(d) + 7) % 7;
    c.resultDate(DateTime{d.days + (ahead == 0 ? 7 : ahead)});
}

void monthsBetween(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    const DateTime a = c.date(0), b = c.date(1);
    const dates::Parts p = dates::decode(a), q = dates::decode(b);
    const double months = (p.year - q.year) * 12.0 + (p.month - q.month);
    const bool lastA = p.day == dates::daysInMonth(p.year, p.month);
    const bool lastB = q.day == dates::daysInMonth(q.year, q.month);
    if (p.day == q.day || (lastA && lastB))
        return c.resultNumber(months, true);
    const double secondsA = p.hour * 3600.0 + p.minute * 60.0 + p.second;
    const double secondsB = q.hour * 3600.0 + q.minute * 60.0 + q.second;
    const double dayDiff = (p.day - q.day) + (secondsA - secondsB) / 86400.0;
    c.resultReal(numbers::clean(months + dayDiff / 31.0));
}

} // namespace

DateTime storedDateText(std::string_view text) {
    if (auto d = dates::parse(text))
        return *d;
    // The time's model only where the text has a time: "01/01/10000" is a year too long.
    const auto last = text.find_last_not_of(' ');
    const bool time = last != std::string_view::npos &&
                      text.substr(0, last).find_first_of(" :") != std::string_view::npos;
    return parseDateMask(text, time ? "DD/MM/RRRR HH24:MI:SS" : "DD/MM/RRRR");
}

void registerConversionFunctions(sqlite3 *db, Connection &owner) {
    addBuiltin(db, owner, "to_char", 1, toChar);
    addBuiltin(db, owner, "to_char", 2, toChar);
    addBuiltin(db, owner, "ora_to_char_comma", 2, toCharComma);
    addBuiltin(db, owner, "to_date", 1, toDate, false);
    addBuiltin(db, owner, "to_date", 2, toDate, false);
    // TO_DATE by a literal mask naming the whole date (the translator's choice).
    addBuiltin(db, owner, "ora_to_date_fixed", 2, toDate);
    addBuiltin(db, owner, "to_number", 1, toNumber);
    addBuiltin(db, owner, "to_number", 2, toNumber);
    addBuiltin(db, owner, "round", 1, roundFn);
    addBuiltin(db, owner, "round", 2, roundFn);
    addBuiltin(db, owner, "trunc", 1, truncFn);
    addBuiltin(db, owner, "trunc", 2, truncFn);
    addBuiltin(db, owner, "add_months", 2, addMonths);
    addBuiltin(db, owner, "last_day", 1, lastDay);
    addBuiltin(db, owner, "months_between", 2, monthsBetween);
    addBuiltin(db, owner, "next_day", 2, nextDay);
}

} // namespace db::sqlite::detail
