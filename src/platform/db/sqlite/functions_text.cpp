// Oracle's text functions, counting UTF-8 characters where SQLite would count bytes or only
// fold ASCII.
#include "../ascii.h"
#include "../error.h"
#include "../param.h"
#include "../utf8.h"
#include "functions_call.h"

#include <algorithm>
#include <optional>

namespace db::sqlite::detail {

namespace {

using Chars = std::vector<std::string_view>;

std::string join(const Chars &chars, size_t from, size_t count) {
    std::string out;
    for (size_t i = from; i < from + count && i < chars.size(); ++i)
        out += chars[i];
    return out;
}

struct LikeToken {
    enum Kind { Literal, One, Any } kind;
    std::string_view text;
};

bool likeMatch(const std::vector<LikeToken> &pattern, const Chars &text) {
    size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() &&
            (pattern[p].kind == LikeToken::One ||
             (pattern[p].kind == LikeToken::Literal && pattern[p].text == text[t]))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p].kind == LikeToken::Any) {
            starP = p++;
            starT = t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p].kind == LikeToken::Any)
        ++p;
    return p == pattern.size();
}

// like(pattern, text[, escape]): SQLite passes the pattern first.
void like(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    const std::string patternText = c.text(0), text = c.text(1);
    std::optional<std::string> escape;
    if (c.count() > 2) {
        escape = c.text(2);
        if (characters(*escape).size() != 1)
            throw Error("ORA-01425: escape character must be character string of length 1");
    }
    const Chars chars = characters(patternText);
    std::vector<LikeToken> pattern;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (escape && chars[i] == *escape) {
            if (i + 1 == chars.size())
                throw Error("ORA-01424: missing or illegal character following the escape "
                            "character");
            pattern.push_back({LikeToken::Literal, chars[++i]});
        } else if (chars[i] == "%") {
            if (pattern.empty() || pattern.back().kind != LikeToken::Any)
                pattern.push_back({LikeToken::Any, chars[i]});
        } else if (chars[i] == "_") {
            pattern.push_back({LikeToken::One, chars[i]});
        } else {
            pattern.push_back({LikeToken::Literal, chars[i]});
        }
    }
    c.resultInteger(likeMatch(pattern, characters(text)) ? 1 : 0);
}

void pad(Call &c, bool left) {
    if (c.anyNull())
        return c.resultNull();
    const long long length = c.integer(1);
    if (length < 1)
        return c.resultNull();
    const std::string text = c.text(0);
    const Chars chars = characters(text);
    const auto n = static_cast<size_t>(length);
    if (chars.size() >= n)
        return c.resultText(join(chars, 0, n));
    const std::string padText = c.count() > 2 ? c.text(2) : " ";
    const Chars padChars = characters(padText);
    std::string fill;
    for (size_t i = 0; i < n - chars.size(); ++i)
        fill += padChars[i % padChars.size()];
    c.resultText(left ? fill + text : text + fill);
}

void lpad(Call &c) {
    pad(c, true);
}
void rpad(Call &c) {
    pad(c, false);
}

void substr(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    const std::string text = c.text(0);
    const Chars chars = characters(text);
    const auto size = static_cast<long long>(chars.size());
    long long start = c.integer(1);
    if (start == 0)
        start = 1;
    if (start < 0)
        start += size + 1;
    if (start < 1 || start > size)
        return c.resultNull();
    long long length = size - start + 1;
    if (c.count() > 2)
        length = std::min(length, c.integer(2));
    if (length < 1)
        return c.resultNull();
    c.resultText(join(chars, static_cast<size_t>(start - 1), static_cast<size_t>(length)));
}

bool matchesAt(const Chars &text, const Chars &sub, size_t at) {
    if (at + sub.size() > text.size())
        return false;
    return std::equal(sub.begin(), sub.end(), text.begin() + static_cast<long>(at));
}

void instr(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    const std::string textBytes = c.text(0), subBytes = c.text(1);
    const Chars text = characters(textBytes), sub = characters(subBytes);
    const long long position = c.count() > 2 ? c.integer(2) : 1;
    const long long occurrence = c.count() > 3 ? c.integer(3) : 1;
    if (occurrence < 1)
        throw Error("ORA-01428: argument '" + std::to_string(occurrence) + "' is out of range");
    if (position == 0)
        return c.resultInteger(0);
    const auto size = static_cast<long long>(text.size());
    long long found = 0;
    if (position > 0) {
        for (long long i = position - 1; i < size; ++i)
            if (matchesAt(text, sub, static_cast<size_t>(i)) && ++found == occurrence)
                return c.resultInteger(i + 1);
    } else {
        for (long long i = size + position; i >= 0; --i)
            if (matchesAt(text, sub, static_cast<size_t>(i)) && ++found == occurrence)
                return c.resultInteger(i + 1);
    }
    c.resultInteger(0);
}

