#pragma once
// The national holidays as data: one row a rule. A cell's holidayIndex is a row number here.

#include <array>
#include <cstdint>
#include <string_view>

namespace tavrene {

struct HolidayRule {
    std::int32_t fromYear; // first year the rule applies
    std::int32_t toYear;   // last year, -1 = no end
    std::int32_t month;    // 1..12; 13 for rows reached only by index
    // Two digits (day of the month) or a weekday letter and n: "m2" = second Monday.
    std::array<char, 3> dayCode;
    std::u16string_view name;
};

inline constexpr int kHolidayRowCount = 40;
using HolidayTable = std::array<HolidayRule, kHolidayRowCount>;

// Rows the substitute-holiday pass writes by number; they never match a date.
inline constexpr int kSubstituteHolidayRow = 21; // 振替休日
inline constexpr int kCitizensHolidayRow = 22;   // 国民の休日

// Rows 0-22 keep their numbers; the law since 2016 and the one-off days follow from row 23.
// The equinox rows (4 and 15) start at "20" and are rewritten for each year by PatchEquinoxRows.
inline constexpr HolidayTable kDefaultHolidayTable = {{
    {1948, -1, 1, {'0', '1'}, u"元日"},
    {1948, 1999, 1, {'1', '5'}, u"成人の日"},
    {2000, -1, 1, {'m', '2'}, u"成人の日"}, // Happy Monday law, 2000
    {1966, -1, 2, {'1', '1'}, u"建国記念の日"},
    {1948, -1, 3, {'2', '0'}, u"春分の日"},
    {1948, 1988, 4, {'2', '9'}, u"天皇誕生日"},
    {1989, 2006, 4, {'2', '9'}, u"みどりの日"},
    {2007, -1, 4, {'2', '9'}, u"昭和の日"},
    {1948, -1, 5, {'0', '3'}, u"憲法記念日"},
    {2007, -1, 5, {'0', '4'}, u"みどりの日"},
    {1948, -1, 5, {'0', '5'}, u"こどもの日"},
    {1996, 2002, 7, {'2', '0'}, u"海の日"},
    {2003, 2019, 7, {'m', '3'}, u"海の日"},
    {1966, 2002, 9, {'1', '5'}, u"敬老の日"},
    {2003, -1, 9, {'m', '3'}, u"敬老の日"},
    {1948, -1, 9, {'2', '0'}, u"秋分の日"},
    {1966, 1999, 10, {'1', '0'}, u"体育の日"},
    {2000, 2019, 10, {'m', '2'}, u"体育の日"},
    {1948, -1, 11, {'0', '3'}, u"文化の日"},
    {1948, -1, 11, {'2', '3'}, u"勤労感謝の日"},
    {1989, 2018, 12, {'2', '3'}, u"天皇誕生日"},
    {-1, -1, 13, {'0', '1'}, u"振替休日"},
    {-1, -1, 13, {'0', '2'}, u"国民の休日"},
    // 山の日 from 2016; moved for the Tokyo Olympics in 2020 and 2021.
    {2016, 2019, 8, {'1', '1'}, u"山の日"},
    {2020, 2020, 8, {'1', '0'}, u"山の日"},
    {2021, 2021, 8, {'0', '8'}, u"山の日"},
    {2022, -1, 8, {'1', '1'}, u"山の日"},
    // 海の日 and スポーツの日 (体育の日 renamed in 2020), also moved in 2020 and 2021.
    {2020, 2020, 7, {'2', '3'}, u"海の日"},
    {2021, 2021, 7, {'2', '2'}, u"海の日"},
    {2022, -1, 7, {'m', '3'}, u"海の日"},
    {2020, 2020, 7, {'2', '4'}, u"スポーツの日"},
    {2021, 2021, 7, {'2', '3'}, u"スポーツの日"},
    {2022, -1, 10, {'m', '2'}, u"スポーツの日"},
    // The Emperor's birthday since the accession of 2019 (none in 2019 itself).
    {2020, -1, 2, {'2', '3'}, u"天皇誕生日"},
    // One-off holidays by special law.
    {1989, 1989, 2, {'2', '4'}, u"大喪の礼"},
    {1990, 1990, 11, {'1', '2'}, u"即位礼正殿の儀"},
    {1993, 1993, 6, {'0', '9'}, u"結婚の儀"},
    {2019, 2019, 4, {'3', '0'}, u"国民の休日"},
    {2019, 2019, 5, {'0', '1'}, u"即位の日"},
    {2019, 2019, 10, {'2', '2'}, u"即位礼正殿の儀"},
}};

// The first row naming the date, or -1. occurrence is ((day - 1) / 7) + 1; column 0 = Sunday.
int FindHoliday(const HolidayTable& table, int year, int month, int day, int occurrence,
                int column);

// Day of March and of September of the equinox holidays, by the usual approximation formula.
int VernalEquinoxDay(int year);
int AutumnalEquinoxDay(int year);

// Rewrites the day codes of the rows named 春分の日 and 秋分の日 for the year.
void PatchEquinoxRows(HolidayTable& table, int year);

} // namespace tavrene
