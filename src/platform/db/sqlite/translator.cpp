#include "translator.h"

#include "../datetime.h"
#include "../error.h"
#include "translator_ast.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace db::sqlite {

using namespace detail;

namespace {

constexpr std::array kSchemas = {"KORVA",     "KORVA_FIS", "KORVA_MAT", "KORVA_VEN",
                                 "KORVA_FIN", "KORVA_NFE", "KORVA_PCP", "KORVA_PEC",
                                 "KORVA_PDV", "KORVA_GER", "KORVA_COOP"};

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

std::string daysLiteral(double days) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10f", days);
    std::string s = buf;
    while (s.size() > 2 && s.back() == '0' && s[s.size() - 2] != '.')
        s.pop_back();
    return s;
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
                       [](unsigned char c) { return std::isdigit(c); });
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

bool isAggregate(const Node &n) {
    if (n.kind == K::Call && n.kids.size() == 1 && n.parts.size() == 1) {
        std::string f = n.parts[0].key();
        if (f == "COUNT" || f == "SUM" || f == "MIN" || f == "MAX" || f == "AVG")
            return true;
    }
    return std::any_of(n.kids.begin(), n.kids.end(), isAggregate);
}

struct ScopeEntry {
    std::string alias; // how the columns are qualified
    std::string table; // catalog name, empty for a subquery
};
using Scope = std::vector<ScopeEntry>;

class Translator {
public:
    Translator(std::string_view sql, const Catalog &catalog) : p_(sql), cat_(catalog) {}

    Translation run();

private:
    // Analysis: types, parameter targets, literal conversion, ROWNUM.
    DataType analyze(Node &n);
    DataType analyzeName(Node &n);
    DataType analyzeCall(Node &n);
    void analyzeSelect(Select &s);
    void takeRownum(Core &c);
    void coerce(Node &side, DataType other);
    DataType column(const std::string &table, const std::string &col) const;
    Scope scopeOf(std::vector<FromItem> &from);

    // Rendering.
    std::string render(const Node &n);
    std::string renderArg(const Node &n);
    std::string renderName(const Node &n);
    std::string renderCall(const Node &n);
    std::string renderSeq(const Node &n);
    std::string renderSelect(const Select &s, bool named);
    std::string renderCore(const Core &c, bool named);
    std::string renderFrom(const FromItem &f);
    std::string renderItem(const SelectItem &item, bool named);
    std::string renderObject(const Node &name);
    std::string tableAlias(const Node &name, const std::optional<NamePart> &alias) const;

    // Statements.
    void querySt();
    void insertSt();
    void updateSt();
    void deleteSt();
    void createSt();
    void dropSt();
    void sequenceSt();
    void genericSt(StatementKind kind);
    void finish();

    Parser p_;
    const Catalog &cat_;
    Translation out_;
    std::vector<Scope> scopes_;
    bool stripQualifiers_ = false;
};

// ---- analysis

DataType Translator::column(const std::string &table, const std::string &col) const {
    return cat_.columnType(table, col);
}

void Translator::coerce(Node &side, DataType other) {
    if (side.kind == K::Param && side.type == DataType::Unknown)
        side.type = other;
    if (side.kind == K::Str && isDate(other)) {
        if (auto d = dates::parse(side.text)) {
            side.kind = K::Num;
            side.text = daysLiteral(d->days);
            side.type = DataType::DateTime;
        }
    }
}

