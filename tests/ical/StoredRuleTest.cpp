// Rules kept compact: libical's struct comes back the same, and a rule's RSCALE outlives the
// file it was read from.
#include "ical/StoredRule.h"
#include "ical/CalendarOccurrences.h"
#include "ical/UserCalendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tavrene {
namespace {

std::string Text(icalrecurrencetype rule) {
    return icalrecurrencetype_as_string(&rule);
}

TEST(StoredRule, GivesBackTheRuleAsRead) {
    std::string everyDay = "FREQ=YEARLY;BYDAY=";
    for (int week = 1; week <= 53; ++week) {
        everyDay += (week > 1 ? "," : "") + std::to_string(week) + "MO";
    }
    const std::string rules[] = {
        "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR;WKST=SU",
        "FREQ=MONTHLY;COUNT=10;BYDAY=-1FR;BYMONTH=1,4,7,10",
        "FREQ=YEARLY;UNTIL=20301231T235959Z;BYWEEKNO=1,53;BYDAY=MO,SU",
        "FREQ=MONTHLY;BYMONTHDAY=1,15,-1;BYSETPOS=1,-1",
        "FREQ=DAILY;BYHOUR=9,17;BYMINUTE=0,30;BYSECOND=0,59",
        "FREQ=YEARLY;BYYEARDAY=1,100,-1",
        "RSCALE=GREGORIAN;FREQ=YEARLY;BYMONTHDAY=29;BYMONTH=2;SKIP=FORWARD",
        everyDay,
    };
    for (const std::string& text : rules) {
        icalrecurrencetype read = icalrecurrencetype_from_string(text.c_str());
        ASSERT_NE(read.freq, ICAL_NO_RECURRENCE) << text;
        const StoredRule stored(read);
        EXPECT_EQ(Text(stored.rule()), Text(read)) << text;
        // The parsed rule's own copy of its RSCALE is the caller's.
        std::free(read.rscale);
    }
}

// The RSCALE text of a rule read from a file belongs to the file's parse, gone after reading.
TEST(StoredRule, ALeapDayRuleInAnotherScaleExpandsAfterTheFileIsGone) {
    const std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:leap\r\n"
        "DTSTAMP:20240101T000000Z\r\nDTSTART;VALUE=DATE:20240229\r\nSUMMARY:leap\r\n"
        "RRULE:RSCALE=GREGORIAN;FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;SKIP=FORWARD\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const std::vector<UserCalendar> calendars = {ReadUserCalendarText(text, "leap", {})};
    const std::vector<Occurrence> shown =
        OccurrencesInDays(calendars, DayOfDate(2025, 2, 1), DayOfDate(2028, 3, 31));
    std::vector<std::int64_t> days;
    for (const Occurrence& occurrence : shown) {
        days.push_back(DayOfWallSecond(occurrence.start));
    }
    // Skipped forward to 1 March in the common years.
    EXPECT_EQ(days, (std::vector<std::int64_t>{DayOfDate(2025, 3, 1), DayOfDate(2026, 3, 1),
                                               DayOfDate(2027, 3, 1), DayOfDate(2028, 2, 29)}));
}

} // namespace
} // namespace tavrene
