#include "translator_impl.h"

#include "../ascii.h"
#include "../error.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace db::sqlite::detail {

namespace {

bool isAggregate(const Node &n) {
    if (n.kind == K::Call && n.kids.size() == 1 && n.parts.size() == 1) {
        std::string f = n.parts[0].key();
        if (f == "COUNT" || f == "SUM" || f == "MIN" || f == "MAX" || f == "AVG")
            return true;
    }
    return std::any_of(n.kids.begin(), n.kids.end(), isAggregate);
}

// A call with OVER (...), or an expression holding one.
bool isWindowed(const Node &n) {
    if (n.kind == K::Call && n.kids.size() == 2)
        return true;
    return std::any_of(n.kids.begin(), n.kids.end(), isWindowed);
}

// The operand inside redundant parentheses.
const Node &unparen(const Node &n) {
    if (n.kind == K::Paren && !n.sub && n.kids[0].kids.size() == 1 &&
        n.kids[0].kids[0].kind != K::Raw)
        return n.kids[0].kids[0];
    return n;
}

std::string functionName(const Node &n) {
    return n.kind == K::Call && n.parts.size() == 1 ? n.parts[0].key() : std::string();
}

// Functions whose result always carries the date mark.
bool marksDate(const Node &n) {
    if (isWord(n, "SYSDATE"))
        return true;
    const std::string f = functionName(n);
    return f == "TO_DATE" || f == "ADD_MONTHS" || f == "LAST_DAY" || f == "NEXT_DAY";
}

// TO_DATE by a literal mask that names the day, month and four-digit year (no RR, no part
// taken from today): a text gives the same date on every row and every day, so the call is
// deterministic and a view's filter that compares with it reaches the view's arms, a month's
// bounds built from its binds ('01/' || :MES || '/' || :ANO) as well as literal ones.
bool wholeDateMask(const Node &args) {
    std::vector<const Node *> a;
    for (const Node &k : args.kids)
        if (k.kind != K::Raw)
            a.push_back(&k);
    if (a.size() != 2 || a[1]->kind != K::Str)
        return false;
    std::string mask = a[1]->text;
    for (char &c : mask)
        c = ascii::toUpper(c);
    return mask.find("YYYY") != std::string::npos && mask.find("RR") == std::string::npos &&
           mask.find("DD") != std::string::npos && mask.find("MM") != std::string::npos;
}

// The TO_CHAR(x, model) of REPLACE(TO_CHAR(x, model), '.', ','), the amount with the session's
// comma that the declarations write for every amount: one call instead of two.
const Node *amountWithComma(const Node &n) {
    if (functionName(n) != "REPLACE" || n.kids.size() != 1)
        return nullptr;
    std::vector<const Node *> a;
    for (const Node &k : n.kids[0].kids)
        if (k.kind != K::Raw)
            a.push_back(&k);
    if (a.size() != 3 || a[1]->kind != K::Str || a[1]->text != "." || a[2]->kind != K::Str ||
        a[2]->text != "," || functionName(*a[0]) != "TO_CHAR" || a[0]->kids.size() != 1)
        return nullptr;
    std::size_t count = 0;
    for (const Node &k : a[0]->kids[0].kids)
        count += k.kind != K::Raw;
    return count == 2 ? a[0] : nullptr;
}

// The column of TRUNC(column) when the column is a date.
const Node *truncatedDateColumn(const Node &n) {
    if (functionName(n) != "TRUNC" || n.kids.empty() || !isDate(n.valueType))
        return nullptr;
    const Node *arg = nullptr;
    for (const Node &k : n.kids[0].kids) {
        if (k.kind == K::Raw)
            continue;
        if (arg)
            return nullptr;
        arg = &k;
    }
    return arg && arg->kind == K::Name && isDate(arg->valueType) ? arg : nullptr;
}

// An expression that reads no column nor subquery: one value for the whole statement.
bool namesNoColumn(const Node &n) {
    if ((n.kind == K::Name && !isWord(n, "SYSDATE")) || n.sub)
        return false;
    return std::all_of(n.kids.begin(), n.kids.end(), namesNoColumn);
}

// A date column compared with a bound the statement fixes (d >= a, a < d, ...): the column,
// the bound, and whether the bound is the lower one.
struct DateBound {
    const Node *column = nullptr, *bound = nullptr;
    bool lower = false;
};

std::optional<DateBound> dateColumnBound(const Node &n) {
    if (n.kind != K::Binary || n.kids.size() != 2)
        return std::nullopt;
    const bool above = n.text == ">=" || n.text == ">";
    if (!above && n.text != "<" && n.text != "<=")
        return std::nullopt;
    auto dateColumn = [](const Node &k) {
        return k.kind == K::Name && !isWord(k, "SYSDATE") && isDate(k.valueType);
    };
    if (dateColumn(n.kids[0]) && namesNoColumn(n.kids[1]))
        return DateBound{&n.kids[0], &n.kids[1], above};
    if (dateColumn(n.kids[1]) && namesNoColumn(n.kids[0]))
        return DateBound{&n.kids[1], &n.kids[0], !above};
    return std::nullopt;
}

bool isChoice(const std::string &f) {
    return f == "NVL" || f == "NVL2" || f == "DECODE" || f == "GREATEST" || f == "LEAST" ||
           f == "COALESCE";
}

// Whether argument `i` of `count` can be the result of a choice function.
bool choiceResult(const std::string &f, std::size_t i, std::size_t count) {
    if (f == "NVL" || f == "GREATEST" || f == "LEAST" || f == "COALESCE")
        return true;
    if (f == "NVL2")
        return i >= 1;
    if (f == "DECODE")
        return (i >= 2 && i % 2 == 0) || (i == count - 1 && count % 2 == 0);
    return false;
}

// SQLite takes at most this many arguments in one call.
constexpr std::size_t kMaxArgs = 127;

// fn(pieces...) in calls of at most kMaxArgs arguments, for a function whose calls nest
// (concat of concats): a thousand operands are two levels deep.
std::string nested(const std::string &fn, std::vector<std::string> pieces) {
    while (pieces.size() > kMaxArgs) {
        std::vector<std::string> groups;
        for (std::size_t i = 0; i < pieces.size(); i += kMaxArgs) {
            std::string g;
            for (std::size_t k = i; k < std::min(i + kMaxArgs, pieces.size()); ++k)
                g += (k > i ? ", " : "") + pieces[k];
            groups.push_back(fn + "(" + g + ")");
        }
        pieces = std::move(groups);
    }
    std::string r;
    for (std::size_t k = 0; k < pieces.size(); ++k)
        r += (k ? ", " : "") + pieces[k];
    return fn + "(" + r + ")";
}

// The operands of NVLs nested in one another, left to right: NVL(NVL(a, b), NVL(c, d)) is the
// first of a, b, c, d that is not NULL.
void nvlOperands(const Node &n, std::vector<const Node *> &out) {
    const Node &e = unparen(n);
    if (functionName(e) == "NVL" && e.kids.size() == 1) {
        std::vector<const Node *> args;
        for (const Node &a : e.kids[0].kids)
            if (a.kind != K::Raw)
                args.push_back(&a);
        if (args.size() == 2) {
            nvlOperands(*args[0], out);
            nvlOperands(*args[1], out);
            return;
        }
    }
    out.push_back(&n);
}

} // namespace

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
        return "ora_sysdate(0)"; // the constant holds the statement's clock reading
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