void translate(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    const std::string text = c.text(0), fromText = c.text(1), toText = c.text(2);
    const Chars from = characters(fromText), to = characters(toText);
    std::string out;
    for (std::string_view ch : characters(text)) {
        const auto it = std::find(from.begin(), from.end(), ch);
        if (it == from.end())
            out += ch;
        else if (const auto k = static_cast<size_t>(it - from.begin()); k < to.size())
            out += to[k];
    }
    c.resultText(out);
}

void replace(Call &c) {
    if (c.null(0))
        return c.resultNull();
    const std::string text = c.text(0);
    if (c.null(1))
        return c.resultText(text);
    const std::string search = c.text(1);
    const std::string with = c.count() > 2 && !c.null(2) ? c.text(2) : "";
    size_t hit = text.find(search);
    if (hit == std::string::npos)
        return c.resultText(text);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (; hit != std::string::npos; pos = hit + search.size(), hit = text.find(search, pos))
        out.append(text, pos, hit - pos).append(with);
    c.resultText(out.append(text, pos));
}

void trimText(Call &c, bool front, bool back) {
    if (c.anyNull())
        return c.resultNull();
    const std::string text = c.text(0);
    const std::string setText = c.count() > 1 ? c.text(1) : " ";
    const Chars chars = characters(text), set = characters(setText);
    const auto inSet = [&](std::string_view ch) {
        return std::find(set.begin(), set.end(), ch) != set.end();
    };
    size_t b = 0, e = chars.size();
    while (front && b < e && inSet(chars[b]))
        ++b;
    while (back && e > b && inSet(chars[e - 1]))
        --e;
    c.resultText(join(chars, b, e - b));
}

void trim(Call &c) {
    trimText(c, true, true);
}
void ltrim(Call &c) {
    trimText(c, true, false);
}
void rtrim(Call &c) {
    trimText(c, false, true);
}

void upperFn(Call &c) {
    if (c.null(0))
        return c.resultNull();
    c.resultText(db::upper(c.text(0)));
}

void lowerFn(Call &c) {
    if (c.null(0))
        return c.resultNull();
    c.resultText(db::lower(c.text(0)));
}

void length(Call &c) {
    if (c.null(0))
        return c.resultNull();
    c.resultInteger(static_cast<long long>(characters(c.text(0)).size()));
}

bool isWordCharacter(std::string_view ch) {
    const unsigned char lead = static_cast<unsigned char>(ch[0]);
    return lead >= 0x80 || ascii::isAlnum(lead);
}

void initcap(Call &c) {
    if (c.null(0))
        return c.resultNull();
    const std::string text = c.text(0);
    std::string out;
    bool wordStart = true;
    for (std::string_view ch : characters(text)) {
        const bool letter = isWordCharacter(ch);
        out += letter && wordStart ? db::upper(ch) : db::lower(ch);
        wordStart = !letter;
    }
    c.resultText(out);
}

void chr(Call &c) {
    if (c.null(0))
        return c.resultNull();
    const long long code = c.integer(0);
    if (code < 0 || code > 0x10FFFF)
        throw Error("ORA-01722: invalid number");
    std::string out;
    appendUtf8(out, static_cast<unsigned long>(code));
    sqlite3_result_text64(c.context(), out.data(), out.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void ascii(Call &c) {
    if (c.null(0))
        return c.resultNull();
    const std::string text = c.text(0);
    const std::string_view first = characters(text).front();
    const auto lead = static_cast<unsigned char>(first[0]);
    if (first.size() == 1)
        return c.resultInteger(lead);
    long cp = lead & (0x3F >> (first.size() - 1));
    for (size_t i = 1; i < first.size(); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(first[i]) & 0x3F);
    c.resultInteger(cp);
}

} // namespace

void registerTextFunctions(sqlite3 *db, Connection &owner) {
    addBuiltin(db, owner, "like", 2, like);
    addBuiltin(db, owner, "like", 3, like);
    addBuiltin(db, owner, "lpad", 2, lpad);
    addBuiltin(db, owner, "lpad", 3, lpad);
    addBuiltin(db, owner, "rpad", 2, rpad);
    addBuiltin(db, owner, "rpad", 3, rpad);
    addBuiltin(db, owner, "substr", 2, substr);
    addBuiltin(db, owner, "substr", 3, substr);
    for (int argc = 2; argc <= 4; ++argc)
        addBuiltin(db, owner, "instr", argc, instr);
    addBuiltin(db, owner, "translate", 3, translate);
    addBuiltin(db, owner, "replace", 2, replace);
    addBuiltin(db, owner, "replace", 3, replace);
    for (int argc = 1; argc <= 2; ++argc) {
        addBuiltin(db, owner, "trim", argc, trim);
        addBuiltin(db, owner, "ltrim", argc, ltrim);
        addBuiltin(db, owner, "rtrim", argc, rtrim);
    }
    addBuiltin(db, owner, "upper", 1, upperFn);
    addBuiltin(db, owner, "lower", 1, lowerFn);
    addBuiltin(db, owner, "length", 1, length);
    addBuiltin(db, owner, "initcap", 1, initcap);
    addBuiltin(db, owner, "chr", 1, chr);
    addBuiltin(db, owner, "ascii", 1, ascii);
}

} // namespace db::sqlite::detail
