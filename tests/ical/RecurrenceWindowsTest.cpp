// Recurrences a month window must show as the whole series gives them: rules with BYWEEKNO and
// weekly BYSETPOS, a time the zone skips, THISANDFUTURE overrides and starts centuries back.

#include "ical/CalendarOccurrences.h"
#include "ical/UserCalendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace tavrene::test {
namespace {

// Wraps finished components in the smallest calendar the reader takes. The body has to end with
// its own CRLF, because END:VCALENDAR is appended straight after it; an empty body gives a
// calendar without events.
std::string Calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// The property lines must each end in CRLF, the last one too, or END:VEVENT would join the last
// property's value. Calling it twice with one UID is deliberate in places: an event with a
// RECURRENCE-ID then becomes an override of the other.
std::string Event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines +
           "END:VEVENT\r\n";
}

// "2026-03-08T02:30 summary", or the date alone for an all-day occurrence.
std::string Line(const Occurrence& o) {
    using namespace std::chrono;
    // The day number counts from 1970-01-01, which is what sys_days expects, so the chrono
    // calendar turns it into a date without going through the C library or a time zone.
    const year_month_day date{sys_days{days{DayOfWallSecond(o.start)}}};
    // What is left after taking off the whole days is the second within the local day: 02:30
    // leaves 9000, which prints as 9000 / 3600 = 2 and 9000 / 60 % 60 = 30.
    const std::int64_t second = o.start - DayOfWallSecond(o.start) * kSecondsPerDay;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    std::string line = text;
    // An all-day occurrence gets no time, so an expected "2026-01-04 w" also checks that the
    // occurrence was read as all-day; one starting at midnight would print T00:00.
    if (!o.allDay) {
        std::snprintf(text, sizeof text, "T%02d:%02d", static_cast<int>(second / 3600),
                      static_cast<int>(second / 60 % 60));
        line += text;
    }
    return line + " " + o.summary;
}

// Keeps the order it is given, so comparing two of these lists checks the order of the occurrences
// as well as their dates and summaries.
std::vector<std::string> Lines(const std::vector<Occurrence>& occurrences) {
    std::vector<std::string> lines;
    for (const Occurrence& o : occurrences) {
        lines.push_back(Line(o));
    }
    return lines;
}

// Reads the body afresh and expands it over the days firstDay to lastDay of one month, both
// included. The times come out on the local clock, so TZ has to be set before the call. The report
// may be null when a test doesn't care about limits.
std::vector<std::string> Shown(const std::string& body, int year, int month, int firstDay,
                               int lastDay, const ExpansionLimits& limits = {},
                               ExpansionReport* report = nullptr) {
    const UserCalendar calendar = ReadUserCalendarText(Calendar(body), "c", ReadOptions{});
    return Lines(OccurrencesInDays({calendar}, DayOfDate(year, month, firstDay),
                                   DayOfDate(year, month, lastDay), limits, report));
}

// The zone is process-wide state. Setting it before each test also undoes a change made by an
// earlier one, such as the test that switches to New York. Tokyo has no daylight saving, so
// expected local times don't shift over the year.
class RecurrenceWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
    }
};

