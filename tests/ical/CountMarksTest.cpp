// A rule with COUNT resumed at the instance marked before a span gives what a walk from DTSTART
// gives, over rules of every kind and spans near and far from their start and across the end
// of a count.

#include "ical/CalendarOccurrences.h"
#include "ical/EventStore.h"
#include "ical/UserCalendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

namespace tavrene::test {
namespace {

std::string Series(int n, const std::string& start, const std::string& rule,
                   const std::string& more = "") {
    return "BEGIN:VEVENT\r\nUID:s" + std::to_string(n) +
           "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:s" + std::to_string(n) + "\r\n" + start +
           "\r\nDURATION:PT1H\r\nRRULE:" + rule + "\r\n" + more + "END:VEVENT\r\n";
}

auto Fields(const Occurrence& o) {
    return std::tie(o.start, o.end, o.allDay, o.summary);
}

TEST(CountMarksTest, ResumingAtAMarkGivesWhatWalkingFromTheStartGives) {
    setenv("TZ", "Asia/Tokyo", 1);
    std::string body;
    int n = 0;
    for (const char* start :
         {"DTSTART:19900105T090000", "DTSTART;TZID=America/New_York:19900105T233000",
          "DTSTART;VALUE=DATE:19900131", "DTSTART:19900105T090000Z"}) {
        for (const char* rule :
             {"FREQ=DAILY;COUNT=15000", "FREQ=DAILY;INTERVAL=3;COUNT=9000",
              "FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=6000", "FREQ=WEEKLY;INTERVAL=2;COUNT=1500",
              "FREQ=MONTHLY;BYMONTHDAY=31;COUNT=400", "FREQ=MONTHLY;BYDAY=-1FR;COUNT=700",
              "FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=2,-1;COUNT=1000",
              "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;COUNT=300", "FREQ=HOURLY;INTERVAL=7;COUNT=5000",
              "FREQ=DAILY;COUNT=300"}) {
            body +=
                Series(++n, start, rule, "EXDATE:20270310T090000\r\nRDATE;VALUE=DATE:20270401\r\n");
        }
    }
    // Two rules in one series: each keeps its own marks.
    body += Series(++n, "DTSTART:19950101T080000",
                   "FREQ=DAILY;COUNT=12000\r\nRRULE:FREQ=WEEKLY;BYDAY=SA;COUNT=3000");
    const std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + body + "END:VCALENDAR\r\n";
    const UserCalendar calendar = ReadUserCalendarText(text, "counts", ReadOptions{});
    ASSERT_EQ(calendar.eventCount, n);
    std::size_t marks = 0;
    for (const EventSeries& series : calendar.events->series) {
        for (const std::vector<CountMark>& rule : series.countMarks) {
            marks += rule.size();
        }
    }
    ASSERT_GT(marks, 100u); // the comparison below compares something

    const std::tuple<int, int, int> months[] = {
        {1990, 1, 1}, {1990, 2, 1}, {1995, 6, 1}, {2000, 2, 1}, {2008, 12, 2},
        {2024, 2, 1}, {2027, 3, 2}, {2044, 7, 1}, {2031, 1, 1}, {2012, 1, 60},
    };
    std::vector<std::vector<Occurrence>> marked;
    for (const auto& [year, month, length] : months) {
        const std::int64_t first = DayOfDate(year, month, 1);
        marked.push_back(OccurrencesInDays({calendar}, first, first + 31 * length - 1));
    }
    // The same calendar walked from each DTSTART: the only reference to its store is ours.
    for (EventSeries& series : const_cast<EventStore&>(*calendar.events).series) {
        series.countMarks.clear();
    }
    std::size_t compared = 0;
    for (std::size_t i = 0; i < std::size(months); ++i) {
        const auto& [year, month, length] = months[i];
        const std::int64_t first = DayOfDate(year, month, 1);
        const std::vector<Occurrence> walked =
            OccurrencesInDays({calendar}, first, first + 31 * length - 1);
        ASSERT_EQ(marked[i].size(), walked.size()) << year << "-" << month;
        for (std::size_t k = 0; k < walked.size(); ++k) {
            EXPECT_EQ(Fields(marked[i][k]), Fields(walked[k])) << year << "-" << month << " " << k;
        }
        compared += walked.size();
    }
    EXPECT_GT(compared, 1000u);
}

} // namespace
} // namespace tavrene::test
