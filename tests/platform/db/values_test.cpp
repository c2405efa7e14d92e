#include "db/ascii.h"
#include "db/datetime.h"
#include "db/error.h"
#include "db/numtext.h"
#include "db/param.h"
#include "db/value.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <string>

namespace {

using db::DateTime;
namespace dates = db::dates;
namespace numbers = db::numbers;

TEST(Dates, EncodeAndDecodeAgreeAcrossCenturiesAndLeapDays) {
    EXPECT_EQ(dates::encode(1899, 12, 30).days, 0);
    EXPECT_EQ(dates::encode(1900, 1, 1).days, 2);
    EXPECT_EQ(dates::encode(2024, 1, 1).days, 45292);
    EXPECT_DOUBLE_EQ(dates::encode(2024, 1, 1, 12).days, 45292.5);
    const struct {
        int y, m, d, hh, mm, ss;
    } cases[] = {{2024, 2, 29, 0, 0, 0},  {2000, 2, 29, 23, 59, 59}, {1900, 3, 1, 6, 30, 0},
                 {1899, 12, 29, 0, 0, 0}, {2100, 12, 31, 12, 0, 1},  {1970, 1, 1, 0, 0, 0}};
    for (const auto &c : cases) {
        const dates::Parts p = dates::decode(dates::encode(c.y, c.m, c.d, c.hh, c.mm, c.ss));
        EXPECT_EQ(std::tie(p.year, p.month, p.day, p.hour, p.minute, p.second),
                  std::tie(c.y, c.m, c.d, c.hh, c.mm, c.ss))
            << c.y << "-" << c.m << "-" << c.d;
    }
    // A time a hair under the next second reads as that second, not 23:59:59.
    const dates::Parts p = dates::decode(DateTime{dates::encode(2024, 1, 1).days - 1e-7});
    EXPECT_EQ(p.day, 1);
    EXPECT_EQ(p.hour, 0);
}

TEST(Dates, LeapYearsAndMonthLengths) {
    EXPECT_EQ(dates::daysInMonth(2024, 2), 29);
    EXPECT_EQ(dates::daysInMonth(2023, 2), 28);
    EXPECT_EQ(dates::daysInMonth(1900, 2), 28);
    EXPECT_EQ(dates::daysInMonth(2000, 2), 29);
    EXPECT_TRUE(dates::isValidDate(2024, 2, 29));
    EXPECT_FALSE(dates::isValidDate(2023, 2, 29));
    EXPECT_FALSE(dates::isValidDate(2024, 4, 31));
    EXPECT_FALSE(dates::isValidDate(2024, 13, 1));
}

TEST(Dates, ParseAcceptsTheRegionalFormatsOnly) {
    const struct {
        const char *text;
        std::optional<std::string> formatted; // nullopt: rejected
    } cases[] = {{"31/01/2024", "31/01/2024"},
                 {"1/2/2024", "01/02/2024"},
                 {"05/03/24", "05/03/2024"},
                 {"05/03/75", "05/03/1975"},
                 {"31/12/49", "31/12/2049"}, // two-digit years pivot between 49 and 50
                 {"01/01/50", "01/01/1950"},
                 {"29/02/00", "29/02/2000"},
                 {"29/02/1900", std::nullopt},
                 {"29/02/2024 13:45", "29/02/2024 13:45:00"},
                 {"29/02/2024 13:45:07", "29/02/2024 13:45:07"},
                 {"31/12/2024 00:00:00", "31/12/2024"},
                 {"29/02/2023", std::nullopt},
                 {"2024-01-31", std::nullopt},
                 {"31/01/2024 25:00", std::nullopt},
                 {"31/01/2024x", std::nullopt},
                 {"abc", std::nullopt},
                 {"", std::nullopt}};
    for (const auto &c : cases) {
        const auto d = dates::parse(c.text);
        ASSERT_EQ(d.has_value(), c.formatted.has_value()) << c.text;
        if (d) {
            EXPECT_EQ(dates::format(*d), *c.formatted) << c.text;
        }
    }
    EXPECT_EQ(dates::formatDate(dates::encode(2024, 7, 4, 10, 20, 30)), "04/07/2024");
}

TEST(Dates, AddMonthsKeepsMonthEndsAndTime) {
    const struct {
        DateTime from;
        int months;
        DateTime expected;
    } cases[] = {
        {dates::encode(2024, 1, 31), 1, dates::encode(2024, 2, 29)},
        {dates::encode(2024, 2, 29), 1, dates::encode(2024, 3, 31)}, // a last day stays last
        {dates::encode(2024, 2, 29), 12, dates::encode(2025, 2, 28)},
        {dates::encode(2024, 1, 15, 10, 30), -2, dates::encode(2023, 11, 15, 10, 30)},
        {dates::encode(2024, 3, 30), -1, dates::encode(2024, 2, 29)},
        {dates::encode(2023, 12, 10), 25, dates::encode(2026, 1, 10)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dates::format(dates::addMonths(c.from, c.months)), dates::format(c.expected))
            << dates::format(c.from) << " + " << c.months;
    EXPECT_EQ(dates::format(dates::lastDay(dates::encode(2024, 2, 10, 8))), "29/02/2024 08:00:00");
    EXPECT_EQ(dates::format(dates::lastDay(dates::encode(2023, 12, 1))), "31/12/2023");
    EXPECT_EQ(dates::format(dates::truncDay(dates::encode(2024, 5, 6, 23, 59, 59))), "06/05/2024");
}

TEST(Numbers, RoundAndTruncAreExactInDecimal) {
    const struct {
        double v;
        int places;
        double rounded, truncated;
    } cases[] = {
        {1.15, 2, 1.15, 1.15},       {2.675, 2, 2.68, 2.67},
        {-2.5, 0, -3, -2},           {2.5, 0, 3, 2},
        {1.005, 2, 1.01, 1.0},       {-1.005, 2, -1.01, -1.0},
        {1234.5678, -2, 1200, 1200}, {1250, -2, 1300, 1200},
        {0.285, 2, 0.29, 0.28},      {1e-9, 8, 0, 0},
        {5e-9, 8, 1e-8, 0},          {0.1 + 0.2, 1, 0.3, 0.3},
        {99.995, 2, 100, 99.99},     {123456789.125, 2, 123456789.13, 123456789.12},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(numbers::roundDecimal(c.v, c.places), c.rounded) << c.v << " @" << c.places;
        EXPECT_EQ(numbers::truncDecimal(c.v, c.places), c.truncated) << c.v << " @" << c.places;
    }
    EXPECT_FALSE(std::signbit(numbers::roundDecimal(-0.001, 2)));
}

TEST(Numbers, SumsAndDifferencesCarryNoBinaryNoise) {
    EXPECT_EQ(numbers::subtract(numbers::add(0.1, 0.2), 0.3), 0.0);
    EXPECT_EQ(numbers::add(0.1, 0.2), 0.3);
    EXPECT_EQ(numbers::subtract(1.1, 1.0), 0.1);
    EXPECT_EQ(numbers::add(100.07, -100), 0.07);
    EXPECT_EQ(numbers::clean(0.30000000000000004), 0.3);
    EXPECT_EQ(numbers::decimalPlaces(0.1), 1);
    EXPECT_EQ(numbers::decimalPlaces(2.675), 3);
    EXPECT_EQ(numbers::decimalPlaces(12), 0);
    EXPECT_EQ(numbers::decimalPlaces(1200), 0);
    // Amounts of every size, the long ones past 15 digits, noise, and places past nine.
    const struct {
        double a, b, sum, difference;
    } cases[] = {{1234.56, 0.44, 1235.0, 1234.12},
                 {-0.05, 0.05, 0.0, -0.1},
                 {123456789012.34, 0.006, 123456789012.346, 123456789012.334},
                 {99999999999999.9, 0.1, 1e14, 99999999999999.8},
                 {999999999999999.0, 1.0, 1e15, 999999999999998.0},
                 {0.30000000000000004, 0.1, 0.4, 0.2},
                 {0.1234567891, 0.0000000009, 0.12345679, 0.1234567882},
                 {2.675, -0.005, 2.67, 2.68}};
    for (const auto &c : cases) {
        EXPECT_EQ(numbers::add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(numbers::subtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
    EXPECT_FALSE(std::signbit(numbers::add(-0.05, 0.05)));
}

TEST(Numbers, TextAndParse) {
    const struct {
        double v;
        const char *text;
    } texts[] = {
        {1234.5, "1234,5"},         {-0.25, "-0,25"},     {3, "3"}, {0, "0"}, {0.1 + 0.2, "0,3"},
        {1e15, "1000000000000000"}, {-1e-7, "-0,0000001"}};
    for (const auto &c : texts)
        EXPECT_EQ(numbers::toText(c.v), c.text);

    const struct {
        const char *text;
        std::optional<double> general, session;
    } reads[] = {{"1234,56", 1234.56, 1234.56},
                 {"1.234,56", 1234.56, 1234.56},
                 {" -12 ", -12, -12},
                 {"12.5", 12.5, std::nullopt},
                 {"1.234", 1234, 1234},
                 {"0.125", 0.125, std::nullopt},
                 {"1.234.567", 1234567, 1234567},
                 {"12,", 12, 12},
                 {",5", 0.5, 0.5},
                 {"1e3", 1000, std::nullopt},
                 {"abc", std::nullopt, std::nullopt},
                 {"12,5,3", std::nullopt, std::nullopt},
                 {"", std::nullopt, std::nullopt},
                 {"-", std::nullopt, std::nullopt},
                 {"1.23,4", std::nullopt, std::nullopt}};
    for (const auto &c : reads) {
        EXPECT_EQ(numbers::parse(c.text), c.general) << c.text;
        EXPECT_EQ(numbers::parseSessionNumber(c.text), c.session) << c.text;
    }
}

TEST(Numbers, FormatMask) {
    const struct {
        double v;
        const char *mask, *expected;
    } cases[] = {
        {1234.5, " ,0.00;- ,0.00", " 1.234,50"},
        {-1234.5, " ,0.00;- ,0.00", "- 1.234,50"},
        {1234.5, ",0.00", "1.234,50"},
        {-1234.5, ",0.00", "-1.234,50"},
        {7, "Total:,0", "Total:7"},
        {12, " ,0.00%;- ,0.00%", " 12,00%"},
        {0.5, " ,0.00%;- ,0.00%", " 0,50%"},
        {-7, " ,0.00%;- ,0.00%", "- 7,00%"},
        {18, ",0.00%", "18,00%"},
        {2, " ,0.0000%;- ,0.0000%", " 2,0000%"},
        {0.125, " ,0.0000%", " 0,1250%"},
        {1234.5, ",0.00%", "1.234,50%"},
        {5, "###,000", "005"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {0.5, "#.##", ",5"},
        {0, "0.00;-0.00;\"zero\"", "zero"},
        {2.675, "0.00", "2,68"},
        {-0.001, "0.00", "0,00"},
        {1.5, "0.0#", "1,5"},
        {1.567, "0.0#", "1,57"},
        {42, "", "42"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numbers::formatMask(c.v, c.mask), c.expected) << c.v << " '" << c.mask << "'";
}

// Machine texts of numbers and the ASCII case rules whatever the C library's locale: a decimal
// comma (pt_BR) or a Turkish "i" change nothing.
TEST(Numbers, PointTextsAndAsciiCaseIgnoreTheLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char *locale : {"pt_BR.UTF-8", "tr_TR.UTF-8"}) {
        ASSERT_TRUE(std::setlocale(LC_ALL, locale)) << locale << ": run scripts/setup";
        EXPECT_EQ(numbers::pointFixed(1234.5, 2), "1234.50");
        EXPECT_EQ(numbers::pointFixed(-0.75, 0), "-1");
        EXPECT_EQ(numbers::pointFixed(1e20, 1), "100000000000000000000.0");
        EXPECT_EQ(numbers::pointGeneral(0.1, 15), "0.1");
        EXPECT_EQ(numbers::pointGeneral(2.5e-7, 15), "2.5e-07");
        EXPECT_EQ(numbers::pointGeneral(0.30000000000000004, 17), "0.30000000000000004");
        EXPECT_EQ(numbers::readPoint("12.5"), 12.5);
        EXPECT_EQ(numbers::readPoint("-3e2"), -300);
        EXPECT_EQ(numbers::readPoint("12,5"), std::nullopt);
        EXPECT_EQ(numbers::readPoint(" 12.5"), std::nullopt);
        EXPECT_EQ(numbers::readPointPrefix(" +3.25kg"), 3.25);
        EXPECT_EQ(numbers::readPointPrefix("kg"), std::nullopt);
        EXPECT_EQ(numbers::parse("1.234,56"), 1234.56);
        EXPECT_EQ(numbers::formatMask(1200.06, " ,0.00"), " 1.200,06");
        EXPECT_EQ(db::ascii::upper("inscri\xC3\xA7\xC3\xA3o fiscal"),
                  "INSCRI\xC3\xA7\xC3\xA3O FISCAL");
        EXPECT_EQ(db::ascii::lower("ISENTO"), "isento");
        EXPECT_TRUE(db::ascii::equalIgnoringCase("distinct", "DISTINCT"));
        EXPECT_FALSE(db::ascii::isAlpha('\xC3'));
        EXPECT_TRUE(db::ascii::isSpace('\r'));
        EXPECT_FALSE(db::ascii::isSpace('\xA0'));
    }
    std::setlocale(LC_ALL, before.c_str());
}

TEST(Values, EmptyTextIsNull) {
    EXPECT_TRUE(db::Value("").isNull());
    EXPECT_TRUE(db::Value(std::string()).isNull());
    EXPECT_EQ(db::Value(""), db::Value());
    EXPECT_EQ(db::Value().type(), db::DataType::Unknown);
    EXPECT_EQ(db::Value("x").type(), db::DataType::Text);
}

// Texts of up to 15 bytes are held in place and longer ones on the heap; a value keeps what it
// holds through copies, moves and reuse of its buffer, whichever way it is stored.
TEST(Values, TextsAndBlobsSurviveCopiesMovesAndReuseAtTheInPlaceEdge) {
    using db::Value;
    const std::string fifteen = "PRODUTO 1234567", sixteen = "PRODUTO 12345678";
    const std::string longText = "DESCRICAO DO ITEM NUMERO 1234567 COM ACENTUAÇÃO";
    for (const std::string &t : {std::string("x"), fifteen, sixteen, longText}) {
        Value a(t);
        Value copy(a);
        Value moved(std::move(copy));
        EXPECT_TRUE(copy.isNull()) << t;
        Value assigned(1.5);
        assigned = moved;
        EXPECT_EQ(moved.toString(), t);
        EXPECT_EQ(assigned.toString(), t);
        EXPECT_EQ(assigned.type(), db::DataType::Text);
        EXPECT_EQ(assigned, a);
    }
    // One value read over and over, as a bulk read does: long, short, long again, empty.
    Value v;
    const std::string reads[] = {longText, "UN", sixteen, fifteen, "", longText + longText};
    for (const std::string &t : reads) {
        v.setText(t.data(), t.size());
        EXPECT_EQ(v.toString(), t);
        EXPECT_EQ(v.isNull(), t.empty());
        EXPECT_EQ(v, Value(t)) << t; // a short text in a reused buffer equals one held in place
    }
    EXPECT_NE(Value(fifteen), Value(sixteen));
    EXPECT_NE(Value("12"), Value(12));
    EXPECT_NE(Value(12), Value(12.0));
    EXPECT_NE(Value(45292.0), Value(dates::encode(2024, 1, 1)));
    EXPECT_EQ(Value(dates::encode(2024, 1, 1)), Value(dates::encode(2024, 1, 1)));

    Value blob(db::Blob{0, 255, 7});
    Value blobCopy = blob;
    blob = Value(sixteen);
    EXPECT_EQ(blobCopy.blob(), (db::Blob{0, 255, 7}));
    EXPECT_EQ(blobCopy, Value(db::Blob{0, 255, 7}));
    blobCopy = std::move(blob);
    EXPECT_EQ(blobCopy.toString(), sixteen);
    EXPECT_EQ(sizeof(Value), 16u);
}

TEST(Values, Conversions) {
    using db::Value;
    EXPECT_EQ(Value(1.5).toString(), "1,5");
    EXPECT_EQ(Value(42).toString(), "42");
    EXPECT_EQ(Value(dates::encode(2024, 3, 1)).toString(), "01/03/2024");
    EXPECT_EQ(Value(dates::encode(2024, 3, 1, 8, 5, 9)).toString(), "01/03/2024 08:05:09");
    EXPECT_EQ(Value().toString(), "");

    EXPECT_EQ(Value("1.234,5").toFloat(), 1234.5);
    EXPECT_EQ(Value(7).toFloat(), 7.0);
    EXPECT_EQ(Value().toFloat(), 0.0);
    EXPECT_EQ(Value(dates::encode(1900, 1, 1)).toFloat(), 2.0);

    EXPECT_EQ(Value(2.9999999999).toInteger(), 3);
    EXPECT_EQ(Value(2.7).toInteger(), 2);
    EXPECT_EQ(Value(-2.7).toInteger(), -2);
    EXPECT_EQ(Value(" 12 ").toInteger(), 12);
    EXPECT_EQ(Value().toInteger(), 0);

    EXPECT_EQ(Value("31/12/2023").toDateTime(), dates::encode(2023, 12, 31));
    EXPECT_EQ(Value(45292).toDateTime(), dates::encode(2024, 1, 1));
    EXPECT_EQ(Value().toDateTime(), DateTime{});

    const struct {
        Value value;
        const char *message;
        int conversion; // 0 integer, 1 float, 2 date
    } failures[] = {{Value("abc"), "'abc' não é um valor numérico válido.", 1},
                    {Value("1,5"), "'1,5' não é um número inteiro válido.", 0},
                    {Value(1e20), "'100000000000000000000' não é um número inteiro válido.", 0},
                    {Value(db::Blob{1, 2}), "Um valor binário não é um valor numérico válido.", 1},
                    {Value("x"), "'x' não é uma data válida.", 2},
                    {Value("31/02/2024"), "'31/02/2024' não é uma data válida.", 2}};
    for (const auto &f : failures) {
        try {
            if (f.conversion == 0)
                (void)f.value.toInteger();
            if (f.conversion == 1)
                (void)f.value.toFloat();
            if (f.conversion == 2)
                (void)f.value.toDateTime();
            ADD_FAILURE() << "no error for " << f.message;
        } catch (const db::Error &e) {
            EXPECT_STREQ(e.what(), f.message);
        }
    }
    EXPECT_THROW((void)Value(1).blob(), db::Error);
    EXPECT_EQ(Value(db::Blob{1, 2}).blob(), (db::Blob{1, 2}));
}

TEST(TextCase, FoldsAccentedLatinLetters) {
    EXPECT_EQ(db::upper("ação"), "AÇÃO");
    EXPECT_EQ(db::lower("AÇÃO"), "ação");
    EXPECT_EQ(db::upper("é ç ü ñ ÿ"), "É Ç Ü Ñ Ÿ");
    EXPECT_EQ(db::lower("ÀÉÎÕÚ Œ Ł Ž"), "àéîõú œ ł ž");
    EXPECT_EQ(db::upper("œ ł ž ő"), "Œ Ł Ž Ő");
    // Not letters, or without a case: unchanged.
    EXPECT_EQ(db::upper("× ÷ ß 1-2 €"), "× ÷ ß 1-2 €");
    EXPECT_EQ(db::upper(std::string("a\xff"
                                    "b")),
              std::string("A\xff"
                          "B"));
    EXPECT_TRUE(db::sameName("Código", "CÓDIGO"));
    EXPECT_TRUE(db::sameName("data_base", "Data_Base"));
    EXPECT_FALSE(db::sameName("Codigo", "Código"));
    EXPECT_FALSE(db::sameName("abc", "abcd"));
}

// Bytes that are not well-formed UTF-8 are never read as a character: they pass through as
// they came, so "s\xC0\xAFs" does not become "S/S" and match a search for it.
TEST(TextCase, IllFormedSequencesPassThroughAsTheirBytes) {
    const struct {
        const char *nome;
        std::string bytes;
    } casos[] = {
        {"overlong slash", "\xC0\xAF"},
        {"overlong slash in three bytes", "\xE0\x80\xAF"},
        {"overlong 'a' in four bytes", "\xF0\x80\x81\xA1"},
        {"surrogate", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"stray continuation", "\x80"},
        {"cut at the end", "\xC3"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(db::upper("s" + c.bytes + "s"), "S" + c.bytes + "S");
        EXPECT_EQ(db::lower("S" + c.bytes + "S"), "s" + c.bytes + "s");
        EXPECT_FALSE(db::sameName("s" + c.bytes + "s", "S/S"));
    }
    // A well-formed neighbour still folds.
    EXPECT_EQ(db::upper("\xC0\xAF\xC3\xA7"), "\xC0\xAF\xC3\x87");
}

} // namespace
