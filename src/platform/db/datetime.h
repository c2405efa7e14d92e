#pragma once

#include "value.h"

#include <optional>
#include <string>
#include <string_view>

// Calendar arithmetic on DateTime; the pinned regional format is "dd/mm/yyyy hh:nn:ss".
namespace db::dates {

struct Parts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

DateTime encode(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// Rounds to the nearest second.
Parts decode(DateTime d);
bool isValidDate(int year, int month, int day);
int daysInMonth(int year, int month);

// "dd/mm/yyyy", "dd/mm/yyyy hh:nn" or "dd/mm/yyyy hh:nn:ss" (day and month may have one digit,
// a two-digit year is read as the ERP does: below 50 is 20yy); nullopt for anything else.
std::optional<DateTime> parse(std::string_view text);
// "dd/mm/yyyy", with " hh:nn:ss" appended unless the time is midnight.
std::string format(DateTime d);
std::string formatDate(DateTime d); // "dd/mm/yyyy" only

DateTime truncDay(DateTime d);
DateTime addMonths(DateTime d, int months); // Oracle ADD_MONTHS: a last day stays a last day
DateTime lastDay(DateTime d);               // last day of the month, time kept

} // namespace db::dates