Scope Translator::scopeOf(std::vector<FromItem> &from) {
    Scope scope;
    for (FromItem &f : from) {
        if (f.source.kind == K::Name)
            f.table = dotted(f.source.parts, f.source.parts.size());
        scope.push_back({tableAlias(f.source, f.alias), f.table});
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
                    return column(table, col);
                }
        return DataType::Unknown; // a package function
    }
    if (parts.size() != 2 || isSchema(parts[0]))
        return DataType::Unknown;
    qualifier = parts[0].key();
    for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s)
        for (const ScopeEntry &e : *s)
            if (e.alias == qualifier)
                return column(e.table, col);
    return column("", col);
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
        coerce(n.kids[0], r);
        coerce(n.kids[1], l);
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
        for (FromItem &f : c.from) {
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

// ---- rendering

std::string Translator::tableAlias(const Node &name, const std::optional<NamePart> &alias) const {
    if (alias)
        return alias->key();
    if (name.kind != K::Name)
        return "";
    // A schema table gets its own name as alias, so "empresa.col" and
    // "korva_fis.empresa.col" both reach it.
    return name.parts.back().key();
}

std::string Translator::renderObject(const Node &name) {
    if (name.parts.size() >= 2 && isSchema(name.parts[0]))
        return quoteIdent(dotted(name.parts, name.parts.size()));
    std::string r;
    for (const NamePart &p : name.parts)
        r += (r.empty() ? "" : ".") + renderPart(p);
    return r;
}

std::string Translator::renderName(const Node &n) {
    const auto &parts = n.parts;
    if (isSequenceRef(n)) {
        std::string fn = parts.back().key() == "NEXTVAL" ? "ora_nextval(" : "ora_currval(";
        return fn + quoteText(dotted(parts, parts.size() - 1)) + ")";
    }
    if (isWord(n, "SYSDATE"))
        return "ora_sysdate()";
    if (isWord(n, "USER"))
        return "ora_user()";
    if (isWord(n, "ROWNUM"))
        return "ROW_NUMBER() OVER ()";
    if (n.objectColumn) {
        std::string col = renderPart(parts.back());
        return stripQualifiers_ ? col : renderPart({n.text, true}) + "." + col;
    }
    if (parts.size() >= 2 && isSchema(parts[0])) {
        if (parts.size() == 3)
            return mangle(dotted(parts, 3)) + "()";
        return renderObject(n);
    }
    if (stripQualifiers_)
        return renderPart(parts.back());
    return renderObject(n);
}

std::string Translator::renderArg(const Node &n) {
    // Parentheses around an operand are redundant once the operator became a call.
    if (n.kind == K::Paren && !n.sub && n.kids[0].kids.size() == 1 &&
        n.kids[0].kids[0].kind != K::Raw)
        return render(n.kids[0].kids[0]);
    return render(n);
}

std::string Translator::renderCall(const Node &n) {
    std::string name;
    if (n.parts.size() == 1)
        name = renderPart(n.parts[0]);
    else
        name = mangle(dotted(n.parts, n.parts.size()));
    std::string r = name + "(" + renderSeq(n.kids[0]) + ")";
    if (n.kids.size() > 1)
        r += " OVER " + render(n.kids[1]);
    return r;
}

std::string Translator::renderSeq(const Node &n) {
    std::vector<std::string> pieces;
    bool afterDefault = false;
    for (const Node &k : n.kids) {
        std::string s = render(k);
        // SQLite takes only a literal or a parenthesized expression as a column default.
        if (afterDefault && k.kind != K::Num && k.kind != K::Str && k.kind != K::Null)
            s = "(" + s + ")";
        afterDefault = k.kind == K::Raw && k.text == "DEFAULT";
        pieces.push_back(std::move(s));
    }
    return join(pieces);
}

std::string Translator::render(const Node &n) {
    switch (n.kind) {
    case K::Raw:
    case K::Num:
        return n.text;
    case K::Str:
        return quoteText(n.text);
    case K::Null:
        return "NULL";
    case K::Param:
        out_.params.push_back({n.text, n.type});
        return "?" + std::to_string(out_.params.size());
    case K::Name:
        return renderName(n);
    case K::Call:
        return renderCall(n);
    case K::Unary: {
        std::string x = render(n.kids[0]);
        if (n.text == "+")
            return x;
        if (n.text == "-")
            return x[0] == '-' ? "-(" + x + ")" : "-" + x;
        return n.text + " " + x;
    }
    case K::Postfix:
        return render(n.kids[0]) + " " + n.text;
    case K::Between: {
        std::string x = render(n.kids[0]);
        std::string lo = render(n.kids[1]);
        return x + " " + n.text + " " + lo + " AND " + render(n.kids[2]);
    }
    case K::Binary: {
        static const std::array<std::pair<const char *, const char *>, 3> calls = {
            {{"+", "ora_add"}, {"-", "ora_sub"}, {"/", "ora_div"}}};
        for (const auto &[op, fn] : calls)
            if (n.text == op) {
                std::string l = renderArg(n.kids[0]);
                return std::string(fn) + "(" + l + ", " + renderArg(n.kids[1]) + ")";
            }
        if (n.text == "||") {
            std::vector<const Node *> operands;
            const Node *cur = &n;
            while (cur->kind == K::Binary && cur->text == "||") {
                operands.push_back(&cur->kids[1]);
                cur = &cur->kids[0];
            }
            operands.push_back(cur);
            std::string r = "ora_concat(";
            for (auto it = operands.rbegin(); it != operands.rend(); ++it)
                r += (it == operands.rbegin() ? "" : ", ") + renderArg(**it);
            return r + ")";
        }
        std::string r = render(n.kids[0]); // renders in text order: it numbers the parameters
        r += " " + n.text + " " + render(n.kids[1]);
        if (n.kids.size() > 2)
            r += " ESCAPE " + render(n.kids[2]);
        return r;
    }
    case K::Paren:
        if (n.sub)
            return "(" + renderSelect(*n.sub, false) + ")";
        return "(" + renderSeq(n.kids[0]) + ")";
    case K::Seq:
        return renderSeq(n);
    case K::Case: {
        std::vector<std::string> p{"CASE"};
        std::size_t i = 0;
        if (n.caseOperand)
            p.push_back(render(n.kids[i++]));
        std::size_t pairsEnd = n.kids.size() - (n.caseElse ? 1 : 0);
        for (; i < pairsEnd; i += 2) {
            p.push_back("WHEN " + render(n.kids[i]));
            p.push_back("THEN " + render(n.kids[i + 1]));
        }
        if (n.caseElse)
            p.push_back("ELSE " + render(n.kids.back()));
        p.push_back("END");
        return join(p);
    }
    }
    return "";
}

std::string Translator::renderItem(const SelectItem &item, bool named) {
    std::string r = render(item.expr);
    if (item.alias)
        return r + " AS " + renderPart(*item.alias);
    const Node &e = item.expr;
    bool plainColumn = e.kind == K::Name && !isWord(e, "SYSDATE") && !isWord(e, "USER") &&
                       !isWord(e, "ROWNUM") && !isSequenceRef(e) &&
                       !(e.parts.size() == 3 && isSchema(e.parts[0]) && !e.objectColumn);
    if (!named || plainColumn || e.kind == K::Raw)
        return r;
    // Name the column as Oracle does: the expression's text, upper case, without blanks.
    std::string heading;
    std::string_view src = p_.source().substr(e.begin, e.end - e.begin);
    char quote = 0;
    for (char c : src) {
        if (quote) {
            if (c == quote)
                quote = 0;
            heading += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            heading += c;
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            heading += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return r + " AS " + quoteIdent(heading);
}

std::string Translator::renderFrom(const FromItem &f) {
    std::string r;
    if (f.source.kind == K::Name) {
        r = renderObject(f.source);
        std::string alias = tableAlias(f.source, f.alias);
        if (f.alias)
            r += " " + renderPart(*f.alias);
        else if (f.source.parts.size() >= 2)
            r += " " + quoteIdent(alias);
    } else {
        r = f.source.sub ? "(" + renderSelect(*f.source.sub, true) + ")" : render(f.source);
        if (f.alias)
            r += " " + renderPart(*f.alias);
    }
    if (f.on)
        r += " ON " + render(*f.on);
    if (f.usingCols)
        r += " USING " + render(*f.usingCols);
    return r;
}

std::string Translator::renderCore(const Core &c, bool named) {
    std::vector<std::string> items;
    for (const SelectItem &item : c.items)
        items.push_back(renderItem(item, named));
    std::string r = std::string("SELECT ") + (c.distinct ? "DISTINCT " : "");
    for (std::size_t i = 0; i < items.size(); ++i)
        r += (i ? ", " : "") + items[i];
    bool aggregated =
        c.limit && (c.distinct || c.groupBy ||
                    std::any_of(c.items.begin(), c.items.end(),
                                [](const SelectItem &i) { return isAggregate(i.expr); }));
    std::string from;
    for (const FromItem &f : c.from)
        from += (f.join.empty() ? "" : f.join == "," ? ", " : " " + f.join + " ") + renderFrom(f);
    std::string where = c.where ? " WHERE " + render(*c.where) : "";
    if (aggregated) {
        // Oracle counts ROWNUM before grouping: limit the rows in a derived table.
        if (c.from.size() != 1 || c.from[0].source.kind != K::Name)
            throw Error(
                "ROWNUM as a row limit with grouping or DISTINCT is supported over a single "
                "table only");
        std::string alias = tableAlias(c.from[0].source, c.from[0].alias);
        from = "(SELECT * FROM " + from + where + " LIMIT " + render(*c.limit) + ") " +
               quoteIdent(alias);
        where.clear();
    }
    if (!from.empty())
        r += " FROM " + from;
    r += where;
    if (c.groupBy)
        r += " GROUP BY " + render(*c.groupBy);
    if (c.having)
        r += " HAVING " + render(*c.having);
    if (c.limit && !aggregated)
        r += " LIMIT " + render(*c.limit);
    return r;
}

std::string Translator::renderSelect(const Select &s, bool named) {
    std::string r;
    if (!s.with.empty()) {
        r = "WITH ";
        for (std::size_t i = 0; i < s.with.size(); ++i) {
            const Cte &c = s.with[i];
            r += (i ? ", " : "") + renderPart(c.name);
            if (c.columns)
                r += " " + render(*c.columns);
            r += " AS (" + renderSelect(*c.body, true) + ")";
        }
        r += " ";
    }
    bool wrapped = false;
    for (std::size_t i = 0; i < s.cores.size(); ++i) {
        const Core &c = s.cores[i];
        if (i)
            r += " " + s.setOps[i - 1] + " ";
        // The limit applies before the ORDER BY, and a compound member takes no LIMIT.
        bool wrap = c.limit && (s.cores.size() > 1 || s.orderBy);
        // OFFSET 0 keeps SQLite from flattening the view into the outer query, which would let
        // it sort before limiting.
        if (wrap)
            r += "SELECT * FROM (" + renderCore(c, true) + " OFFSET 0)";
        else
            r += renderCore(c, named);
        wrapped = wrapped || wrap;
    }
    if (s.orderBy) {
        stripQualifiers_ = wrapped;
        r += " ORDER BY " + render(*s.orderBy);
        stripQualifiers_ = false;
    }
    return r;
}

// ---- statements

void Translator::finish() {
    if (!p_.atEnd())
        p_.unexpected();
}

void Translator::querySt() {
    out_.kind = StatementKind::Query;
    auto s = p_.select();
    finish();
    analyzeSelect(*s);
    bool star = false;
    for (const SelectItem &item : s->cores.front().items) {
        const Node &e = item.expr;
        star = star || (e.kind == K::Raw && e.text == "*") ||
               (e.kind == K::Name && e.parts.back().text == "*");
        out_.columnTypes.push_back(e.type);
    }
    if (star)
        out_.columnTypes.clear();
    out_.sql = renderSelect(*s, true);
}

void Translator::insertSt() {
    out_.kind = StatementKind::Dml;
    p_.expect("INSERT");
    p_.expect("INTO");
    Node table = p_.objectName();
    std::optional<NamePart> alias = p_.alias();
    std::vector<NamePart> cols;
    if (p_.acceptOp("(")) {
        do {
            Node c = p_.objectName();
            cols.push_back(c.parts.back());
        } while (p_.acceptOp(","));
        p_.expectOp(")");
    }
    std::string tableName = dotted(table.parts, table.parts.size());
    auto colType = [&](std::size_t i) {
        return i < cols.size() ? column(tableName, cols[i].key()) : DataType::Unknown;
    };
    std::string r = "INSERT INTO " + renderObject(table);
    if (!cols.empty()) {
        r += " (";
        for (std::size_t i = 0; i < cols.size(); ++i)
            r += (i ? ", " : "") + renderPart(cols[i]);
        r += ")";
    }
    scopes_.push_back({{tableAlias(table, alias), tableName}});
    if (p_.accept("VALUES")) {
        Node values = p_.parenSeq();
        finish();
        std::size_t i = 0;
        for (Node &v : values.kids[0].kids) {
            if (v.kind == K::Raw)
                continue;
            rejectRownum(v, "VALUES");
            analyze(v);
            coerce(v, colType(i++));
        }
        out_.sql = r + " VALUES " + render(values);
    } else {
        auto s = p_.select();
        finish();
        analyzeSelect(*s);
        for (Core &c : s->cores)
            for (std::size_t i = 0; i < c.items.size(); ++i)
                coerce(c.items[i].expr, colType(i));
        out_.sql = r + " " + renderSelect(*s, false);
    }
}

void Translator::updateSt() {
    out_.kind = StatementKind::Dml;
    p_.expect("UPDATE");
    Node table = p_.objectName();
    std::optional<NamePart> alias = p_.alias();
    p_.expect("SET");
    struct Assignment {
        Node target, value;
    };
    std::vector<Assignment> sets;
    do {
        Assignment a;
        a.target = p_.peek().op("(") ? p_.parenSeq() : p_.objectName();
        p_.expectOp("=");
        a.value = p_.expr();
        sets.push_back(std::move(a));
    } while (p_.acceptOp(","));
    std::optional<Node> where;
    if (p_.accept("WHERE"))
        where = p_.expr();
    finish();

    std::string tableName = dotted(table.parts, table.parts.size());
    scopes_.push_back({{tableAlias(table, alias), tableName}});
    std::string r = "UPDATE " + renderObject(table);
    if (alias || table.parts.size() >= 2)
        r += " AS " + quoteIdent(tableAlias(table, alias));
    r += " SET ";
    for (std::size_t i = 0; i < sets.size(); ++i) {
        Assignment &a = sets[i];
        rejectRownum(a.value, "SET");
        analyze(a.value);
        std::string target;
        if (a.target.kind == K::Name) {
            coerce(a.value, column(tableName, a.target.parts.back().key()));
            target = renderPart(a.target.parts.back());
        } else {
            std::vector<std::string> names;
            for (const Node &k : a.target.kids[0].kids)
                names.push_back(k.kind == K::Name ? renderPart(k.parts.back()) : k.text);
            target = "(" + join(names) + ")";
        }
        r += (i ? ", " : "") + target + " = " + render(a.value);
    }
    rejectRownum(where, "an UPDATE");
    if (where) {
        analyze(*where);
        r += " WHERE " + render(*where);
    }
    out_.sql = r;
}

void Translator::deleteSt() {
    out_.kind = StatementKind::Dml;
    p_.expect("DELETE");
    p_.accept("FROM");
    Node table = p_.objectName();
    std::optional<NamePart> alias = p_.alias();
    std::optional<Node> where;
    if (p_.accept("WHERE"))
        where = p_.expr();
    finish();
    std::string tableName = dotted(table.parts, table.parts.size());
    scopes_.push_back({{tableAlias(table, alias), tableName}});
    std::string r = "DELETE FROM " + renderObject(table);
    if (alias || table.parts.size() >= 2)
        r += " AS " + quoteIdent(tableAlias(table, alias));
    rejectRownum(where, "a DELETE");
    if (where) {
        analyze(*where);
        r += " WHERE " + render(*where);
    }
    out_.sql = r;
}

void Translator::sequenceSt() {
    Node name = p_.objectName();
    long long start = 1, step = 1;
    auto signedNumber = [&] {
        bool negative = p_.acceptOp("-");
        const Token &t = p_.next();
        if (t.kind != Tok::Number)
            p_.unexpected();
        long long v = std::stoll(t.text);
        return negative ? -v : v;
    };
    while (!p_.atEnd()) {
        if (p_.accept("START")) {
            p_.expect("WITH");
            start = signedNumber();
        } else if (p_.accept("INCREMENT")) {
            p_.expect("BY");
            step = signedNumber();
        } else {
            p_.next(); // caching, bounds and cycling mean nothing here
        }
    }
    out_.sql = "INSERT INTO \"ORA$SEQUENCES\"(NAME, LAST_VALUE, INCREMENT_BY) VALUES (" +
               quoteText(dotted(name.parts, name.parts.size())) + ", " +
               std::to_string(start - step) + ", " + std::to_string(step) + ")";
}

void Translator::createSt() {
    out_.kind = StatementKind::Ddl;
    p_.expect("CREATE");
    if (p_.accept("OR"))
        p_.expect("REPLACE"); // SQLite has no CREATE OR REPLACE
    if (p_.accept("SEQUENCE"))
        return sequenceSt();
    bool temporary = false;
    if (p_.accept("GLOBAL")) {
        p_.expect("TEMPORARY");
        temporary = true;
    }
    if (p_.accept("TABLE")) {
        Node name = p_.objectName();
        std::string r =
            std::string("CREATE ") + (temporary ? "TEMP " : "") + "TABLE " + renderObject(name);
        if (p_.accept("AS")) {
            auto s = p_.select();
            finish();
            analyzeSelect(*s);
            out_.sql = r + " AS " + renderSelect(*s, true);
            return;
        }
        Node columns = p_.parenSeq();
        if (p_.accept("ON")) {
            p_.expect("COMMIT");
            if (p_.accept("DELETE"))
                throw Error("ON COMMIT DELETE ROWS is not supported; declare the work table with "
                            "ON COMMIT PRESERVE ROWS");
            p_.expect("PRESERVE");
            p_.expect("ROWS");
        }
        finish();
        out_.sql = r + " " + render(columns);
        return;
    }
    bool unique = p_.accept("UNIQUE");
    if (p_.accept("INDEX")) {
        Node name = p_.objectName();
        p_.expect("ON");
        Node table = p_.objectName();
        Node columns = p_.parenSeq();
        finish();
        out_.sql = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " +
                   renderObject(name) + " ON " + renderObject(table) + " " + render(columns);
        return;
    }
    p_.accept("FORCE");
    if (!unique && p_.accept("VIEW")) {
        Node name = p_.objectName();
        std::string r = "CREATE VIEW " + renderObject(name);
        if (p_.peek().op("("))
            r += " " + render(p_.parenSeq());
        p_.expect("AS");
        auto s = p_.select();
        finish();
        analyzeSelect(*s);
        out_.sql = r + " AS " + renderSelect(*s, true);
        return;
    }
    p_.unexpected();
}

void Translator::dropSt() {
    out_.kind = StatementKind::Ddl;
    p_.expect("DROP");
    if (p_.accept("SEQUENCE")) {
        Node name = p_.objectName();
        finish();
        out_.sql = "DELETE FROM \"ORA$SEQUENCES\" WHERE NAME = " +
                   quoteText(dotted(name.parts, name.parts.size()));
        return;
    }
    std::string what = p_.next().upper();
    if (what != "TABLE" && what != "VIEW" && what != "INDEX")
        p_.unexpected();
    Node name = p_.objectName();
    while (!p_.atEnd()) // CASCADE CONSTRAINTS, PURGE
        p_.next();
    out_.sql = "DROP " + what + " " + renderObject(name);
}

void Translator::genericSt(StatementKind kind) {
    out_.kind = kind;
    Node all = p_.seq();
    finish();
    rejectRownum(all, "this statement");
    analyze(all);
    out_.sql = render(all);
}

// "SET ROLE r IDENTIFIED BY pw", read from the text itself so that no failure can quote the
// password.
std::optional<Translation> setRole(std::string_view sql) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (words.size() < 5) {
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
            ++i;
        std::size_t b = i;
        while (i < sql.size() && !std::isspace(static_cast<unsigned char>(sql[i])))
            ++i;
        if (b == i)
            break;
        words.push_back(sql.substr(b, i - b));
    }
    auto is = [&](std::size_t k, std::string_view w) {
        return k < words.size() && upperAscii(words[k]) == w;
    };
    if (!is(0, "SET") || !is(1, "ROLE"))
        return std::nullopt;
    auto unquote = [](std::string_view s, bool fold) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() &&
               (s.back() == ';' || std::isspace(static_cast<unsigned char>(s.back()))))
            s.remove_suffix(1);
        if (s.size() >= 2 && (s[0] == '"' || s[0] == '\'') && s.back() == s[0])
            return std::string(s.substr(1, s.size() - 2));
        return fold ? upperAscii(s) : std::string(s);
    };
    Translation t;
    t.kind = StatementKind::SetRole;
    if (words.size() < 3)
        throw Error("SET ROLE needs a role name");
    t.role = unquote(words[2], true);
    if (words.size() > 3) {
        if (!is(3, "IDENTIFIED") || !is(4, "BY"))
            throw Error("SET ROLE expects IDENTIFIED BY after the role name");
        t.rolePassword = unquote(sql.substr(i), false);
    }
    return t;
}

