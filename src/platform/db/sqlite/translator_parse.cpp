/*
 * Turns SQL text into the statement tree by recursive descent over a token list made once in the
 * constructor. select() reads the WITH list and then the cores joined by set operators; core()
 * reads one SELECT through HAVING and leaves conditions and items to expr(), which climbs operator
 * precedence over operands from primary(), which in turn calls select() for a subquery. Stretches
 * that need little structure go through seq() as a run of expressions and raw tokens. The methods
 * share one cursor, pos_, that only moves forward: choices are made by looking ahead with peek(),
 * and a mismatch throws Error instead of backing up.
 */
#include "translator_ast.h"

#include "../error.h"

#include <algorithm>
#include <array>

namespace db::sqlite::detail {

namespace {

// Words that end an expression: clause and structure keywords. A column so named must be quoted,
// as Oracle reserves nearly all of them too.
constexpr std::array kKeywords = {
    "ALL",   "ALTER",    "AND",        "AS",        "ASC",       "BETWEEN", "BY",
    "CHECK", "CONNECT",  "CONSTRAINT", "CREATE",    "CROSS",     "DEFAULT", "DELETE",
    "DESC",  "DISTINCT", "DROP",       "ELSE",      "END",       "ESCAPE",  "EXCEPT",
    "FOR",   "FOREIGN",  "FROM",       "FULL",      "GROUP",     "HAVING",  "IN",
    "INDEX", "INNER",    "INSERT",     "INTERSECT", "INTO",      "IS",      "JOIN",
    "KEY",   "LEFT",     "LIKE",       "MINUS",     "NATURAL",   "NULLS",   "ON",
    "OR",    "ORDER",    "OUTER",      "OVER",      "PARTITION", "PRIMARY", "REFERENCES",
    "RIGHT", "SELECT",   "SEQUENCE",   "SET",       "START",     "TABLE",   "THEN",
    "UNION", "UNIQUE",   "UPDATE",     "USING",     "VALUES",    "VIEW",    "WHEN",
    "WHERE", "WITH"};

// Where a GROUP BY or ORDER BY list stops.
const std::vector<std::string_view> kClauseStops = {
    "HAVING", "UNION", "MINUS", "INTERSECT", "EXCEPT", "ORDER", "FOR", "CONNECT", "START", "WHERE"};

// Called wherever such a clause can turn up, so the user reads what is unsupported instead of a
// bare "Unexpected 'CONNECT'".
[[noreturn]] void hierarchical() {
    throw Error("Hierarchical queries (CONNECT BY, START WITH, PRIOR) are not supported");
}

// What expr() learns about the token after an operand; power 0 means it is no binary operator, so
// the expression ends there.
struct Binary {
    int power = 0;
    bool negated = false; // NOT IN, NOT LIKE, NOT BETWEEN
};

} // namespace

// NOT, NULL, CASE, EXISTS and PRIOR are not in the list because primary() handles them as the
// start of an expression. Adding one would make seq() pass it through as a raw token. A quoted
// identifier is no Word, so "ORDER" in quotes is an ordinary name.
bool isKeyword(const Token &t) {
    if (t.kind != Tok::Word)
        return false;
    std::string u = t.upper();
    return std::find(kKeywords.begin(), kKeywords.end(), u) != kKeywords.end();
}

// sql_ only views the caller's text, which must outlive the parser: unexpected() cuts the
// offending token out of it.
Parser::Parser(std::string_view sql) : sql_(sql), toks_(tokenize(sql)) {}

// Looking past the end yields the last token again, so callers may use peek(1) without a bounds
// check.
const Token &Parser::peek(std::size_t ahead) const {
    return toks_[std::min(pos_ + ahead, toks_.size() - 1)];
}

// The last token is returned but not stepped over, so a loop that calls next() must test for the
// end itself. The reference stays valid after the cursor moves, as toks_ does not change after
// construction.
const Token &Parser::next() {
    const Token &t = toks_[pos_];
    if (pos_ + 1 < toks_.size())
        ++pos_;
    return t;
}

bool Parser::accept(std::string_view word) {
    if (!peek().is(word))
        return false;
    next();
    return true;
}

bool Parser::acceptOp(std::string_view op) {
    if (!peek().op(op))
        return false;
    next();
    return true;
}

void Parser::expect(std::string_view word) {
    if (!accept(word))
        unexpected();
}

void Parser::expectOp(std::string_view op) {
    if (!acceptOp(op))
        unexpected();
}

void Parser::unexpected() const {
    const Token &t = peek();
    if (t.kind == Tok::End)
        throw Error("Unexpected end of SQL statement");
    throw Error("Unexpected '" + std::string(sql_.substr(t.begin, t.end - t.begin)) +
                "' at offset " + std::to_string(t.begin) + " of the SQL statement");
}

// Allows one closing ';' only: in "a; b" the token after the ';' is not End, so the result is
// false.
bool Parser::atEnd() const {
    return peek().kind == Tok::End || (peek().op(";") && peek(1).kind == Tok::End);
}

// Words are upper-cased so that later tests on the text, such as the one for REFERENCES in seq(),
// need a single spelling.
Node Parser::raw(const Token &t) {
    Node n;
    n.kind = K::Raw;
    n.text = t.kind == Tok::Word ? t.upper() : t.text;
    n.begin = t.begin;
    n.end = t.end;
    return n;
}

bool Parser::startsExpression(const Token &t) const {
    switch (t.kind) {
    case Tok::Number:
    case Tok::String:
    case Tok::Param:
    case Tok::Quoted:
        return true;
    case Tok::Word:
        return !isKeyword(t);
    case Tok::Op:
        return t.op("(") || t.op("-") || t.op("+");
    case Tok::End:
        return false;
    }
    return false;
}

// Stops before End, ')', ';' or a stop word and leaves it for the caller. Commas and keywords
// become Raw nodes: GROUP BY a, b HAVING gives the kids a, ",", b. Stop words hold at this level
// only, since parenSeq() passes none on; an ORDER BY inside parentheses therefore does not end the
// outer list.
Node Parser::seq(const std::vector<std::string_view> &stopWords) {
    Node s;
    s.kind = K::Seq;
    s.begin = peek().begin;
    for (;;) {
        const Token &t = peek();
        if (t.kind == Tok::End || t.op(")") || t.op(";"))
            break;
        if (std::any_of(stopWords.begin(), stopWords.end(),
                        [&](std::string_view w) { return t.is(w); }))
            break;
        // In REFERENCES t(id), expr() would take t(id) for a function call. Reading only the name
        // leaves (id) to become a Paren of its own on the next round.
        bool afterReferences =
            !s.kids.empty() && s.kids.back().kind == K::Raw && s.kids.back().text == "REFERENCES";
        if (afterReferences && (t.kind == Tok::Word || t.kind == Tok::Quoted))
            s.kids.push_back(objectName()); // a table, not a call
        else if (startsExpression(t))
            s.kids.push_back(expr());
        else
            s.kids.push_back(raw(next()));
    }
    s.end = s.kids.empty() ? s.begin : s.kids.back().end;
    return s;
}

Node Parser::parenSeq() {
    Node p;
    p.kind = K::Paren;
    p.begin = peek().begin;
    expectOp("(");
    p.kids.push_back(seq());
    p.end = peek().end;
    expectOp(")");
    return p;
}

// A dot is consumed only when a name follows, so in t.* the ".*" is left for nameOrCall().
// Keywords are accepted as parts, because only the token kind is checked.
Node Parser::objectName() {
    Node n;
    n.kind = K::Name;
    n.begin = peek().begin;
    for (;;) {
        const Token &t = peek();
        if (t.kind != Tok::Word && t.kind != Tok::Quoted)
            unexpected();
        n.parts.push_back({t.text, t.kind == Tok::Quoted});
        n.end = t.end;
        next();
        if (!(peek().op(".") && (peek(1).kind == Tok::Word || peek(1).kind == Tok::Quoted)))
            break;
        next();
    }
    return n;
}

// After AS any word will do, even a keyword. Without AS a keyword must be refused, or the FROM in
// SELECT a FROM t would become the alias of a; NOT and NULL are refused by name because
// isKeyword() does not cover them.
std::optional<NamePart> Parser::alias() {
    if (accept("AS")) {
        const Token &t = peek();
        if (t.kind != Tok::Word && t.kind != Tok::Quoted)
            unexpected();
        next();
        return NamePart{t.text, t.kind == Tok::Quoted};
    }
    const Token &t = peek();
    if (t.kind == Tok::Quoted ||
        (t.kind == Tok::Word && !isKeyword(t) && !t.is("NOT") && !t.is("NULL"))) {
        next();
        return NamePart{t.text, t.kind == Tok::Quoted};
    }
    return std::nullopt;
}

Node Parser::nameOrCall() {
    Node n = objectName();
    if (peek().op(".") && peek(1).op("*")) { // t.*
        next();
        n.end = next().end;
        n.parts.push_back({"*", false});
        return n;
    }
    if (!peek().op("("))
        return n;
    n.kind = K::Call;
    next();
    // An empty argument list still gets a Seq, so kids[0] of a Call exists and OVER's Paren is at
    // kids[1].
    if (peek().op(")")) {
        Node empty;
        empty.kind = K::Seq;
        n.kids.push_back(empty);
    } else {
        n.kids.push_back(seq());
    }
    n.end = peek().end;
    expectOp(")");
    if (accept("OVER")) {
        n.kids.push_back(parenSeq());
        n.end = n.kids.back().end;
    }
    return n;
}

// The kids are one flat list, and the two flags tell how to read it: CASE a WHEN 1 THEN 'x' ELSE
// 'y' END gives a, 1, 'x', 'y' with both flags set. Without them, an operand or ELSE value could
// not be told from a WHEN pair.
Node Parser::caseExpr() {
    Node c;
    c.kind = K::Case;
    c.begin = peek().begin;
    expect("CASE");
    if (!peek().is("WHEN")) {
        c.caseOperand = true;
        c.kids.push_back(expr());
    }
    while (accept("WHEN")) {
        c.kids.push_back(expr());
        expect("THEN");
        c.kids.push_back(expr());
    }
    if (accept("ELSE")) {
        c.caseElse = true;
        c.kids.push_back(expr());
    }
    c.end = peek().end;
    expect("END");
    return c;
}

Node Parser::primary() {
    const Token &t = peek();
    Node n;
    n.begin = t.begin;
    n.end = t.end;
    switch (t.kind) {
    case Tok::Number:
        n.kind = K::Num;
        n.text = next().text;
        return n;
    case Tok::String:
        // Oracle treats '' as NULL, so both get the same kind.
        n.kind = t.text.empty() ? K::Null : K::Str;
        n.text = next().text;
        return n;
    case Tok::Param:
        n.kind = K::Param;
        n.text = next().text;
        return n;
    case Tok::Quoted:
        return nameOrCall();
    case Tok::Word:
        if (t.is("NULL")) {
            next();
            n.kind = K::Null;
            return n;
        }
        if (t.is("CASE"))
            return caseExpr();
        if (t.is("PRIOR"))
            hierarchical();
        if (t.is("NOT") || t.is("EXISTS")) {
            n.kind = K::Unary;
            n.text = next().upper();
            // Power 3 lies between AND (2) and the comparisons (4): NOT a = b AND c negates a = b
            // and leaves AND c to the caller. EXISTS takes just the parenthesis after it.
            n.kids.push_back(n.text == "NOT" ? expr(3) : primary());
            n.end = n.kids.back().end;
            return n;
        }
        if (isKeyword(t))
            unexpected();
        return nameOrCall();
    case Tok::Op:
        if (t.op("(")) {
            // The token after '(' decides: SELECT or WITH makes a subquery in sub, anything else a
            // Paren over a Seq, be it (a + b) or (a, b).
            if (peek(1).is("SELECT") || peek(1).is("WITH")) {
                next();
                n.kind = K::Paren;
                n.sub = select();
                n.end = peek().end;
                expectOp(")");
                return n;
            }
            return parenSeq();
        }
        if (t.op("-") || t.op("+")) {
            std::string sign = next().text;
            // No binary operator has power 7, so the sign binds to a single operand: -a * b is
            // (-a) * b.
            Node operand = expr(7);
            // A literal that already has a minus is not merged again: - -5 becomes a Unary over
            // "-5", not a number spelled "--5".
            if (operand.kind == K::Num && operand.text[0] != '-') {
                // A signed literal stays a literal.
                if (sign == "-")
                    operand.text = "-" + operand.text;
                operand.begin = n.begin;
                return operand;
            }
            n.kind = K::Unary;
            n.text = sign;
            n.end = operand.end;
            n.kids.push_back(std::move(operand));
            return n;
        }
        if (t.op("*"))
            return raw(next());
        break;
    case Tok::End:
        break;
    }
    unexpected();
}

// Reads operators of at least minPower and folds them to the left. In a - b - c the right side is
// read with power 6, so it stops at the second '-' (5); a - b becomes lhs and the loop goes on
// with c. The first weaker token is left for the caller.
Node Parser::expr(int minPower) {
    if (++depth_ > kMaxNesting)
        throw Error("SQL statement nested too deeply: more than " + std::to_string(kMaxNesting) +
                    " levels of parentheses, calls, CASE or subqueries");
    // The destructor lowers the depth on each return and also when an Error passes through.
    struct Leave {
        int &depth;
        ~Leave() { --depth; }
    } leave{depth_};
    Node lhs = primary();
    for (;;) {
        const Token &t = peek();
        Binary b;
        if (t.kind == Tok::Op) {
            static const std::array cmp = {"=", "<>", "!=", "^=", "<", "<=", ">", ">="};
            if (std::find(cmp.begin(), cmp.end(), t.text) != cmp.end())
                b.power = 4;
            else if (t.op("+") || t.op("-") || t.op("||"))
                b.power = 5;
            else if (t.op("*") || t.op("/"))
                b.power = 6;
        } else if (t.is("OR")) {
            b.power = 1;
        } else if (t.is("AND")) {
            b.power = 2;
        } else if (t.is("IS") || t.is("IN") || t.is("LIKE") || t.is("BETWEEN")) {
            // NOT counts as an operator here only when IN, LIKE or BETWEEN follows, which is why
            // it needs the second token.
            b.power = 4;
        } else if (t.is("NOT") &&
                   (peek(1).is("IN") || peek(1).is("LIKE") || peek(1).is("BETWEEN"))) {
            b.power = 4;
            b.negated = true;
        }
        if (b.power == 0 || b.power < minPower)
            return lhs;
        Node n;
        n.begin = lhs.begin;
        // Handled before the general path because IS takes no right operand, only [NOT] NULL.
        if (accept("IS")) {
            n.kind = K::Postfix;
            n.text = accept("NOT") ? "IS NOT NULL" : "IS NULL";
            n.end = peek().end;
            expect("NULL");
            n.kids.push_back(std::move(lhs));
            lhs = std::move(n);
            continue;
        }
        if (b.negated)
            next();
        std::string op = next().upper();
        if (op == "^=")
            op = "<>";
        n.text = b.negated ? "NOT " + op : op;
        n.kids.push_back(std::move(lhs));
        if (op == "BETWEEN") {
            n.kind = K::Between;
            // Both bounds are read with power 5, above AND (2), so the AND between them is left
            // for expect() and one after the high bound joins the next condition.
            n.kids.push_back(expr(5));
            expect("AND");
            n.kids.push_back(expr(5));
        } else if (op == "IN") {
            n.kind = K::Binary;
            // The check keeps primary() from accepting a bare operand; the list or subquery
            // arrives as a Paren.
            if (!peek().op("("))
                unexpected();
            n.kids.push_back(primary());
        } else {
            n.kind = K::Binary;
            n.kids.push_back(expr(b.power + 1));
            if (op == "LIKE" && accept("ESCAPE"))
                n.kids.push_back(expr(5));
        }
        n.end = n.kids.back().end;
        lhs = std::move(n);
    }
}

// The caller passes the join word since it has already consumed it. A parenthesis is accepted only
// around a subquery, and TABLE(...) only around a call, of which just the call is kept.
FromItem Parser::fromItem(std::string join) {
    FromItem f;
    f.join = std::move(join);
    if (peek().op("(")) {
        if (!(peek(1).is("SELECT") || peek(1).is("WITH")))
            throw Error("Parenthesized joins in FROM are not supported");
        f.source = primary();
    } else if (peek().is("TABLE") && peek(1).op("(")) {
        next();
        next();
        f.source = nameOrCall();
        if (f.source.kind != K::Call)
            unexpected();
        expectOp(")");
    } else {
        f.source = objectName();
    }
    if (peek().is("CONNECT") || peek().is("START"))
        hierarchical();
    f.alias = alias();
    return f;
}

Core Parser::core() {
    Core c;
    expect("SELECT");
    if (accept("DISTINCT") || accept("UNIQUE"))
        c.distinct = true;
    else
        accept("ALL");
    do {
        SelectItem item;
        item.expr = expr();
        item.alias = alias();
        c.items.push_back(std::move(item));
    } while (acceptOp(","));
    if (accept("FROM")) {
        c.from.push_back(fromItem(""));
        for (;;) {
            if (acceptOp(",")) {
                c.from.push_back(fromItem(","));
                continue;
            }
            std::string join;
            // Each word is tried once in this order, so LEFT OUTER JOIN gives "LEFT OUTER JOIN".
            // Once a prefix is read, JOIN is mandatory; with neither, the FROM list is over.
            for (const char *w : {"NATURAL", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS"})
                if (accept(w))
                    join += std::string(w) + " ";
            if (join.empty() && !peek().is("JOIN"))
                break;
            expect("JOIN");
            c.from.push_back(fromItem(join + "JOIN"));
            if (accept("ON"))
                c.from.back().on = expr();
            else if (accept("USING"))
                c.from.back().usingCols = parenSeq();
        }
    }
    if (accept("WHERE"))
        c.where = expr();
    // Tested here and again after HAVING, as the clause may stand on either side of GROUP BY.
    // kClauseStops holds CONNECT and START so that the grouping list ends in front of them.
    if (peek().is("CONNECT") || peek().is("START"))
        hierarchical();
    if (accept("GROUP")) {
        expect("BY");
        c.groupBy = seq(kClauseStops);
    }
    if (accept("HAVING"))
        c.having = expr();
    if (peek().is("CONNECT") || peek().is("START"))
        hierarchical();
    return c;
}

// Set operators are kept flat, with setOps[i] between cores[i] and cores[i + 1]: A UNION ALL B
// MINUS C gives three cores and "UNION ALL", "EXCEPT". core() never reads ORDER BY, so the one
// found here belongs to the whole chain.
std::shared_ptr<Select> Parser::select() {
    auto s = std::make_shared<Select>();
    if (accept("WITH")) {
        do {
            Cte cte;
            const Token &t = next();
            if (t.kind != Tok::Word && t.kind != Tok::Quoted)
                unexpected();
            cte.name = {t.text, t.kind == Tok::Quoted};
            if (peek().op("("))
                cte.columns = parenSeq();
            expect("AS");
            expectOp("(");
            cte.body = select();
            expectOp(")");
            s->with.push_back(std::move(cte));
        } while (acceptOp(","));
    }
    s->cores.push_back(core());
    for (;;) {
        std::string op;
        if (accept("UNION"))
            op = accept("ALL") ? "UNION ALL" : "UNION";
        else if (accept("MINUS") || accept("EXCEPT"))
            op = "EXCEPT";
        else if (accept("INTERSECT"))
            op = "INTERSECT";
        else
            break;
        s->setOps.push_back(op);
        s->cores.push_back(core());
    }
    if (accept("ORDER")) {
        expect("BY");
        s->orderBy = seq(kClauseStops);
    }
    if (accept("FOR")) {
        // Row locks have no SQLite counterpart: a writer holds the whole database anyway.
        expect("UPDATE");
        // Skips whatever follows UPDATE, up to the ')' of an enclosing subquery or the end. The
        // atEnd() test is what stops the loop, as next() does not move past the last token.
        while (!atEnd() && !peek().op(")"))
            next();
    }
    return s;
}

} // namespace db::sqlite::detail
