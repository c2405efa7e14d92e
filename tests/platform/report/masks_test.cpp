#include "report/masks.h"

#include "db/datetime.h"
#include "db/value.h"

#include <gtest/gtest.h>

struct MaskCase {
    db::Value value;
    const char *mask;
    const char *shown;
};

TEST(Masks, ValuesPrintThroughTheirMasks) {
    const MaskCase cases[] = {
        {"12345678000199", "99.999.999/9999-99;0;_", "12.345.678/0001-99"},
        // A CNPJ held as a number gets its leading zero back.
        {1234567000155.0, "99.999.999/9999-99;0;_", "01.234.567/0001-55"},
        {"1234567", "99.999.999/9999-99;0;_", "12.345.67_/____-__"},
        {"12.345.678/0001-99", "99.999.999/9999-99;1;_", "12.345.678/0001-99"},
        {"79002", "99999\\-999;0; ", "79002-   "},
        {1234567.891, ",0.00;-,0.00", "1.234.567,89"},
        {-1234.5, ",0.00;-,0.00", "-1.234,50"},
        {7, "###,000", "007"},
        {1234, "###,000", "1.234"},
        {"1234,5", ",0.00", "1.234,50"},
        {db::dates::encode(2024, 3, 5, 9, 7, 0), "dd/mm/yyyy hh:nn", "05/03/2024 09:07"},
        {db::Value(), ",0.00", ""},
        {"texto", "", "texto"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(report::formatValue(c.value, c.mask), c.shown) << c.mask;
}

TEST(Masks, OnlyThreePartPicturesAreTextMasks) {
    EXPECT_TRUE(report::isTextMask("99.999.999/9999-99;0;_"));
    EXPECT_TRUE(report::isTextMask("000.000.000-00;1; "));
    EXPECT_FALSE(report::isTextMask(" ,0.00;- ,0.00"));
    EXPECT_FALSE(report::isTextMask(",0.00;-,0.00;0"));
    EXPECT_FALSE(report::isTextMask("###,000"));
}
