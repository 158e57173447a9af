/*
 * Matches dates against the holiday rules and computes the equinox days some of them depend on. A
 * table must go through PatchEquinoxRows for a year before FindHoliday is asked about that year,
 * since the equinox rows hold one year's dates at a time.
 */
#include "calendar/HolidayTable.h"

#include <cmath>

namespace tavrene {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Weekday letter of a day code to its column; any other non-digit means Monday.
int ColumnOfLetter(char letter) {
    switch (letter) {
    case 's':
        return 0;
    case 'm':
        return 1;
    case 't':
        return 2;
    case 'w':
        return 3;
    case 'h':
        return 4;
    case 'f':
        return 5;
    case 'a':
        return 6;
    default:
        return 1;
    }
}

bool RuleCoversYear(const HolidayRule& rule, int year) {
    return rule.fromYear <= year && (rule.toYear < 0 || year <= rule.toYear);
}

bool RuleMatchesDay(const HolidayRule& rule, int day, int occurrence, int column) {
    const char first = rule.dayCode[0];
    const char second = rule.dayCode[1];
    if (IsDigit(first)) {
        // A lone digit is also accepted: "5" and "05" both mean the 5th.
        const int codeDay = IsDigit(second) ? (first - '0') * 10 + (second - '0') : first - '0';
        return codeDay == day;
    }
    // "m2" matches column 1 with occurrence 2, the Monday among days 8 to 14.
    return ColumnOfLetter(first) == column && second - '0' == occurrence;
}

// floor(0.242194 x + c - floor(x / 4)) with x = year - 1980.
int EquinoxDay(int year, double before1980, double from1980) {
    const int x = year - 1980;
    const double c = year < 1980 ? before1980 : from1980;
    // Floor, unlike integer division, rounds down before 1980: for 1979 it turns -0.25 into -1,
    // making the vernal day 21 where 0 would give 20.
    const double quarter = std::floor(x / 4.0);
    // For 2013 x is 33: the vernal sum is 7.9924 + 20.8431 - 8 = 20.8355, so 20 March.
    return static_cast<int>(std::floor(0.242194 * x + c - quarter));
}

void WriteDayCode(HolidayRule& rule, int day) {
    rule.dayCode = {static_cast<char>('0' + day / 10), static_cast<char>('0' + day % 10), '\0'};
}

} // namespace

int FindHoliday(const HolidayTable& table, int year, int month, int day, int occurrence,
                int column) {
    for (int row = 0; row < kHolidayRowCount; ++row) {
        const HolidayRule& rule = table[row];
        if (rule.month == month && RuleCoversYear(rule, year) &&
            RuleMatchesDay(rule, day, occurrence, column)) {
            // The first match wins, so row order decides when two rules name one date.
            return row;
        }
    }
    return -1;
}

int VernalEquinoxDay(int year) {
    return EquinoxDay(year, 20.8357, 20.8431);
}

int AutumnalEquinoxDay(int year) {
    return EquinoxDay(year, 23.2588, 23.2488);
}

void PatchEquinoxRows(HolidayTable& table, int year) {
    for (HolidayRule& rule : table) {
        if (rule.name == u"春分の日") {
            WriteDayCode(rule, VernalEquinoxDay(year));
        } else if (rule.name == u"秋分の日") {
            WriteDayCode(rule, AutumnalEquinoxDay(year));
        }
    }
}

} // namespace tavrene
