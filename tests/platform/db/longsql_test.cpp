// Long and deep statements as the declaration writers build them, end to end on SQLite, and a
// clear error past the nesting limits instead of a crash.
#include "fixture.h"

#include <functional>
#include <vector>

namespace {

// Each test sends generated SQL through the fixture's database and compares the outcome as text.
// The two helpers carry most of the work: repeat() builds the long or nested statement, value()
// runs it and turns a result, a null or a db::Error into one string, so a table of cases can
// expect either a value or an error message.
class LongStatements : public DbFixture {
protected:
    // Reads only the first column of the row the query stands on after open(). A null becomes
    // "<null>", so it can't be confused with an empty text.
    std::string value(const std::string &sql) {
        try {
            db::Query q;
            q.setSql(sql);
            q.open();
            return q.field(0).isNull() ? "<null>" : q.field(0).asString();
        } catch (const db::Error &e) {
            // The prefix keeps a failure distinct from a result with the same words; expected
            // errors in the tests must start with it.
            return std::string("error: ") + e.what();
        }
    }
    // Calls piece with 1 to n, not from 0, and joins the results in that order. Cases that use the
    // index depend on both.
    static std::string repeat(int n, const std::function<std::string(int)> &piece) {
        std::string r;
        for (int i = 1; i <= n; ++i)
            r += piece(i);
        return r;
    }
};

TEST_F(LongStatements, LongChainsAndDeepNestingRun) {
    // 1 + 2 - 3 + 4 - ... with a decimal term every tenth place.
    std::string sum = "select 0";
    // Odd terms are added and even ones subtracted, so the 250 pairs give -1 each: -250. Each
    // multiple of ten is even, so its .01 is subtracted too: 50 times 0.01 makes -250.5.
    for (int i = 1; i <= 500; ++i)
        sum += (i % 2 ? " + " : " - ") + std::to_string(i) + (i % 10 ? "" : ".01");
    // This opening text is 17 characters long. The default case cuts it off with substr(17) to put
    // 200 in place of 120, so changing it means changing that number.
    std::string decode = "select decode(120";
    for (int i = 1; i <= 127; ++i)
        decode += ", " + std::to_string(i) + ", 'a" + std::to_string(i) + "'";
    struct Case {
        std::string what, sql, expected;
    } cases[] = {
        {"500-term sum", sum + " from dual", "-250,5"}, // -250 and fifty times -0,01
        {"sum of columns",
         "select valor" + repeat(499, [](int) { return " + valor"; }) +
             " from korva_fis.item where id = 1",
         "5250"},
        {"255-argument decode", decode + ", 'nenhum') from dual", "a120"},
        {"255-argument decode, default",
         "select decode(200" + decode.substr(17) + ", 'nenhum') from dual", "nenhum"},
        {"1000-operand concat",
         "select length('x'" + repeat(999, [](int) { return " || 'x'"; }) + ") from dual", "1000"},
        {"concat keeps its order",
         "select substr(''" + repeat(300, [](int i) { return " || " + std::to_string(i % 10); }) +
             ", 295, 6) from dual",
         "567890"},
        {"50 nested NVL, right",
         "select " + repeat(50, [](int) { return "nvl(null, "; }) + "7" + std::string(50, ')') +
             " from dual",
         "7"},
        {"50 nested NVL, left",
         "select " + repeat(50, [](int) { return "nvl("; }) + "null" +
             repeat(50, [](int i) { return ", " + std::string(i == 30 ? "nome" : "null") + ")"; }) +
             " from korva_fis.item where id = 2",
         "Picanha"},
        {"50 nested CASE",
         "select " +
             repeat(50,
                    [](int i) {
                        // Every level leaves its ELSE open for the next one, and the 50 " end"
                        // pieces close them all. With id 3 the first two levels fall through and
                        // the third gives 'c3'.
                        return "case when id = " + std::to_string(i) + " then 'c" +
                               std::to_string(i) + "' else ";
                    }) +
             "'nenhum'" + repeat(50, [](int) { return " end"; }) +
             " from korva_fis.item where id = 3",
         "c3"},
        {"50 nested inline views",
         repeat(50, [](int) { return "select nome from ("; }) +
             "select nome from korva_fis.item where id = 2" + std::string(50, ')'),
         "Picanha"},
        {"nested inline views with binds and aliases",
         "select v.n from (" + repeat(30, [](int) { return "select n + 1 n from ("; }) +
             "select count(*) n from korva_fis.item" +
             repeat(30, [](int i) { return ") w" + std::to_string(i); }) + ") v",
         "33"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(value(c.sql), c.expected) << c.what;
}

TEST_F(LongStatements, NestingPastTheLimitsIsAClearError) {
    const std::string tooDeep = "error: SQL statement nested too deeply: more than 200 levels "
                                "of parentheses, calls, CASE or subqueries";
    // 201 is the first depth over the limit; 7000 shows that the depth is refused by count, before
    // recursion could exhaust the stack.
    for (int depth : {201, 7000}) {
        EXPECT_EQ(value("select " + std::string(depth, '(') + "1" + std::string(depth, ')') +
                        " from dual"),
                  tooDeep)
            << depth;
        EXPECT_EQ(value("select " + repeat(depth, [](int) { return "abs("; }) + "1" +
                        std::string(depth, ')') + " from dual"),
                  tooDeep)
            << depth;
    }
    // Within the translator's limit but past what SQLite's parser takes.
    const std::string calls = value("select " + repeat(60, [](int) { return "abs("; }) + "1" +
                                    std::string(60, ')') + " from dual");
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(calls.rfind("error: SQL statement nested too deeply for SQLite", 0), 0) << calls;
    // A block nested without end.
    std::string block;
    for (int i = 0; i < 7000; ++i)
        block += "BEGIN ";
    // The innermost block needs a statement; every BEGIN before it gets its own END after it.
    block += "NULL;";
    for (int i = 0; i < 7000; ++i)
        block += " END;";
    try {
        database->connection().execute(block, {});
        // ADD_FAILURE records the failure without leaving the test.
        ADD_FAILURE() << "a block nested 7000 deep ran";
    } catch (const db::Error &e) {
        EXPECT_STREQ(e.what(), "PLS-00123: program too large: blocks and IF statements nested "
                               "deeper than 200 levels");
    }
}

TEST_F(LongStatements, EmptyStatementsAndOpenCommentsAreRefused) {
    // A lone semicolon after a comment counts as empty too.
    const std::string empty = "Empty SQL statement: nothing to run but blanks and comments";
    struct Case {
        std::string sql, expected;
    } cases[] = {
        {"", empty},
        {"   \n ", empty},
        {"-- só um comentário", empty},
        {"/* nada */ ;", empty},
        {"select 1 from dual /* sem fim",
         "Unterminated comment: '/*' at offset 19 has no closing '*/'"},
    };
    for (const Case &c : cases) {
        // query() and execute() must both refuse the text with the same message.
        for (bool asQuery : {true, false}) {
            // Stays "ran" when nothing is thrown, so an accepted statement shows up in the
            // comparison.
            std::string got = "ran";
            try {
                if (asQuery)
                    database->connection().query(c.sql, {});
                else
                    database->connection().execute(c.sql, {});
            } catch (const db::Error &e) {
                got = e.what();
            }
            EXPECT_EQ(got, c.expected) << "'" << c.sql << "'" << (asQuery ? " query" : " execute");
        }
    }
}

// SQLite can read a double-quoted name that matches no column as a string literal. A mistyped
// column would then return its own name, or be stored as data, instead of failing.
TEST_F(LongStatements, ADoubleQuotedNameIsNeverAText) {
    struct Case {
        std::string sql, expected;
    } cases[] = {
        {"select \"NOME\" from korva_fis.item where id = 1", "Alcatra"},
        {"select \"NOMX\" from korva_fis.item where id = 1", "error: no such column: NOMX"},
        {"select count(*) from korva_fis.item where nome = \"Alcatra\"",
         "error: no such column: Alcatra"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(value(c.sql), c.expected) << c.sql;
    for (const char *dml : {"update korva_fis.item set nome = \"NOMX\" where id = 1",
                            "insert into korva_fis.item (id, nome) values (9, \"Cupim\")"}) {
        EXPECT_THROW(database->connection().execute(dml, {}), db::Error) << dml;
    }
    // The refused statements must leave no trace: item 1 keeps its name and no item 9 exists.
    EXPECT_EQ(value("select nome from korva_fis.item where id = 1"), "Alcatra");
    EXPECT_EQ(count("id = 9"), 0);
}

} // namespace
