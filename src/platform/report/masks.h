#pragma once

#include <string>
#include <string_view>

namespace db {
class Value;
}

// Display masks of printed items.
namespace report {

// A text mask has three parts: the picture, whether the data holds the literals ("1") or only
// the characters ("0"), and the blank shown for missing characters: "99.999.999/9999-99;0;_".
bool isTextMask(std::string_view mask);
// Places the characters of `text` into the picture: 0 9 # L l A a C c take one character each,
// "\" makes the next one literal, < > ! are case marks and print nothing.
std::string formatTextMask(std::string_view text, std::string_view mask);

// A value as a printed item shows it: a text mask, a number mask of db::numbers, a date mask
// (dd mm yyyy hh nn ss) or, with no mask, the value's own text.
std::string formatValue(const db::Value &value, std::string_view mask);

} // namespace report
