// A new event's item as libical reads it back: its zone under the plain IANA name with the
// system database's rules, all-day days with an exclusive end, UTC stamps, and long Japanese
// text folded on character boundaries.

#include "ical/NewEventItem.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <sstream>

namespace tavrene::test {
namespace {

// Freeing a component frees its children and properties too. The raw pointers the tests take from
// a calendar are therefore borrowed, and good only while its Component lives.
struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

constexpr std::int64_t kNow = 1'800'000'000; // 2027-01-15T08:00:00Z

// The fixed UID, clock and version let the tests compare exact file names, stamps and PRODID.
// Tests change single fields of the result afterwards.
NewEvent Timed(const std::string& zone, WallClock start, WallClock end) {
    NewEvent event;
    event.summary = "Meeting";
    event.start = start;
    event.end = end;
    event.zone = zone;
    event.nowUtc = kNow;
    event.uid = "fixed-uid";
    event.productVersion = "9.8.7";
    return event;
}

// The _r form hands over a buffer that the caller must free, so the text is copied into the string
// first. A null result gives an empty string.
std::string Text(icalproperty* property) {
    char* text = icalproperty_get_value_as_string_r(property);
    std::string value = text != nullptr ? text : "";
    icalmemory_free_buffer(text);
    return value;
}

// libical does not fail the parse on a bad property; it leaves an X-LIC-ERROR property in the
// component concerned. A non-null calendar is thus no proof of a clean read, and the count has to
// go down through every nested component. The iterator is kept in the component itself, so the
// recursion into a child does not disturb the parent's place.
int ErrorCount(icalcomponent* component) {
    int errors = icalcomponent_count_properties(component, ICAL_XLICERROR_PROPERTY);
    for (icalcomponent* c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT);
         c != nullptr; c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        errors += ErrorCount(c);
    }
    return errors;
}

// The moment of a DTSTART or DTEND in UTC, its zone taken from the item's own VTIMEZONE.
time_t UtcOf(icalcomponent* calendar, icalproperty* property) {
    icaltimetype time = icalproperty_get_datetime_with_component(property, nullptr);
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    // Without a TZID the clock time is taken as UTC.
    if (tzid == nullptr) {
        return icaltime_as_timet_with_zone(time, icaltimezone_get_utc_timezone());
    }
    // Takes the first VTIMEZONE without comparing its TZID, so the caller must have made sure
    // there is exactly one.
    icalcomponent* vtimezone =
        icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
    icaltimezone* zone = icaltimezone_new();
    // The zone takes ownership of the component it is given. Without the clone, the VTIMEZONE
    // would be freed here and again with the calendar.
    icaltimezone_set_component(zone, icalcomponent_new_clone(vtimezone));
    const time_t utc = icaltime_as_timet_with_zone(time, zone);
    // The 1 frees the icaltimezone structure as well as what it holds.
    icaltimezone_free(zone, 1);
    return utc;
}

TEST(NewEventItemTest, ATimedEventCarriesItsZoneUnderThePlainName) {
    // Expected moments are seconds since 1970. New York's 09:00 on 15 January is 14:00Z, six hours
    // after kNow, so 1800000000 + 21600 = 1800021600.
    const struct {
        const char* zone;
        WallClock start, end;
        time_t startUtc, endUtc;
    } cases[] = {
        // 2027-03-10 09:00 in Tokyo is 00:00Z.
        {"Asia/Tokyo", {2027, 3, 10, 9, 0}, {2027, 3, 10, 10, 30}, 1804636800, 1804642200},
        // New York in winter (-05:00) and in summer (-04:00): the rules are in the VTIMEZONE.
        {"America/New_York", {2027, 1, 15, 9, 0}, {2027, 1, 15, 10, 0}, 1800021600, 1800025200},
        {"America/New_York", {2027, 7, 1, 9, 0}, {2027, 7, 1, 10, 0}, 1814446800, 1814450400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const NewEventItem item = BuildNewEventItem(Timed(c.zone, c.start, c.end));
        ASSERT_TRUE(item.problem.empty()) << item.problem;
        EXPECT_EQ(item.fileName, "fixed-uid.ics");
        // libical's own zones can carry a long prefix with this word in their TZID, which other
        // programs may not match to an IANA name.
        EXPECT_EQ(item.text.find("freeassociation"), std::string::npos);
        EXPECT_NE(item.text.find("PRODID:-//Tavrene//Tavrene 9.8.7//JA\r\n"), std::string::npos);
        const Component calendar(icalparser_parse_string(item.text.c_str()));
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(ErrorCount(calendar.get()), 0);
        // Both counts are asserted before the first components are fetched: the pointers below are
        // then not null, and UtcOf can rely on the only VTIMEZONE.
        ASSERT_EQ(icalcomponent_count_components(calendar.get(), ICAL_VEVENT_COMPONENT), 1);
        ASSERT_EQ(icalcomponent_count_components(calendar.get(), ICAL_VTIMEZONE_COMPONENT), 1);
        icalcomponent* vtimezone =
            icalcomponent_get_first_component(calendar.get(), ICAL_VTIMEZONE_COMPONENT);
        EXPECT_EQ(Text(icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY)), c.zone);
        icalcomponent* vevent =
            icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
        EXPECT_STREQ(icalcomponent_get_uid(vevent), "fixed-uid");
        // All three stamps come from nowUtc, so they equal kNow and not the time of the test run.
        for (const icalproperty_kind kind :
             {ICAL_DTSTAMP_PROPERTY, ICAL_CREATED_PROPERTY, ICAL_LASTMODIFIED_PROPERTY}) {
            EXPECT_EQ(Text(icalcomponent_get_first_property(vevent, kind)), "20270115T080000Z");
        }
        EXPECT_EQ(Text(icalcomponent_get_first_property(vevent, ICAL_SEQUENCE_PROPERTY)), "0");
        icalproperty* start = icalcomponent_get_first_property(vevent, ICAL_DTSTART_PROPERTY);
        icalproperty* end = icalcomponent_get_first_property(vevent, ICAL_DTEND_PROPERTY);
        for (icalproperty* p : {start, end}) {
            icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
            ASSERT_NE(tzid, nullptr);
            EXPECT_STREQ(icalparameter_get_tzid(tzid), c.zone);
        }
        // Comparing moments tests the rules in the VTIMEZONE and not just its name. With winter
        // time alone, the July start would come out an hour late, at 1814450400 instead of
        // 1814446800.
        EXPECT_EQ(UtcOf(calendar.get(), start), c.startUtc);
        EXPECT_EQ(UtcOf(calendar.get(), end), c.endUtc);
    }
}

TEST(NewEventItemTest, AllDayAndUtcEventsHaveNoZone) {
    // The end is exclusive: 10 to 13 March covers the 10th, 11th and 12th. The zone stays set to
    // Tokyo, and the item must still carry no trace of it.
    NewEvent allDay = Timed("Asia/Tokyo", {2027, 3, 10}, {2027, 3, 13});
    allDay.allDay = true;
    const NewEventItem days = BuildNewEventItem(allDay);
    ASSERT_TRUE(days.problem.empty()) << days.problem;
    // The leading line break ties the match to the start of a line, and the single string also
    // fixes that DTEND follows DTSTART directly.
    EXPECT_NE(days.text.find("\r\nDTSTART;VALUE=DATE:20270310\r\nDTEND;VALUE=DATE:20270313\r\n"),
              std::string::npos)
        << days.text;
    EXPECT_EQ(days.text.find("VTIMEZONE"), std::string::npos);
    EXPECT_EQ(days.text.find("TZID"), std::string::npos);

    // A local zone without an IANA name: the caller gives UTC and it is written as UTC.
    for (const char* zone : {"", "UTC", "Etc/UTC"}) {
        const NewEventItem utc =
            BuildNewEventItem(Timed(zone, {2027, 3, 10, 0, 0}, {2027, 3, 10, 1, 0}));
        ASSERT_TRUE(utc.problem.empty()) << utc.problem;
        EXPECT_NE(utc.text.find("\r\nDTSTART:20270310T000000Z\r\nDTEND:20270310T010000Z\r\n"),
                  std::string::npos)
            << utc.text;
        EXPECT_EQ(utc.text.find("VTIMEZONE"), std::string::npos);
    }
}

TEST(NewEventItemTest, LongJapaneseTextIsFoldedOnCharacterBoundaries) {
    NewEvent event = Timed("Asia/Tokyo", {2027, 3, 10, 9, 0}, {2027, 3, 10, 10, 0});
    // Besides length, the summary holds what iCalendar text must escape, a semicolon, a backslash
    // and a newline, and ends in a four-byte character.
    event.summary = "年度末の打ち合わせ（第三会議室）、資料の確認; 予算\\見積もり\n"
                    "二行目：来年度の計画について話し合う長い長い件名です🎌";
    event.location = "東京都千代田区丸の内一丁目、新丸の内ビルディング十階の大会議室";
    const NewEventItem item = BuildNewEventItem(event);
    ASSERT_TRUE(item.problem.empty()) << item.problem;
    std::istringstream lines(item.text);
    int continued = 0;
    // getline takes away the LF only, so the CR must still be there to be checked and dropped. The
    // length compared with 75 then leaves out the line break but counts the leading space of a
    // continuation, as RFC 5545 does.
    for (std::string line; std::getline(lines, line);) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r') << "a line without CRLF";
        line.pop_back();
        EXPECT_LE(line.size(), 75u) << line;
        // A line starts on a character, never on a UTF-8 continuation byte.
        const std::size_t first = line.front() == ' ' ? 1 : 0;
        if (first == 1) {
            ++continued;
        }
        // A continuation may hold nothing but its space, and then there is no character to look
        // at.
        if (line.size() > first) {
            EXPECT_NE(static_cast<unsigned char>(line[first]) & 0xC0, 0x80) << line;
        }
    }
    // SUMMARY takes about 180 octets and so at least two continuations; LOCATION takes 9 + 31 * 3
    // = 102 and so at least one.
    EXPECT_GE(continued, 3);
    const Component calendar(icalparser_parse_string(item.text.c_str()));
    ASSERT_NE(calendar, nullptr);
    icalcomponent* vevent =
        icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
    // Reading the values back proves that unfolding and unescaping restore exactly the text that
    // was given.
    EXPECT_EQ(std::string(icalcomponent_get_summary(vevent)), event.summary);
    EXPECT_EQ(std::string(icalcomponent_get_location(vevent)), event.location);
}

