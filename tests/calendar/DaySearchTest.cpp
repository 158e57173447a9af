// 日を探す: the worked questions against published lists and hand-reckoned days, and every
// answer over 1970-2050 against a second, plain reading of the model day by day.

#include "AlmanacFixture.h"

#include "calendar/Almanac.h"
#include "calendar/DaySearch.h"
#include "calendar/HolidayTable.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/MonthGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using namespace tavrene;
using namespace tavrene::test;

namespace {

// Bit 0 is Sunday and bit 6 Saturday; the holiday bit stands beside them, so a holiday on a
// Thursday fits too.
constexpr WeekdaySet kWeekend = 1u << 0 | 1u << 6 | kHolidayBit;
// Used as shift counts for the bits of a query's rokuyo mask, so they must keep step with the
// order of the names.
constexpr int kTaian = 0, kButsumetsu = 5; // RokuyoNames

SenjitsuSet Bits(std::initializer_list<Senjitsu> kinds) {
    SenjitsuSet set = 0;
    for (const Senjitsu kind : kinds) {
        set |= SenjitsuBit(kind);
    }
    return set;
}

// Both ends are included. The other conditions keep their defaults, which let every day through,
// so a test sets only what it narrows.
DayQuery YearQuery(int year) {
    DayQuery query;
    query.firstDay = DayNumber(year, 1, 1);
    query.lastDay = DayNumber(year, 12, 31);
    return query;
}

// Keeps the order of the search, so comparing the result with a sorted list checks the order too.
std::vector<int> DayNumbers(const std::vector<FoundDay>& days) {
    std::vector<int> numbers;
    for (const FoundDay& day : days) {
        numbers.push_back(day.dayNumber);
    }
    return numbers;
}

// Turns UTF-16 into UTF-8 so that found texts compare with narrow literals and print readably on
// failure.
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            // Joins a surrogate pair and steps past its second half: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: 日, U+65E5, becomes E6 97 A5.
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

// The calendar maker's 2026 lists (AlmanacFixture.h) answer two of the questions directly.
TEST(DaySearch, WorkedQuestionsOf2026) {
    DayQuery best = YearQuery(2026);
    // One group with two bits asks for both kinds on the same day.
    best.senjitsu = {Bits({Senjitsu::Ichiryumanbai, Senjitsu::Tensha})};
    std::vector<int> both;
    const std::vector<int> tensha = PublishedTensha2026();
    const std::vector<int> ichiryumanbai = PublishedIchiryumanbai2026();
    // The set algorithms need both lists in ascending order and leave their result ascending, as
    // the search's answer is.
    std::set_intersection(tensha.begin(), tensha.end(), ichiryumanbai.begin(), ichiryumanbai.end(),
                          std::back_inserter(both));
    // One inner list per month: 5 March, 19 July, 1 October and 16 December. Asserted first, so
    // that the search is compared with a list already known to be right.
    ASSERT_EQ(both, DaysOf(2026, {{}, {}, {5}, {}, {}, {}, {19}, {}, {}, {1}, {}, {16}}));
    EXPECT_EQ(DayNumbers(FindDays(best)), both);

    DayQuery opening = YearQuery(2026);
    opening.senjitsu = {Bits({Senjitsu::Ichiryumanbai})};
    // A day is dropped as soon as it shares one bit with this set.
    opening.notSenjitsu = Bits({Senjitsu::Fujoju});
    std::vector<int> withoutFujoju;
    const std::vector<int> fujoju = PublishedIchiryumanbaiFujoju2026();
    std::set_difference(ichiryumanbai.begin(), ichiryumanbai.end(), fujoju.begin(), fujoju.end(),
                        std::back_inserter(withoutFujoju));
    EXPECT_EQ(DayNumbers(FindDays(opening)), withoutFujoju);

    // "Either, or": the two lists joined, each day once.
    DayQuery either = YearQuery(2026);
    // Two groups of one bit each are alternatives, unlike the single group of two bits in the
    // first question.
    either.senjitsu = {Bits({Senjitsu::Tensha}), Bits({Senjitsu::Ichiryumanbai})};
    std::vector<int> joined;
    std::set_union(tensha.begin(), tensha.end(), ichiryumanbai.begin(), ichiryumanbai.end(),
                   std::back_inserter(joined));
    EXPECT_EQ(DayNumbers(FindDays(either)), joined);
}

// 大安 on a Saturday, a Sunday or a holiday, reckoned by hand: 旧暦 12月 begins on 8 January
// 2027 and 1月 on 7 February (the new moons, LunisolarCalendarTest), and 大安 is the day whose
// month and day add up to a multiple of six.
TEST(DaySearch, WeddingDaysEarly2027) {
    DayQuery wedding;
    wedding.firstDay = DayNumber(2027, 1, 8);
    wedding.lastDay = DayNumber(2027, 3, 7); // 旧暦 1月29日
    wedding.weekdays = kWeekend;
    // 12月 has 大安 on its days 6, 12, 18, 24 and 30, which are 13, 19, 25 and 31 January and 6
    // February; 1月 has it on days 5, 11, 17, 23 and 29, which are 11, 17 and 23 February and 1 and
    // 7 March. Only the weekend days and the two holidays among these ten remain.
    wedding.rokuyo = 1u << kTaian;
    std::vector<std::string> lines;
    for (const FoundDay& day : FindDays(wedding)) {
        // The text also names 選日 that the query did not ask for, so the expected lines carry them.
        lines.push_back(Utf8(FoundDayText(day, wedding)));
    }
    // The dates, the 大安 and the holidays by hand; the 選日 are the almanac's (SenjitsuTest).
    const std::vector<std::string> expected = {
        "2027年1月31日(日) 大安",
        "2027年2月6日(土) 大安 不成就日", // 旧暦 12月30日: 6, 14, 22, 30
        "2027年2月11日(木) 大安 八専 建国記念の日",
        "2027年2月23日(火) 大安 天皇誕生日",
        "2027年3月7日(日) 大安 一粒万倍日 十方暮",
    };
    EXPECT_EQ(lines, expected);
}

// The span is clipped to the calendar's days; a span that ends before it starts is empty.
TEST(DaySearch, Spans) {
    DayQuery query;
    query.firstDay = DayNumber(2024, 2, 15);
    query.lastDay = DayNumber(2024, 3, 10);
    const std::vector<FoundDay> days = FindDays(query);
    ASSERT_EQ(days.size(), 25u); // 15-29 February of a leap year, 1-10 March
    EXPECT_EQ(days.front().dayNumber, query.firstDay);
    EXPECT_EQ(days.back().dayNumber, query.lastDay);

    // Starts before 1970, so only the first three days of January 1970 are left.
    query.firstDay = DayNumber(1969, 12, 1);
    query.lastDay = DayNumber(1970, 1, 3);
    EXPECT_EQ(DayNumbers(FindDays(query)), DaysOf(1970, {{1, 2, 3}}));
    query.firstDay = DayNumber(2050, 12, 30);
    query.lastDay = DayNumber(2051, 1, 31);
    EXPECT_EQ(DayNumbers(FindDays(query)),
              DaysOf(2050, {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {30, 31}}));
    // The end is one day before the start.
    query.firstDay = DayNumber(2027, 5, 2);
    query.lastDay = DayNumber(2027, 5, 1);
    EXPECT_TRUE(FindDays(query).empty());
}

namespace {

// Every day of 1970-2050 read plainly: one day number at a time through the almanac's own
// look-up for a single day, the 旧暦 date's 六曜, and the month grid's holidays.
struct PlainDay {
    int dayNumber;
    // 0 for Sunday to 6 for Saturday, the bit position in a WeekdaySet.
    int weekday;
    int rokuyo;
    SenjitsuSet senjitsu;
    int choku;
    int shuku;
    // Empty on a day that is no holiday.
    std::u16string_view holiday;
};

// Built on the first call and kept, so the query cases share one walk over the 81 years and
// pointers to its elements stay valid.
const std::vector<PlainDay>& PlainDays() {
    static const std::vector<PlainDay> days = [] {
        std::vector<PlainDay> all;
        HolidayTable table = kDefaultHolidayTable;
        MonthGrid grid;
        for (int number = kFirstDay; number <= kLastDay; ++number) {
            const std::string text = DateText(number);
            // The text has the year at offset 0, the month at 5 and the day at 8.
            const int year = std::stoi(text.substr(0, 4));
            const int month = std::stoi(text.substr(5, 2));
            const int day = std::stoi(text.substr(8, 2));
            // A month is built once and then read for each of its days. The equinox rows are
            // patched for the year before the build, which reads them.
            if (grid.year != year || grid.month != month) {
                PatchEquinoxRows(table, year);
                BuildMonth(grid, table, year, month);
            }
            // firstWeekday counts from 1 for Sunday, so day 1 sits in cell firstWeekday - 1. In a
            // month starting on a Thursday, 5 - 2 + 1 = 4.
            const DayCell& cell = grid.cells[static_cast<std::size_t>(grid.firstWeekday - 2 + day)];
            const AlmanacDay almanac = AlmanacDayOf(number, {});
            // WeekdayNumber counts from 1, hence the minus one. The holiday's name may come from
            // the default table because patching changes day codes only.
            all.push_back(
                {number, WeekdayNumber(year, month, day) - 1, RokuyoIndex(LunarDateOf(number)),
                 almanac.senjitsu, almanac.choku, almanac.shuku,
                 cell.holidayIndex < 0
                     ? std::u16string_view()
                     : kDefaultHolidayTable[static_cast<std::size_t>(cell.holidayIndex)].name});
        }
        return all;
    }();
    return days;
}

// The groups of conditions must all hold. Within the weekday group a set weekday bit or the
// holiday bit on a holiday is enough.
bool PlainFits(const DayQuery& q, const PlainDay& d) {
    const bool weekday =
        ((q.weekdays >> d.weekday) & 1) != 0 || (!d.holiday.empty() && (q.weekdays & kHolidayBit));
    // No groups means no condition; otherwise this stays false until one group fits.
    bool senjitsu = q.senjitsu.empty();
    for (const SenjitsuSet all : q.senjitsu) {
        // A group fits only if the day has all of its bits: for group 011, a day with 001 fails
        // and one with 111 passes.
        senjitsu = senjitsu || (d.senjitsu & all) == all;
    }
    // An empty mask for 六曜, 直 or 宿 fits no day, whereas an empty notSenjitsu excludes none.
    return weekday && ((q.rokuyo >> d.rokuyo) & 1) != 0 && senjitsu &&
           (d.senjitsu & q.notSenjitsu) == 0 && ((q.choku >> d.choku) & 1) != 0 &&
           ((q.shuku >> d.shuku) & 1) != 0;
}

} // namespace

TEST(DaySearch, EveryDayOf1970To2050AgainstAPlainReading) {
    struct Case {
        const char* name;
        DayQuery query;
    };
    // Takes every condition as an argument, so no case leans on a default; the span is the whole
    // calendar.
    const auto query = [](WeekdaySet weekdays, RokuyoSet rokuyo, std::vector<SenjitsuSet> senjitsu,
                          SenjitsuSet notSenjitsu, ChokuSet choku, ShukuSet shuku) {
        DayQuery q;
        q.firstDay = kFirstDay;
        q.lastDay = kLastDay;
        q.weekdays = weekdays;
        q.rokuyo = rokuyo;
        q.senjitsu = std::move(senjitsu);
        q.notSenjitsu = notSenjitsu;
        q.choku = choku;
        q.shuku = shuku;
        return q;
    };
    const Case cases[] = {
        {"every day", query(kAnyWeekday, kAnyRokuyo, {}, 0, kAnyChoku, kAnyShuku)},
        {"wedding", query(kWeekend, 1u << kTaian, {}, 0, kAnyChoku, kAnyShuku)},
        {"opening", query(kAnyWeekday, kAnyRokuyo, {Bits({Senjitsu::Ichiryumanbai})},
                          Bits({Senjitsu::Fujoju}), kAnyChoku, kAnyShuku)},
        {"best", query(kAnyWeekday, kAnyRokuyo, {Bits({Senjitsu::Ichiryumanbai, Senjitsu::Tensha})},
                       0, kAnyChoku, kAnyShuku)},
        {"moving", query(kWeekend, kAnyRokuyo & ~(1u << kButsumetsu), {},
                         Bits({Senjitsu::Sanrinbo}), kAnyChoku, kAnyShuku)},
        {"holidays only", query(kHolidayBit, kAnyRokuyo, {}, 0, kAnyChoku, kAnyShuku)},
        {"every group",
         query(1u << 1 | kHolidayBit, 1u << 2 | 1u << 3,
               {Bits({Senjitsu::Ichiryumanbai, Senjitsu::Tensha}), Bits({Senjitsu::Mino})},
               Bits({Senjitsu::Hassen, Senjitsu::Sanrinbo}), 1u << 0 | 1u << 2 | 1u << 8,
               1u << 0 | 1u << 8 | 1u << 11 | 1u << 27)},
        {"nothing can fit", query(kAnyWeekday, 0, {}, 0, kAnyChoku, kAnyShuku)},
    };
    for (const Case& c : cases) {
        const std::vector<FoundDay> found = FindDays(c.query);
        // Pointers into the static list, so no day is copied.
        std::vector<const PlainDay*> expected;
        for (const PlainDay& day : PlainDays()) {
            if (PlainFits(c.query, day)) {
                expected.push_back(&day);
            }
        }
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(found.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const FoundDay& f = found[i];
            const PlainDay& p = *expected[i];
            ASSERT_EQ(f.dayNumber, p.dayNumber) << c.name;
            // Compares what the search reports, not just which days it picks; one combined check
            // keeps the message to the case and date.
            ASSERT_TRUE(f.weekday == p.weekday && f.rokuyo == p.rokuyo &&
                        f.senjitsu == p.senjitsu && f.choku == p.choku && f.shuku == p.shuku &&
                        f.holiday == p.holiday)
                << c.name << ' ' << DateText(f.dayNumber);
            ASSERT_EQ(DayNumber(f.year, f.month, f.day), f.dayNumber) << c.name;
        }
        // Two empty answers would agree without testing anything, so each case must find a day,
        // except the one whose 六曜 mask is empty.
        if (c.query.rokuyo != 0) {
            EXPECT_FALSE(found.empty()) << c.name;
        }
    }
}