// An operand whose value is shown as text (by || or TO_CHAR without a model): a date read from
// a table is a bare number to SQLite, so it gets the date mark here.
std::string Translator::renderShown(const Node &n) {
    const Node &e = unparen(n);
    if (isDate(e.valueType))
        return marksDate(e) ? render(e) : "ora_date(" + render(e) + ")";
    const std::string f = functionName(e);
    std::size_t count = 0;
    if (!f.empty())
        for (const Node &a : e.kids[0].kids)
            count += a.kind != K::Raw;
    if (count == 0 || !isChoice(f))
        return render(e);
    // A choice that is no date as a whole may still pick a date: mark those arguments.
    std::vector<std::string> pieces;
    std::size_t i = 0;
    for (const Node &a : e.kids[0].kids) {
        if (a.kind == K::Raw)
            pieces.push_back(render(a));
        else
            pieces.push_back(choiceResult(f, i++, count) ? renderShown(a) : render(a));
    }
    return renderPart(e.parts[0]) + "(" + join(pieces) + ")";
}

std::string Translator::renderStored(const Node &value, const std::string &table,
                                     const std::string &column) {
    const ColumnStore store = cat_.store(table, column);
    if (store.kind == ColumnStore::Kind::Any)
        return render(value);
    if (store.kind == ColumnStore::Kind::Finite)
        return "ora_finite(" + render(value) + ")";
    // Named as Oracle's errors name it: "KORVA_FIS"."EMPRESA"."UF".
    std::string name;
    for (std::size_t b = 0, dot; b <= table.size(); b = dot + 1) {
        dot = std::min(table.find('.', b), table.size());
        name += quoteIdent(table.substr(b, dot - b)) + ".";
    }
    name = quoteText(name + quoteIdent(column));
    if (store.kind == ColumnStore::Kind::Number)
        return "ora_number(" + render(value) + ", " + std::to_string(store.precision) + ", " +
               std::to_string(store.scale) + ", " + name + ")";
    if (store.kind == ColumnStore::Kind::Date)
        return "ora_store_date(" + render(value) + ", " + name + ")";
    return "ora_text(" + renderShown(value) + ", " + std::to_string(store.length) + ", " +
           (store.fixed ? "1, " : "0, ") + name + ")";
}

