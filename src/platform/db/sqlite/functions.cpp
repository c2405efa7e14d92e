#include "functions.h"

#include "../datetime.h"
#include "../error.h"
#include "../numtext.h"
#include "../param.h"
#include "../routines.h"
#include "backend.h"
#include "functions_call.h"
#include "translator.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <memory>
#include <optional>

#ifndef SQLITE_RESULT_SUBTYPE
#define SQLITE_RESULT_SUBTYPE 0
#endif

namespace db::sqlite {

namespace detail {

int Call::type(int i) const {
    const int t = sqlite3_value_type(argv_[i]);
    if (t == SQLITE_TEXT && sqlite3_value_bytes(argv_[i]) == 0)
        return SQLITE_NULL;
    return t;
}

bool Call::anyNull() const {
    for (int i = 0; i < argc_; ++i)
        if (null(i))
            return true;
    return false;
}

bool Call::isDate(int i) const {
    return sqlite3_value_type(argv_[i]) == SQLITE_FLOAT &&
           sqlite3_value_subtype(argv_[i]) == kDateSubtype;
}

double Call::number(int i) const {
    switch (type(i)) {
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_value_int64(argv_[i]));
    case SQLITE_FLOAT:
        return sqlite3_value_double(argv_[i]);
    case SQLITE_TEXT:
        if (auto v = numbers::parseSessionNumber(text(i)))
            return *v;
        [[fallthrough]];
    case SQLITE_BLOB:
        throw Error("ORA-01722: invalid number");
    default:
        return 0;
    }
}

long long Call::integer(int i) const {
    if (type(i) == SQLITE_INTEGER)
        return sqlite3_value_int64(argv_[i]);
    const double v = number(i);
    if (!std::isfinite(v) || std::fabs(v) > 9e18)
        throw Error("ORA-01426: numeric overflow");
    return static_cast<long long>(std::trunc(numbers::clean(v)));
}

std::string Call::text(int i) const {
    switch (type(i)) {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_value_int64(argv_[i]));
    case SQLITE_FLOAT:
        if (isDate(i))
            return dates::formatDate(DateTime{sqlite3_value_double(argv_[i])});
        return numberText(sqlite3_value_double(argv_[i]));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const auto *p = static_cast<const char *>(sqlite3_value_blob(argv_[i]));
        return std::string(p, static_cast<size_t>(sqlite3_value_bytes(argv_[i])));
    }
    default:
        return {};
    }
}

DateTime Call::date(int i) const {
    switch (type(i)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return DateTime{sqlite3_value_double(argv_[i])};
    case SQLITE_TEXT:
        if (auto d = dates::parse(text(i)))
            return *d;
        [[fallthrough]];
    case SQLITE_BLOB:
        throw Error("ORA-01858: a non-numeric character was found where a numeric was expected");
    default:
        return {};
    }
}

void Call::resultNull() {
    sqlite3_result_null(ctx_);
}

