#pragma once

#include <string>
#include <string_view>

namespace db {

// Appends the UTF-8 bytes of one code point.
inline void appendUtf8(std::string &out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 character at `pos` and moves past it. A byte that does not start a
// well-formed sequence (a stray continuation, an overlong form such as C0 AF for '/', a
// surrogate, a code point past U+10FFFF, a cut sequence) comes back as -1 - byte with `pos`
// moved past that byte alone: it is never read as a character.
inline long decodeUtf8(std::string_view s, size_t &pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(pos);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    const int extra = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    const auto invalid = [&] {
        ++pos;
        return -1 - static_cast<long>(c);
    };
    if (extra < 0 || pos + static_cast<size_t>(extra) >= s.size())
        return invalid();
    long cp = c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const unsigned char n = byte(pos + static_cast<size_t>(i));
        if ((n & 0xC0) != 0x80)
            return invalid();
        cp = (cp << 6) | (n & 0x3F);
    }
    static constexpr long shortest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < shortest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return invalid();
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

} // namespace db
