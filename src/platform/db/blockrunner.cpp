#include "blockrunner.h"

#include "blockparser.h"
#include "error.h"
#include "routines.h"

#include <atomic>
#include <charconv>
#include <optional>

namespace db {

namespace {

using namespace plsql;

constexpr const char *kCommittedBefore = " (the work before the block's COMMIT was committed)";

// Savepoint names stay unique across re-entrant blocks (a procedure may run a block itself).
std::string newSavepointName(std::string_view prefix) {
    static std::atomic<unsigned long> counter{0};
    return std::string(prefix) + "_" + std::to_string(++counter);
}

// Oracle's predefined exceptions the handlers may name, by the code their errors carry.
std::optional<std::string_view> predefinedCode(std::string_view exception) {
    struct Known {
        std::string_view name, code;
    };
    static constexpr Known known[] = {
        {"NO_DATA_FOUND", "ORA-01403"},    {"TOO_MANY_ROWS", "ORA-01422"},
        {"DUP_VAL_ON_INDEX", "ORA-00001"}, {"ZERO_DIVIDE", "ORA-01476"},
        {"VALUE_ERROR", "ORA-06502"},      {"INVALID_NUMBER", "ORA-01722"},
    };
    for (const auto &k : known)
        if (k.name == exception)
            return k.code;
    return std::nullopt;
}

Error predefinedError(std::string_view exception) {
    if (exception == "NO_DATA_FOUND")
        return Error("ORA-01403: no data found");
    if (exception == "TOO_MANY_ROWS")
        return Error("ORA-01422: exact fetch returns more than requested number of rows");
    if (exception == "DUP_VAL_ON_INDEX")
        return Error("ORA-00001: unique constraint violated");
    if (exception == "ZERO_DIVIDE")
        return Error("ORA-01476: divisor is equal to zero");
    if (exception == "VALUE_ERROR")
        return Error("ORA-06502: PL/SQL: numeric or value error");
    if (exception == "INVALID_NUMBER")
        return Error("ORA-01722: invalid number");
    throw Error("PLS-00201: identifier '" + std::string(exception) + "' must be declared");
}

bool handles(const Handler &h, const Error &e) {
    std::string_view message = e.what();
    for (const auto &name : h.exceptions) {
        if (name == "OTHERS")
            return true;
        auto code = predefinedCode(name);
        if (!code)
            throw Error("PLS-00201: identifier '" + name + "' must be declared");
        if (message.substr(0, code->size()) == *code)
            return true;
    }
    return false;
}

Error unknownProcedure(const std::string &name) {
    return Error("PLS-00201: identifier '" + upper(name) + "' must be declared");
}

// An unknown procedure is a compile error in Oracle: the block fails before it runs anything.
void checkProcedures(const Body &body);
void checkProcedures(const Block &block) {
    checkProcedures(block.body);
    for (const auto &h : block.handlers)
        checkProcedures(h.body);
}
void checkProcedures(const Body &body) {
    for (const auto &s : body) {
        if (const auto *call = std::get_if<Call>(&s.node)) {
            if (!Routines::instance().procedure(call->procedure))
                throw unknownProcedure(call->procedure);
        } else if (const auto *block = std::get_if<Block>(&s.node)) {
            checkProcedures(*block);
        } else if (const auto *branches = std::get_if<If>(&s.node)) {
            for (const auto &b : branches->branches)
                checkProcedures(b.body);
            checkProcedures(branches->otherwise);
        }
    }
}

// A value brought to a variable's declared type, as an assignment in PL/SQL converts it.
Value converted(const Value &v, DataType type) {
    if (v.isNull())
        return v;
    try {
        switch (type) {
        case DataType::Float:
            return v.isFloat() ? v : Value(v.toFloat());
        case DataType::Integer:
            return v.isInteger() ? v : Value(static_cast<long long>(v.toInteger()));
        case DataType::Text:
            return v.isText() ? v : Value(v.toString());
        case DataType::Date:
        case DataType::DateTime:
            return v.isDateTime() ? v : Value(v.toDateTime());
        default:
            return v;
        }
    } catch (const Error &) {
        throw Error("ORA-06502: PL/SQL: numeric or value error");
    }
}

struct Variable {
    std::string name;     // upper case
    std::string bindName; // how statements refer to it once rewritten
    DataType type = DataType::Unknown;
    Value value;
};

class Runner {
public:
    Runner(Connection &conn, const ParsedBlock &block, const Binds &binds, Outs *outs)
        : conn_(conn), p_(block), binds_(binds), outs_(outs) {}

