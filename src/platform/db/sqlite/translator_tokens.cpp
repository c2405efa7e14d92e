#include "translator_tokens.h"

#include "../ascii.h"
#include "../error.h"

namespace db::sqlite::detail {

std::string upperAscii(std::string_view s) {
    return ascii::upper(s);
}

std::string Token::upper() const {
    return upperAscii(text);
}

bool Token::is(std::string_view word) const {
    if (kind != Tok::Word || text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (ascii::toUpper(text[i]) != word[i])
            return false;
    return true;
}

bool isNameByte(unsigned char c) {
    return ascii::isAlnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

namespace {

// Reads a '...' or "..." run starting at the opening quote; the doubled quote is one quote.
std::string readQuoted(std::string_view sql, std::size_t &i, char quote) {
    std::string text;
    std::size_t start = i++;
    for (;;) {
        if (i >= sql.size())
            throw Error(quote == '\''
                            ? "Unterminated string literal at offset " + std::to_string(start)
                            : "Unterminated quoted identifier at offset " + std::to_string(start));
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                text += quote;
                i += 2;
                continue;
            }
            ++i;
            return text;
        }
        text += sql[i++];
    }
}

} // namespace

std::vector<Token> tokenize(std::string_view sql) {
    std::vector<Token> out;
    std::size_t i = 0;
    const std::size_t n = sql.size();
    auto at = [&](std::size_t k) -> unsigned char { return k < n ? sql[k] : '\0'; };
    while (i < n) {
        unsigned char c = sql[i];
        if (ascii::isSpace(c)) {
            ++i;
            continue;
        }
        if (c == '-' && at(i + 1) == '-') {
            while (i < n && sql[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && at(i + 1) == '*') {
            std::size_t close = sql.find("*/", i + 2);
            if (close == std::string_view::npos)
                throw Error("Unterminated comment: '/*' at offset " + std::to_string(i) +
                            " has no closing '*/'");
            i = close + 2;
            continue;
        }
        Token t;
        t.begin = i;
        if (c == '\'' || c == '"') {
            t.kind = c == '\'' ? Tok::String : Tok::Quoted;
            t.text = readQuoted(sql, i, static_cast<char>(c));
        } else if (ascii::isDigit(c) || (c == '.' && ascii::isDigit(at(i + 1)))) {
            t.kind = Tok::Number;
            while (ascii::isDigit(at(i)))
                ++i;
            if (at(i) == '.' && ascii::isDigit(at(i + 1))) {
                ++i;
                while (ascii::isDigit(at(i)))
                    ++i;
            } else if (at(i) == '.' && !isNameByte(at(i + 1))) {
                ++i; // "1." is a number too
            }
            if ((at(i) == 'e' || at(i) == 'E') &&
                (ascii::isDigit(at(i + 1)) ||
                 ((at(i + 1) == '+' || at(i + 1) == '-') && ascii::isDigit(at(i + 2))))) {
                i += 2;
                while (ascii::isDigit(at(i)))
                    ++i;
            }
            t.text = std::string(sql.substr(t.begin, i - t.begin));
        } else if (isNameByte(c)) {
            t.kind = Tok::Word;
            while (i < n && isNameByte(sql[i]))
                ++i;
            t.text = std::string(sql.substr(t.begin, i - t.begin));
        } else if (c == ':') {
            t.kind = Tok::Op;
            if (at(i + 1) == ':') {
                t.text = ":"; // a literal colon
                i += 2;
            } else if (at(i + 1) == '=') {
                t.text = ":=";
                i += 2;
            } else if (isNameByte(at(i + 1))) {
                t.kind = Tok::Param;
                ++i;
                while (i < n && isNameByte(sql[i]))
                    ++i;
                t.text = std::string(sql.substr(t.begin + 1, i - t.begin - 1));
            } else {
                t.text = ":";
                ++i;
            }
        } else {
            t.kind = Tok::Op;
            static const char *const twoChar[] = {"||", "<>", "!=", "^=", "<=", ">=", "=>"};
            t.text = std::string(1, static_cast<char>(c));
            for (const char *op : twoChar)
                if (c == static_cast<unsigned char>(op[0]) &&
                    at(i + 1) == static_cast<unsigned char>(op[1]))
                    t.text = op;
            i += t.text.size();
        }
        t.end = i;
        out.push_back(std::move(t));
        std::size_t k = out.size();
        if (k >= 3 && out[k - 3].op("(") && out[k - 2].op("+") && out[k - 1].op(")"))
            throw Error("The outer-join operator (+) is not supported; write an ANSI join");
    }
    Token end;
    end.begin = end.end = n;
    out.push_back(end);
    return out;
}

} // namespace db::sqlite::detail
