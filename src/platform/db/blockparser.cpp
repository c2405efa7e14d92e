#include "blockparser.h"

#include "error.h"

#include <array>

namespace db::plsql {

namespace {

bool isAsciiLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
// Bytes of UTF-8 sequences count as letters, so accented names stay one word.
bool isNameStart(unsigned char c) {
    return isAsciiLetter(c) || c >= 0x80;
}
bool isNameChar(unsigned char c) {
    return isNameStart(c) || isDigit(c) || c == '_' || c == '$' || c == '#';
}
bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string asciiUpper(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

[[noreturn]] void unexpected(const Token &t, std::string_view expecting) {
    std::string symbol = t.kind == Token::Kind::End ? "end-of-file" : t.text;
    throw Error("PLS-00103: Encountered the symbol \"" + symbol + "\" when expecting " +
                std::string(expecting));
}

DataType declaredType(const std::string &typeName) {
    static const std::array<std::string_view, 6> floats{"NUMBER",  "FLOAT", "DECIMAL",
                                                        "NUMERIC", "REAL",  "DOUBLE"};
    static const std::array<std::string_view, 7> integers{
        "INTEGER", "INT", "PLS_INTEGER", "BINARY_INTEGER", "NATURAL", "POSITIVE", "SMALLINT"};
    static const std::array<std::string_view, 8> texts{"VARCHAR2",  "VARCHAR", "CHAR", "NCHAR",
                                                       "NVARCHAR2", "CLOB",    "LONG", "STRING"};
    auto in = [&](const auto &list) {
        for (auto name : list)
            if (name == typeName)
                return true;
        return false;
    };
    if (in(floats))
        return DataType::Float;
    if (in(integers))
        return DataType::Integer;
    if (in(texts))
        return DataType::Text;
    if (typeName == "DATE" || typeName == "TIMESTAMP")
        return DataType::DateTime;
    throw Error("PLS-00201: identifier '" + typeName + "' must be declared");
}

class Parser {
public:
    explicit Parser(const std::vector<Token> &tokens) : t_(tokens) {}

    Block top() {
        if (!peek().is("BEGIN") && !peek().is("DECLARE"))
            unexpected(peek(), "BEGIN or DECLARE");
        Block b = block(true);
        acceptSymbol("/"); // as scripts end a block
        if (peek().kind != Token::Kind::End)
            unexpected(peek(), "end-of-file");
        return b;
    }

private:
    static constexpr int kMaxNesting = 200;
    const std::vector<Token> &t_;
    size_t pos_ = 0;
    int depth_ = 0;

    const Token &peek(size_t ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
    const Token &next() {
        const Token &t = peek();
        if (pos_ + 1 < t_.size())
            ++pos_;
        return t;
    }
    bool acceptWord(std::string_view kw) {
        if (!peek().is(kw))
            return false;
        next();
        return true;
    }
    void expectWord(std::string_view kw) {
        if (!acceptWord(kw))
            unexpected(peek(), kw);
    }
    bool acceptSymbol(std::string_view s) {
        if (!peek().isSymbol(s))
            return false;
        next();
        return true;
    }
    void expectSymbol(std::string_view s) {
        if (!acceptSymbol(s))
            unexpected(peek(), "\"" + std::string(s) + "\"");
    }

    bool atBodyEnd() const {
        const Token &t = peek();
        return t.is("END") || t.is("EXCEPTION") || t.is("ELSIF") || t.is("ELSE") || t.is("WHEN") ||
               t.kind == Token::Kind::End;
    }

    // The tokens up to the statement's ';' (not consumed).
    Range toSemicolon() {
        Range r{pos_, pos_};
        while (!peek().isSymbol(";")) {
            if (peek().kind == Token::Kind::End)
                unexpected(peek(), "\";\"");
            next();
        }
        r.last = pos_;
        if (r.empty())
            unexpected(peek(), "an expression");
        return r;
    }

    // An argument: up to ',' or ')' outside parentheses.
    Range argument() {
        Range r{pos_, pos_};
        int depth = 0;
        for (;;) {
            const Token &t = peek();
            if (t.kind == Token::Kind::End || t.isSymbol(";"))
                unexpected(t, "\")\"");
            if (depth == 0 && (t.isSymbol(",") || t.isSymbol(")")))
                break;
            if (t.isSymbol("("))
                ++depth;
            if (t.isSymbol(")"))
                --depth;
            next();
        }
        r.last = pos_;
        if (r.empty())
            unexpected(peek(), "an expression");
        return r;
    }

    // An IF condition: up to THEN, skipping the THENs of CASE expressions inside it.
    Range condition() {
        Range r{pos_, pos_};
        int cases = 0;
        for (;;) {
            const Token &t = peek();
            if (t.kind == Token::Kind::End || t.isSymbol(";"))
                unexpected(t, "THEN");
            if (t.is("CASE"))
                ++cases;
            if (t.is("END") && cases > 0)
                --cases;
            if (t.is("THEN") && cases == 0)
                break;
            next();
        }
        r.last = pos_;
        if (r.empty())
            unexpected(peek(), "a condition");
        return r;
    }

    std::string dottedName() {
        std::string name;
        for (;;) {
            const Token &t = peek();
            if (t.kind != Token::Kind::Word && t.kind != Token::Kind::QuotedName)
                unexpected(t, "an identifier");
            name += t.kind == Token::Kind::Word ? t.text : t.upper;
            next();
            if (!acceptSymbol("."))
                return name;
            name += '.';
        }
    }

    Target target() {
        const Token &t = peek();
        if (t.kind == Token::Kind::Bind)
            return {next().text, true};
        if (t.kind == Token::Kind::Word)
            return {next().upper, false};
        unexpected(t, "a variable");
    }

    Block block(bool top) {
        Block b;
        if (acceptWord("DECLARE"))
            while (!peek().is("BEGIN"))
                b.variables.push_back(declaration());
        expectWord("BEGIN");
        b.body = body();
        if (acceptWord("EXCEPTION")) {
            while (acceptWord("WHEN")) {
                Handler h;
                do {
                    h.exceptions.push_back(asciiUpper(dottedName()));
                } while (acceptWord("OR"));
                expectWord("THEN");
                h.body = body();
                b.handlers.push_back(std::move(h));
            }
            if (b.handlers.empty())
                unexpected(peek(), "WHEN");
        }
        expectWord("END");
        if (peek().kind == Token::Kind::Word && peek(1).isSymbol(";"))
            next(); // END label;
        if (top && peek().kind == Token::Kind::End)
            return b;
        expectSymbol(";");
        return b;
    }

    VariableDecl declaration() {
        const Token &nameToken = peek();
        if (nameToken.kind != Token::Kind::Word)
            unexpected(nameToken, "a variable declaration");
        if (nameToken.is("CURSOR") || nameToken.is("TYPE") || nameToken.is("PRAGMA") ||
            nameToken.is("PROCEDURE") || nameToken.is("FUNCTION"))
            throw Error("PLS-00103: " + nameToken.upper + " declarations are not supported");
        VariableDecl v;
        v.name = next().upper;
        acceptWord("CONSTANT");
        Range type{pos_, pos_};
        while (!peek().isSymbol(":=") && !peek().is("DEFAULT") && !peek().is("NOT") &&
               !peek().isSymbol(";")) {
            if (peek().kind == Token::Kind::End)
                unexpected(peek(), "\";\"");
            next();
        }
        type.last = pos_;
        if (type.empty())
            unexpected(peek(), "a type");
        bool anchored = false; // t.col%TYPE: takes whatever the value is
        for (size_t i = type.first; i < type.last; ++i)
            anchored = anchored || t_[i].isSymbol("%");
        v.type = anchored ? DataType::Unknown : declaredType(t_[type.first].upper);
        if (acceptWord("NOT"))
            expectWord("NULL");
        if (acceptSymbol(":=") || acceptWord("DEFAULT"))
            v.init = toSemicolon();
        expectSymbol(";");
        return v;
    }

    Body body() {
        Body statements;
        while (!atBodyEnd())
            statements.push_back(statement());
        if (peek().kind == Token::Kind::End)
            unexpected(peek(), "END");
        return statements;
    }

    Statement statement() {
        // The tree is parsed and run by recursion: a limit keeps a runaway nesting from
        // overflowing the stack.
        if (++depth_ > kMaxNesting)
            throw Error("PLS-00123: program too large: blocks and IF statements nested deeper "
                        "than " +
                        std::to_string(kMaxNesting) + " levels");
        struct Leave {
            int &depth;
            ~Leave() { --depth; }
        } leave{depth_};
        const Token &t = peek();
        if (t.is("BEGIN") || t.is("DECLARE"))
            return {block(false)};
        if (t.is("IF"))
            return ifStatement();
        if (t.is("NULL") || t.is("COMMIT") || t.is("ROLLBACK")) {
            const Token &word = next();
            if (!word.is("NULL"))
                acceptWord("WORK");
            expectSymbol(";");
            if (word.is("COMMIT"))
                return {Commit{}};
            if (word.is("ROLLBACK"))
                return {Rollback{}};
            return {NullStatement{}};
        }
        if (t.is("INSERT") || t.is("UPDATE") || t.is("DELETE") || t.is("MERGE")) {
            Dml dml{toSemicolon()};
            expectSymbol(";");
            return {dml};
        }
        if (t.is("SELECT"))
            return selectInto();
        if (t.is("RAISE_APPLICATION_ERROR")) {
            next();
            expectSymbol("(");
            RaiseApplicationError r;
            r.code = argument();
            expectSymbol(",");
            r.message = argument();
            expectSymbol(")");
            expectSymbol(";");
            return {r};
        }
        if (t.is("RAISE")) {
            next();
            Raise r;
            if (!peek().isSymbol(";"))
                r.exception = asciiUpper(dottedName());
            expectSymbol(";");
            return {r};
        }
        if (t.kind == Token::Kind::Bind) {
            Assignment a{target(), {}};
            expectSymbol(":=");
            a.value = toSemicolon();
            expectSymbol(";");
            return {a};
        }
        if (t.kind == Token::Kind::Word || t.kind == Token::Kind::QuotedName) {
            if (peek(1).isSymbol(":=")) {
                Assignment a{target(), {}};
                next();
                a.value = toSemicolon();
                expectSymbol(";");
                return {a};
            }
            Call call{dottedName(), {}};
            if (acceptSymbol("(") && !acceptSymbol(")")) {
                do {
                    CallArgument arg;
                    if (peek().kind == Token::Kind::Word && peek(1).isSymbol("=>")) {
                        arg.name = next().upper;
                        next();
                    }
                    arg.value = argument();
                    call.arguments.push_back(std::move(arg));
                } while (acceptSymbol(","));
                expectSymbol(")");
            }
            expectSymbol(";");
            return {call};
        }
        unexpected(t, "a statement");
    }

    Statement ifStatement() {
        next();
        If s;
        do {
            Branch b;
            b.condition = condition();
            expectWord("THEN");
            b.body = body();
            s.branches.push_back(std::move(b));
        } while (acceptWord("ELSIF"));
        if (acceptWord("ELSE"))
            s.otherwise = body();
        expectWord("END");
        expectWord("IF");
        expectSymbol(";");
        return {std::move(s)};
    }

    Statement selectInto() {
        SelectInto s;
        s.select.first = pos_;
        int depth = 0;
        while (!(depth == 0 && peek().is("INTO"))) {
            const Token &t = peek();
            if (t.kind == Token::Kind::End || t.isSymbol(";"))
                throw Error("PLS-00428: an INTO clause is expected in this SELECT statement");
            if (t.isSymbol("("))
                ++depth;
            if (t.isSymbol(")"))
                --depth;
            next();
        }
        s.select.last = pos_;
        next();
        do {
            s.into.push_back(target());
        } while (acceptSymbol(","));
        s.rest = toSemicolon();
        expectSymbol(";");
        return {std::move(s)};
    }
};

} // namespace

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> out;
    const size_t n = s.size();
    size_t i = 0;
    auto push = [&](Token::Kind kind, size_t begin, std::string text) {
        Token t;
        t.kind = kind;
        t.begin = begin;
        t.end = i;
        t.text = std::move(text);
        if (kind == Token::Kind::Word)
            t.upper = asciiUpper(t.text);
        out.push_back(std::move(t));
    };
    auto at = [&](size_t k) -> unsigned char { return k < n ? s[k] : '\0'; };
    while (i < n) {
        const size_t begin = i;
        const unsigned char c = s[i];
        if (isBlank(c)) {
            ++i;
        } else if (c == '-' && at(i + 1) == '-') {
            i = s.find('\n', i);
            if (i == std::string_view::npos)
                i = n;
        } else if (c == '/' && at(i + 1) == '*') {
            size_t close = s.find("*/", i + 2);
            if (close == std::string_view::npos)
                throw Error("PLS-00103: unterminated comment");
            i = close + 2;
        } else if (c == '\'' || c == '"') {
            std::string value;
            for (++i;; ++i) {
                if (i >= n)
                    throw Error(c == '\'' ? "ORA-01756: quoted string not properly terminated"
                                          : "ORA-01740: missing double quote in identifier");
                if (s[i] == static_cast<char>(c)) {
                    if (c == '\'' && at(i + 1) == '\'') {
                        value += '\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s[i];
            }
            if (c == '\'') {
                push(Token::Kind::Text, begin, std::move(value));
            } else {
                push(Token::Kind::QuotedName, begin, std::string(s.substr(begin, i - begin)));
                out.back().upper = std::move(value);
            }
        } else if (isDigit(c) || (c == '.' && isDigit(at(i + 1)))) {
            while (isDigit(at(i)))
                ++i;
            if (at(i) == '.' && at(i + 1) != '.') {
                ++i;
                while (isDigit(at(i)))
                    ++i;
            }
            if ((at(i) == 'e' || at(i) == 'E') &&
                (isDigit(at(i + 1)) ||
                 ((at(i + 1) == '+' || at(i + 1) == '-') && isDigit(at(i + 2))))) {
                i += 2;
                while (isDigit(at(i)))
                    ++i;
            }
            push(Token::Kind::Number, begin, std::string(s.substr(begin, i - begin)));
        } else if (isNameStart(c)) {
            while (isNameChar(at(i)))
                ++i;
            push(Token::Kind::Word, begin, std::string(s.substr(begin, i - begin)));
        } else if (c == ':' && isNameChar(at(i + 1))) {
            ++i;
            while (isNameChar(at(i)))
                ++i;
            push(Token::Kind::Bind, begin, std::string(s.substr(begin + 1, i - begin - 1)));
        } else {
            static const std::array<std::string_view, 9> pairs{":=", "=>", "<=", ">=", "<>",
                                                               "!=", "||", "::", "**"};
            size_t len = 1;
            for (auto p : pairs)
                if (s.substr(i, 2) == p)
                    len = 2;
            i += len;
            push(Token::Kind::Symbol, begin, std::string(s.substr(begin, len)));
        }
    }
    Token end;
    end.begin = end.end = n;
    out.push_back(end);
    return out;
}

ParsedBlock parse(std::string_view source) {
    ParsedBlock p;
    p.source = std::string(source);
    p.tokens = tokenize(p.source);
    p.root = Parser(p.tokens).top();
    return p;
}

} // namespace db::plsql