    long long run() {
        writes_ = mayWrite(p_);
        restartBlockSavepoint();
        try {
            runBlock(p_.root);
            // Outside a transaction this commits; a failure is handled below like any other.
            // After a final COMMIT there is nothing left to release.
            if (!blockSavepoint_.empty())
                conn_.releaseSavepoint(blockSavepoint_);
        } catch (const TransactionRolledBack &e) {
            undoBlock();
            throw TransactionRolledBack(afterCommit(e));
        } catch (const Error &e) {
            undoBlock();
            throw Error(afterCommit(e));
        } catch (...) {
            undoBlock();
            throw;
        }
        return lastDmlRows_;
    }

private:
    Connection &conn_;
    const ParsedBlock &p_;
    Binds binds_; // the caller's binds as later statements see them (OUT values written back)
    Outs *outs_;
    std::vector<std::vector<Variable>> scopes_;
    std::vector<Error> handling_; // errors whose handler runs now, for RAISE;
    unsigned variableCount_ = 0;
    long long sqlRowCount_ = 0; // SQL%ROWCOUNT
    long long lastDmlRows_ = 0;
    // Everything since the block's start or its last COMMIT; empty from a COMMIT until the
    // next statement needs the database.
    std::string blockSavepoint_;
    bool writes_ = false;    // the block holds a statement that writes
    bool committed_ = false; // a COMMIT of the block ran

    // Rolls back to a savepoint and drops it. When that fails too (the backend already ended
    // the transaction), the statement's error is the one worth reporting.
    void undoTo(const std::string &savepoint) {
        try {
            conn_.rollbackToSavepoint(savepoint);
            conn_.releaseSavepoint(savepoint);
        } catch (const Error &) {
        }
    }

    void undoBlock() {
        if (!blockSavepoint_.empty())
            undoTo(blockSavepoint_);
    }

    // An error after a COMMIT of the block says that what the commit saved stands.
    std::string afterCommit(const Error &e) const {
        std::string message = e.what();
        if (committed_)
            message += kCommittedBefore;
        return message;
    }

    // Runs one statement with Oracle's statement-level atomicity.
    template <class F> void atomically(F &&f) {
        const std::string sp = newSavepointName("st");
        conn_.savepoint(sp);
        try {
            f();
            conn_.releaseSavepoint(sp);
        } catch (...) {
            undoTo(sp);
            throw;
        }
    }

    // A block that writes takes the write lock at its start (waiting for it): a lock asked
    // for after a read fails at once when another process writes.
    void restartBlockSavepoint() {
        const std::string name = newSavepointName("blk");
        if (writes_)
            conn_.writeSavepoint(name);
        else
            conn_.savepoint(name);
        blockSavepoint_ = name;
    }

    // A statement after a COMMIT opens the block's next savepoint (and takes the lock) only
    // when it runs: a block whose COMMIT is its last statement takes nothing again.
    void resume() {
        if (blockSavepoint_.empty())
            restartBlockSavepoint();
    }

    static bool mayWrite(const ParsedBlock &p) {
        for (const auto &t : p.tokens)
            if (t.kind == Token::Kind::Word &&
                (t.upper == "INSERT" || t.upper == "UPDATE" || t.upper == "DELETE" ||
                 t.upper == "MERGE" || t.upper == "NEXTVAL" || t.upper == "COMMIT"))
                return true;
        return false;
    }

    // --- names ---------------------------------------------------------------------------

    Variable *variable(std::string_view upperName) {
        for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope)
            for (auto &v : *scope)
                if (v.name == upperName)
                    return &v;
        return nullptr;
    }

    Variable &declaredVariable(const std::string &upperName) {
        if (Variable *v = variable(upperName))
            return *v;
        throw Error("PLS-00201: identifier '" + upperName + "' must be declared");
    }

    Bind *bind(std::string_view name) {
        for (auto &b : binds_)
            if (sameName(b.name, name))
                return &b;
        return nullptr;
    }

    const Bind &givenBind(std::string_view name) {
        if (const Bind *b = bind(name))
            return *b;
        throw Error("ORA-01008: not all variables bound");
    }

    // A Word token that names a block variable: not qualified (t.col, pkg.fn) and not the name
    // of a named argument.
    Variable *variableAt(size_t i) {
        const Token &t = p_.tokens[i];
        if (t.kind != Token::Kind::Word)
            return nullptr;
        if (i > 0 && p_.tokens[i - 1].isSymbol("."))
            return nullptr;
        const Token &after = p_.tokens[i + 1];
        if (after.isSymbol(".") || after.isSymbol("=>"))
            return nullptr;
        return variable(t.upper);
    }

    bool isRowCountAt(size_t i) const {
        return p_.tokens[i].is("SQL") && p_.tokens[i + 1].isSymbol("%") &&
               p_.tokens[i + 2].kind == Token::Kind::Word;
    }