// A rule of random parts, each a plausible one for its frequency.
std::string RandomRule(std::mt19937& random) {
    // Gives 0 to n - 1. Every draw advances the one generator, so adding, dropping or reordering a
    // draw changes the rules that come after it.
    const auto pick = [&random](int n) { return static_cast<int>(random() % unsigned(n)); };
    const char* weekdays[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    // One to n comma-separated values from the range from to from + span - 1, where a third are
    // negated on average if negative is set. someOf(3, 1, 53, true) may give "12,-1,53". Values
    // can repeat, and zero can't come up because the callers start at 1.
    const auto someOf = [&](int n, int from, int span, bool negative) {
        std::string values;
        for (int i = 0, count = 1 + pick(n); i < count; ++i) {
            const int value = from + pick(span);
            values += (i ? "," : "") + std::to_string(negative && pick(3) == 0 ? -value : value);
        }
        return values;
    };
    // One to three plain weekdays, possibly the same one twice and in no particular order, so the
    // expansion can't rely on a sorted BYDAY.
    const auto days = [&] {
        std::string values;
        for (int i = 0, count = 1 + pick(3); i < count; ++i) {
            values += (i ? "," : "") + std::string(weekdays[pick(7)]);
        }
        return values;
    };
    std::string rule;
    // Four families with equal chances. The parts inside a family are chosen to interact, since
    // week numbers, set positions and month days depend on where their year, week or month begins,
    // which is what a start in mid-series can get wrong.
    switch (pick(4)) {
    case 0:
        rule = "FREQ=YEARLY;BYWEEKNO=" + someOf(3, 1, 53, true);
        // One rule in four keeps BYWEEKNO alone, which stands for the whole week and not for a
        // single weekday.
        if (pick(4) != 0) {
            rule += ";BYDAY=" + days();
        }
        if (pick(4) == 0) {
            rule += ";BYMONTH=" + someOf(2, 1, 12, false);
        }
        break;
    case 1:
        // The position may exceed the number of weekdays drawn, as in BYDAY=MO;BYSETPOS=3. Such a
        // week's set yields nothing, and the expansion has to pass over it and go on.
        rule = "FREQ=WEEKLY;BYDAY=" + days() + ";BYSETPOS=" + someOf(2, 1, 3, true);
        break;
    case 2:
        // Either a position within the month's matching weekdays or a crossing of both parts, as
        // BYDAY=FR;BYMONTHDAY=13 gives only Fridays that fall on the 13th.
        rule = "FREQ=MONTHLY;BYDAY=" + days() +
               (pick(2) ? ";BYSETPOS=" + someOf(2, 1, 5, true)
                        : ";BYMONTHDAY=" + someOf(3, 1, 31, true));
        break;
    default:
        rule =
            "FREQ=YEARLY;" + (pick(2) ? "BYYEARDAY=" + someOf(3, 1, 366, true)
                                      : "BYMONTH=" + someOf(2, 1, 12, false) + ";BYDAY=" + days());
        break;
    }
    // An interval of 2 or 3 makes the phase matter: a start near the window must land on a period
    // that is a whole number of intervals from DTSTART's own.
    if (pick(3) == 0) {
        rule += ";INTERVAL=" + std::to_string(2 + pick(2));
    }
    // Another first day of the week moves the borders of weeks, and with them week numbers, set
    // positions and which weeks an interval skips.
    if (pick(4) == 0) {
        rule += std::string(";WKST=") + weekdays[pick(7)];
    }
    return rule;
}

// Uses the expansion as its own reference. All rules are expanded once over seven years, then each
// month of 2027 and 2028 is expanded alone and must equal the part of the long list that falls
// into it.
TEST_F(RecurrenceWindowsTest, EachMonthShowsWhatTheWholeSeriesGivesIt) {
    std::mt19937 random(20260101);
    std::string body;
    std::vector<std::string> rules;
    for (int n = 0; n < 240; ++n) {
        char start[96];
        // Stopping at 28 keeps the date valid in every month, February included. The start years
        // run from 2022 to 2026, so each series has begun before the first month compared.
        const int day = 1 + static_cast<int>(random() % 28);
        const int month = 1 + static_cast<int>(random() % 12);
        const int year = 2022 + static_cast<int>(random() % 5);
        // All-day, floating, and in a zone with DST whose evening is Tokyo's next morning.
        if (n % 3 == 0) {
            std::snprintf(start, sizeof start, "DTSTART;VALUE=DATE:%04d%02d%02d", year, month, day);
        } else {
            std::snprintf(start, sizeof start, "DTSTART%s:%04d%02d%02dT%s\r\nDURATION:PT1H",
                          n % 3 == 1 ? "" : ";TZID=America/New_York", year, month, day,
                          n % 3 == 1 ? "090000" : "213000");
        }
        rules.push_back(RandomRule(random));
        // Each event has its own UID, so none is taken for another copy of a series. The summary
        // is the rule's index, which lets a differing line be traced back to its rule.
        body += Event("r" + std::to_string(n), std::string(start) + "\r\nRRULE:" + rules.back() +
                                                   "\r\nSUMMARY:" + std::to_string(n) + "\r\n");
    }
    const UserCalendar calendar = ReadUserCalendarText(Calendar(body), "random", ReadOptions{});
    // If the reader skipped an event, both sides of the comparison would lack it and still agree,
    // so every rule must have been read before comparing.
    ASSERT_EQ(calendar.eventCount, 240);
    // From before every DTSTART: libical's iterator is never started mid-series.
    const std::vector<Occurrence> whole =
        OccurrencesInDays({calendar}, DayOfDate(2022, 1, 1), DayOfDate(2028, 12, 31));
    std::size_t compared = 0;
    for (int year = 2027; year <= 2028; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const std::int64_t first = DayOfDate(year, month, 1);
            // The last day is the day before the next month's first. For December 2027, month / 12
            // is 1 and month % 12 + 1 is 1, giving 2028-01-01 less one day; in the other months
            // the year stays as it is.
            const std::int64_t last = DayOfDate(year + month / 12, month % 12 + 1, 1) - 1;
            std::vector<std::string> expected;
            for (const Occurrence& o : whole) {
                // The first day is enough to assign an occurrence to a month. The timed ones last
                // an hour from 09:00, or from 10:30 or 11:30 in Tokyo for New York's 21:30, and
                // the all-day ones cover one date, so none crosses into another month.
                if (FirstDayOf(o) >= first && FirstDayOf(o) <= last) {
                    expected.push_back(Line(o));
                }
            }
            const std::vector<std::string> shown =
                Lines(OccurrencesInDays({calendar}, first, last));
            if (shown != expected) {
                // Name the rules that differ.
                for (std::size_t n = 0; n < rules.size(); ++n) {
                    // The leading space keeps the indexes apart: " 7" is not the end of a line
                    // whose summary is 17.
                    const std::string tail = " " + std::to_string(n);
                    const auto of = [&tail](const std::vector<std::string>& lines) {
                        std::vector<std::string> out;
                        for (const std::string& line : lines) {
                            if (line.ends_with(tail)) {
                                out.push_back(line);
                            }
                        }
                        return out;
                    };
                    EXPECT_EQ(of(shown), of(expected)) << year << "-" << month << " " << rules[n];
                }
            }
            compared += expected.size();
        }
    }
    // Guards against a comparison of empty lists, which would pass without checking anything.
    EXPECT_GT(compared, 2000u);
}

