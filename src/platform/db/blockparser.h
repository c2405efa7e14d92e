#pragma once

#include "value.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The anonymous PL/SQL block subset the engine runs (docs/plsql-blocks.md), parsed into a tree
// whose SQL pieces stay ranges of tokens, so the runner can hand them to the backend as written.
namespace db::plsql {

struct Token {
    enum class Kind { Word, QuotedName, Text, Number, Bind, Symbol, End };
    Kind kind = Kind::End;
    std::string text;  // as written; a bind without its ':'
    std::string upper; // Word: ASCII upper case; QuotedName: the name inside the quotes
    size_t begin = 0, end = 0;

    bool is(std::string_view keyword) const { return kind == Kind::Word && upper == keyword; }
    bool isSymbol(std::string_view s) const { return kind == Kind::Symbol && text == s; }
};

// Splits block text into tokens; comments and blanks are dropped (the runner copies the text
// between tokens when it rebuilds a statement). Ends with a Kind::End token.
std::vector<Token> tokenize(std::string_view source);

// Tokens [first, last) of the parsed source.
struct Range {
    size_t first = 0, last = 0;
    bool empty() const { return first == last; }
    size_t size() const { return last - first; }
};

// Where a value goes: a block variable or a bind of the caller.
struct Target {
    std::string name; // variable: upper case; bind: as written
    bool isBind = false;
};

struct Statement;
using Body = std::vector<Statement>;

struct VariableDecl {
    std::string name; // upper case
    DataType type = DataType::Unknown;
    Range init; // empty when there is no initial value
};

struct Handler {
    std::vector<std::string> exceptions; // upper case; "OTHERS" catches every error
    Body body;
};

struct Block {
    std::vector<VariableDecl> variables;
    Body body;
    std::vector<Handler> handlers;
};

struct NullStatement {};
struct Commit {};
struct Rollback {};
struct Dml {
    Range sql;
};
struct SelectInto {
    Range select; // SELECT ... up to INTO
    std::vector<Target> into;
    Range rest; // FROM ... to the end
};
struct CallArgument {
    std::string name; // upper case; empty when positional
    Range value;
};
struct Call {
    std::string procedure; // dotted, as written
    std::vector<CallArgument> arguments;
};
struct Assignment {
    Target target;
    Range value;
};
struct Branch {
    Range condition;
    Body body;
};
struct If {
    std::vector<Branch> branches; // IF, then each ELSIF
    Body otherwise;
};
struct Raise {
    std::string exception; // upper case; empty re-raises the error being handled
};
struct RaiseApplicationError {
    Range code, message;
};

struct Statement {
    std::variant<NullStatement, Commit, Rollback, Dml, SelectInto, Call, Assignment, If, Raise,
                 RaiseApplicationError, Block>
        node;
};

struct ParsedBlock {
    std::string source;
    std::vector<Token> tokens;
    Block root;
};

// Throws db::Error "PLS-00103: ..." for text outside the subset.
ParsedBlock parse(std::string_view source);

} // namespace db::plsql
