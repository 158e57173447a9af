/*
 * Searches a span of days month by month for those that fit a query, and writes a found day as
 * text. FindDays clips the span, then for each month builds the grid, builds the almanac from that
 * grid and hands both to FindInMonth, which copies each day into a FoundDay and keeps it if Fits
 * agrees. The grid, almanac and holiday table are reused from month to month, with the table's
 * equinox rows rewritten whenever the year changes.
 */
#include "calendar/DaySearch.h"

#include "calendar/Almanac.h"
#include "calendar/Choku.h"
#include "calendar/DayNumber.h"
#include "calendar/EraText.h"
#include "calendar/HolidayTable.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/MonthGrid.h"
#include "calendar/Shuku.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace tavrene {

const int kFirstSearchDay = DayNumber(1970, 1, 1);
const int kLastSearchDay = DayNumber(2050, 12, 31);

const std::array<std::u16string_view, 7> WeekdayNames = {u"日", u"月", u"火", u"水",
                                                         u"木", u"金", u"土"};

namespace {

// The inverse of DayNumber: 25569 gives 1 January 1970.
std::chrono::year_month_day DateOf(int dayNumber) {
    using namespace std::chrono;
    constexpr sys_days epoch = year{1899} / December / 30; // day number 0
    return year_month_day(epoch + days(dayNumber));
}

// A negative index means the value is absent, so such a day fails even when the query's set has
// every bit.
bool HasBit(unsigned set, int index) {
    return index >= 0 && (set >> index & 1u) != 0;
}

bool FitsSenjitsu(const DayQuery& query, SenjitsuSet senjitsu) {
    if ((senjitsu & query.notSenjitsu) != 0) {
        return false;
    }
    if (query.senjitsu.empty()) {
        return true;
    }
    // One listed set is enough, but all its bits must be present: a day with bits 0 and 2 fits the
    // set 0b101 and not 0b011.
    return std::any_of(query.senjitsu.begin(), query.senjitsu.end(),
                       [senjitsu](SenjitsuSet all) { return (senjitsu & all) == all; });
}

bool Fits(const DayQuery& query, const FoundDay& day) {
    // A holiday fits through either its weekday or kHolidayBit, so a query for that bit alone
    // finds a holiday on a Wednesday.
    const bool weekday = HasBit(query.weekdays, day.weekday) ||
                         (!day.holiday.empty() && (query.weekdays & kHolidayBit) != 0);
    return weekday && HasBit(query.rokuyo, day.rokuyo) && HasBit(query.choku, day.choku) &&
           HasBit(query.shuku, day.shuku) && FitsSenjitsu(query, day.senjitsu);
}

// The days of one month within [first, last] that fit, from its grid and its almanac.
void FindInMonth(const DayQuery& query, const MonthGrid& grid, const AlmanacMonth& almanac,
                 int first, int last, std::vector<FoundDay>& found) {
    const int firstOfMonth = DayNumber(grid.year, grid.month, 1);
    // Offsets from the 1st: a span starting on the 10th gives from = 9, and one ending later than
    // this month is cut at its last day.
    const int from = std::max(first - firstOfMonth, 0);
    const int to = std::min(last - firstOfMonth, grid.daysInMonth - 1);
    for (int i = from; i <= to; ++i) {
        const DayCell& cell = grid.cells[static_cast<std::size_t>(grid.firstWeekday - 1 + i)];
        const AlmanacDay& almanacDay = almanac.days[static_cast<std::size_t>(i)];
        FoundDay day;
        day.dayNumber = firstOfMonth + i;
        day.year = grid.year;
        day.month = grid.month;
        day.day = cell.day;
        day.weekday = (cell.flags & 7) - 1;
        day.rokuyo = cell.rokuyoIndex;
        day.senjitsu = almanacDay.senjitsu;
        day.choku = almanacDay.choku;
        day.shuku = almanacDay.shuku;
        if (cell.holidayIndex >= 0) {
            // Patching changes day codes and not names, so the row number finds the same name in
            // the constant table.
            day.holiday = kDefaultHolidayTable[static_cast<std::size_t>(cell.holidayIndex)].name;
        }
        if (Fits(query, day)) {
            found.push_back(day);
        }
    }
}

} // namespace

std::vector<FoundDay> FindDays(const DayQuery& query) {
    std::vector<FoundDay> found;
    const int first = std::max(query.firstDay, kFirstSearchDay);
    const int last = std::min(query.lastDay, kLastSearchDay);
    if (first > last) {
        return found;
    }
    const std::chrono::year_month_day start = DateOf(first);
    int year = static_cast<int>(start.year());
    int month = static_cast<int>(static_cast<unsigned>(start.month()));
    HolidayTable table = kDefaultHolidayTable;
    PatchEquinoxRows(table, year);
    MonthGrid grid;
    AlmanacMonth almanac;
    while (DayNumber(year, month, 1) <= last) {
        BuildMonth(grid, table, year, month);
        // Default rules suffice because the shanichiTie choice affects the 雑節, which the search
        // does not read.
        BuildAlmanacMonth(almanac, grid, year, month, {});
        FindInMonth(query, grid, almanac, first, last, found);
        if (++month > 12) {
            month = 1;
            ++year;
            PatchEquinoxRows(table, year);
        }
    }
    return found;
}

std::u16string_view WeekdayName(int weekday) {
    // The second remainder brings negatives into range: -1 becomes 6, 土.
    return WeekdayNames[static_cast<std::size_t>(((weekday % 7) + 7) % 7)];
}

std::u16string FoundDayText(const FoundDay& day, const DayQuery& query) {
    std::u16string text = DecimalText(day.year) + u"年" + DecimalText(day.month) + u"月" +
                          DecimalText(day.day) + u"日(" + std::u16string(WeekdayName(day.weekday)) +
                          u")";
    const auto add = [&text](std::u16string_view item) {
        text += u' ';
        text += item;
    };
    if (day.rokuyo >= 0) {
        add(RokuyoNames[static_cast<std::size_t>(day.rokuyo)]);
    }
    for (int kind = 0; kind < kSenjitsuCount; ++kind) {
        if (HasBit(day.senjitsu, kind)) {
            add(SenjitsuNames[static_cast<std::size_t>(kind)]);
        }
    }
    // The full set means the query did not narrow by 直, so the name is left out.
    if (query.choku != kAnyChoku && day.choku >= 0) {
        add(ChokuNames[static_cast<std::size_t>(day.choku)]);
    }
    if (query.shuku != kAnyShuku && day.shuku >= 0) {
        add(ShukuNames[static_cast<std::size_t>(day.shuku)]);
    }
    if (!day.holiday.empty()) {
        add(day.holiday);
    }
    return text;
}

} // namespace tavrene
