#include "param.h"
#include "utf8.h"

#include <algorithm>

namespace db {

namespace {

void encode(long cp, std::string &out) {
    // A negative code point is an invalid byte kept as it came.
    if (cp < 0)
        out += static_cast<char>(-1 - cp);
    else
        appendUtf8(out, static_cast<unsigned long>(cp));
}

// In Latin Extended-A the pairs sit upper-then-lower, with the parity flipping in two runs.
bool extendedAUpperIsOdd(long cp) {
    return (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
}

bool extendedAPaired(long cp) {
    return (cp >= 0x100 && cp <= 0x12F) || (cp >= 0x132 && cp <= 0x137) ||
           (cp >= 0x139 && cp <= 0x148) || (cp >= 0x14A && cp <= 0x177) ||
           (cp >= 0x179 && cp <= 0x17E);
}

long toUpper(long cp) {
    if (cp >= 'a' && cp <= 'z')
        return cp - 32;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
        return cp - 32;
    if (cp == 0xFF)
        return 0x178;
    if (cp == 0x131)
        return 'I';
    if (extendedAPaired(cp)) {
        const bool isLower = extendedAUpperIsOdd(cp) ? cp % 2 == 0 : cp % 2 == 1;
        return isLower ? cp - 1 : cp;
    }
    return cp;
}

long toLower(long cp) {
    if (cp >= 'A' && cp <= 'Z')
        return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        return cp + 32;
    if (cp == 0x178)
        return 0xFF;
    if (cp == 0x130)
        return 'i';
    if (extendedAPaired(cp)) {
        const bool isUpper = extendedAUpperIsOdd(cp) ? cp % 2 == 1 : cp % 2 == 0;
        return isUpper ? cp + 1 : cp;
    }
    return cp;
}

template <class Map> std::string mapText(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();)
        encode(map(decodeUtf8(s, pos)), out);
    return out;
}

} // namespace

std::string upper(std::string_view utf8) {
    return mapText(utf8, toUpper);
}
std::string lower(std::string_view utf8) {
    return mapText(utf8, toLower);
}

bool sameName(std::string_view a, std::string_view b) {
    // Plain ASCII names (nearly all) compare byte by byte; the first other byte goes on below.
    const size_t n = std::min(a.size(), b.size());
    size_t k = 0;
    for (; k < n; ++k) {
        const auto x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
        if ((x | y) >= 0x80)
            break;
        if (x != y && (x | 0x20) != (y | 0x20))
            return false;
        if (x != y && ((x | 0x20) < 'a' || (x | 0x20) > 'z'))
            return false;
    }
    if (k == n)
        return a.size() == b.size();
    size_t i = k, j = k;
    while (i < a.size() && j < b.size())
        if (toUpper(decodeUtf8(a, i)) != toUpper(decodeUtf8(b, j)))
            return false;
    return i == a.size() && j == b.size();
}

} // namespace db