TEST(NewEventItemTest, UidsAreRandomVersion4UuidsNamingTheFile) {
    // The 4 that opens the third group is the UUID version, and 8, 9, a or b at the start of the
    // fourth is the variant.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        NewEvent event = Timed("Asia/Tokyo", {2027, 3, 10, 9, 0}, {2027, 3, 10, 10, 0});
        // With the UID cleared, the builder has to make one itself.
        event.uid.clear();
        const NewEventItem item = BuildNewEventItem(event);
        ASSERT_TRUE(std::regex_match(item.uid, uuid)) << item.uid;
        EXPECT_EQ(item.fileName, item.uid + ".ics");
        EXPECT_NE(item.text.find("\r\nUID:" + item.uid + "\r\n"), std::string::npos);
        seen.insert(item.uid);
    }
    // A set keeps one copy of equal strings, so a repeated UID would leave fewer than 20.
    EXPECT_EQ(seen.size(), 20u);
}

// Each case must give a problem and no text at all, so a caller has no half-built item that it
// could write to disk.
TEST(NewEventItemTest, WhatCannotBeWrittenIsRefused) {
    const struct {
        const char* what;
        NewEvent event;
    } cases[] = {
        {"unknown zone", Timed("Mars/Olympus_Mons", {2027, 3, 10, 9, 0}, {2027, 3, 10, 10, 0})},
        {"zone as a path", Timed("../../../etc/passwd", {2027, 3, 10, 9, 0}, {2027, 3, 10, 9, 0})},
        {"ends before it starts", Timed("Asia/Tokyo", {2027, 3, 10, 9, 0}, {2027, 3, 10, 8, 59})},
        {"uid with a slash",
         [] {
             // The lambda is called on the spot, since Timed() has no argument for the UID.
             NewEvent e = Timed("Asia/Tokyo", {2027, 3, 10, 9, 0}, {2027, 3, 10, 10, 0});
             // The UID becomes the file name, so "../x" would name a file outside the calendar's
             // folder.
             e.uid = "../x";
             return e;
         }()},
        {"no days",
         [] {
             // As the end of whole days is exclusive, an equal start and end leave no day at all.
             NewEvent e = Timed("", {2027, 3, 10}, {2027, 3, 10});
             e.allDay = true;
             return e;
         }()},
    };
    for (const auto& c : cases) {
        const NewEventItem item = BuildNewEventItem(c.event);
        EXPECT_FALSE(item.problem.empty()) << c.what;
        EXPECT_TRUE(item.text.empty()) << c.what;
    }
}

