#include "translator_impl.h"

#include "../ascii.h"
#include "../datetime.h"
#include "../error.h"
#include "../numtext.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace db::sqlite::detail {

namespace {

constexpr std::array kSchemas = {"KORVA",     "KORVA_FIS", "KORVA_MAT", "KORVA_VEN",
                                 "KORVA_FIN", "KORVA_NFE", "KORVA_PCP", "KORVA_PEC",
                                 "KORVA_PDV", "KORVA_GER", "KORVA_COOP"};

} // namespace

bool isSchema(const NamePart &p) {
    std::string k = upperAscii(p.text);
    return std::find(kSchemas.begin(), kSchemas.end(), k) != kSchemas.end();
}

bool isDate(DataType t) {
    return t == DataType::Date || t == DataType::DateTime;
}

std::string quoteIdent(std::string_view s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"')
            r += '"';
        r += c;
    }
    return r + "\"";
}

std::string quoteText(std::string_view s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'')
            r += '\'';
        r += c;
    }
    return r + "'";
}

std::string dotted(const std::vector<NamePart> &parts, std::size_t count) {
    std::string r;
    for (std::size_t i = 0; i < count && i < parts.size(); ++i)
        r += (i ? "." : "") + parts[i].key();
    return r;
}

std::string renderPart(const NamePart &p) {
    return p.quoted ? quoteIdent(p.text) : p.key();
}

bool isWord(const Node &n, std::string_view word) {
    return n.kind == K::Name && n.parts.size() == 1 && !n.parts[0].quoted &&
           n.parts[0].key() == word;
}

bool isSequenceRef(const Node &n) {
    if (n.kind != K::Name || n.parts.size() < 2 || n.parts.back().quoted)
        return false;
    std::string last = n.parts.back().key();
    return last == "NEXTVAL" || last == "CURRVAL";
}

bool isStar(const Node &n) {
    return (n.kind == K::Raw && n.text == "*") || (n.kind == K::Name && n.parts.back().text == "*");
}

// Splices pieces with single blanks, none after "(" or before ")" and ",".
std::string join(const std::vector<std::string> &pieces) {
    std::string r;
    for (const std::string &p : pieces) {
        if (p.empty())
            continue;
        if (!r.empty() && r.back() != '(' && p[0] != ')' && p[0] != ',')
            r += ' ';
        r += p;
    }
    return r;
}

bool containsRownum(const Node &n) {
    if (isWord(n, "ROWNUM"))
        return true;
    return std::any_of(n.kids.begin(), n.kids.end(), containsRownum);
}

void rejectRownum(const std::optional<Node> &n, const char *where) {
    if (n && containsRownum(*n))
        throw Error(std::string("ROWNUM in ") + where + " is not supported");
}

namespace {

// A session number as SQLite reads it back exactly: "1234.56", "42".
std::string numberLiteral(double v) {
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return numbers::pointFixed(v, 0);
    return numbers::pointGeneral(v, 15);
}

std::string daysLiteral(double days) {
    std::string s = numbers::pointFixed(days, 10);
    while (s.size() > 2 && s.back() == '0' && s[s.size() - 2] != '.')
        s.pop_back();
    return s;
}

void splitAnd(Node &n, std::vector<Node> &out) {
    if (n.kind == K::Binary && n.text == "AND") {
        splitAnd(n.kids[0], out);
        splitAnd(n.kids[1], out);
    } else {
        out.push_back(std::move(n));
    }
}

Node number(std::string text) {
    Node n;
    n.kind = K::Num;
    n.text = std::move(text);
    return n;
}

Node rawNode(std::string text) {
    Node n;
    n.kind = K::Raw;
    n.text = std::move(text);
    return n;
}

bool isIntegerLiteral(const Node &n) {
    return n.kind == K::Num && !n.text.empty() &&
           std::all_of(n.text.begin() + (n.text[0] == '-'), n.text.end(),
                       [](unsigned char c) { return ascii::isDigit(c); });
}

// The row count a ROWNUM condition allows, or nullopt when `c` is no such condition.
std::optional<Node> rownumLimit(Node &c) {
    if (c.kind != K::Binary)
        return std::nullopt;
    std::string op = c.text;
    Node *bound = nullptr;
    if (isWord(c.kids[0], "ROWNUM")) {
        bound = &c.kids[1];
    } else if (isWord(c.kids[1], "ROWNUM")) {
        bound = &c.kids[0];
        if (op == ">=")
            op = "<=";
        else if (op == ">")
            op = "<";
        else if (op != "=")
            return std::nullopt;
    }
    if (!bound || containsRownum(*bound) || (op != "=" && op != "<=" && op != "<"))
        return std::nullopt;
    if (op == "<=")
        return std::move(*bound);
    if (op == "<") {
        if (isIntegerLiteral(*bound))
            return number(std::to_string(std::stoll(bound->text) - 1));
        Node s;
        s.kind = K::Seq;
        s.kids = {std::move(*bound), rawNode("-"), number("1")};
        return s;
    }
    // ROWNUM = n holds for the first row only, and only when n is 1.
    if (isIntegerLiteral(*bound))
        return number(bound->text == "1" ? "1" : "0");
    Node test;
    test.kind = K::Binary;
    test.text = "=";
    test.kids = {std::move(*bound), number("1")};
    Node cs;
    cs.kind = K::Case;
    cs.caseElse = true;
    cs.kids = {std::move(test), number("1"), number("0")};
    return cs;
}

// A parameter in a row limit is a count.
void countParams(Node &n) {
    if (n.kind == K::Param && n.type == DataType::Unknown)
        n.type = DataType::Integer;
    for (Node &k : n.kids)
        countParams(k);
}

} // namespace

