#include "ie/ie.h"
#include "platform/db/ascii.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct Case {
    const char *state;
    const char *registration;
    const char *why;
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.state << " " << c.registration;
}

// Each state's published example where it gives one, and numbers whose check digits were
// computed from the state's rule outside this code. Every format a state issues appears.
const Case kValid[] = {
    {"AC", "01.004.823/001-12", "published example"},
    {"AC", "0123456789001", "plain digits"},
    {"AL", "240000048", "published example"},
    {"AL", "24308112-0", "another company kind"},
    {"AP", "030123459", "first range, constant 5"},
    {"AP", "030012347", "first range, remainder digit"},
    {"AP", "03.018.000-9", "second range, constant 9"},
    {"AP", "030501237", "third range, no constant"},
    {"AM", "99.999.999-0", "remainder zero"},
    {"AM", "041552466", "plain digits"},
    {"BA", "123456-63", "8 digits, modulus 10"},
    {"BA", "612345-57", "8 digits, modulus 11"},
    {"BA", "1000003-06", "9 digits, modulus 10"},
    {"BA", "012345663", "9 digits, modulus 10 by the second digit"},
    {"BA", "061234557", "9 digits, modulus 11 by the second digit"},
    {"BA", "81234534", "8 digits starting with 8, modulus 10"},
    {"BA", "081234534", "9 digits, second digit 8, modulus 10"},
    {"CE", "06000001-5", "published example"},
    {"CE", "061234567", "plain digits"},
    {"DF", "07300001001-09", "published example"},
    {"DF", "0734567890103", "plain digits"},
    {"DF", "0812345670110", "the 08 series"},
    {"ES", "99999999-0", "published example"},
    {"ES", "081234503", "plain digits"},
    {"GO", "10.987.654-7", "published example"},
    {"GO", "112345670", "prefix 11"},
    {"GO", "201234564", "prefix 20"},
    {"GO", "101031051", "remainder 1 inside the range gives 1"},
    {"GO", "101200030", "remainder 1 outside the range gives 0"},
    {"GO", "11094402-0", "the number that takes 0"},
    {"GO", "11094402-1", "the number that takes 1"},
    {"MA", "120000385", "published example"},
    {"MA", "123456789", "plain digits"},
    {"MT", "0013000001-9", "published example"},
    {"MT", "00134567897", "11 digits"},
    {"MT", "134567897", "9 digits, read padded with zeros"},
    {"MS", "283456787", "plain digits"},
    {"MS", "28.100.001-8", "with dots"},
    {"MG", "062.307.904/0081", "published example"},
    {"MG", "3131234560089", "plain digits"},
    {"PA", "15-999999-5", "published example"},
    {"PA", "151234566", "prefix 15"},
    {"PA", "751234567", "prefix 75"},
    {"PB", "06000001-5", "published example"},
    {"PB", "161234569", "plain digits"},
    {"PR", "123.45678-50", "published example"},
    {"PR", "90258216-93", "plain digits"},
    {"PE", "0321418-40", "9 digits, published example"},
    {"PE", "123456797", "9 digits"},
    {"PE", "18.1.001.0000004-9", "14 digits, published example"},
    {"PE", "18119003256336", "14 digits, 11 - r above 9"},
    {"PI", "012345679", "published example"},
    {"PI", "193016567", "plain digits"},
    {"RJ", "99.999.99-3", "published example"},
    {"RJ", "78961236", "plain digits"},
    {"RN", "20.040.040-1", "9 digits, published example"},
    {"RN", "20.0.040.040-0", "10 digits, published example"},
    {"RN", "201234564", "9 digits"},
    {"RN", "2012345670", "10 digits"},
    {"RS", "224/3658792", "published example"},
    {"RS", "0960123458", "plain digits"},
    {"RO", "101.62521-3", "old form, published example"},
    {"RO", "101123455", "old form"},
    {"RO", "0000000062521-3", "new form, published example"},
    {"RO", "00000001123459", "new form"},
    {"RR", "24006628-1", "published example"},
    {"RR", "240123452", "plain digits"},
    {"SC", "251.040.852", "published example"},
    {"SC", "255123450", "plain digits"},
    {"SP", "110.042.490.114", "published example"},
    {"SP", "123456785909", "plain digits"},
    {"SP", "P-01100424.3/002", "rural producer, published example"},
    {"SP", "p123456785001", "rural producer, small letter"},
    {"SE", "27123456-3", "published example"},
    {"SE", "270123458", "plain digits"},
    {"TO", "29 01 022783 6", "11 digits, published example"},
    {"TO", "29021234569", "11 digits, kind 02"},
    {"TO", "293456780", "9 digits"},
    {"TO", "290123453", "9 digits"},
};