    // The SQL text of a range as the backend gets it: the source as written, with block
    // variables turned into binds and SQL%ROWCOUNT/%FOUND/%NOTFOUND into the numbers they
    // stand for. `binds` gets the variables' binds; every caller bind used must be given.
    std::string sqlText(Range r, Binds &binds) {
        std::string out;
        size_t copiedTo = p_.tokens[r.first].begin;
        auto copyUpTo = [&](size_t pos) {
            out.append(p_.source, copiedTo, pos - copiedTo);
            copiedTo = pos;
        };
        for (size_t i = r.first; i < r.last; ++i) {
            const Token &t = p_.tokens[i];
            if (t.kind == Token::Kind::Bind) {
                givenBind(t.text);
            } else if (isRowCountAt(i) && i + 2 < r.last) {
                const std::string &attribute = p_.tokens[i + 2].upper;
                const std::string n = std::to_string(sqlRowCount_);
                std::string replacement;
                if (attribute == "ROWCOUNT")
                    replacement = n;
                if (attribute == "FOUND")
                    replacement = "(" + n + " > 0)";
                if (attribute == "NOTFOUND")
                    replacement = "(" + n + " = 0)";
                if (replacement.empty())
                    throw Error("PLS-00201: identifier 'SQL%" + attribute + "' must be declared");
                copyUpTo(t.begin);
                out += replacement;
                copiedTo = p_.tokens[i + 2].end;
                i += 2;
            } else if (Variable *v = variableAt(i)) {
                copyUpTo(t.begin);
                out += ":" + v->bindName;
                copiedTo = t.end;
                bool present = false;
                for (const auto &b : binds)
                    present = present || b.name == v->bindName;
                if (!present)
                    binds.push_back({v->bindName, v->value, v->type});
            }
        }
        copyUpTo(p_.tokens[r.last - 1].end);
        return out;
    }

    // --- values --------------------------------------------------------------------------

    std::optional<Value> literal(Range r) {
        const Token &t = p_.tokens[r.first];
        bool negative = false;
        size_t at = r.first;
        if (r.size() == 2 && t.isSymbol("-")) {
            negative = true;
            ++at;
        } else if (r.size() != 1) {
            return std::nullopt;
        }
        const Token &v = p_.tokens[at];
        if (v.kind == Token::Kind::Number) {
            const std::string text = (negative ? "-" : "") + v.text;
            long long whole = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
            if (ec == std::errc() && end == text.data() + text.size())
                return Value(whole);
            double d = 0;
            auto [dend, dec] = std::from_chars(text.data(), text.data() + text.size(), d);
            if (dec == std::errc() && dend == text.data() + text.size())
                return Value(d);
            return std::nullopt;
        }
        if (negative)
            return std::nullopt;
        if (v.kind == Token::Kind::Text)
            return Value(v.text);
        if (v.is("NULL"))
            return Value();
        if (v.kind == Token::Kind::Bind)
            return givenBind(v.text).value;
        if (Variable *var = variableAt(at))
            return var->value;
        return std::nullopt;
    }

    Value evaluate(Range r) {
        if (auto v = literal(r))
            return *v;
        Binds binds = binds_;
        const std::string sql = "SELECT " + sqlText(r, binds) + " FROM DUAL";
        auto cursor = conn_.query(sql, binds);
        return cursor->next() ? cursor->value(0) : Value();
    }

    bool holds(Range condition) {
        Binds binds = binds_;
        const std::string sql =
            "SELECT CASE WHEN " + sqlText(condition, binds) + " THEN 1 ELSE 0 END FROM DUAL";
        auto cursor = conn_.query(sql, binds);
        if (!cursor->next())
            return false;
        Value v = cursor->value(0);
        return v.isNumber() && v.toFloat() != 0;
    }

    void store(const Target &target, const Value &value) {
        if (!target.isBind) {
            Variable &v = declaredVariable(target.name);
            v.value = converted(value, v.type);
            return;
        }
        Bind *b = bind(target.name);
        if (!b)
            throw Error("ORA-01008: not all variables bound");
        b->value = value;
        if (outs_)
            (*outs_)[upper(b->name)] = value;
    }

    // --- statements ----------------------------------------------------------------------

    void runBlock(const Block &block) {
        scopes_.emplace_back();
        struct PopScope {
            std::vector<std::vector<Variable>> &scopes;
            ~PopScope() { scopes.pop_back(); }
        } pop{scopes_};
        if (!block.variables.empty())
            resume();
        for (const auto &decl : block.variables) {
            Variable v{decl.name, "PLSQL_V" + std::to_string(++variableCount_) + "_" + decl.name,
                       decl.type, Value()};
            if (!decl.init.empty())
                v.value = converted(evaluate(decl.init), decl.type);
            scopes_.back().push_back(std::move(v));
        }
        try {
            runBody(block.body);
        } catch (const TransactionRolledBack &) {
            throw; // nothing of the transaction is left for a handler to go on with
        } catch (const Error &e) {
            const Handler *handler = nullptr;
            for (const auto &h : block.handlers)
                if (!handler && handles(h, e))
                    handler = &h;
            if (!handler)
                throw;
            handling_.push_back(e);
            struct PopError {
                std::vector<Error> &errors;
                ~PopError() { errors.pop_back(); }
            } popError{handling_};
            runBody(handler->body);
        }
    }

