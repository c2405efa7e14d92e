/*
 * Tests the text scanner that lists a statement's parameters and tells an anonymous block from
 * other SQL. Both work on the raw text alone, so no database is involved.
 */
#include "platform/db/sqlscan.h"

#include <gtest/gtest.h>

using db::sqlscan::isAnonymousBlock;
using db::sqlscan::parameterNames;

namespace {

struct NamesCase {
    const char *sql;
    std::vector<std::string> names;
};

void PrintTo(const NamesCase &c, std::ostream *os) {
    *os << c.sql;
}

// Repeated names merge regardless of case and keep the first spelling. Comments are scanned for
// names, but an apostrophe in one opens no string, so :b after "don't" is still found.
const NamesCase kNames[] = {
    {"select * from t where a = :a and b = :B", {"a", "B"}},
    {"where a = :Cod and b = :cod or c = :COD", {"Cod"}},
    {"where c = ':x' and \"y:z\" = 1 and d = 'it''s :w' and e = :e", {"e"}},
    {"/* :inside */ select 1 -- :line\n from dual where x = :out", {"inside", "line", "out"}},
    {"-- don't :a\nwhere b = :b", {"a", "b"}},
    {"select '::' x, a::b, c := :v from dual", {"v"}},
    {"where x = :Código and y = :1 and z = :a$b#c_", {"Código", "1", "a$b#c_"}},
    {"/*::optional block*/ where x = :p", {"p"}},
    {"select 1 from dual", {}},
};

class ParameterNames : public testing::TestWithParam<NamesCase> {};

TEST_P(ParameterNames, AreFoundAsTheEngineFindsThem) {
    EXPECT_EQ(parameterNames(GetParam().sql), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Statements, ParameterNames, testing::ValuesIn(kNames));

// Spaces and comments before the first word are skipped, and the word must match whole: BEGINNING
// is no block.
TEST(AnonymousBlock, IsKnownByItsFirstWord) {
    EXPECT_TRUE(isAnonymousBlock("BEGIN null; END;"));
    EXPECT_TRUE(isAnonymousBlock("  declare\n v number; begin null; end;"));
    EXPECT_TRUE(isAnonymousBlock("-- audit\n/* block */ Begin x; end;"));
    EXPECT_FALSE(isAnonymousBlock("select begin from t"));
    EXPECT_FALSE(isAnonymousBlock("BEGINNING"));
    EXPECT_FALSE(isAnonymousBlock("/* begin */ update t set a = 1"));
    EXPECT_FALSE(isAnonymousBlock(""));
}

} // namespace
