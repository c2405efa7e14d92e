#include "translator.h"

#include "../ascii.h"
#include "../datetime.h"
#include "../error.h"
#include "translator_impl.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

// Statements: each parses its form, runs the analysis and renders.
namespace db::sqlite::detail {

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
        star = star || isStar(e);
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
    // The columns the values go to: those listed, else all the table's in their order.
    std::vector<std::string> targets;
    for (const NamePart &c : cols)
        targets.push_back(c.key());
    if (cols.empty())
        targets = cat_.columns(tableName);
    auto target = [&](std::size_t i) { return i < targets.size() ? targets[i] : std::string(); };
    auto colType = [&](std::size_t i) {
        return i < targets.size() ? column(tableName, targets[i]) : DataType::Unknown;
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
        std::vector<std::string> pieces;
        i = 0;
        for (const Node &v : values.kids[0].kids)
            pieces.push_back(v.kind == K::Raw ? render(v)
                                              : renderStored(v, tableName, target(i++)));
        out_.sql = r + " VALUES (" + join(pieces) + ")";
    } else {
        auto s = p_.select();
        finish();
        analyzeSelect(*s);
        for (Core &c : s->cores)
            for (std::size_t i = 0; i < c.items.size(); ++i) {
                SelectItem &item = c.items[i];
                coerce(item.expr, colType(i));
                if (!isStar(item.expr)) {
                    item.storeTable = tableName;
                    item.storeColumn = target(i);
                }
            }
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

    const std::string tableName = dotted(table.parts, table.parts.size());
    std::string r = "UPDATE " + dmlTarget(table, alias, tableName) + " SET ";
    for (std::size_t i = 0; i < sets.size(); ++i) {
        Assignment &a = sets[i];
        rejectRownum(a.value, "SET");
        analyze(a.value);
        std::string target;
        if (a.target.kind == K::Name) {
            const std::string col = a.target.parts.back().key();
            coerce(a.value, column(tableName, col));
            target =
                renderPart(a.target.parts.back()) + " = " + renderStored(a.value, tableName, col);
        } else {
            std::vector<std::string> names, keys;
            for (const Node &k : a.target.kids[0].kids) {
                names.push_back(k.kind == K::Name ? renderPart(k.parts.back()) : k.text);
                if (k.kind == K::Name)
                    keys.push_back(k.parts.back().key());
            }
            // (a, b) = (SELECT x, y ...): each item is held to its column.
            if (a.value.kind == K::Paren && a.value.sub)
                for (Core &c : a.value.sub->cores)
                    for (std::size_t k = 0; k < c.items.size() && k < keys.size(); ++k)
                        if (!isStar(c.items[k].expr)) {
                            c.items[k].storeTable = tableName;
                            c.items[k].storeColumn = keys[k];
                        }
            target = "(" + join(names) + ") = " + render(a.value);
        }
        r += (i ? ", " : "") + target;
    }
    out_.sql = r + whereClause(where, "an UPDATE");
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
    const std::string tableName = dotted(table.parts, table.parts.size());
    // The target first: it puts the alias in scope for the WHERE clause.
    const std::string target = dmlTarget(table, alias, tableName);
    out_.sql = "DELETE FROM " + target + whereClause(where, "a DELETE");
}

// The table an UPDATE or DELETE changes, named as SQLite takes it; its alias enters the scope
// so that the statement's columns resolve against it.
std::string Translator::dmlTarget(const Node &table, const std::optional<NamePart> &alias,
                                  const std::string &tableName) {
    scopes_.push_back({{tableAlias(table, alias), tableName}});
    std::string r = renderObject(table);
    if (alias || table.parts.size() >= 2)
        r += " AS " + quoteIdent(tableAlias(table, alias));
    return r;
}

std::string Translator::whereClause(std::optional<Node> &where, const char *statement) {
    rejectRownum(where, statement);
    if (!where)
        return {};
    analyze(*where);
    return " WHERE " + render(*where);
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

namespace {

// "SET ROLE r IDENTIFIED BY pw", read from the text itself so that no failure can quote the
// password.
std::optional<Translation> setRole(std::string_view sql) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (words.size() < 5) {
        while (i < sql.size() && ascii::isSpace(sql[i]))
            ++i;
        std::size_t b = i;
        while (i < sql.size() && !ascii::isSpace(sql[i]))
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
        while (!s.empty() && ascii::isSpace(s.front()))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ';' || ascii::isSpace(s.back())))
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

} // namespace

Translation Translator::run() {
    const Token &first = p_.peek();
    if (p_.atEnd())
        throw Error("Empty SQL statement: nothing to run but blanks and comments");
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

} // namespace db::sqlite::detail

namespace db::sqlite {

Translation translate(std::string_view oracleSql, const Catalog &catalog) {
    if (auto role = detail::setRole(oracleSql))
        return *role;
    return detail::Translator(oracleSql, catalog).run();
}

std::string mangle(std::string_view dottedName) {
    std::string r;
    for (char c : dottedName) {
        if (c == '.')
            r += "__";
        else
            r += ascii::toUpper(c);
    }
    return r;
}

std::string objectName(std::string_view dottedName) {
    return detail::quoteIdent(detail::upperAscii(dottedName));
}

} // namespace db::sqlite

namespace db::sqlite {

ColumnStore columnStore(std::string_view declaredType) {
    std::string d;
    for (char c : declaredType)
        if (c != ' ' && c != '\t')
            d += ascii::toUpper(c);
    ColumnStore plain;
    if (d == "DATE" || d.starts_with("TIMESTAMP"))
        plain.kind = ColumnStore::Kind::Date;
    if (d == "NUMBER" || d == "INTEGER" || d == "INT" || d == "FLOAT" || d == "REAL" ||
        d == "DOUBLE" || d == "NUMERIC")
        plain.kind = ColumnStore::Kind::Finite;
    const std::size_t open = d.find('(');
    if (open == std::string::npos || d.back() != ')')
        return plain;
    const std::string base = d.substr(0, open);
    // "15,2", "10", "*,2", "60CHAR", "60BYTE"
    const char *p = d.c_str() + open + 1;
    auto number = [&p](int fallback) {
        if (*p == '*') {
            ++p;
            return fallback;
        }
        char *end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p)
            return -1;
        p = end;
        return static_cast<int>(std::clamp(v, -1000000L, 1000000L));
    };
    ColumnStore s;
    if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL" || base == "DEC") {
        s.precision = number(38);
        if (*p == ',') {
            ++p;
            s.scale = number(0);
        }
        if (s.precision < 1 || *p != ')')
            return {};
        s.kind = ColumnStore::Kind::Number;
    } else if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2" || base == "CHAR" ||
               base == "NCHAR" || base == "CHARACTER") {
        s.length = number(-1);
        if (s.length < 1)
            return {};
        s.kind = ColumnStore::Kind::Text;
        s.fixed = base == "CHAR" || base == "NCHAR" || base == "CHARACTER";
    }
    return s;
}

} // namespace db::sqlite