// Each repeat and alarm the event dialog offers, read back by libical: the rule as written,
// UNTIL in UTC beside a zone and as a DATE for whole days, and one shown alarm before the start.
TEST(NewEventItemTest, RepeatsAndAlarmsAreWrittenAsRulesAndAlarms) {
    RepeatRule mondayFriday(RepeatChoice::Weekly);
    // Bit 0 is Monday and bit 6 Sunday, so 0b10001 sets bits 0 and 4.
    mondayFriday.weekdays = 0b10001; // Monday and Friday
    RepeatRule thirdWednesday(RepeatChoice::MonthlyByWeekday);
    thirdWednesday.weekdays = 1U << 2;
    thirdWednesday.weekOfMonth = 3;
    RepeatRule lastWednesday = thirdWednesday;
    // Negative weeks count from the end of the month: -1 gives BYDAY=-1WE, the last Wednesday.
    lastWednesday.weekOfMonth = -1;
    RepeatRule fiveTimes(RepeatChoice::Daily);
    fiveTimes.count = 5;
    // The alarm is a switch and the minutes before the start. Whole hours are written as hours,
    // even for a day: 60 gives -PT1H and 1440 gives -PT24H, while 30 stays -PT30M. Zero minutes is
    // still an alarm, PT0S, unlike the default {} which writes none.
    const struct {
        RepeatRule repeat;
        std::optional<WallClock> until;
        bool allDay;
        AlarmChoice alarm;
        const char* rule;    // empty: no RRULE
        const char* trigger; // empty: no VALARM
    } cases[] = {
        {RepeatChoice::None, {}, false, {true, 0}, "", "PT0S"},
        {RepeatChoice::Daily, {}, false, {true, 5}, "FREQ=DAILY", "-PT5M"},
        {RepeatChoice::Weekdays,
         {},
         false,
         {true, 60},
         "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
         "-PT1H"},
        {mondayFriday, {}, false, {true, 1440}, "FREQ=WEEKLY;BYDAY=MO,FR", "-PT24H"},
        {RepeatChoice::Monthly, {}, false, {}, "FREQ=MONTHLY", ""},
        {thirdWednesday, {}, false, {}, "FREQ=MONTHLY;BYDAY=3WE", ""},
        {lastWednesday, {}, false, {}, "FREQ=MONTHLY;BYDAY=-1WE", ""},
        {RepeatChoice::Yearly, {}, true, {true, 30}, "FREQ=YEARLY", "-PT30M"},
        {fiveTimes, {}, false, {}, "FREQ=DAILY;COUNT=5", ""},
        // The last day's end in Tokyo is 14:59:59Z.
        {RepeatChoice::Daily,
         WallClock{2027, 3, 20},
         false,
         {},
         "FREQ=DAILY;UNTIL=20270320T145959Z",
         ""},
        {RepeatChoice::Daily, WallClock{2027, 3, 20}, true, {}, "FREQ=DAILY;UNTIL=20270320", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        NewEvent event = Timed("Asia/Tokyo", {2027, 3, 10, 9, 0}, {2027, 3, 10, 10, 0});
        event.allDay = c.allDay;
        // The whole-day cases last one day, so their exclusive end is the day after the start.
        event.end = c.allDay ? WallClock{2027, 3, 11} : event.end;
        event.description = "メモ";
        event.repeat = c.repeat;
        event.repeatUntil = c.until;
        event.alarm = c.alarm;
        const NewEventItem item = BuildNewEventItem(event);
        ASSERT_EQ(item.problem, "");
        const Component calendar(icalparser_parse_string(item.text.c_str()));
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(ErrorCount(calendar.get()), 0) << item.text;
        icalcomponent* vevent =
            icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
        ASSERT_NE(vevent, nullptr);
        EXPECT_STREQ(icalcomponent_get_description(vevent), "メモ");
        icalproperty* rrule = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY);
        // A missing RRULE reads as an empty string, which is how the table marks a case without a
        // repeat.
        EXPECT_EQ(rrule != nullptr ? Text(rrule) : "", c.rule);
        icalcomponent* alarm = icalcomponent_get_first_component(vevent, ICAL_VALARM_COMPONENT);
        // Checks both directions: an alarm that is missing and one that nobody asked for both
        // fail.
        ASSERT_EQ(alarm != nullptr, *c.trigger != '\0') << item.text;
        if (alarm != nullptr) {
            EXPECT_EQ(Text(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY)),
                      c.trigger);
            EXPECT_EQ(Text(icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY)),
                      "DISPLAY");
            // The alarm shows the event's summary, not its description, which is "メモ" here.
            EXPECT_EQ(Text(icalcomponent_get_first_property(alarm, ICAL_DESCRIPTION_PROPERTY)),
                      "Meeting");
        }
    }
}

TEST(NewEventItemTest, ARepeatThatIsNotWholeIsRefused) {
    // A monthly repeat by weekday needs to know which week as well as which day; only the day,
    // Monday, is set.
    RepeatRule noWeek(RepeatChoice::MonthlyByWeekday);
    noWeek.weekdays = 1U;
    // RFC 5545 allows COUNT or UNTIL in a rule, but not both.
    RepeatRule bothEnds(RepeatChoice::Daily);
    bothEnds.count = 3;
    bothEnds.until = "20270320";
    for (const RepeatRule& repeat : {noWeek, bothEnds}) {
        NewEvent event = Timed("Asia/Tokyo", {2027, 3, 10, 9, 0}, {2027, 3, 10, 10, 0});
        event.repeat = repeat;
        const NewEventItem item = BuildNewEventItem(event);
        EXPECT_NE(item.problem, "");
        EXPECT_EQ(item.text, "");
    }
}

} // namespace
} // namespace tavrene::test
