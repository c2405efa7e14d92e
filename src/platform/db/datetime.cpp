#include "datetime.h"

#include <cmath>
#include <cstdio>

namespace db::dates {

namespace {

// Days since 01/01/1970 of a proleptic Gregorian date (valid for every year we meet).
long long daysFromCivil(long long y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int &y, int &m, int &d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

const long long kEpoch = daysFromCivil(1899, 12, 30);

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Reads 1..maxDigits digits at `pos`; -1 when there is none.
int readNumber(std::string_view s, size_t &pos, size_t maxDigits) {
    size_t start = pos;
    int v = 0;
    while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9')
        v = v * 10 + (s[pos++] - '0');
    return pos == start ? -1 : v;
}

} // namespace

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

bool isValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

DateTime encode(int year, int month, int day, int hour, int minute, int second) {
    const double dayNumber = static_cast<double>(daysFromCivil(year, month, day) - kEpoch);
    return DateTime{dayNumber + (hour * 3600.0 + minute * 60.0 + second) / 86400.0};
}

Parts decode(DateTime d) {
    const long long total = std::llround(d.days * 86400.0);
    long long dayNumber = total / 86400, secs = total % 86400;
    if (secs < 0) {
        secs += 86400;
        --dayNumber;
    }
    Parts p;
    civilFromDays(dayNumber + kEpoch, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

std::optional<DateTime> parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    size_t pos = 0;
    const int day = readNumber(text, pos, 2);
    if (day < 0 || pos >= text.size() || text[pos++] != '/')
        return std::nullopt;
    const int month = readNumber(text, pos, 2);
    if (month < 0 || pos >= text.size() || text[pos++] != '/')
        return std::nullopt;
    const size_t yearStart = pos;
    int year = readNumber(text, pos, 4);
    if (year < 0)
        return std::nullopt;
    if (pos - yearStart <= 2)
        year += year < 50 ? 2000 : 1900;
    else if (pos - yearStart != 4)
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (pos < text.size()) {
        if (text[pos++] != ' ')
            return std::nullopt;
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        hour = readNumber(text, pos, 2);
        if (hour < 0 || pos >= text.size() || text[pos++] != ':')
            return std::nullopt;
        minute = readNumber(text, pos, 2);
        if (minute < 0)
            return std::nullopt;
        if (pos < text.size()) {
            if (text[pos++] != ':')
                return std::nullopt;
            second = readNumber(text, pos, 2);
            if (second < 0 || pos != text.size())
                return std::nullopt;
        }
    }
    if (!isValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return encode(year, month, day, hour, minute, second);
}

namespace {

// Writes v zero-padded to `width` digits; dates are read in bulk, so no printf here.
char *digits(char *out, int v, int width) {
    if (v < 0) {
        *out++ = '-';
        v = -v;
    }
    char tmp[12];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n < width)
        tmp[n++] = '0';
    while (n > 0)
        *out++ = tmp[--n];
    return out;
}

char *writeDate(char *out, const Parts &p) {
    out = digits(out, p.day, 2);
    *out++ = '/';
    out = digits(out, p.month, 2);
    *out++ = '/';
    return digits(out, p.year, 4);
}

} // namespace

std::string formatDate(DateTime d) {
    char buf[32];
    char *end = writeDate(buf, decode(d));
    return std::string(buf, end);
}

std::string format(DateTime d) {
    const Parts p = decode(d);
    char buf[48];
    char *end = writeDate(buf, p);
    if (p.hour != 0 || p.minute != 0 || p.second != 0) {
        *end++ = ' ';
        end = digits(end, p.hour, 2);
        *end++ = ':';
        end = digits(end, p.minute, 2);
        *end++ = ':';
        end = digits(end, p.second, 2);
    }
    return std::string(buf, end);
}

DateTime truncDay(DateTime d) {
    const Parts p = decode(d);
    return encode(p.year, p.month, p.day);
}

DateTime addMonths(DateTime d, int months) {
    const Parts p = decode(d);
    const int index = p.year * 12 + (p.month - 1) + months;
    const int year = index / 12, month = index % 12 + 1;
    int day = p.day;
    if (day == daysInMonth(p.year, p.month) || day > daysInMonth(year, month))
        day = daysInMonth(year, month);
    return encode(year, month, day, p.hour, p.minute, p.second);
}

DateTime lastDay(DateTime d) {
    const Parts p = decode(d);
    return encode(p.year, p.month, daysInMonth(p.year, p.month), p.hour, p.minute, p.second);
}

} // namespace db::dates