void Call::resultText(std::string_view s) {
    if (s.empty())
        sqlite3_result_null(ctx_);
    else
        sqlite3_result_text64(ctx_, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Call::resultInteger(long long v) {
    sqlite3_result_int64(ctx_, v);
}

void Call::resultReal(double v) {
    if (std::isnan(v))
        throw Error("ORA-01722: invalid number");
    sqlite3_result_double(ctx_, v == 0 ? 0.0 : v);
}

void Call::resultNumber(double v, bool integerInputs) {
    if (integerInputs && std::fabs(v) < 9e18 && v == std::trunc(v))
        resultInteger(static_cast<long long>(v));
    else
        resultReal(v);
}

void Call::resultDate(DateTime d) {
    sqlite3_result_double(ctx_, d.days);
    sqlite3_result_subtype(ctx_, kDateSubtype);
}

void Call::resultArgument(int i) {
    if (null(i))
        sqlite3_result_null(ctx_);
    else
        sqlite3_result_value(ctx_, argv_[i]);
}

namespace {

template <class F> void guarded(sqlite3_context *ctx, F &&body) {
    // Nothing may cross the C API: every failure becomes the statement's error.
    try {
        body();
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "unknown error in SQL function", -1);
    }
}

void runBuiltin(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    guarded(ctx, [&] {
        Call call(ctx, argc, argv);
        static_cast<Binding *>(sqlite3_user_data(ctx))->fn(call);
    });
}

void destroyBinding(void *p) {
    std::unique_ptr<Binding>(static_cast<Binding *>(p));
}

void check(sqlite3 *db, int rc, const char *name) {
    if (rc != SQLITE_OK)
        throw Error(std::string("Cannot register SQL function ") + name + ": " +
                    sqlite3_errmsg(db));
}

} // namespace

void addBuiltin(sqlite3 *db, Connection &owner, const char *name, int argc, Builtin fn,
                bool deterministic) {
    auto binding = std::make_unique<Binding>(Binding{fn, &owner});
    const int flags = SQLITE_UTF8 | SQLITE_SUBTYPE | SQLITE_RESULT_SUBTYPE |
                      (deterministic ? SQLITE_DETERMINISTIC : 0);
    // On failure SQLite calls the destructor itself, so ownership passes either way.
    check(db,
          sqlite3_create_function_v2(db, name, argc, flags, binding.release(), runBuiltin, nullptr,
                                     nullptr, destroyBinding),
          name);
}

std::string numberText(double v) {
    std::string s = numbers::toText(v);
    // Oracle writes no zero before the decimal separator.
    if (s.rfind("0,", 0) == 0)
        s.erase(0, 1);
    else if (s.rfind("-0,", 0) == 0)
        s.erase(1, 1);
    return s;
}

std::vector<std::string_view> characters(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t j = i + 1;
        if (static_cast<unsigned char>(s[i]) >= 0xC0)
            while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80)
                ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

} // namespace detail

using detail::Call;
using detail::guarded;