std::string Translator::renderCall(const Node &n) {
    std::string name;
    if (n.parts.size() == 1)
        name = renderPart(n.parts[0]);
    else
        name = mangle(dotted(n.parts, n.parts.size()));
    const Node &args = n.kids[0];
    if (functionName(n) == "TO_DATE" && n.kids.size() == 1 && wholeDateMask(args))
        return "ora_to_date_fixed(" + renderSeq(args) + ")";
    if (name == "TO_CHAR" && args.kids.size() == 1 && args.kids[0].kind != K::Raw)
        return name + "(" + renderShown(args.kids[0]) + ")";
    if (const Node *toChar = amountWithComma(n))
        return "ora_to_char_comma(" + renderSeq(toChar->kids[0]) + ")";
    if (name == "NVL" && n.kids.size() == 1) {
        std::vector<const Node *> operands;
        nvlOperands(n, operands);
        if (operands.size() > 2) {
            std::vector<std::string> pieces;
            for (const Node *o : operands)
                pieces.push_back(render(*o));
            return nested("ora_nvl", std::move(pieces));
        }
    }
    if (name == "DECODE" && n.kids.size() == 1) {
        std::vector<const Node *> a;
        for (const Node &k : args.kids)
            if (k.kind != K::Raw)
                a.push_back(&k);
        if (a.size() > kMaxArgs) {
            // DECODE(e, s1, r1, ..., DECODE(e, sN, rN, ..., default)): the same choice.
            std::string r, close;
            std::size_t i = 1;
            while (a.size() - i > kMaxArgs - 1) {
                r += "DECODE(" + render(*a[0]);
                for (std::size_t k = 0; k < kMaxArgs - 3; ++k, ++i)
                    r += ", " + render(*a[i]);
                r += ", ";
                close += ")";
            }
            r += "DECODE(" + render(*a[0]);
            for (; i < a.size(); ++i)
                r += ", " + render(*a[i]);
            return r + ")" + close;
        }
    }
    std::string r = name + "(" + renderSeq(args) + ")";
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
        asSet_ = n.text == "EXISTS" && n.kids[0].kind == K::Paren && n.kids[0].sub;
        std::string x = render(n.kids[0]);
        asSet_ = false;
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
        std::string between = x + " " + n.text + " " + lo + " AND " + render(n.kids[2]);
        // TRUNC(d) lies within a day of the date column d, so TRUNC(d) BETWEEN a AND b holds
        // only where d > a - 1 and d < b + 1: the range on d itself, with the test kept, lets an
        // index on d (in a table or a view's every arm) reach the period alone.
        if (const Node *d = n.text == "BETWEEN" ? truncatedDateColumn(n.kids[0]) : nullptr) {
            const std::string col = render(*d);
            const std::string desde = render(n.kids[1]);
            const std::string ate = render(n.kids[2]);
            return "(" + col + " > (" + desde + ") - 1 AND " + col + " < (" + ate + ") + 1 AND " +
                   between + ")";
        }
        return between;
    }
    case K::Binary: {
        if (n.text == "+" || n.text == "-") {
            // a + b - c + ... is one flat call, however long: SQLite's parser cannot take
            // calls nested a few dozen deep.
            std::vector<const Node *> terms;
            std::string ops;
            const Node *cur = &n;
            while (cur->kind == K::Binary && (cur->text == "+" || cur->text == "-")) {
                ops += cur->text;
                terms.push_back(&cur->kids[1]);
                cur = &cur->kids[0];
            }
            terms.push_back(cur);
            std::reverse(terms.begin(), terms.end());
            std::reverse(ops.begin(), ops.end());
            if (terms.size() > 2) {
                std::string acc = renderArg(*terms[0]);
                std::size_t i = 1;
                while (i < terms.size()) {
                    const std::size_t end = std::min(terms.size(), i + kMaxArgs - 2);
                    std::string call = "ora_chain('" + ops.substr(i - 1, end - i) + "', " + acc;
                    for (; i < end; ++i)
                        call += ", " + renderArg(*terms[i]);
                    acc = call + ")";
                }
                return acc;
            }
        }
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
            std::vector<std::string> pieces;
            for (auto it = operands.rbegin(); it != operands.rend(); ++it)
                pieces.push_back(renderShown(**it));
            return nested("ora_concat", std::move(pieces));
        }
        std::string r = render(n.kids[0]); // renders in text order: it numbers the parameters
        asSet_ =
            (n.text == "IN" || n.text == "NOT IN") && n.kids[1].kind == K::Paren && n.kids[1].sub;
        r += " " + n.text + " " + render(n.kids[1]);
        asSet_ = false;
        if (n.kids.size() > 2)
            r += " ESCAPE " + render(n.kids[2]);
        // d >= a holds only where TRUNC(d) > a - 1, and d < b only where TRUNC(d) < b + 1: the
        // test on TRUNC(d), with the comparison kept, lets an index on TRUNC(d) (in a table or
        // a view's every arm) reach the period where the other columns of an index on d do not.
        // A CASE's comparisons filter no row: they are left as written.
        if (const auto d = caseDepth_ ? std::nullopt : dateColumnBound(n)) {
            const std::string bound = render(*d->bound);
            return "(" + r + " AND TRUNC(" + render(*d->column) + ")" +
                   (d->lower ? " > ora_sub(" : " < ora_add(") + bound + ", 1))";
        }
        return r;
    }
    case K::Paren:
        if (n.sub)
            return "(" + renderSelect(*n.sub, false) + ")";
        return "(" + renderSeq(n.kids[0]) + ")";
    case K::Seq:
        return renderSeq(n);
    case K::Case: {
        struct Inside {
            int &depth;
            ~Inside() { --depth; }
        } inside{++caseDepth_};
        std::vector<std::string> p{"CASE"};
        std::size_t i = 0;
        if (n.caseOperand)
            p.push_back(render(n.kids[i++]));
        // CASE WHEN a THEN x ELSE CASE WHEN b THEN y ... END END is one CASE: a chain of them
        // nests no deeper than one.
        const Node *c = &n;
        for (;;) {
            std::size_t pairsEnd = c->kids.size() - (c->caseElse ? 1 : 0);
            for (; i < pairsEnd; i += 2) {
                p.push_back("WHEN " + render(c->kids[i]));
                p.push_back("THEN " + render(c->kids[i + 1]));
            }
            if (!c->caseElse)
                break;
            const Node &e = unparen(c->kids.back());
            if (n.caseOperand || e.kind != K::Case || e.caseOperand) {
                p.push_back("ELSE " + render(c->kids.back()));
                break;
            }
            c = &e;
            i = 0;
        }
        p.push_back("END");
        return join(p);
    }
    }
    return "";
}