// Numbers one rule of the state rejects while the rest of it would pass: a wrong length, a
// wrong prefix with check digits right for the weights, a first check digit that is wrong
// while the second was computed over it, the wrong modulus.
const Case kInvalid[] = {
    {"AC", "0223456789083", "prefix other than 01"},
    {"AC", "0100482300120", "first check digit wrong"},
    {"AC", "010048230011", "12 digits"},
    {"AL", "253081122", "prefix other than 24"},
    {"AL", "24000004", "8 digits"},
    {"AP", "040012344", "prefix other than 03"},
    {"AP", "030123450", "check digit wrong"},
    {"AM", "000000000", "sum below 11 takes no remainder rule"},
    {"AM", "0415524660", "10 digits"},
    {"BA", "123456-36", "check digits swapped"},
    {"BA", "12345150", "modulus 11 where 10 applies"},
    {"BA", "61234518", "modulus 10 where 11 applies"},
    {"BA", "081234564", "modulus 11 where the second digit 8 asks for 10"},
    {"BA", "1234563", "7 digits"},
    {"CE", "06000001-6", "check digit wrong"},
    {"CE", "0600000015", "10 digits"},
    {"DF", "0634567890123", "prefix 06"},
    {"DF", "0730000100117", "first check digit wrong"},
    {"ES", "99999999-1", "check digit wrong"},
    {"ES", "9999999", "7 digits"},
    {"GO", "122345673", "prefix 12"},
    {"GO", "101200031", "remainder 1 outside the range with 1"},
    {"GO", "101031050", "remainder 1 inside the range with 0"},
    {"MA", "133456781", "prefix other than 12"},
    {"MA", "12000038", "8 digits"},
    {"MT", "0013000001-8", "check digit wrong"},
    {"MT", "001300000019", "12 digits"},
    {"MS", "293456780", "prefix other than 28"},
    {"MS", "283456786", "check digit wrong"},
    {"MG", "0623079040090", "first check digit wrong"},
    {"MG", "062.307.904/0082", "second check digit wrong"},
    {"MG", "06230790400811", "14 digits"},
    {"PA", "161234569", "prefix 16"},
    {"PA", "15-999999-4", "check digit wrong"},
    {"PB", "06000001-4", "check digit wrong"},
    {"PB", "6000001-5", "8 digits"},
    {"PR", "1234567868", "first check digit wrong"},
    {"PR", "123.45678-51", "second check digit wrong"},
    {"PE", "032141858", "9 digits, first check digit wrong"},
    {"PE", "18.1.001.0000004-8", "14 digits, check digit wrong"},
    {"PE", "0321418401", "10 digits"},
    {"PI", "012345670", "check digit wrong"},
    {"PI", "01234567", "8 digits"},
    {"RJ", "99.999.99-4", "check digit wrong"},
    {"RJ", "999999930", "9 digits"},
    {"RN", "211234567", "prefix other than 20"},
    {"RN", "20.0.040.040-1", "10 digits, check digit wrong"},
    {"RS", "224/3658793", "check digit wrong"},
    {"RS", "22436587", "8 digits"},
    {"RO", "101.62521-4", "old form, check digit wrong"},
    {"RO", "0000000062521-4", "new form, check digit wrong"},
    {"RO", "00000062521-3", "11 digits"},
    {"RR", "250123454", "prefix other than 24"},
    {"RR", "24006628-2", "check digit wrong"},
    {"SC", "251.040.853", "check digit wrong"},
    {"SC", "2510408520", "10 digits"},
    {"SP", "110042491118", "first check digit wrong"},
    {"SP", "110.042.490.115", "second check digit wrong"},
    {"SP", "P-01100424.4/002", "rural producer, check digit wrong"},
    {"SP", "P0110042430021", "rural producer, 13 digits after the letter"},
    {"SP", "01100424.3/002", "rural producer without the letter"},
    {"SE", "27123456-4", "check digit wrong"},
    {"SE", "2712345", "7 digits"},
    {"TO", "29041234569", "kind 04 in the 11-digit form"},
    {"TO", "29 01 022783 7", "11 digits, check digit wrong"},
    {"TO", "293456781", "9 digits, check digit wrong"},
};

std::string caseName(const Case &c, std::size_t index) {
    std::string name = std::string(c.state) + "_" + std::to_string(index) + "_";
    for (const char *p = c.why; *p; ++p)
        name += db::ascii::isAlnum(*p) ? *p : '_';
    return name;
}

class ValidRegistration : public testing::TestWithParam<Case> {};