namespace {

std::atomic<long long> clockOffset{0};

bool bothIntegers(const Call &c) {
    return c.type(0) == SQLITE_INTEGER && c.type(1) == SQLITE_INTEGER;
}

void oraAdd(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    long long r = 0;
    if (bothIntegers(c) && !__builtin_add_overflow(c.integer(0), c.integer(1), &r))
        return c.resultInteger(r);
    const double v = numbers::add(c.number(0), c.number(1));
    // date + n is still a date
    if (c.isDate(0) != c.isDate(1))
        return c.resultDate(DateTime{v});
    c.resultReal(v);
}

void oraSub(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    long long r = 0;
    if (bothIntegers(c) && !__builtin_sub_overflow(c.integer(0), c.integer(1), &r))
        return c.resultInteger(r);
    const double v = numbers::subtract(c.number(0), c.number(1));
    if (c.isDate(0) && !c.isDate(1))
        return c.resultDate(DateTime{v});
    c.resultReal(v);
}

// ora_chain('+-', a, b, c): a + b - c, each step as ora_add and ora_sub take it.
void oraChain(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    const std::string ops = c.text(0);
    bool whole = c.type(1) == SQLITE_INTEGER, date = c.isDate(1);
    long long n = whole ? sqlite3_value_int64(c.raw(1)) : 0;
    double v = whole ? 0 : c.number(1);
    for (int k = 2; k < c.count(); ++k) {
        const bool plus = static_cast<size_t>(k - 2) < ops.size() && ops[k - 2] == '+';
        long long r = 0;
        if (whole && c.type(k) == SQLITE_INTEGER &&
            !(plus ? __builtin_add_overflow(n, c.integer(k), &r)
                   : __builtin_sub_overflow(n, c.integer(k), &r))) {
            n = r;
            date = false;
            continue;
        }
        const double left = whole ? static_cast<double>(n) : v;
        const bool rightDate = c.isDate(k);
        v = plus ? numbers::add(left, c.number(k)) : numbers::subtract(left, c.number(k));
        // date + n and date - n stay dates, date - date is a number of days
        date = plus ? date != rightDate : date && !rightDate;
        whole = false;
    }
    if (whole)
        return c.resultInteger(n);
    if (date)
        return c.resultDate(DateTime{v});
    c.resultReal(v);
}

void oraDiv(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    const double b = c.number(1);
    if (b == 0)
        throw Error("ORA-01476: divisor is equal to zero");
    c.resultNumber(numbers::clean(c.number(0) / b), bothIntegers(c));
}

void oraConcat(Call &c) {
    std::string out;
    for (int i = 0; i < c.count(); ++i)
        if (!c.null(i))
            out += c.text(i);
    c.resultText(out);
}

DateTime serverNow() {
    const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(clockOffset.load());
    std::tm local{};
    localtime_r(&now, &local);
    return dates::encode(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min, local.tm_sec);
}

void freeDate(void *p) {
    std::unique_ptr<DateTime>(static_cast<DateTime *>(p));
}

// Oracle reads the clock once per statement. With a constant argument SQLite keeps the
// auxiliary data of that argument until the statement is reset, so the first row's reading
// serves the whole execution; without one every call reads the clock.
void oraSysdate(Call &c) {
    if (c.count() == 0)
        return c.resultDate(serverNow());
    if (const auto *kept = static_cast<const DateTime *>(sqlite3_get_auxdata(c.context(), 0)))
        return c.resultDate(*kept);
    const DateTime now = serverNow();
    c.resultDate(now);
    // SQLite owns the copy from here, freeing it even when it cannot keep it.
    sqlite3_set_auxdata(c.context(), 0, std::make_unique<DateTime>(now).release(), freeDate);
}

// Marks a number as a date for the functions that show one (||, TO_CHAR without a model).
void oraDate(Call &c) {
    if (c.null(0))
        return c.resultNull();
    c.resultDate(c.date(0));
}

void oraUser(Call &c) {
    c.resultText(c.owner().user());
}

std::string sequenceName(const Call &c) {
    return db::upper(c.text(0));
}

// The owner's statements for the sequence; a connection of another kind gets ones that live
// for this call only.
SequenceStatements &statementsFor(const Call &c, const std::string &name,
                                  SequenceStatementCache &local) {
    auto *conn = dynamic_cast<SqliteConnection *>(&c.owner());
    return (conn ? conn->sequenceStatements() : local)[name];
}

sqlite3_stmt *prepared(const Call &c, sqlite3_stmt *&st, const char *sql, const std::string &name) {
    if (!st) {
        if (sqlite3_prepare_v2(c.db(), sql, -1, &st, nullptr) != SQLITE_OK)
            throw Error("ORA-02289: sequence does not exist");
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    }
    return st;
}

// The value the sequence holds now; nullopt when there is no such sequence.
std::optional<long long> sequenceValue(const Call &c, SequenceStatements &s,
                                       const std::string &name) {
    sqlite3_stmt *st =
        prepared(c, s.value,
                 "SELECT LAST_VALUE FROM \"ORA$SEQUENCES\" WHERE NAME = ?1 COLLATE NOCASE", name);
    const int rc = sqlite3_step(st);
    const std::optional<long long> v =
        rc == SQLITE_ROW ? std::optional<long long>(sqlite3_column_int64(st, 0)) : std::nullopt;
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw Error(sqlite3_errmsg(c.db()));
    return v;
}

void oraNextval(Call &c) {
    if (c.null(0))
        throw Error("ORA-02289: sequence does not exist");
    const std::string name = sequenceName(c);
    SequenceStatementCache local;
    SequenceStatements &s = statementsFor(c, name, local);
    // Every step is checked: a value whose increment did not happen must not come out.
    sqlite3_stmt *next = prepared(c, s.next,
                                  "UPDATE \"ORA$SEQUENCES\" SET LAST_VALUE = LAST_VALUE + "
                                  "INCREMENT_BY WHERE NAME = ?1 COLLATE NOCASE",
                                  name);
    const int rc = sqlite3_step(next);
    sqlite3_reset(next);
    if (rc != SQLITE_DONE)
        throw Error(sqlite3_errmsg(c.db()));
    const auto v = sqlite3_changes(c.db()) ? sequenceValue(c, s, name) : std::nullopt;
    if (!v)
        throw Error("ORA-02289: sequence does not exist");
    c.owner().packageState()["CURRVAL:" + name] = Value(*v);
    c.resultInteger(*v);
}

void oraCurrval(Call &c) {
    if (c.null(0))
        throw Error("ORA-02289: sequence does not exist");
    const std::string name = sequenceName(c);
    auto &state = c.owner().packageState();
    if (auto it = state.find("CURRVAL:" + name); it != state.end())
        return c.resultInteger(it->second.toInteger());
    SequenceStatementCache local;
    if (!sequenceValue(c, statementsFor(c, name, local), name))
        throw Error("ORA-02289: sequence does not exist");
    throw Error("ORA-08002: sequence " + name + ".CURRVAL is not yet defined in this session");
}

void nvl(Call &c) {
    c.resultArgument(c.null(0) ? 1 : 0);
}
// NVLs nested in one another: the first argument that is not NULL.
void oraNvl(Call &c) {
    for (int i = 0; i < c.count(); ++i)
        if (!c.null(i))
            return c.resultArgument(i);
    c.resultNull();
}
void nvl2(Call &c) {
    c.resultArgument(c.null(0) ? 2 : 1);
}

bool isNumeric(const Call &c, int i) {
    return c.type(i) == SQLITE_INTEGER || c.type(i) == SQLITE_FLOAT;
}

// Beside a date, which reaches us as a number, a text in the session's date format is a date.
std::optional<double> asNumber(const Call &c, int i) {
    if (isNumeric(c, i))
        return c.number(i);
    if (c.type(i) != SQLITE_TEXT)
        return std::nullopt;
    const std::string text = c.text(i);
    if (auto n = numbers::parseSessionNumber(text))
        return *n;
    if (auto d = dates::parse(text))
        return d->days;
    return std::nullopt;
}

double numberOrDate(const Call &c, int i) {
    if (auto v = asNumber(c, i))
        return *v;
    throw Error("ORA-01722: invalid number");
}

// Oracle compares in the type of one leading argument (DECODE: the first search, GREATEST
// and LEAST: the first argument); the others are converted to it.
int compare(const Call &c, int a, int b, bool numeric) {
    if (numeric) {
        const double x = numbers::clean(numberOrDate(c, a)), y = numbers::clean(numberOrDate(c, b));
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const int r = c.text(a).compare(c.text(b));
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// DECODE's match. A number beside a text that reads as a number or a date compares as a
// number (a date column is a number here, its search value a 'dd/mm/yyyy' text); otherwise
// the texts compare.
bool decodeMatches(const Call &c, int a, int b) {
    if (c.null(a) || c.null(b))
        return c.null(a) && c.null(b);
    if (isNumeric(c, a) || isNumeric(c, b)) {
        const auto x = asNumber(c, a), y = asNumber(c, b);
        if (x && y)
            return numbers::clean(*x) == numbers::clean(*y);
    }
    return c.text(a) == c.text(b);
}

void decode(Call &c) {
    if (c.count() < 3)
        throw Error("ORA-00938: not enough arguments for function");
    int i = 1;
    for (; i + 1 < c.count(); i += 2)
        if (decodeMatches(c, 0, i))
            return c.resultArgument(i + 1);
    if (i < c.count())
        return c.resultArgument(i);
    c.resultNull();
}

void extreme(Call &c, int sign) {
    if (c.count() < 1)
        throw Error("ORA-00938: not enough arguments for function");
    if (c.anyNull())
        return c.resultNull();
    int best = 0;
    for (int i = 1; i < c.count(); ++i)
        if (compare(c, i, best, isNumeric(c, 0)) * sign > 0)
            best = i;
    c.resultArgument(best);
}

void greatest(Call &c) {
    extreme(c, 1);
}
void least(Call &c) {
    extreme(c, -1);
}

void mod(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    if (bothIntegers(c)) {
        const long long m = c.integer(0), n = c.integer(1);
        return c.resultInteger(n == 0 ? m : n == -1 ? 0 : m % n);
    }
    const double m = c.number(0), n = c.number(1);
    if (n == 0)
        return c.resultReal(m);
    const int places = std::max(numbers::decimalPlaces(m), numbers::decimalPlaces(n));
    c.resultReal(numbers::roundDecimal(std::fmod(m, n), places));
}

void absolute(Call &c) {
    if (c.null(0))
        return c.resultNull();
    if (c.type(0) == SQLITE_INTEGER && c.integer(0) != INT64_MIN)
        return c.resultInteger(std::llabs(c.integer(0)));
    c.resultReal(std::fabs(c.number(0)));
}

void sign(Call &c) {
    if (c.null(0))
        return c.resultNull();
    const double v = c.number(0);
    c.resultInteger(v > 0 ? 1 : v < 0 ? -1 : 0);
}

void floorFn(Call &c) {
    if (c.null(0))
        return c.resultNull();
    if (c.type(0) == SQLITE_INTEGER)
        return c.resultInteger(c.integer(0));
    c.resultReal(std::floor(numbers::clean(c.number(0))));
}

void ceilFn(Call &c) {
    if (c.null(0))
        return c.resultNull();
    if (c.type(0) == SQLITE_INTEGER)
        return c.resultInteger(c.integer(0));
    c.resultReal(std::ceil(numbers::clean(c.number(0))));
}

void power(Call &c) {
    if (c.anyNull())
        return c.resultNull();
    const double v = std::pow(c.number(0), c.number(1));
    if (!std::isfinite(v))
        throw Error("ORA-01426: numeric overflow");
    c.resultNumber(numbers::clean(v), bothIntegers(c) && c.integer(1) >= 0);
}

// SUM keeps integers exact in an int64 and the rest on the decimal grid of the most decimal
// places seen, so a column of money adds up as it does in Oracle.
struct SumState {
    long long integers;
    double decimals;
    int places;
    long long count;
    bool sawDecimal; // a REAL or a text was added: the result is REAL
};

void sumAdd(sqlite3_context *ctx, sqlite3_value *value, int direction) {
    guarded(ctx, [&] {
        auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
        if (!s)
            throw Error("out of memory");
        sqlite3_value *args[] = {value};
        Call c(ctx, 1, args);
        if (c.null(0))
            return;
        s->count += direction;
        if (c.type(0) == SQLITE_INTEGER) {
            long long r = 0;
            const long long v = c.integer(0);
            if (!(direction > 0 ? __builtin_add_overflow(s->integers, v, &r)
                                : __builtin_sub_overflow(s->integers, v, &r))) {
                s->integers = r;
                return;
            }
        }
        const double v = c.number(0);
        if (c.type(0) != SQLITE_INTEGER)
            s->sawDecimal = true;
        s->places = std::max(s->places, numbers::decimalPlaces(v));
        s->decimals = numbers::roundDecimal(s->decimals + direction * v, s->places);
    });
}

void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv) {
    sumAdd(ctx, argv[0], 1);
}
void sumInverse(sqlite3_context *ctx, int, sqlite3_value **argv) {
    sumAdd(ctx, argv[0], -1);
}

void sumValue(sqlite3_context *ctx) {
    guarded(ctx, [&] {
        auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, 0));
        if (!s || s->count == 0)
            return sqlite3_result_null(ctx);
        if (!s->sawDecimal && s->decimals == 0)
            return sqlite3_result_int64(ctx, s->integers);
        const double total =
            numbers::roundDecimal(static_cast<double>(s->integers) + s->decimals, s->places);
        sqlite3_result_double(ctx, total == 0 ? 0.0 : total);
    });
}

