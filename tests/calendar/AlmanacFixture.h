#pragma once
// Dates for the almanac tests: a calendar date, its day number, the days the model holds, and
// a day number as text for failure messages.

#include "calendar/DayNumber.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace tavrene::test {

struct Date {
    int year;
    int month;
    int day;
};

inline int Day(const Date& d) {
    return DayNumber(d.year, d.month, d.day);
}

inline constexpr int kFirstDay = DayNumber(1970, 1, 1);
inline constexpr int kLastDay = DayNumber(2050, 12, 31);

// "2026-03-05".
inline std::string DateText(int dayNumber) {
    using namespace std::chrono;
    const year_month_day date{sys_days{days{dayNumber - DayNumber(1970, 1, 1)}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

} // namespace tavrene::test
