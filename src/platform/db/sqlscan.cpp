#include "sqlscan.h"

#include "ascii.h"

#include <algorithm>

namespace db::sqlscan {

namespace {

bool isNameByte(unsigned char c) {
    return ascii::isAlnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

bool sameName(std::string_view a, std::string_view b) {
    return ascii::equalIgnoringCase(a, b);
}

} // namespace

std::vector<std::string> parameterNames(std::string_view sql) {
    std::vector<std::string> names;
    const std::size_t n = sql.size();
    std::size_t i = 0;
    // Inside a comment quotes mean nothing (an apostrophe in "-- don't" opens no literal),
    // but parameters still count.
    enum { Code, LineComment, BlockComment } where = Code;
    while (i < n) {
        char c = sql[i];
        if (where == LineComment && c == '\n')
            where = Code;
        if (where == BlockComment && c == '*' && i + 1 < n && sql[i + 1] == '/') {
            where = Code;
            i += 2;
            continue;
        }
        if (where == Code) {
            if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
                where = LineComment;
                i += 2;
                continue;
            }
            if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
                where = BlockComment;
                i += 2;
                continue;
            }
            if (c == '\'' || c == '"') {
                std::size_t close = sql.find(c, i + 1);
                i = close == std::string_view::npos ? n : close + 1; // '' reopens at once
                continue;
            }
        }
        if (c == ':') {
            if (i + 1 < n && (sql[i + 1] == ':' || sql[i + 1] == '=')) {
                i += 2;
                continue;
            }
            std::size_t b = ++i;
            while (i < n && isNameByte(static_cast<unsigned char>(sql[i])))
                ++i;
            std::string_view name = sql.substr(b, i - b);
            if (!name.empty() && std::none_of(names.begin(), names.end(),
                                              [&](const auto &x) { return sameName(x, name); }))
                names.emplace_back(name);
            continue;
        }
        ++i;
    }
    return names;
}

bool isAnonymousBlock(std::string_view sql) {
    std::size_t i = 0;
    const std::size_t n = sql.size();
    for (;;) {
        while (i < n && ascii::isSpace(sql[i]))
            ++i;
        if (sql.substr(i, 2) == "--") {
            std::size_t eol = sql.find('\n', i);
            i = eol == std::string_view::npos ? n : eol + 1;
        } else if (sql.substr(i, 2) == "/*") {
            std::size_t close = sql.find("*/", i + 2);
            i = close == std::string_view::npos ? n : close + 2;
        } else {
            break;
        }
    }
    std::size_t b = i;
    while (i < n && isNameByte(static_cast<unsigned char>(sql[i])))
        ++i;
    std::string_view word = sql.substr(b, i - b);
    return sameName(word, "BEGIN") || sameName(word, "DECLARE");
}

namespace {

// Words, quoted names and single characters of SQL code, with the depth of parentheses each
// stands at; comments and literals are skipped.
struct Word {
    std::string_view text;
    std::size_t at;
    int depth;
};

std::vector<Word> words(std::string_view sql) {
    std::vector<Word> out;
    const std::size_t n = sql.size();
    int depth = 0;
    for (std::size_t i = 0; i < n;) {
        const char c = sql[i];
        if (ascii::isSpace(c)) {
            ++i;
        } else if (sql.substr(i, 2) == "--") {
            const std::size_t eol = sql.find('\n', i);
            i = eol == std::string_view::npos ? n : eol + 1;
        } else if (sql.substr(i, 2) == "/*") {
            const std::size_t close = sql.find("*/", i + 2);
            i = close == std::string_view::npos ? n : close + 2;
        } else if (c == '\'') {
            const std::size_t close = sql.find(c, i + 1);
            i = close == std::string_view::npos ? n : close + 1;
        } else if (isNameByte(static_cast<unsigned char>(c)) || c == '"') {
            // A dotted name, quoted parts and all, is one word.
            const std::size_t b = i;
            while (i < n && (isNameByte(static_cast<unsigned char>(sql[i])) || sql[i] == '.' ||
                             sql[i] == '"')) {
                if (sql[i] == '"') {
                    const std::size_t close = sql.find('"', i + 1);
                    i = close == std::string_view::npos ? n : close + 1;
                } else {
                    ++i;
                }
            }
            out.push_back({sql.substr(b, i - b), b, depth});
        } else {
            if (c == ')')
                --depth;
            out.push_back({sql.substr(i, 1), i, depth});
            if (c == '(')
                ++depth;
            ++i;
        }
    }
    return out;
}

} // namespace

WriteTarget writeTarget(std::string_view sql) {
    const std::vector<Word> w = words(sql);
    std::size_t k = 0;
    const bool update = !w.empty() && sameName(w[0].text, "UPDATE");
    if (!update && !(w.size() > 1 && sameName(w[0].text, "DELETE")))
        return {};
    k = 1;
    if (!update && sameName(w[k].text, "FROM"))
        ++k;
    if (k >= w.size())
        return {};
    WriteTarget t;
    for (char c : w[k].text)
        if (c != '"')
            t.table += ascii::toUpper(c);
    const std::size_t fromAt = w[k].at;
    std::size_t fromEnd = std::string_view::npos;
    for (std::size_t i = k + 1; i < w.size(); ++i) {
        if (w[i].depth != 0)
            continue;
        if (fromEnd == std::string_view::npos && (sameName(w[i].text, update ? "SET" : "WHERE")))
            fromEnd = w[i].at;
        if (sameName(w[i].text, "WHERE")) {
            if (fromEnd == std::string_view::npos)
                break;
            t.from = std::string(sql.substr(fromAt, fromEnd - fromAt));
            while (!t.from.empty() && ascii::isSpace(t.from.back()))
                t.from.pop_back();
            t.where = std::string(sql.substr(w[i].at + w[i].text.size()));
            return t;
        }
        if (sameName(w[i].text, "RETURNING"))
            break;
    }
    return {};
}

} // namespace db::sqlscan