// Some cases follow from counting. BYWEEKNO=20 without BYDAY gives the seven days from Monday 11
// May. In the fortnightly rule the second of Monday, Wednesday and Friday is Wednesday, so 7 and
// 21 January follow DTSTART on the 5th, which uses up one of COUNT=3. With WKST=SU, Friday comes
// after Sunday in the week and is its last.
TEST_F(RecurrenceWindowsTest, WeekNumbersAndWeeklySetPositionsFollowTheirPeriods) {
    struct Case {
        const char* lines;
        int year, month, firstDay, lastDay;
        std::vector<std::string> shown;
    } cases[] = {
        // Week 1 of 2026 begins on Monday 2025-12-29 and week 53 ends on Sunday 2027-01-03;
        // the year's set holds only its own days.
        {"DTSTART;VALUE=DATE:20250101\r\nRRULE:FREQ=YEARLY;BYWEEKNO=1,53;BYDAY=MO,SU\r\n",
         2026,
         1,
         1,
         31,
         {"2026-01-04 w"}},
        {"DTSTART;VALUE=DATE:20250101\r\nRRULE:FREQ=YEARLY;BYWEEKNO=1,53;BYDAY=MO,SU\r\n",
         2026,
         12,
         1,
         31,
         {"2026-12-28 w"}},
        {"DTSTART;VALUE=DATE:20250101\r\nRRULE:FREQ=YEARLY;BYWEEKNO=1,53;BYDAY=MO,SU\r\n",
         2025,
         12,
         1,
         31,
         {"2025-12-29 w"}},
        // The last week of 2026 is its 53rd, whose Friday is New Year's Day.
        {"DTSTART:20250101T080000\r\nRRULE:FREQ=YEARLY;BYWEEKNO=-1;BYDAY=FR\r\n",
         2026,
         12,
         1,
         31,
         {}},
        {"DTSTART:20250101T080000\r\nRRULE:FREQ=YEARLY;BYWEEKNO=-1;BYDAY=FR\r\n",
         2027,
         1,
         1,
         31,
         {"2027-01-01T08:00 w"}},
        {"DTSTART:20250101T080000\r\nRRULE:FREQ=YEARLY;BYWEEKNO=20\r\n",
         2026,
         5,
         1,
         31,
         {"2026-05-11T08:00 w", "2026-05-12T08:00 w", "2026-05-13T08:00 w", "2026-05-14T08:00 w",
          "2026-05-15T08:00 w", "2026-05-16T08:00 w", "2026-05-17T08:00 w"}},
        // The last of each week's Friday and Sunday is the Sunday (DTSTART, a Friday, is an
        // instance all the same); from a Sunday start, the week from Monday already had its
        // Friday before DTSTART.
        {"DTSTART;VALUE=DATE:20260102\r\nRRULE:FREQ=WEEKLY;BYDAY=FR,SU;BYSETPOS=-1\r\n",
         2026,
         1,
         1,
         20,
         {"2026-01-02 w", "2026-01-04 w", "2026-01-11 w", "2026-01-18 w"}},
        {"DTSTART;VALUE=DATE:20260104\r\nRRULE:FREQ=WEEKLY;BYDAY=FR,SU;BYSETPOS=1\r\n",
         2026,
         1,
         1,
         20,
         {"2026-01-04 w", "2026-01-09 w", "2026-01-16 w"}},
        {"DTSTART;VALUE=DATE:20260102\r\nRRULE:FREQ=WEEKLY;WKST=SU;BYDAY=FR,SU;BYSETPOS=-1\r\n",
         2026,
         1,
         1,
         20,
         {"2026-01-02 w", "2026-01-09 w", "2026-01-16 w"}},
        {"DTSTART:20260105T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR;BYSETPOS=2;"
         "COUNT=3\r\n",
         2026,
         1,
         1,
         31,
         {"2026-01-05T10:00 w", "2026-01-07T10:00 w", "2026-01-21T10:00 w"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(Event("w", std::string(c.lines) + "SUMMARY:w\r\n"), c.year, c.month,
                        c.firstDay, c.lastDay),
                  c.shown)
            << c.lines << c.year << "-" << c.month;
    }
}

TEST_F(RecurrenceWindowsTest, ExdateAndOverrideOfATimeTheZoneSkipsMatchTheirInstances) {
    // Replaces the fixture's Tokyo, so the expected times can be read directly on the clock that
    // skips from 02:00 to 03:00 on 8 March 2026. It has to come before the body is read and
    // expanded.
    setenv("TZ", "America/New_York", 1);
    tzset();
    // The series runs from the 5th to the 12th. Its instance on the 8th falls into the gap, and
    // the EXDATE names it by the same 02:30, so both must resolve alike to cancel out. The
    // separate event g shows where such a time lands: 03:30.
    const std::string body =
        Event("d", "DTSTART;TZID=America/New_York:20260305T023000\r\nDURATION:PT30M\r\n"
                   "RRULE:FREQ=DAILY;COUNT=8\r\nEXDATE;TZID=America/New_York:20260308T023000\r\n"
                   "SUMMARY:d\r\n") +
        Event("d", "RECURRENCE-ID;TZID=America/New_York:20260309T023000\r\n"
                   "DTSTART;TZID=America/New_York:20260309T100000\r\nDURATION:PT30M\r\n"
                   "SUMMARY:moved\r\n") +
        Event("g", "DTSTART;TZID=America/New_York:20260308T023000\r\nSUMMARY:gap\r\n");
    EXPECT_EQ(Shown(body, 2026, 3, 7, 10),
              (std::vector<std::string>{"2026-03-07T02:30 d", "2026-03-08T03:30 gap",
                                        "2026-03-09T10:00 moved", "2026-03-10T02:30 d"}));
}

TEST_F(RecurrenceWindowsTest, ThisAndFutureChangesItsInstanceAndTheLaterOnes) {
    // Twelve days from 26 February: three in February and 1 to 9 March. The overrides below name
    // their instances by these original 09:00 times, not by where an earlier override has moved
    // them.
    const std::string series =
        Event("t", "DTSTART;TZID=Asia/Tokyo:20270226T090000\r\nDURATION:PT1H\r\n"
                   "RRULE:FREQ=DAILY;COUNT=12\r\nSUMMARY:daily\r\n");
    // The range goes between the property name and TZID, so it brings its own semicolon; an empty
    // one makes an override of a single instance.
    const auto override = [](const char* id, const char* range, const char* start,
                             const char* rest) {
        return Event("t", std::string("RECURRENCE-ID;") + range + "TZID=Asia/Tokyo:" + id +
                              "\r\nDTSTART;TZID=Asia/Tokyo:" + start + "\r\n" + rest);
    };
    const std::string body =
        series +
        override("20270227T090000", "RANGE=THISANDFUTURE;", "20270227T110000",
                 "DURATION:PT2H\r\nSUMMARY:later\r\n") +
        override("20270302T090000", "", "20270302T150000", "DURATION:PT1H\r\nSUMMARY:once\r\n") +
        // A day and an hour earlier from the 5th on: the 6th's instance lands on the 5th.
        override("20270305T090000", "RANGE=THISANDFUTURE;", "20270304T080000",
                 "DURATION:PT1H\r\nSUMMARY:earlier\r\n") +
        override("20270308T090000", "RANGE=THISANDFUTURE;", "20270308T090000",
                 "STATUS:CANCELLED\r\nDURATION:PT1H\r\nSUMMARY:daily\r\n");
    // An instance takes the shift of the nearest THISANDFUTURE at or before it; shifts don't add
    // up. The 3rd moves two hours to 11:00, while the 5th, 6th and 7th move back 25 hours to 08:00
    // on the day before. The 2nd keeps its own override, and the 8th and 9th are cancelled.
    const std::vector<std::string> march = {
        "2027-03-01T11:00 later",   "2027-03-02T15:00 once",  "2027-03-03T11:00 later",
        "2027-03-04T08:00 earlier", "2027-03-04T11:00 later", "2027-03-05T08:00 earlier",
        "2027-03-06T08:00 earlier",
    };
    EXPECT_EQ(Shown(body, 2027, 3, 1, 31), march);
    EXPECT_EQ(Shown(body, 2027, 2, 1, 28),
              (std::vector<std::string>{"2027-02-26T09:00 daily", "2027-02-27T11:00 later",
                                        "2027-02-28T11:00 later"}));
    // The 6th's instance, moved into a window that ends before it.
    EXPECT_EQ(Shown(body, 2027, 3, 5, 5), (std::vector<std::string>{"2027-03-05T08:00 earlier"}));
}

TEST_F(RecurrenceWindowsTest, RulesFromCenturiesBackShowTheirLaterYears) {
    struct Case {
        const char* lines;
        int year, month;
        std::vector<std::string> shown;
    } cases[] = {
        {"DTSTART;VALUE=DATE:16040315\r\nRRULE:FREQ=YEARLY\r\n", 2027, 3, {"2027-03-15 b"}},
        {"DTSTART;VALUE=DATE:16040315\r\nRRULE:FREQ=YEARLY\r\n", 1970, 3, {"1970-03-15 b"}},
        {"DTSTART;VALUE=DATE:16040229\r\nRRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1\r\n",
         2050,
         2,
         {"2050-02-28 b"}},
        {"DTSTART:17000101T070000\r\nRRULE:FREQ=DAILY;INTERVAL=100\r\n",
         2027,
         3,
         {"2027-03-08T07:00 b"}},
        {"DTSTART:16500111T190000\r\nRRULE:FREQ=MONTHLY;BYDAY=2TU\r\n",
         2027,
         3,
         {"2027-03-09T19:00 b"}},
        {"DTSTART;VALUE=DATE:16040105\r\nRRULE:FREQ=YEARLY;BYWEEKNO=1;BYDAY=TU\r\n",
         2027,
         1,
         {"2027-01-05 b"}},
        {"DTSTART;VALUE=DATE:16000101\r\nRRULE:FREQ=WEEKLY;BYDAY=SA,SU;BYSETPOS=1\r\n",
         2027,
         3,
         {"2027-03-06 b", "2027-03-13 b", "2027-03-20 b", "2027-03-27 b"}},
        // A Sunday evening: its week, from Monday, sets which fortnights hold instances.
        {"DTSTART:17000103T210000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,TU;BYSETPOS=1\r\n",
         2027,
         3,
         {"2027-03-09T21:00 b", "2027-03-23T21:00 b"}},
        // Counted from 1604: the 420th is in 2023 and the 424th in 2027.
        {"DTSTART;VALUE=DATE:16040315\r\nRRULE:FREQ=YEARLY;COUNT=420\r\n", 2027, 3, {}},
        {"DTSTART;VALUE=DATE:16040315\r\nRRULE:FREQ=YEARLY;COUNT=420\r\n",
         2023,
         3,
         {"2023-03-15 b"}},
        {"DTSTART;VALUE=DATE:16040315\r\nRRULE:FREQ=YEARLY;COUNT=424\r\n",
         2027,
         3,
         {"2027-03-15 b"}},
    };
    // Without COUNT a rule starts near the month, not at DTSTART: a few steps are enough
    // however far back it starts.
    ExpansionLimits fewSteps;
    // Far fewer than the steps from DTSTART: 1,195 intervals of 100 days lie between 1700-01-01
    // and 2027-03-08, and 423 years between 1604 and 2027.
    fewSteps.maxRuleSteps = 50;
    for (const Case& c : cases) {
        const std::string body = Event("b", std::string(c.lines) + "SUMMARY:b\r\n");
        // Ending on the 28th keeps the window valid for the February case too.
        EXPECT_EQ(Shown(body, c.year, c.month, 1, 28), c.shown) << c.lines << c.year;
        // A counted rule has to be stepped from DTSTART to know which instance is its last, so it
        // is left out of the check with few steps.
        if (std::string(c.lines).find("COUNT") == std::string::npos) {
            ExpansionReport report;
            EXPECT_EQ(Shown(body, c.year, c.month, 1, 28, fewSteps, &report), c.shown) << c.lines;
            // The right occurrences alone could come from an expansion that was cut short later;
            // an empty report shows that it finished within its steps.
            EXPECT_TRUE(report.limitedEvents.empty()) << c.lines;
        }
    }
}

} // namespace
} // namespace tavrene::test
