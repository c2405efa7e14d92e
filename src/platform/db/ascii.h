#pragma once

#include <string>
#include <string_view>

// Character classes and case of ASCII by rule, never by the C library's locale: SQL, names and
// codes read and compare the same on any machine. Bytes from 0x80 up are none of these classes
// and keep their case.
namespace db::ascii {

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool isAlpha(char c) {
    return isUpper(c) || isLower(c);
}
constexpr bool isAlnum(char c) {
    return isAlpha(c) || isDigit(c);
}
// Space, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr char toUpper(char c) {
    return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char toLower(char c) {
    return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string upper(std::string_view s) {
    std::string r(s);
    for (char &c : r)
        c = toUpper(c);
    return r;
}
inline std::string lower(std::string_view s) {
    std::string r(s);
    for (char &c : r)
        c = toLower(c);
    return r;
}
inline bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toUpper(a[i]) != toUpper(b[i]))
            return false;
    return true;
}

} // namespace db::ascii
