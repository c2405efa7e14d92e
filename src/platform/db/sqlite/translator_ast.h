#pragma once

#include "../value.h"
#include "translator_tokens.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The statement tree the translator builds: enough structure for the rewrites, the rest kept
// as tokens.
namespace db::sqlite::detail {

struct Select;

struct NamePart {
    std::string text; // as written; unquoted parts are folded when rendered
    bool quoted = false;
    std::string key() const { return quoted ? text : upperAscii(text); }
};

enum class K {
    Raw,     // a keyword or punctuation passed through
    Name,    // dotted name
    Str,     // text literal
    Num,     // numeric literal (also a converted date)
    Null,    // NULL and ''
    Param,   // :name
    Call,    // kids[0] = Seq of arguments, kids[1] = OVER's Paren when present
    Unary,   // text: "-", "+", "NOT", "EXISTS", "PRIOR"
    Binary,  // text: upper-case operator; kids[2] = ESCAPE of LIKE
    Between, // kids: operand, low, high
    Postfix, // text: "IS NULL" / "IS NOT NULL"
    Paren,   // sub, or kids[0] = Seq
    Seq,     // a run of expressions and raw tokens
    Case,    // [operand] (when then)* [else]
};

struct Node {
    K kind = K::Raw;
    std::string text;
    std::vector<NamePart> parts; // Name, Call
    std::vector<Node> kids;
    std::shared_ptr<Select> sub; // Paren holding a subquery
    bool caseOperand = false, caseElse = false;
    bool objectColumn = false;              // schema.table.column naming a table of the FROM clause
    std::size_t begin = 0, end = 0;         // source span
    DataType type = DataType::Unknown;      // Param: its target; Num: DateTime once a date
    DataType valueType = DataType::Unknown; // what the expression yields, set by analysis
};

struct SelectItem {
    Node expr;
    std::optional<NamePart> alias;
    std::string storeTable, storeColumn; // the column an INSERT ... SELECT stores it into
};

struct FromItem {
    std::string join; // "" for the first item, "," or the JOIN keywords
    Node source;      // Name (table), Paren (subquery) or Call (table function)
    std::optional<NamePart> alias;
    std::optional<Node> on, usingCols;
    std::string table; // catalog name when the source is a table
    // The columns the statement reads from it, and whether it may read any (a '*', USING).
    std::set<std::string> used;
    bool usesAll = false;
};

struct Core {
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromItem> from;
    std::optional<Node> where, groupBy, having;
    std::optional<Node> limit; // taken from a ROWNUM condition
};

struct Cte {
    NamePart name;
    std::optional<Node> columns;
    std::shared_ptr<Select> body;
};

struct Select {
    std::vector<Cte> with;
    std::vector<Core> cores;
    std::vector<std::string> setOps; // between cores
    std::optional<Node> orderBy;     // Seq
};

class Parser {
public:
    explicit Parser(std::string_view sql);

    const Token &peek(std::size_t ahead = 0) const;
    const Token &next();
    bool accept(std::string_view word); // a Word
    bool acceptOp(std::string_view op);
    void expect(std::string_view word);
    void expectOp(std::string_view op);
    [[noreturn]] void unexpected() const;
    bool atEnd() const; // End, or a final ';'

    std::shared_ptr<Select> select();
    Node expr(int minPower = 1);
    Node seq(const std::vector<std::string_view> &stopWords = {});
    Node objectName(); // a dotted name that is not a call
    std::optional<NamePart> alias();
    Node parenSeq(); // ( ... ) as a Paren holding a Seq

    std::string_view source() const { return sql_; }

private:
    Core core();
    FromItem fromItem(std::string join);
    Node primary();
    Node nameOrCall();
    Node caseExpr();
    bool startsExpression(const Token &t) const;
    Node raw(const Token &t);

    std::string_view sql_;
    std::vector<Token> toks_;
    std::size_t pos_ = 0;
    int depth_ = 0; // expressions being parsed inside one another
};

// How deep parentheses, calls, CASE and subqueries may nest, and how long a chain of operators
// may be: the statement is parsed, analysed and rendered by recursion.
inline constexpr int kMaxNesting = 200;
inline constexpr int kMaxTreeDepth = 5000;

bool isKeyword(const Token &t); // a Word that cannot start an expression or be an alias

} // namespace db::sqlite::detail