TEST_P(ValidRegistration, passes) {
    const Case &c = GetParam();
    EXPECT_TRUE(ie::validate(c.registration, c.state)) << c.state << " " << c.registration;
}

// The check digit is the last one, but for the rural producer the ninth (three digits of order
// follow it).
std::size_t checkDigitAt(std::string_view text) {
    if (text.empty() || (text.front() != 'P' && text.front() != 'p'))
        return text.find_last_of("0123456789");
    std::size_t at = 0;
    for (int seen = 0; seen < 9; ++at)
        seen += db::ascii::isDigit(text[at]) ? 1 : 0;
    return at - 1;
}

// Every wrong check digit must be caught, whatever the rule's digit mapping.
TEST_P(ValidRegistration, failsWithAnyOtherCheckDigit) {
    const Case &c = GetParam();
    std::string text = c.registration;
    // Goiás lets this one number end in 0 or in 1.
    bool eitherOfTwo = std::string_view(c.registration).starts_with("11094402");
    std::size_t last = checkDigitAt(text);
    char original = text[last];
    for (char d = '0'; d <= '9'; ++d) {
        if (d == original || (eitherOfTwo && d <= '1'))
            continue;
        text[last] = d;
        EXPECT_FALSE(ie::validate(text, c.state)) << c.state << " " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(States, ValidRegistration, testing::ValuesIn(kValid),
                         [](const testing::TestParamInfo<Case> &info) {
                             return caseName(info.param, info.index);
                         });

class InvalidRegistration : public testing::TestWithParam<Case> {};

TEST_P(InvalidRegistration, fails) {
    const Case &c = GetParam();
    EXPECT_FALSE(ie::validate(c.registration, c.state)) << c.state << " " << c.registration;
}

INSTANTIATE_TEST_SUITE_P(States, InvalidRegistration, testing::ValuesIn(kInvalid),
                         [](const testing::TestParamInfo<Case> &info) {
                             return caseName(info.param, info.index);
                         });

TEST(StateRules, everyStateHasItsRuleAndTwoExamplesEachWay) {
    const char *states[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                            "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                            "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    for (const char *state : states) {
        EXPECT_TRUE(ie::isKnownState(state)) << state;
        int valid = 0, invalid = 0;
        for (const Case &c : kValid)
            valid += std::string_view(c.state) == state;
        for (const Case &c : kInvalid)
            invalid += std::string_view(c.state) == state;
        EXPECT_GE(valid, 2) << state;
        EXPECT_GE(invalid, 2) << state;
    }
}

TEST(StateRules, registrationOfOneStateFailsInAnother) {
    EXPECT_TRUE(ie::validate("110.042.490.114", "SP"));
    EXPECT_FALSE(ie::validate("110.042.490.114", "MG"));
    EXPECT_TRUE(ie::validate("062.307.904/0081", "MG"));
    EXPECT_FALSE(ie::validate("062.307.904/0081", "SP"));
    // Only São Paulo issues the producer's letter.
    EXPECT_FALSE(ie::validate("P-01100424.3/002", "MG"));
}

TEST(Input, separatorsAndStateCaseDoNotMatter) {
    const struct {
        const char *registration;
        const char *state;
    } cases[] = {
        {"110042490114", "SP"},    {"110.042.490-114", "sp"},  {"110/042/490/114", "Sp"},
        {"110 042 490 114", "SP"}, {" 110042490114 ", " SP "}, {"P 01100424 3 002", "sP"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(ie::validate(c.registration, c.state)) << c.registration << " " << c.state;
}

TEST(Input, emptyTextHasNothingToCheck) {
    EXPECT_TRUE(ie::validate("", "SP"));
    EXPECT_TRUE(ie::validate("   ", "MG"));
    EXPECT_TRUE(ie::validate("..-/", "RJ"));
    EXPECT_TRUE(ie::validate("", "XX"));
}

TEST(Input, otherCharactersMakeItInvalid) {
    const char *cases[] = {"110042490114X",
                           "11004249O114",
                           "110,042,490,114",
                           "ISENTO",
                           "PP01100424.3/002",
                           "01100424P3002",
                           "P"};
    for (const char *registration : cases)
        EXPECT_FALSE(ie::validate(registration, "SP")) << registration;
}

TEST(Input, unknownStateIsInvalid) {
    const char *states[] = {"XX", "S", "SPX", "", "EX", "BR"};
    for (const char *state : states) {
        EXPECT_FALSE(ie::isKnownState(state)) << state;
        EXPECT_FALSE(ie::validate("110042490114", state)) << state;
    }
}

} // namespace
