#pragma once
// Gregorian day arithmetic on <chrono>'s calendar types: no locale, no text parsing.

#include <chrono>

namespace tavrene {

// Days since 30 December 1899 (day 0): 1 January 1970 is 25569, 1 January 2014 is 41640.
// year 1..9999, month 1..12, day 1..DaysInMonth(year, month).
constexpr int DayNumber(int year, int month, int day) {
    using namespace std::chrono;
    constexpr sys_days epoch = std::chrono::year{1899} / December / 30;
    const sys_days date =
        std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day);
    return (date - epoch).count();
}

// 28..31, with the Gregorian leap-year rule for February.
constexpr int DaysInMonth(int year, int month) {
    using namespace std::chrono;
    const year_month_day_last last{
        std::chrono::year{year}, month_day_last{std::chrono::month{static_cast<unsigned>(month)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

// 1 = Sunday .. 7 = Saturday.
constexpr int WeekdayNumber(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days date =
        std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day);
    return static_cast<int>(weekday{date}.c_encoding()) + 1;
}

// The Gregorian year of a day number (any day from 1 January 1 on).
constexpr int YearOfDayNumber(int dayNumber) {
    using namespace std::chrono;
    constexpr sys_days epoch = std::chrono::year{1899} / December / 30;
    return static_cast<int>(year_month_day{epoch + days{dayNumber}}.year());
}

static_assert(DayNumber(1970, 1, 1) == 25569);
static_assert(YearOfDayNumber(25569) == 1970 && YearOfDayNumber(25568) == 1969);
static_assert(DayNumber(2000, 1, 1) == 36526);
static_assert(DaysInMonth(2012, 2) == 29 && DaysInMonth(2100, 2) == 28);
static_assert(WeekdayNumber(2015, 2, 1) == 1);

} // namespace tavrene