// ---- analysis

DataType Translator::column(const std::string &table, const std::string &col) const {
    return cat_.columnType(table, col);
}

void Translator::coerce(Node &side, DataType other, bool toNumber) {
    const bool numeric = other == DataType::Float || other == DataType::Integer;
    if (side.kind == K::Param && side.type == DataType::Unknown)
        side.type = numeric && !toNumber ? DataType::Text : other;
    if (side.kind == K::Str && isDate(other)) {
        if (auto d = dates::parse(side.text)) {
            side.kind = K::Num;
            side.text = daysLiteral(d->days);
            side.type = DataType::DateTime;
            side.valueType = DataType::DateTime;
        }
    }
    if (side.kind == K::Str && toNumber && numeric) {
        if (auto v = numbers::parseSessionNumber(side.text)) {
            side.kind = K::Num;
            side.text = numberLiteral(*v);
        } else {
            // Oracle converts it all the same, and fails: leave the failing to TO_NUMBER.
            Node text = std::move(side);
            Node args;
            args.kind = K::Seq;
            args.kids.push_back(std::move(text));
            side = Node{};
            side.kind = K::Call;
            side.parts = {NamePart{"TO_NUMBER", false}};
            side.kids.push_back(std::move(args));
            side.begin = side.kids[0].kids[0].begin;
            side.end = side.kids[0].kids[0].end;
        }
        side.valueType = DataType::Float;
    }
}

Scope Translator::scopeOf(std::vector<FromItem> &from) {
    Scope scope;
    for (FromItem &f : from) {
        if (f.source.kind == K::Name)
            f.table = dotted(f.source.parts, f.source.parts.size());
        scope.push_back({tableAlias(f.source, f.alias), f.table, &f});
    }
    return scope;
}

DataType Translator::analyzeName(Node &n) {
    const auto &parts = n.parts;
    if (isSequenceRef(n))
        return DataType::Float;
    if (parts.size() == 1) {
        if (isWord(n, "SYSDATE"))
            return DataType::DateTime;
        if (isWord(n, "USER"))
            return DataType::Text;
        if (isWord(n, "ROWNUM"))
            return DataType::Float;
        std::string col = parts[0].key();
        noteUse(col);
        for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s)
            for (const ScopeEntry &e : *s)
                if (!e.table.empty())
                    if (DataType t = column(e.table, col); t != DataType::Unknown)
                        return t;
        return column("", col);
    }
    std::string qualifier, col = parts.back().key();
    if (parts.size() == 3 && isSchema(parts[0])) {
        std::string table = dotted(parts, 2);
        for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s)
            for (const ScopeEntry &e : *s)
                if (e.table == table) {
                    n.objectColumn = true;
                    n.text = e.alias;
                    if (e.item)
                        e.item->used.insert(col);
                    return column(table, col);
                }
        return DataType::Unknown; // a package function
    }
    if (parts.size() != 2 || isSchema(parts[0]))
        return DataType::Unknown;
    qualifier = parts[0].key();
    for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s)
        for (const ScopeEntry &e : *s)
            if (e.alias == qualifier) {
                if (e.item)
                    e.item->used.insert(col);
                return column(e.table, col);
            }
    return column("", col);
}