std::string Translator::renderItem(const SelectItem &item, bool named) {
    if (!item.storeColumn.empty())
        return renderStored(item.expr, item.storeTable, item.storeColumn);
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
            // Oracle's heading folds a text literal too, not a quoted name.
            heading += quote == '\'' ? ascii::toUpper(c) : c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            heading += c;
        } else if (!ascii::isSpace(c)) {
            heading += ascii::toUpper(c);
        }
    }
    return r + " AS " + quoteIdent(heading);
}

namespace {

// The terms of a condition's AND chain, through parentheses.
void conjuncts(const Node &n, std::vector<const Node *> &out) {
    if (n.kind == K::Binary && n.text == "AND") {
        conjuncts(n.kids[0], out);
        conjuncts(n.kids[1], out);
    } else if (n.kind == K::Paren && !n.sub && n.kids.size() == 1 && n.kids[0].kind == K::Seq &&
               n.kids[0].kids.size() == 1) {
        conjuncts(n.kids[0].kids[0], out);
    } else {
        out.push_back(&n);
    }
}

bool isParam(const Node &n, const std::string &name) {
    return n.kind == K::Param && upperAscii(n.text) == name;
}

// `:to + 1`
bool isDayAfter(const Node &n, const std::string &to) {
    return n.kind == K::Binary && n.text == "+" && isParam(n.kids[0], to) &&
           n.kids[1].kind == K::Num && n.kids[1].text == "1";
}

} // namespace

