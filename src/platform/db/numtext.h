#pragma once

#include <optional>
#include <string>
#include <string_view>

// Decimal-exact rounding and the pinned number texts (comma decimal, "." grouping).
namespace db::numbers {

// Rounds half away from zero at `decimals` places, exact in decimal (ROUND(2.675, 2) = 2.68).
double roundDecimal(double v, int decimals);
// Cuts at `decimals` places, exact in decimal (TRUNC(1.15, 2) = 1.15).
double truncDecimal(double v, int decimals);
// The number of decimal places of the shortest text that reads back as v (at most 15
// significant digits): 0.1 -> 1, 2.675 -> 3, 12 -> 0.
int decimalPlaces(double v);
// a + b and a - b rounded to the larger decimalPlaces of the operands, so that
// 0.1 + 0.2 - 0.3 is exactly 0.
double add(double a, double b);
double subtract(double a, double b);
// Removes binary noise past 15 significant digits (0.30000000000000004 -> 0.3).
double clean(double v);

// The general number-to-text rule: no grouping, no trailing zeros, "," as decimal separator,
// at most 15 significant digits ("1234,5", "-0,25", "3").
std::string toText(double v);
// Reads "1234,56", "1.234,56", "-12", "12.5" (a lone dot with no comma and not three digits
// after it is a decimal point) and surrounding blanks; nullopt when not a number.
std::optional<double> parse(std::string_view text);
// Reads only with the comma as decimal separator and optional "." grouping ("1.234,5");
// used where Oracle's session would convert text to a number.
std::optional<double> parseSessionNumber(std::string_view text);

// Formats with a display mask of the grid and report kind: ",0.00", " ,0.00;- ,0.00",
// "#,0.00", "###,000", "Total:,0", " ,0.0000%". "," asks for grouping, "." is the decimal
// point; both are written with the pinned separators ("1.234,56"). A "%" is a literal sign:
// the value is written as it stands (12 gives "12,00%").
std::string formatMask(double v, std::string_view mask);

// printf's "%.*f" and "%.*g" in the C locale, whatever locale the process runs in: "." as the
// point, no grouping ("1234.50", "1e+20"). For SQL text and machine-read fields.
std::string pointFixed(double v, int places);
std::string pointGeneral(double v, int significant);
// The whole of `text` as a number with "." as the point ("12.5", "-3e2", no blanks, no "+");
// nullopt otherwise, whatever locale the process runs in.
std::optional<double> readPoint(std::string_view text);
// strtod's reading in the C locale: blanks and one "+" skipped, then the longest number at the
// start of `text` ("12.5kg" is 12.5); nullopt when none starts there.
std::optional<double> readPointPrefix(std::string_view text);

} // namespace db::numbers
