#include "report/masks.h"

#include "db/datetime.h"
#include "db/numtext.h"
#include "db/value.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace report {

namespace {

std::vector<std::string_view> splitParts(std::string_view mask) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '\\') {
            ++i;
        } else if (mask[i] == ';') {
            parts.push_back(mask.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(mask.substr(start));
    return parts;
}

bool isPlaceholder(char c) {
    switch (c) {
    case '0':
    case '9':
    case '#':
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c':
        return true;
    default:
        return false;
    }
}

// The picture's characters, each either a placeholder or a literal.
struct Slot {
    char c;
    bool literal;
};

std::vector<Slot> pictureSlots(std::string_view picture) {
    std::vector<Slot> places;
    for (size_t i = 0; i < picture.size(); ++i) {
        char c = picture[i];
        if (c == '\\' && i + 1 < picture.size()) {
            places.push_back({picture[++i], true});
        } else if (c == '<' || c == '>' || c == '!') {
            continue;
        } else {
            places.push_back({c, !isPlaceholder(c)});
        }
    }
    return places;
}

bool isDateMask(std::string_view mask) {
    return mask.find("dd") != std::string_view::npos || mask.find("yy") != std::string_view::npos ||
           mask.find("hh") != std::string_view::npos;
}

std::string two(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string formatDate(db::DateTime d, std::string_view mask) {
    auto p = db::dates::decode(d);
    std::string out;
    for (size_t i = 0; i < mask.size();) {
        auto starts = [&](std::string_view s) { return mask.substr(i, s.size()) == s; };
        if (starts("yyyy")) {
            out += std::to_string(p.year);
            i += 4;
        } else if (starts("yy")) {
            out += two(p.year % 100);
            i += 2;
        } else if (starts("dd")) {
            out += two(p.day);
            i += 2;
        } else if (starts("mm")) {
            out += two(p.month);
            i += 2;
        } else if (starts("hh")) {
            out += two(p.hour);
            i += 2;
        } else if (starts("nn")) {
            out += two(p.minute);
            i += 2;
        } else if (starts("ss")) {
            out += two(p.second);
            i += 2;
        } else {
            out += mask[i++];
        }
    }
    return out;
}

} // namespace

bool isTextMask(std::string_view mask) {
    auto parts = splitParts(mask);
    return parts.size() == 3 && (parts[1] == "0" || parts[1] == "1") && parts[2].size() <= 1;
}

std::string formatTextMask(std::string_view text, std::string_view mask) {
    auto parts = splitParts(mask);
    std::string_view picture = parts[0];
    bool dataHasLiterals = parts.size() > 1 && parts[1] == "1";
    char blank = parts.size() > 2 && !parts[2].empty() ? parts[2][0] : ' ';
    auto places = pictureSlots(picture);

    std::string out;
    size_t pos = 0;
    for (const Slot &s : places) {
        if (s.literal) {
            out += s.c;
            // Data that keeps the literals has one in the same place.
            if (dataHasLiterals && pos < text.size())
                ++pos;
            continue;
        }
        out += pos < text.size() ? text[pos++] : blank;
    }
    return out;
}

std::string formatValue(const db::Value &value, std::string_view mask) {
    if (value.isNull())
        return {};
    if (mask.empty())
        return value.toString();
    if (isTextMask(mask)) {
        if (!value.isNumber())
            return formatTextMask(value.toString(), mask);
        // A document number held as a number has lost its leading zeros; they come back.
        std::string digits = std::to_string(std::llabs(std::llround(value.toFloat())));
        size_t places = 0;
        for (const Slot &s : pictureSlots(splitParts(mask)[0]))
            places += s.literal ? 0 : 1;
        if (digits.size() < places)
            digits.insert(0, places - digits.size(), '0');
        return formatTextMask(digits, mask);
    }
    if (value.isDateTime())
        return isDateMask(mask) ? formatDate(value.toDateTime(), mask) : value.toString();
    if (value.isNumber())
        return db::numbers::formatMask(value.toFloat(), mask);
    if (auto n = db::numbers::parse(value.toString()))
        return db::numbers::formatMask(*n, mask);
    return value.toString();
}

} // namespace report