// A date of the copy read from `alias` as the condition names it: the column, its TRUNC or a
// GREATEST of such; a key naming it, empty when it is none.
std::string Translator::copyDate(const ViewCopy &copy, const std::string &alias, const Node &n) {
    if (n.kind == K::Name && n.parts.size() == 2 && n.parts[0].key() == alias &&
        std::find(copy.dates.begin(), copy.dates.end(), n.parts[1].key()) != copy.dates.end())
        return n.parts[1].key();
    if (n.kind != K::Call || n.parts.size() != 1 || n.kids.empty() || n.kids.size() > 1)
        return {};
    const std::string f = n.parts[0].key();
    if (f != "TRUNC" && f != "GREATEST")
        return {};
    std::string key = f + "(";
    int args = 0;
    for (const Node &a : n.kids[0].kids) {
        if (a.kind == K::Raw && a.text == ",")
            continue;
        const std::string k = copyDate(copy, alias, a);
        if (k.empty())
            return {};
        key += k + ",";
        ++args;
    }
    return (f == "TRUNC" ? args == 1 : args >= 1) ? key + ")" : std::string();
}

bool Translator::readsPeriod(const ViewCopy &copy, const FromItem &f) {
    if (!core_)
        return false;
    std::vector<const Node *> terms;
    if (core_->where)
        conjuncts(*core_->where, terms);
    const bool inner = f.join == "JOIN" || f.join == "INNER JOIN";
    if (f.on && inner)
        conjuncts(*f.on, terms);
    const std::string alias = f.alias ? f.alias->key() : tableAlias(f.source, f.alias);
    return keepsPeriod(copy, alias, terms);
}