void Translator::noteUse(const std::string &col) {
    for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s)
        for (ScopeEntry &e : *s)
            if (e.item && !e.table.empty() && cat_.hasColumn(e.table, col)) {
                e.item->used.insert(col);
                return;
            }
}

DataType Translator::analyzeCall(Node &n) {
    std::vector<DataType> args;
    for (Node &a : n.kids[0].kids)
        if (a.kind != K::Raw)
            args.push_back(analyze(a));
    if (n.kids.size() > 1)
        analyze(n.kids[1]);
    if (n.parts.size() != 1)
        return DataType::Unknown;
    std::string f = n.parts[0].key();
    auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : DataType::Unknown; };
    auto dateOr = [&](DataType t) { return isDate(arg(0)) ? DataType::DateTime : t; };
    static const std::array dateFns = {"TO_DATE", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY"};
    static const std::array sameFns = {"NVL", "GREATEST", "LEAST", "MAX", "MIN", "COALESCE"};
    static const std::array numFns = {"COUNT", "SUM",   "AVG",        "TO_NUMBER", "LENGTH",
                                      "INSTR", "MOD",   "ABS",        "SIGN",      "FLOOR",
                                      "CEIL",  "POWER", "ROW_NUMBER", "RANK",      "DENSE_RANK"};
    static const std::array textFns = {"TO_CHAR", "SUBSTR",    "UPPER",  "LOWER", "LPAD",
                                       "RPAD",    "TRIM",      "LTRIM",  "RTRIM", "REPLACE",
                                       "CHR",     "TRANSLATE", "INITCAP"};
    auto in = [&](const auto &list) {
        return std::find(list.begin(), list.end(), f) != list.end();
    };
    if (in(dateFns))
        return DataType::DateTime;
    if (f == "TRUNC" || f == "ROUND")
        return dateOr(DataType::Float);
    if (in(sameFns))
        return dateOr(arg(0));
    if (f == "NVL2")
        return isDate(arg(1)) ? DataType::DateTime : arg(1);
    if (f == "DECODE")
        return isDate(arg(2)) ? DataType::DateTime : arg(2);
    if (in(numFns))
        return DataType::Float;
    if (in(textFns))
        return DataType::Text;
    return DataType::Unknown;
}

DataType Translator::analyze(Node &n) {
    // A chain of operators is a tree as deep as it is long.
    if (++treeDepth_ > kMaxTreeDepth)
        throw Error("SQL statement too long a chain of operators: more than " +
                    std::to_string(kMaxTreeDepth) + " operands");
    n.valueType = analyzeNode(n);
    --treeDepth_;
    return n.valueType;
}

