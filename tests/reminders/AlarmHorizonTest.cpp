// What the reminder service keeps of a calendar: only events whose alarms may still fire, and
// never one whose alarm is still to come.
#include "ReminderTestSupport.h"

#include "ical/AlarmMoments.h"
#include "ical/EventStore.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrene::test {
namespace {

// Fires 15 minutes before the start. It ends in a line break, so more lines can follow it
// directly.
const std::string kAlarm = "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:a\r\n"
                           "TRIGGER:-PT15M\r\nEND:VALARM\r\n";

struct HorizonCase {
    const char* uid;
    std::string lines; // without UID
    // Whether a read limited by alarmsFromUtc is expected to keep the event.
    bool kept;
};

const std::int64_t kFrom = Utc("20270101T000000Z");

// The alarm's moment decides, not the event's: absolute-past starts in 2028 but fires in January
// 2026 and is dropped, while repeated-on starts on 20 December and repeats daily 20 times, up to 9
// January 2027. Kept means that an alarm may fire, not that it will: just-before fires on 31
// December at 08:45 and after-the-end on 30 December at 10:00 (its end on the 20th plus ten days),
// both before kFrom, yet both are expected to stay. An alarm by email alone counts as none.
std::vector<HorizonCase> Cases() {
    return {
        {"no-alarm", "DTSTART:20270301T090000Z\r\nDURATION:PT1H\r\n", false},
        {"past", "DTSTART:20261201T090000Z\r\nDURATION:PT1H\r\n" + kAlarm, false},
        {"past-all-day", "DTSTART;VALUE=DATE:20261201\r\n" + kAlarm, false},
        {"just-before", "DTSTART:20261231T090000Z\r\nDURATION:PT1H\r\n" + kAlarm, true},
        {"future", "DTSTART:20270301T090000Z\r\nDURATION:PT1H\r\n" + kAlarm, true},
        {"endless", "DTSTART:20200106T090000Z\r\nRRULE:FREQ=WEEKLY\r\n" + kAlarm, true},
        {"count-ended", "DTSTART:20200106T090000Z\r\nRRULE:FREQ=DAILY;COUNT=5\r\n" + kAlarm, false},
        {"until-ended",
         "DTSTART:20200106T090000Z\r\nRRULE:FREQ=WEEKLY;UNTIL=20260101T000000Z\r\n" + kAlarm,
         false},
        {"until-later",
         "DTSTART:20200106T090000Z\r\nRRULE:FREQ=WEEKLY;UNTIL=20270601T000000Z\r\n" + kAlarm, true},
        {"rdate-later", "DTSTART:20250101T090000Z\r\nRDATE:20270202T090000Z\r\n" + kAlarm, true},
        {"absolute-later",
         "DTSTART:20260101T090000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:a\r\n"
         "TRIGGER;VALUE=DATE-TIME:20270105T000000Z\r\nEND:VALARM\r\n",
         true},
        {"absolute-past",
         "DTSTART:20280101T090000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:a\r\n"
         "TRIGGER;VALUE=DATE-TIME:20260105T000000Z\r\nEND:VALARM\r\n",
         false},
        {"after-the-end",
         "DTSTART:20261220T090000Z\r\nDURATION:PT1H\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
         "DESCRIPTION:a\r\nTRIGGER;RELATED=END:P10D\r\nEND:VALARM\r\n",
         true},
        {"repeated-on",
         "DTSTART:20261220T000000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:a\r\n"
         "TRIGGER:-PT0S\r\nREPEAT:20\r\nDURATION:P1D\r\nEND:VALARM\r\n",
         true},
        {"email-only",
         "DTSTART:20270301T090000Z\r\nBEGIN:VALARM\r\nACTION:EMAIL\r\nSUMMARY:s\r\n"
         "DESCRIPTION:a\r\nATTENDEE:mailto:a@example.org\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n",
         false},
    };
}

std::vector<std::string> Texts(const std::vector<HorizonCase>& cases) {
    std::vector<std::string> events;
    for (const HorizonCase& c : cases) {
        events.push_back("UID:" + std::string(c.uid) + "\r\n" + c.lines);
    }
    // An occurrence of an alarm-less series that carries an alarm of its own.
    events.push_back("UID:override\r\nDTSTART:20270110T090000Z\r\nRRULE:FREQ=DAILY;COUNT=3\r\n");
    // Replaces the 11 January occurrence and fires at 09:45 that day. The series itself has no
    // alarm, so judging it by its main event alone would lose this one.
    events.push_back("UID:override\r\nRECURRENCE-ID:20270111T090000Z\r\n"
                     "DTSTART:20270111T100000Z\r\n" +
                     kAlarm);
    return events;
}

// An event and its overrides share a UID, so the set holds it once.
std::set<std::string> KeptUids(const UserCalendar& calendar) {
    std::set<std::string> uids;
    for (const EventSeries& series : calendar.events->series) {
        uids.insert(series.uid);
    }
    return uids;
}

TEST(AlarmHorizon, KeepsOnlyWhatMayStillFire) {
    const std::vector<HorizonCase> cases = Cases();
    ReadOptions options;
    // Setting this turns on the leaving out; the read without options below gives the whole
    // calendar to compare with.
    options.alarmsFromUtc = kFrom;
    const std::vector<UserCalendar> kept = CalendarOf(Texts(cases), options);
    const std::set<std::string> uids = KeptUids(kept[0]);
    for (const HorizonCase& c : cases) {
        EXPECT_EQ(uids.contains(c.uid), c.kept) << c.uid;
    }
    // Checked apart from the loop, because Texts adds this series after the table's cases.
    EXPECT_TRUE(uids.contains("override"));
    const std::vector<UserCalendar> whole = CalendarOf(Texts(cases));
    EXPECT_EQ(kept[0].eventCount, whole[0].eventCount) << "the counts are the calendar's";
}

// What is left out never changes what fires from the instant on, the day before it included.
TEST(AlarmHorizon, AlarmsFromTheInstantOnAreThoseOfTheWholeCalendar) {
    ReadOptions options;
    options.alarmsFromUtc = kFrom;
    const std::vector<UserCalendar> kept = CalendarOf(Texts(Cases()), options);
    const std::vector<UserCalendar> whole = CalendarOf(Texts(Cases()));
    const std::int64_t to = Utc("20300101T000000Z");
    // Reduces the moments to UID and time but keeps their order, so a changed order fails the
    // comparison just as a lost moment does.
    const auto uidsAndTimes = [&](const std::vector<UserCalendar>& calendars) {
        std::vector<std::pair<std::string, std::int64_t>> moments;
        for (const AlarmMoment& moment : AlarmMomentsBetween(calendars, kFrom, to)) {
            moments.emplace_back(moment.uid, moment.utc);
        }
        return moments;
    };
    const auto expected = uidsAndTimes(whole);
    // Keeps the comparison from passing on two empty lists: the endless weekly event alone has
    // about 156 alarms in these three years.
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(uidsAndTimes(kept), expected);
}

// The reminder service keeps a copy of what it read; the copy outlives the read.
TEST(AlarmHorizon, ACopiedCalendarOutlivesTheRead) {
    // The local zone differs from the event's, so a copy that lost the New York zone would give
    // other times.
    LocalZone zone("Asia/Tokyo");
    std::vector<UserCalendar> copy;
    {
        const std::vector<UserCalendar> read = CalendarOf(
            {"UID:z\r\nDTSTART;TZID=America/New_York:20270301T090000\r\nRRULE:FREQ=WEEKLY\r\n" +
             kAlarm});
        // read is destroyed at the end of this block, so the copy must hold on to whatever the
        // moments below need, the time zone included.
        copy.push_back(CopiedCalendar(read[0]));
    }
    const std::vector<AlarmMoment> moments =
        AlarmMomentsBetween(copy, Utc("20270301T000000Z"), Utc("20270320T000000Z"));
    // The occurrences of 1, 8 and 15 March; the next one, on the 22nd, lies past the span.
    ASSERT_EQ(moments.size(), 3u);
    // 9:00 in New York less 15 minutes: before the change to summer time, then after it.
    EXPECT_EQ(UtcText(moments[0].utc), "20270301T134500Z");
    // Summer time begins in New York on 14 March 2027, so 08:45 there is 13:45Z on the 1st but
    // 12:45Z on the 15th.
    EXPECT_EQ(UtcText(moments[2].utc), "20270315T124500Z");
}

} // namespace
} // namespace tavrene::test
