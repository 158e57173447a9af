#pragma once
// Dates for the almanac tests: a calendar date, its day number, the days the model holds, and
// a day number as text for failure messages.

#include "calendar/DayNumber.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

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

// The day numbers of a year's days given month by month: {{1, 2}, {}, {5}} is 1 and 2 January
// and 5 March.
inline std::vector<int> DaysOf(int year, const std::vector<std::vector<int>>& daysByMonth) {
    std::vector<int> days;
    for (std::size_t month = 0; month < daysByMonth.size(); ++month) {
        for (const int day : daysByMonth[month]) {
            days.push_back(DayNumber(year, static_cast<int>(month) + 1, day));
        }
    }
    return days;
}

// 新日本カレンダー's lists for 2026 (December 2025): every 天赦日, every 一粒万倍日, and the
// 一粒万倍日 that are also 不成就日.
inline std::vector<int> PublishedTensha2026() {
    return DaysOf(2026, {{}, {}, {5}, {}, {4, 20}, {}, {19}, {}, {}, {1}, {}, {16}});
}
inline std::vector<int> PublishedIchiryumanbai2026() {
    return DaysOf(2026, {{1, 2, 5, 14, 17, 26, 29},
                         {8, 13, 20, 25},
                         {4, 5, 12, 17, 24, 29},
                         {8, 11, 20, 23},
                         {2, 5, 6, 17, 18, 29, 30},
                         {12, 13, 24, 25},
                         {6, 7, 10, 19, 22, 31},
                         {3, 13, 18, 25, 30},
                         {6, 7, 14, 19, 26},
                         {1, 11, 14, 23, 26},
                         {4, 7, 8, 19, 20},
                         {1, 2, 15, 16, 27, 28}});
}
inline std::vector<int> PublishedIchiryumanbaiFujoju2026() {
    return DaysOf(2026, {{1, 17}, {}, {}, {}, {}, {13}, {19}, {}, {}, {11}, {4, 20}});
}

} // namespace tavrene::test