bool Translator::keepsPeriod(const ViewCopy &copy, const std::string &alias,
                             const std::vector<const Node *> &terms) {
    std::set<std::string> from, to;
    for (const Node *t : terms) {
        if (t->kind == K::Between && t->text == "BETWEEN") {
            const std::string k = copyDate(copy, alias, t->kids[0]);
            if (!k.empty() && isParam(t->kids[1], copy.from) && isParam(t->kids[2], copy.to)) {
                from.insert(k);
                to.insert(k);
            }
        } else if (t->kind == K::Binary && t->text == "OR") {
            // Each branch in the period: so is the row.
            std::vector<const Node *> left, right;
            conjuncts(t->kids[0], left);
            conjuncts(t->kids[1], right);
            if (keepsPeriod(copy, alias, left) && keepsPeriod(copy, alias, right))
                return true;
        } else if (t->kind == K::Binary && t->kids.size() == 2) {
            const std::string k = copyDate(copy, alias, t->kids[0]);
            if (k.empty())
                continue;
            const Node &v = t->kids[1];
            if (t->text == ">=" && isParam(v, copy.from))
                from.insert(k);
            else if ((t->text == "<" && isDayAfter(v, copy.to)) ||
                     (t->text == "<=" && isParam(v, copy.to)))
                to.insert(k);
        }
    }
    return std::any_of(from.begin(), from.end(), [&](const std::string &k) { return to.count(k); });
}

std::string Translator::renderFrom(const FromItem &f, bool project, bool grouped, bool asSet) {
    std::string r;
    // Read as a set, a document view whose columns the query takes from the note alone is read
    // through its view of the notes: a row per note instead of one per item.
    const std::string notes = asSet && f.source.kind == K::Name && !f.usesAll && !f.table.empty()
                                  ? cat_.noteView(f.table)
                                  : std::string();
    const ViewCopy *copy =
        f.source.kind == K::Name && !f.table.empty() ? cat_.copyOf(f.table) : nullptr;
    // A '*' over a copy gives only its columns: only where an enclosing query names the ones
    // it reads (a missing one fails the statement, which then reads the view).
    const bool star = f.usesAll && (f.usingCols || f.join.find("NATURAL") != std::string::npos ||
                                    starReachesOutput_);
    if (copy && !star && readsPeriod(*copy, f)) {
        // Read as a set of note columns alone: a row per note.
        const bool byNote = asSet && !f.usesAll && !copy->notes.empty() &&
                            std::all_of(f.used.begin(), f.used.end(), [&](const std::string &c) {
                                return copy->noteColumns.count(c) > 0;
                            });
        r = quoteIdent(byNote ? copy->notes : copy->table) + " " +
            (f.alias ? renderPart(*f.alias) : quoteIdent(tableAlias(f.source, f.alias)));
        out_.readsCopy = true;
        if (!byNote)
            coreCopies_[f.alias ? f.alias->key() : tableAlias(f.source, f.alias)] = copy;
    } else if (!notes.empty() &&
               std::all_of(f.used.begin(), f.used.end(),
                           [&](const std::string &c) { return cat_.hasColumn(notes, c); })) {
        r = quoteIdent(notes) + " " +
            (f.alias ? renderPart(*f.alias) : quoteIdent(tableAlias(f.source, f.alias)));
        out_.projected = true;
    } else if (project && f.source.kind == K::Name && !f.usesAll && !f.table.empty() &&
               cat_.isCompoundView(f.table)) {
        std::string cols, nulls;
        for (const std::string &c : f.used) {
            cols += (cols.empty() ? "" : ", ") + quoteIdent(c);
            nulls += nulls.empty() ? "NULL" : ", NULL";
        }
        if (cols.empty()) {
            cols = "1";
            nulls = "NULL";
        }
        // A plain inline view would be merged into a grouped or DISTINCT query, which then reads
        // the whole view again; an empty second arm keeps it apart, and the filters still reach
        // the view's arms.
        const std::string empty = grouped ? " UNION ALL SELECT " + nulls + " WHERE 0" : "";
        r = "(SELECT " + cols + " FROM " + renderObject(f.source) + empty + ") " +
            (f.alias ? renderPart(*f.alias) : quoteIdent(tableAlias(f.source, f.alias)));
        out_.projected = true;
    } else if (f.source.kind == K::Name) {
        r = renderObject(f.source);
        std::string alias = tableAlias(f.source, f.alias);
        if (f.alias)
            r += " " + renderPart(*f.alias);
        else if (f.source.parts.size() >= 2)
            r += " " + quoteIdent(alias);
    } else if (f.source.sub) {
        // The inline view's columns reach the statement's only through a '*' of this core.
        const bool outer =
            std::exchange(starReachesOutput_,
                          starReachesOutput_ && core_ &&
                              std::any_of(core_->items.begin(), core_->items.end(),
                                          [](const SelectItem &i) { return isStar(i.expr); }));
        ++fromDepth_;
        asFromItem_ = true;
        asSet_ = asSet; // the inline view's rows are counted no more than the query's own
        const std::string view = renderSelect(*f.source.sub, true);
        --fromDepth_;
        starReachesOutput_ = outer;
        // Inline views nested deeper than a few are hoisted into the WITH of the query that
        // holds the chain: SQLite's parser takes only about twenty nested in one another.
        if (fromDepth_ >= kHoistDepth && hoisted_) {
            const std::string name = quoteIdent("ORA$V" + std::to_string(++hoistCount_));
            hoisted_->push_back(name + " AS (" + view + ")");
            r = name;
        } else {
            r = "(" + view + ")";
        }
        if (f.alias)
            r += " " + renderPart(*f.alias);
    } else {
        r = render(f.source);
        if (f.alias)
            r += " " + renderPart(*f.alias);
    }
    if (f.on)
        r += " ON " + render(*f.on);
    if (f.usingCols)
        r += " USING " + render(*f.usingCols);
    return r;
}

