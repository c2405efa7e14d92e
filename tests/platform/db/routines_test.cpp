/*
 * Tests the registry that maps routine names to C++ bodies, and the ProcedureCall object through
 * which a body reads its arguments and hands back out values. Routines::instance() is shared by
 * the whole process, so entries from one test are still there in the next, and the tests use names
 * of their own or compare with an earlier count. A connection that throws on every call stands in
 * for the database, which proves that registration, lookup and argument handling work without one.
 */
#include "platform/db/error.h"
#include "platform/db/routines.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using db::Routines;
using db::Value;

// Registry code never talks to the database; any call here is a fault.
class NoConnection : public db::Connection {
public:
    std::unique_ptr<db::Cursor> query(std::string_view, const db::Binds &) override { fail(); }
    long long execute(std::string_view, const db::Binds &, db::Outs *) override { fail(); }
    void executeNative(std::string_view) override { fail(); }
    void begin() override { fail(); }
    void commit() override { fail(); }
    void rollback() override { fail(); }
    bool inTransaction() const override { fail(); }
    void savepoint(const std::string &) override { fail(); }
    void releaseSavepoint(const std::string &) override { fail(); }
    void rollbackToSavepoint(const std::string &) override { fail(); }
    void commitAll() override { fail(); }
    std::string user() const override { fail(); }

private:
    // Being noreturn, it lets the overrides that return a value have no return statement.
    [[noreturn]] static void fail() { throw std::logic_error("unexpected database call"); }
};

TEST(Routines, ProceduresAreFoundWhateverTheSpelling) {
    auto &r = Routines::instance();
    int calls = 0;
    r.addProcedure("Korva_Rt.Pkg_Korva.Set_Empresa", [&](db::ProcedureCall &) { ++calls; });
    // Lookup ignores both case and the quotes around each part, so all three spellings reach the
    // one body and the counter ends at 3.
    for (const char *spelling : {"KORVA_RT.PKG_KORVA.SET_EMPRESA", "korva_rt.pkg_korva.set_empresa",
                                 "\"KORVA_RT\".\"PKG_KORVA\".\"SET_EMPRESA\""}) {
        const db::Procedure *p = r.procedure(spelling);
        ASSERT_NE(p, nullptr) << spelling;
        NoConnection none;
        db::ProcedureCall call(none, {});
        (*p)(call);
    }
    EXPECT_EQ(calls, 3);
    // The full name is required: neither the package alone nor the routine without its package
    // finds anything.
    EXPECT_EQ(r.procedure("KORVA_RT.PKG_KORVA"), nullptr);
    EXPECT_EQ(r.procedure("KORVA_RT.SET_EMPRESA"), nullptr);
}

TEST(Routines, FunctionsOverloadByArgumentCountAndKeepTheLatestBody) {
    auto &r = Routines::instance();
    const size_t before = r.functions().size();
    r.addFunction("korva_rt.pkg.get_empresa", 0, [](db::Connection &, auto &) { return Value(1); });
    r.addFunction("KORVA_RT.PKG.GET_EMPRESA", 1, [](db::Connection &, auto &) { return Value(2); });
    r.addFunction("KORVA_RT.PKG.GET_EMPRESA", 1, [](db::Connection &, auto &) { return Value(3); });
    // Three registrations add two entries, because a name with the same argument count replaces
    // the earlier body, even when its case differs.
    ASSERT_EQ(r.functions().size(), before + 2);
    NoConnection none;
    int seen = 0;
    for (const auto &f : r.functions()) {
        // Names are stored in upper case, so the entry registered in lower case is met here too.
        // The one with no arguments returns 1, and the one with a single argument returns 3, from
        // the later body.
        if (f.name != "KORVA_RT.PKG.GET_EMPRESA")
            continue;
        ++seen;
        EXPECT_EQ(f.fn(none, {}), Value(f.argc == 0 ? 1 : 3)) << f.argc;
    }
    EXPECT_EQ(seen, 2);
    EXPECT_NE(r.function("Korva_Rt.Pkg.Get_Empresa"), nullptr);
    EXPECT_EQ(r.function("KORVA_RT.PKG.OTHER"), nullptr);
}

TEST(Routines, EveryRegistrationChangesTheGeneration) {
    auto &r = Routines::instance();
    unsigned g = r.generation();
    r.addProcedure("KORVA_RT.GEN_P", [](db::ProcedureCall &) {});
    EXPECT_NE(r.generation(), g);
    g = r.generation();
    r.addFunction("KORVA_RT.GEN_F", -1, [](db::Connection &, auto &) { return Value(); });
    EXPECT_NE(r.generation(), g);
    g = r.generation();
    r.addFunction("KORVA_RT.GEN_F", -1, [](db::Connection &, auto &) { return Value(); });
    EXPECT_NE(r.generation(), g); // re-registering replaces the body: connections must see it
}

class CallArguments : public testing::Test {
protected:
    // Declared ahead of call, which is built from it, because members are initialised in
    // declaration order.
    NoConnection none;
    // Each argument is a name, a value and the bind it came from. Empty names mark arguments given
    // by position, and an empty bind marks a literal.
    db::ProcedureCall call{none,
                           {{"", Value(10), "A"},
                            {"", Value("x"), ""},
                            {"P_DATA", Value(3.5), ""},
                            {"P_OUT", Value(), "Res"}}};
};

TEST_F(CallArguments, ByNameWhateverTheCaseElseByPosition) {
    // The name is tried first and the position is the fallback: p_a matches no name, so position 0
    // gives 10. With neither a name nor a position that fits, arg throws where optionalArg returns
    // nullopt.
    EXPECT_EQ(call.arg("p_data"), Value(3.5));
    EXPECT_EQ(call.arg("p_data", 0), Value(3.5)); // a name given wins over the position
    EXPECT_EQ(call.arg("p_a", 0), Value(10));
    EXPECT_EQ(call.arg("p_b", 1), Value("x"));
    EXPECT_EQ(call.optionalArg("p_b", 1), Value("x"));
    EXPECT_EQ(call.optionalArg("p_none"), std::nullopt);
    EXPECT_EQ(call.optionalArg("p_none", 2), std::nullopt); // position 2 was given by name
    EXPECT_THROW(call.arg("p_none", 7), db::Error);
}

TEST_F(CallArguments, OutValuesGoToTheBindTheyCameFrom) {
    call.setOut("p_out", Value(5));
    // The result is filed under the bind, in upper case, and not under the parameter: P_OUT came
    // from Res, so the key is RES.
    EXPECT_EQ(call.outs(), (std::map<std::string, Value>{{"RES", Value(5)}}));
    EXPECT_THROW(call.setOut("p_data", Value(1)), db::Error); // a literal is no target
    EXPECT_THROW(call.setOut("p_missing", Value(1)), db::Error);
}

} // namespace
