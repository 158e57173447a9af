// When each kind of VALARM fires, read from iCalendar text as a calendar holds it.
#include "ReminderTestSupport.h"

#include "ical/AlarmMoments.h"

#include <gtest/gtest.h>

namespace tavrene::test {
namespace {

// 09:30 to 10:30 in Tokyo, nine hours ahead of UTC, is 00:30Z to 01:30Z. There is no alarm in it;
// the cases append their own.
const std::string kTokyoMorning = "UID:dentist\r\nSUMMARY:歯医者\r\n"
                                  "DTSTART;TZID=Asia/Tokyo:20270303T093000\r\n"
                                  "DTEND;TZID=Asia/Tokyo:20270303T103000\r\n";

// lines must end in a line break, since END:VALARM follows it directly.
std::string Alarm(const std::string& lines, const std::string& action = "DISPLAY") {
    return "BEGIN:VALARM\r\nACTION:" + action + "\r\nDESCRIPTION:x\r\n" + lines + "END:VALARM\r\n";
}

struct MomentCase {
    // Becomes part of the test's name, so it must be unique in the table and hold nothing but
    // letters, digits and underscores.
    const char* name;
    const char* zone; // TZ: the local zone
    std::vector<std::string> events;
    // Ascending by time, whatever order the alarms stand in: AllDayEndOverDst lists the alarm at
    // the end first, yet its moment comes second.
    std::vector<std::string> moments; // UTC, in order
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the object's
// bytes.
void PrintTo(const MomentCase& c, std::ostream* out) {
    *out << c.name;
}

class AlarmMomentsTable : public ::testing::TestWithParam<MomentCase> {};

TEST_P(AlarmMomentsTable, FireAtTheirMoments) {
    const MomentCase& c = GetParam();
    // Set before the calendar is read and held until the moments are computed, because all-day
    // events take their midnight from the local zone.
    const LocalZone zone(c.zone);
    const auto calendars = CalendarOf(c.events);
    std::vector<std::string> found;
    for (const AlarmMoment& moment :
         AlarmMomentsBetween(calendars, Utc("20270101T000000Z"), Utc("20280101T000000Z"))) {
        // Compared as text rather than as seconds, so that a failure shows readable times.
        found.push_back(UtcText(moment.utc));
    }
    EXPECT_EQ(found, c.moments);
}

// Fires at 09:15 in Tokyo, 00:15Z, on 3, 4 and 5 March. The string ends after the alarm's END
// line, so the EXDATE that CancelledOccurrence appends belongs to the event and not to the alarm.
const std::string kDaily = "UID:standup\r\nSUMMARY:朝会\r\n"
                           "DTSTART;TZID=Asia/Tokyo:20270303T093000\r\n"
                           "RRULE:FREQ=DAILY;COUNT=3\r\n" +
                           Alarm("TRIGGER:-PT15M\r\n");

// AllDay: midnight of 3 March in Tokyo is 15:00Z on the 2nd, less 9 hours 06:00Z.
// AllDayEndOverDst: 28 March has 23 hours in Berlin, so its midnights are 23:00Z and then 22:00Z.
// DayBeforeOverDstInEventZone: 09:00 on the 28th is 07:00Z; 24 hours earlier is 07:00Z on the
// 27th, but 09:00 on the clock that day is 08:00Z. DayBeforeIntoTheSkippedHour: 02:30 does not
// exist on the 28th and is read as 03:30 summer time, 01:30Z.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmMomentsTable,
    ::testing::Values(
        MomentCase{"Before",
                   "Asia/Tokyo",
                   {kTokyoMorning + Alarm("TRIGGER:-PT15M\r\n")},
                   {"20270303T001500Z"}},
        MomentCase{"AfterTheStart",
                   "Asia/Tokyo",
                   {kTokyoMorning + Alarm("TRIGGER:PT10M\r\n", "AUDIO")},
                   {"20270303T004000Z"}},
        MomentCase{"RelatedToEnd",
                   "Asia/Tokyo",
                   {kTokyoMorning + Alarm("TRIGGER;RELATED=END:-PT5M\r\n")},
                   {"20270303T012500Z"}},
        MomentCase{"Absolute",
                   "Asia/Tokyo",
                   {kTokyoMorning + Alarm("TRIGGER;VALUE=DATE-TIME:20270302T120000Z\r\n")},
                   {"20270302T120000Z"}},
        MomentCase{"Repeated",
                   "Asia/Tokyo",
                   {kTokyoMorning + Alarm("TRIGGER:-PT15M\r\nREPEAT:2\r\nDURATION:PT5M\r\n")},
                   {"20270303T001500Z", "20270303T002000Z", "20270303T002500Z"}},
        // REPEAT without DURATION, EMAIL, an event without alarms: nothing more.
        MomentCase{"OnlyShownOnes",
                   "Asia/Tokyo",
                   {kTokyoMorning + Alarm("TRIGGER:-PT15M\r\nREPEAT:2\r\n") +
                        Alarm("TRIGGER:-PT1H\r\nATTENDEE:mailto:a@example.org\r\n"
                              "SUMMARY:s\r\n",
                              "EMAIL"),
                    "UID:quiet\r\nDTSTART:20270304T090000Z\r\n"},
                   {"20270303T001500Z"}},
        // From 0:00 of the day in the local zone, wherever the event came from.
        MomentCase{"AllDay",
                   "Asia/Tokyo",
                   {"UID:trip\r\nDTSTART;VALUE=DATE:20270303\r\n" + Alarm("TRIGGER:-PT9H\r\n")},
                   {"20270302T060000Z"}},
        MomentCase{"AllDayEndOverDst",
                   "Europe/Berlin",
                   {"UID:trip\r\nDTSTART;VALUE=DATE:20270328\r\nDTEND;VALUE=DATE:20270329\r\n" +
                    Alarm("TRIGGER;RELATED=END:PT0S\r\n") + Alarm("TRIGGER:PT0S\r\n")},
                   {"20270327T230000Z", "20270328T220000Z"}},
        // A day before is the same clock time the day before, a DST change between them or
        // not; 24 hours are 24 hours.
        MomentCase{"DayBeforeOverDstInEventZone",
                   "Asia/Tokyo",
                   {"UID:flight\r\nDTSTART;TZID=Europe/Berlin:20270328T090000\r\n" +
                    Alarm("TRIGGER:-P1D\r\n") + Alarm("TRIGGER:-PT24H\r\n")},
                   {"20270327T070000Z", "20270327T080000Z"}},
        // A day before lands in the hour the clocks skip: read forward by the gap, as the
        // instances themselves are.
        MomentCase{"DayBeforeIntoTheSkippedHour",
                   "Asia/Tokyo",
                   {"UID:early\r\nDTSTART;TZID=Europe/Berlin:20270329T023000\r\n" +
                    Alarm("TRIGGER:-P1D\r\n")},
                   {"20270328T013000Z"}},
        MomentCase{"EveryOccurrence",
                   "Asia/Tokyo",
                   {kDaily},
                   {"20270303T001500Z", "20270304T001500Z", "20270305T001500Z"}},
        // The second day moved to 11:00 with its own alarm, the third without any.
        MomentCase{"OverridesOwnAlarms",
                   "Asia/Tokyo",
                   {kDaily,
                    "UID:standup\r\nRECURRENCE-ID;TZID=Asia/Tokyo:20270304T093000\r\n"
                    "DTSTART;TZID=Asia/Tokyo:20270304T110000\r\n" +
                        Alarm("TRIGGER:-PT30M\r\n"),
                    "UID:standup\r\nRECURRENCE-ID;TZID=Asia/Tokyo:20270305T093000\r\n"
                    "DTSTART;TZID=Asia/Tokyo:20270305T100000\r\n"},
                   {"20270303T001500Z", "20270304T013000Z"}},
        MomentCase{"CancelledOccurrence",
                   "Asia/Tokyo",
                   {kDaily + "EXDATE;TZID=Asia/Tokyo:20270304T093000\r\n"},
                   {"20270303T001500Z", "20270305T001500Z"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlarmMoments, SpanIsOpenAtItsStartAndClosedAtItsEnd) {
    const LocalZone zone("Asia/Tokyo");
    const auto calendars = CalendarOf({kTokyoMorning + Alarm("TRIGGER:-PT15M\r\n")});
    const std::int64_t at = Utc("20270303T001500Z");
    // A span that starts at the alarm's moment leaves it out and one that ends there includes it,
    // so two spans meeting at that second report the alarm once between them.
    EXPECT_TRUE(AlarmMomentsBetween(calendars, at, at + 3600).empty());
    ASSERT_EQ(AlarmMomentsBetween(calendars, at - 1, at).size(), 1U);
}

TEST(AlarmMoments, CarryWhatTheNotificationShows) {
    const LocalZone zone("Asia/Tokyo");
    const auto calendars =
        CalendarOf({kDaily, "UID:standup\r\nRECURRENCE-ID;TZID=Asia/Tokyo:20270304T093000\r\n"
                            "DTSTART;TZID=Asia/Tokyo:20270304T110000\r\nSUMMARY:朝会（延期）\r\n"
                            "LOCATION:第2会議室\r\n" +
                                Alarm("TRIGGER:-PT30M\r\n")});
    const auto moments =
        AlarmMomentsBetween(calendars, Utc("20270304T000000Z"), Utc("20270305T000000Z"));
    // The span covers 4 March from 00:00Z. The series' own alarm would fall in it at 00:15Z, so a
    // single moment shows that the override's alarm, at 10:30 in Tokyo or 01:30Z, replaces it
    // rather than joining it.
    ASSERT_EQ(moments.size(), 1U);
    const AlarmMoment& moment = moments[0];
    EXPECT_EQ(moment.uid, "standup");
    // The occurrence keeps the start it replaces; the texts and times are the override's.
    EXPECT_EQ(moment.occurrence, Utc("20270304T003000Z"));
    EXPECT_EQ(moment.startUtc, Utc("20270304T020000Z"));
    // The wall clock time is stored as if it were UTC: 11:00 in Tokyo is compared with 11:00Z,
    // while startUtc holds the real instant, 02:00Z.
    EXPECT_EQ(moment.startWall, Utc("20270304T110000Z"));
    EXPECT_EQ(moment.summary, "朝会（延期）");
    EXPECT_EQ(moment.location, "第2会議室");
    EXPECT_FALSE(moment.allDay);
}

} // namespace
} // namespace tavrene::test