std::string Translator::renderCore(const Core &c, bool named, bool asSet) {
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
    // SQLite merges a compound view only into a plain query over it alone, and merges no view
    // into a query with a window function.
    const bool grouped = c.distinct || c.groupBy || c.having ||
                         std::any_of(c.items.begin(), c.items.end(), [](const SelectItem &i) {
                             return isAggregate(i.expr) || isWindowed(i.expr);
                         });
    const bool project = grouped || c.from.size() > 1;
    std::string from;
    const auto outerCopies = std::exchange(coreCopies_, {});
    const Core *outerCore = std::exchange(core_, &c);
    for (const FromItem &f : c.from)
        from += (f.join.empty()  ? ""
                 : f.join == "," ? ", "
                                 : " " + f.join + " ") +
                renderFrom(f, project, grouped, asSet);
    core_ = outerCore;
    std::string where = c.where ? " WHERE " + render(*c.where) : "";
    if (aggregated) {
        // Oracle counts ROWNUM before grouping: limit the rows in a derived table.
        if (c.from.size() != 1)
            throw Error("ROWNUM as a row limit with grouping or DISTINCT is supported over a "
                        "single table or inline view only, not over a join");
        std::string alias = tableAlias(c.from[0].source, c.from[0].alias);
        from = "(SELECT * FROM " + from + where + " LIMIT " + render(*c.limit) + ")" +
               (alias.empty() ? "" : " " + quoteIdent(alias));
        where.clear();
    }
    if (!from.empty())
        r += " FROM " + from;
    r += where;
    if (c.groupBy)
        r += " GROUP BY " + renderGroupBy(*c.groupBy);
    coreCopies_ = outerCopies;
    if (c.having)
        r += " HAVING " + render(*c.having);
    if (c.limit && !aggregated)
        r += " LIMIT " + render(*c.limit);
    return r;
}

