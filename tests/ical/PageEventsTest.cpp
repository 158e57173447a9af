// The events a page shows: the occurrences of a month's days, one day's list in the order the
// cell shows it, and the calendar each came from.

#include "ical/PageEvents.h"

#include "ical/CalendarOccurrences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace tavrene::test {
namespace {

std::string Event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20270101T000000Z\r\n" + lines +
           "END:VEVENT\r\n";
}

UserCalendar Read(const std::string& events, const std::string& name) {
    const std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + events + "END:VCALENDAR\r\n";
    return ReadUserCalendarText(text, name, {});
}

class PageEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
        auto calendars = std::make_shared<ShownCalendars>();
        calendars->push_back(
            Read(Event("dentist", "DTSTART:20270303T093000\r\nDTEND:20270303T103000\r\n"
                                  "SUMMARY:歯医者\r\n") +
                     Event("dinner", "DTSTART:20270303T190000\r\nDTEND:20270303T210000\r\n"
                                     "SUMMARY:会食\r\n") +
                     // From the evening before the month into its first day.
                     Event("bus", "DTSTART:20270228T220000\r\nDTEND:20270301T060000\r\n"
                                  "SUMMARY:夜行バス\r\n") +
                     // Over the month's end: the page of March shows it on the 31st only.
                     Event("trip", "DTSTART;VALUE=DATE:20270331\r\nDTEND;VALUE=DATE:20270403\r\n"
                                   "SUMMARY:旅行\r\n"),
                 "work"));
        calendars->push_back(
            Read(Event("holiday", "DTSTART;VALUE=DATE:20270303\r\nSUMMARY:休み\r\n") +
                     Event("early", "DTSTART:20270303T070000\r\nDTEND:20270303T080000\r\n"
                                    "SUMMARY:朝\r\n"),
                 "home"));
        calendars_ = calendars;
    }

    static std::vector<std::string> Titles(const std::vector<const Occurrence*>& day) {
        std::vector<std::string> titles;
        for (const Occurrence* occurrence : day) {
            titles.push_back(occurrence->summary);
        }
        return titles;
    }

    std::shared_ptr<const ShownCalendars> calendars_;
};

TEST_F(PageEventsTest, MonthHoldsTheOccurrencesTouchingItsDaysOnly) {
    const PageEvents march = EventsOfMonth(calendars_, 2027, 3);
    EXPECT_EQ(march.firstDay, DayOfDate(2027, 3, 1));
    EXPECT_EQ(march.lastDay, DayOfDate(2027, 3, 31));
    EXPECT_EQ(march.occurrences.size(), 6u);
    EXPECT_EQ(march.calendars, calendars_);
    // February's page has the bus that leaves on its last evening, nothing of March.
    const PageEvents february = EventsOfMonth(calendars_, 2027, 2);
    ASSERT_EQ(february.occurrences.size(), 1u);
    EXPECT_EQ(february.occurrences[0].summary, "夜行バス");
}

TEST_F(PageEventsTest, DayListsAllDayFirstThenByStart) {
    const PageEvents march = EventsOfMonth(calendars_, 2027, 3);
    EXPECT_EQ(Titles(OccurrencesOnDay(march, DayOfDate(2027, 3, 3))),
              (std::vector<std::string>{"休み", "朝", "歯医者", "会食"}));
    // The bus began the day before, earlier than any event of the day, and still follows the
    // all-day ones; a multi-day event shows on each day of the month it touches.
    EXPECT_EQ(Titles(OccurrencesOnDay(march, DayOfDate(2027, 3, 1))),
              (std::vector<std::string>{"夜行バス"}));
    EXPECT_EQ(Titles(OccurrencesOnDay(march, DayOfDate(2027, 3, 31))),
              (std::vector<std::string>{"旅行"}));
    EXPECT_TRUE(OccurrencesOnDay(march, DayOfDate(2027, 3, 2)).empty());
    // Days outside the month are not the page's, even where an event touches them.
    EXPECT_TRUE(OccurrencesOnDay(march, DayOfDate(2027, 4, 1)).empty());
    EXPECT_TRUE(OccurrencesOnDay(march, DayOfDate(2027, 2, 28)).empty());
}

TEST_F(PageEventsTest, EachOccurrenceNamesItsCalendar) {
    const PageEvents march = EventsOfMonth(calendars_, 2027, 3);
    for (const Occurrence* occurrence : OccurrencesOnDay(march, DayOfDate(2027, 3, 3))) {
        const bool home = occurrence->summary == "休み" || occurrence->summary == "朝";
        EXPECT_EQ(CalendarOf(march, *occurrence).name, home ? "home" : "work")
            << occurrence->summary;
    }
}

TEST_F(PageEventsTest, NoCalendarsGiveAnEmptyMonth) {
    for (const std::shared_ptr<const ShownCalendars>& none :
         {std::shared_ptr<const ShownCalendars>(), std::make_shared<const ShownCalendars>()}) {
        const PageEvents events = EventsOfMonth(none, 2027, 3);
        EXPECT_TRUE(events.Empty());
        EXPECT_TRUE(OccurrencesOnDay(events, DayOfDate(2027, 3, 3)).empty());
    }
}

} // namespace
} // namespace tavrene::test