DataType Translator::analyzeNode(Node &n) {
    switch (n.kind) {
    case K::Num:
        return n.type == DataType::Unknown ? DataType::Float : n.type;
    case K::Str:
        return DataType::Text;
    case K::Null:
    case K::Raw:
    case K::Param:
        return DataType::Unknown;
    case K::Name:
        return analyzeName(n);
    case K::Call:
        return analyzeCall(n);
    case K::Unary:
        analyze(n.kids[0]);
        return n.text == "-" || n.text == "+" ? DataType::Float : DataType::Unknown;
    case K::Postfix:
        analyze(n.kids[0]);
        return DataType::Unknown;
    case K::Between: {
        DataType t = analyze(n.kids[0]);
        analyze(n.kids[1]);
        analyze(n.kids[2]);
        coerce(n.kids[1], t);
        coerce(n.kids[2], t);
        return DataType::Unknown;
    }
    case K::Binary: {
        const std::string &op = n.text;
        DataType l = analyze(n.kids[0]);
        if (op == "IN" || op == "NOT IN") {
            Node &list = n.kids[1];
            if (list.sub) {
                analyzeSelect(*list.sub);
            } else {
                for (Node &e : list.kids[0].kids)
                    if (e.kind != K::Raw) {
                        coerce(n.kids[0], analyze(e));
                        coerce(e, l);
                    }
            }
            return DataType::Unknown;
        }
        DataType r = analyze(n.kids[1]);
        if (n.kids.size() > 2)
            analyze(n.kids[2]);
        if (op == "AND" || op == "OR")
            return DataType::Unknown;
        if (op == "||")
            return DataType::Text;
        if (op == "+" || op == "-" || op == "*" || op == "/") {
            if (op == "-" && isDate(l) && isDate(r))
                return DataType::Float;
            if ((op == "+" || op == "-") && (isDate(l) || (op == "+" && isDate(r))))
                return DataType::DateTime;
            return l != DataType::Unknown && r != DataType::Unknown ? DataType::Float
                                                                    : DataType::Unknown;
        }
        // LIKE compares texts: a pattern beside a number stays a pattern.
        const bool like = op == "LIKE" || op == "NOT LIKE";
        coerce(n.kids[0], r, !like);
        coerce(n.kids[1], l, !like);
        return DataType::Unknown;
    }
    case K::Paren:
        if (n.sub) {
            analyzeSelect(*n.sub);
            const Core &c = n.sub->cores.front();
            return c.items.empty() ? DataType::Unknown : c.items.front().expr.type;
        } else {
            Node &s = n.kids[0];
            DataType t = analyze(s);
            return s.kids.size() == 1 ? t : DataType::Unknown;
        }
    case K::Seq: {
        DataType t = DataType::Unknown;
        for (Node &k : n.kids)
            t = analyze(k);
        return n.kids.size() == 1 ? t : DataType::Unknown;
    }
    case K::Case: {
        std::size_t i = 0;
        DataType operand = DataType::Unknown, result = DataType::Unknown;
        if (n.caseOperand)
            operand = analyze(n.kids[i++]);
        std::size_t pairsEnd = n.kids.size() - (n.caseElse ? 1 : 0);
        for (; i < pairsEnd; i += 2) {
            analyze(n.kids[i]);
            if (n.caseOperand)
                coerce(n.kids[i], operand);
            DataType t = analyze(n.kids[i + 1]);
            if (result == DataType::Unknown)
                result = t;
        }
        if (n.caseElse) {
            DataType t = analyze(n.kids.back());
            if (result == DataType::Unknown)
                result = t;
        }
        return result;
    }
    }
    return DataType::Unknown;
}

void Translator::takeRownum(Core &c) {
    if (!c.where)
        return;
    std::vector<Node> conj;
    splitAnd(*c.where, conj);
    c.where.reset();
    for (Node &x : conj) {
        if (auto lim = rownumLimit(x)) {
            if (c.limit)
                throw Error("More than one ROWNUM condition in a query is not supported");
            c.limit = std::move(lim);
            continue;
        }
        if (containsRownum(x))
            throw Error("ROWNUM is supported in a WHERE clause only as a row limit (ROWNUM = 1, "
                        "ROWNUM <= n, ROWNUM < n) joined by AND");
        if (!c.where) {
            c.where = std::move(x);
        } else {
            Node a;
            a.kind = K::Binary;
            a.text = "AND";
            a.kids.push_back(std::move(*c.where));
            a.kids.push_back(std::move(x));
            c.where = std::move(a);
        }
    }
}

void Translator::analyzeSelect(Select &s) {
    for (Cte &c : s.with)
        analyzeSelect(*c.body);
    for (Core &c : s.cores) {
        takeRownum(c);
        for (FromItem &f : c.from)
            if (f.source.kind != K::Name)
                analyze(f.source);
        scopes_.push_back(scopeOf(c.from));
        const bool star = std::any_of(c.items.begin(), c.items.end(),
                                      [](const SelectItem &i) { return isStar(i.expr); });
        for (FromItem &f : c.from) {
            f.usesAll = star || f.usingCols || f.join.find("NATURAL") != std::string::npos;
            if (f.on)
                analyze(*f.on);
            rejectRownum(f.on, "a join condition");
        }
        for (SelectItem &item : c.items)
            item.expr.type = analyze(item.expr);
        if (c.where)
            analyze(*c.where);
        if (c.groupBy)
            analyze(*c.groupBy);
        if (c.having)
            analyze(*c.having);
        if (c.limit) {
            analyze(*c.limit);
            countParams(*c.limit);
        }
        rejectRownum(c.groupBy, "GROUP BY");
        rejectRownum(c.having, "HAVING");
        scopes_.pop_back();
    }
    if (s.orderBy) {
        scopes_.push_back(scopeOf(s.cores.front().from));
        analyze(*s.orderBy);
        scopes_.pop_back();
    }
    rejectRownum(s.orderBy, "ORDER BY");
}

} // namespace db::sqlite::detail