std::string Translator::renderGroupBy(const Node &g) {
    // Led by a copy's note id, the note columns of that copy after it make no group of their
    // own: each has one value for the id. SQLite then groups in the order of the copy's index
    // of the id, without sorting the rows by every column, and in the same order as before.
    std::vector<const Node *> terms;
    for (std::size_t i = 0; i < g.kids.size(); ++i) {
        if (i % 2 == 1 ? !(g.kids[i].kind == K::Raw && g.kids[i].text == ",")
                       : g.kids[i].kind == K::Raw)
            return render(g);
        if (i % 2 == 0)
            terms.push_back(&g.kids[i]);
    }
    auto column = [](const Node *n, std::string &alias, std::string &name) {
        if (n->kind != K::Name || n->parts.size() != 2)
            return false;
        alias = n->parts[0].key();
        name = n->parts[1].key();
        return true;
    };
    std::string alias, name;
    if (terms.size() < 2 || !column(terms[0], alias, name))
        return render(g);
    const auto copy = coreCopies_.find(alias);
    if (copy == coreCopies_.end() || name != copy->second->noteKey)
        return render(g);
    std::string r = render(*terms[0]);
    for (std::size_t i = 1; i < terms.size(); ++i) {
        std::string a, n;
        if (!column(terms[i], a, n) || a != alias || !copy->second->noteColumns.count(n))
            r += ", " + render(*terms[i]);
    }
    return r;
}

std::string Translator::renderSelect(const Select &s, bool named) {
    // A subquery inside a CASE filters its own rows: its comparisons are no CASE's.
    const int outerCase = std::exchange(caseDepth_, 0);
    const bool asSet = std::exchange(asSet_, false);
    // A query that is no inline view holds the views hoisted out of its chain of inline views.
    const bool root = !asFromItem_;
    asFromItem_ = false;
    std::vector<std::string> hoisted, *outerHoisted = hoisted_;
    const int outerDepth = fromDepth_;
    if (root) {
        hoisted_ = &hoisted;
        fromDepth_ = 0;
    }
    std::vector<std::string> ctes;
    for (const Cte &c : s.with) {
        std::string cte = renderPart(c.name);
        if (c.columns)
            cte += " " + render(*c.columns);
        ctes.push_back(cte + " AS (" + renderSelect(*c.body, true) + ")");
    }
    std::string body = renderBody(s, named, asSet);
    caseDepth_ = outerCase;
    if (root) {
        hoisted_ = outerHoisted;
        fromDepth_ = outerDepth;
    }
    // Parameters are numbered, so the order of the text does not matter; a CTE may name one
    // that comes later in the list.
    ctes.insert(ctes.end(), hoisted.begin(), hoisted.end());
    if (ctes.empty())
        return body;
    std::string r = "WITH ";
    for (std::size_t i = 0; i < ctes.size(); ++i)
        r += (i ? ", " : "") + ctes[i];
    return r + " " + body;
}

std::string Translator::renderBody(const Select &s, bool named, bool asSet) {
    std::string r;
    bool wrapped = false;
    // A compound of UNION, INTERSECT and EXCEPT alone keeps one of each row.
    const bool distinctOps =
        !s.setOps.empty() && std::none_of(s.setOps.begin(), s.setOps.end(),
                                          [](const std::string &op) { return op == "UNION ALL"; });
    for (std::size_t i = 0; i < s.cores.size(); ++i) {
        const Core &c = s.cores[i];
        // Rows read as a set, unless the core counts them (groups, aggregates, windows, ROWNUM).
        const bool coreAsSet =
            (asSet || distinctOps || c.distinct) && !c.groupBy && !c.having && !c.limit &&
            std::none_of(c.items.begin(), c.items.end(), [](const SelectItem &item) {
                return isAggregate(item.expr) || isWindowed(item.expr);
            });
        if (i)
            r += " " + s.setOps[i - 1] + " ";
        // The limit applies before the ORDER BY, and a compound member takes no LIMIT.
        bool wrap = c.limit && (s.cores.size() > 1 || s.orderBy);
        // OFFSET 0 keeps SQLite from flattening the view into the outer query, which would let
        // it sort before limiting.
        if (wrap)
            r += "SELECT * FROM (" + renderCore(c, true) + " OFFSET 0)";
        else
            r += renderCore(c, named, coreAsSet);
        wrapped = wrapped || wrap;
    }
    if (s.orderBy) {
        stripQualifiers_ = wrapped;
        r += " ORDER BY " + render(*s.orderBy);
        stripQualifiers_ = false;
    }
    return r;
}

} // namespace db::sqlite::detail