    void runBody(const Body &body) {
        for (const auto &s : body) {
            if (!std::holds_alternative<Commit>(s.node) &&
                !std::holds_alternative<NullStatement>(s.node) &&
                !std::holds_alternative<Block>(s.node))
                resume();
            std::visit([this](const auto &node) { run(node); }, s.node);
        }
    }

    void run(const NullStatement &) {}
    void run(const Block &b) { runBlock(b); }

    void run(const Commit &) {
        blockSavepoint_.clear(); // the commit ends every savepoint
        conn_.commitAll();
        committed_ = true;
    }

    void run(const Rollback &) {
        if (conn_.inTransaction()) {
            conn_.rollback();
            restartBlockSavepoint();
        } else {
            conn_.rollbackToSavepoint(blockSavepoint_);
        }
    }

    void run(const Dml &s) {
        atomically([&] {
            Binds binds = binds_;
            const std::string sql = sqlText(s.sql, binds);
            const long long rows = conn_.execute(sql, binds);
            sqlRowCount_ = lastDmlRows_ = rows;
        });
    }

    void run(const SelectInto &s) {
        atomically([&] {
            Binds binds = binds_;
            const std::string sql = sqlText(s.select, binds) + " " + sqlText(s.rest, binds);
            auto cursor = conn_.query(sql, binds);
            if (!cursor->next())
                throw predefinedError("NO_DATA_FOUND");
            if (cursor->columnCount() != static_cast<int>(s.into.size()))
                throw Error(cursor->columnCount() < static_cast<int>(s.into.size())
                                ? "ORA-00947: not enough values"
                                : "ORA-00913: too many values");
            std::vector<Value> row;
            for (int i = 0; i < cursor->columnCount(); ++i)
                row.push_back(cursor->value(i));
            if (cursor->next())
                throw predefinedError("TOO_MANY_ROWS");
            for (size_t i = 0; i < row.size(); ++i)
                store(s.into[i], row[i]);
            sqlRowCount_ = 1;
        });
    }

    void run(const Assignment &s) {
        atomically([&] { store(s.target, evaluate(s.value)); });
    }

    void run(const If &s) {
        for (const auto &branch : s.branches) {
            if (holds(branch.condition)) {
                runBody(branch.body);
                return;
            }
        }
        runBody(s.otherwise);
    }

    void run(const Raise &s) {
        if (!s.exception.empty())
            throw predefinedError(s.exception);
        if (handling_.empty())
            throw Error("PLS-00367: a RAISE statement with no exception name must be inside an "
                        "exception handler");
        throw handling_.back();
    }

    void run(const RaiseApplicationError &s) {
        const Value code = evaluate(s.code);
        const long long n = code.isNumber() ? code.toInteger() : 0;
        if (n > -20000 || n < -20999)
            throw Error("ORA-21000: error number argument to raise_application_error of " +
                        std::to_string(n) + " is out of range");
        throw Error("ORA" + std::to_string(n) + ": " + evaluate(s.message).toString());
    }

    void run(const Call &s) {
        const Procedure *procedure = Routines::instance().procedure(s.procedure);
        if (!procedure)
            throw unknownProcedure(s.procedure);
        atomically([&] {
            std::vector<CallArg> args;
            for (const auto &a : s.arguments) {
                CallArg arg{a.name, evaluate(a.value), {}};
                if (a.value.size() == 1) {
                    const Token &t = p_.tokens[a.value.first];
                    if (t.kind == Token::Kind::Bind)
                        arg.bind = t.text;
                    if (Variable *v = variableAt(a.value.first))
                        arg.bind = v->bindName;
                }
                args.push_back(std::move(arg));
            }
            ProcedureCall call(conn_, std::move(args));
            (*procedure)(call);
            for (const auto &[name, value] : call.outs()) {
                Variable *target = nullptr;
                for (auto &scope : scopes_)
                    for (auto &v : scope)
                        if (sameName(v.bindName, name))
                            target = &v;
                if (target)
                    target->value = converted(value, target->type);
                else
                    store({name, true}, value);
            }
        });
    }
};

} // namespace

long long runBlock(Connection &conn, std::string_view block, const Binds &binds, Outs *outs) {
    const ParsedBlock parsed = plsql::parse(block);
    checkProcedures(parsed.root);
    return Runner(conn, parsed, binds, outs).run();
}

} // namespace db