Translation Translator::run() {
    const Token &first = p_.peek();
    if (first.is("SELECT") || first.is("WITH"))
        querySt();
    else if (first.is("INSERT"))
        insertSt();
    else if (first.is("UPDATE"))
        updateSt();
    else if (first.is("DELETE"))
        deleteSt();
    else if (first.is("CREATE"))
        createSt();
    else if (first.is("DROP"))
        dropSt();
    else if (first.is("MERGE"))
        throw Error("MERGE is not supported; write an UPDATE and an INSERT");
    else if (first.is("TRUNCATE")) {
        out_.kind = StatementKind::Ddl;
        p_.next();
        p_.expect("TABLE");
        Node name = p_.objectName();
        finish();
        out_.sql = "DELETE FROM " + renderObject(name);
    } else
        genericSt(first.is("ALTER") ? StatementKind::Ddl : StatementKind::Other);
    return std::move(out_);
}

} // namespace

Translation translate(std::string_view oracleSql, const Catalog &catalog) {
    if (auto role = setRole(oracleSql))
        return *role;
    return Translator(oracleSql, catalog).run();
}

std::string mangle(std::string_view dottedName) {
    std::string r;
    for (char c : dottedName) {
        if (c == '.')
            r += "__";
        else
            r += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return r;
}

std::string objectName(std::string_view dottedName) {
    return quoteIdent(upperAscii(dottedName));
}

} // namespace db::sqlite