// A function of db::Routines as SQLite calls it.
struct RoutineBinding {
    Function fn;
    Connection *owner;
};

void runRoutine(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    guarded(ctx, [&] {
        auto *binding = static_cast<RoutineBinding *>(sqlite3_user_data(ctx));
        std::vector<Value> args;
        args.reserve(static_cast<size_t>(argc));
        for (int i = 0; i < argc; ++i)
            args.push_back(valueOf(argv[i]));
        setResult(ctx, binding->fn(*binding->owner, args));
    });
}

void destroyRoutine(void *p) {
    std::unique_ptr<RoutineBinding>(static_cast<RoutineBinding *>(p));
}

} // namespace

Value valueOf(sqlite3_value *v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Value(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Value(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return Value(std::string(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                 static_cast<size_t>(sqlite3_value_bytes(v))));
    case SQLITE_BLOB: {
        const auto *p = static_cast<const unsigned char *>(sqlite3_value_blob(v));
        return Value(Blob(p, p + sqlite3_value_bytes(v)));
    }
    default:
        return Value();
    }
}

void setResult(sqlite3_context *ctx, const Value &v) {
    if (v.isNull()) {
        sqlite3_result_null(ctx);
    } else if (v.isInteger()) {
        sqlite3_result_int64(ctx, v.toInteger());
    } else if (v.isFloat()) {
        sqlite3_result_double(ctx, v.toFloat());
    } else if (v.isDateTime()) {
        sqlite3_result_double(ctx, v.toDateTime().days);
        sqlite3_result_subtype(ctx, detail::kDateSubtype);
    } else if (v.isBlob()) {
        const Blob &b = v.blob();
        sqlite3_result_blob64(ctx, b.data(), b.size(), SQLITE_TRANSIENT);
    } else {
        const std::string s = v.toString();
        sqlite3_result_text64(ctx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
}

SequenceStatements::~SequenceStatements() {
    sqlite3_finalize(next);
    sqlite3_finalize(value);
}

void registerBuiltins(sqlite3 *db, Connection &owner) {
    using detail::addBuiltin;
    addBuiltin(db, owner, "ora_add", 2, oraAdd);
    addBuiltin(db, owner, "ora_sub", 2, oraSub);
    addBuiltin(db, owner, "ora_div", 2, oraDiv);
    addBuiltin(db, owner, "ora_chain", -1, oraChain);
    addBuiltin(db, owner, "ora_nvl", -1, oraNvl);
    addBuiltin(db, owner, "ora_concat", -1, oraConcat);
    addBuiltin(db, owner, "ora_sysdate", 0, oraSysdate, false);
    addBuiltin(db, owner, "ora_sysdate", 1, oraSysdate, false);
    addBuiltin(db, owner, "ora_user", 0, oraUser, false);
    addBuiltin(db, owner, "ora_date", 1, oraDate);
    addBuiltin(db, owner, "ora_nextval", 1, oraNextval, false);
    addBuiltin(db, owner, "ora_currval", 1, oraCurrval, false);
    addBuiltin(db, owner, "nvl", 2, nvl);
    addBuiltin(db, owner, "nvl2", 3, nvl2);
    addBuiltin(db, owner, "decode", -1, decode);
    addBuiltin(db, owner, "greatest", -1, greatest);
    addBuiltin(db, owner, "least", -1, least);
    addBuiltin(db, owner, "mod", 2, mod);
    addBuiltin(db, owner, "abs", 1, absolute);
    addBuiltin(db, owner, "sign", 1, sign);
    addBuiltin(db, owner, "floor", 1, floorFn);
    addBuiltin(db, owner, "ceil", 1, ceilFn);
    addBuiltin(db, owner, "power", 2, power);
    auto binding = std::make_unique<detail::Binding>(detail::Binding{nullptr, &owner});
    detail::check(db,
                  sqlite3_create_window_function(db, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                 binding.release(), sumStep, sumValue, sumValue,
                                                 sumInverse, detail::destroyBinding),
                  "sum");
    detail::registerTextFunctions(db, owner);
    detail::registerConversionFunctions(db, owner);
    detail::registerStoreFunctions(db, owner);
}

void registerRoutines(sqlite3 *db, Connection &owner) {
    for (const auto &entry : Routines::instance().functions()) {
        const std::string name = mangle(entry.name);
        auto binding = std::make_unique<RoutineBinding>(RoutineBinding{entry.fn, &owner});
        detail::check(db,
                      sqlite3_create_function_v2(
                          db, name.c_str(), entry.argc, SQLITE_UTF8 | SQLITE_RESULT_SUBTYPE,
                          binding.release(), runRoutine, nullptr, nullptr, destroyRoutine),
                      name.c_str());
    }
}

void setServerClockOffsetSeconds(long long seconds) {
    clockOffset = seconds;
}
long long serverClockOffsetSeconds() {
    return clockOffset;
}

} // namespace db::sqlite
