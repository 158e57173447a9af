// The zone a time is read in: the system's zone database for every name it knows (directly,
// through a Windows name or after a vendor prefix), the file's VTIMEZONE only for the others;
// a time written without a zone in the zone the calendar's header names.

#include "ical/CalendarOccurrences.h"
#include "ical/UserCalendar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace tavrene::test {
namespace {

// Berlin as a feed writes it: only the changes of autumn 2018 and spring 2019, no rules.
std::string ShortBerlin(const std::string& tzid) {
    return "BEGIN:VTIMEZONE\r\nTZID:" + tzid +
           "\r\n"
           "BEGIN:STANDARD\r\nDTSTART:20181028T030000\r\nTZOFFSETFROM:+0200\r\n"
           "TZOFFSETTO:+0100\r\nTZNAME:CET\r\nEND:STANDARD\r\n"
           "BEGIN:DAYLIGHT\r\nDTSTART:20190331T020000\r\nTZOFFSETFROM:+0100\r\n"
           "TZOFFSETTO:+0200\r\nTZNAME:CEST\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
}

// A zone of the writer's own, +05:30 all year.
std::string CustomZone(const std::string& tzid) {
    return "BEGIN:VTIMEZONE\r\nTZID:" + tzid +
           "\r\n"
           "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0530\r\n"
           "TZOFFSETTO:+0530\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
}

struct Case {
    std::string what;
    std::string vtimezone;
    std::string tzid;
    int year, month, day, hour, minute;   // DTSTART as written
    int localDay, localHour, localMinute; // in Tokyo, local day relative to the written one
};

std::int64_t ShownStart(const Case& c) {
    char start[32];
    std::snprintf(start, sizeof start, "%04d%02d%02dT%02d%02d00", c.year, c.month, c.day, c.hour,
                  c.minute);
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + c.vtimezone +
                             "BEGIN:VEVENT\r\nUID:z\r\nDTSTAMP:20260101T000000Z\r\n" +
                             "DTSTART;TZID=" + c.tzid + ":" + std::string(start) +
                             "\r\nSUMMARY:Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    ReadOptions options;
    options.windowsZones = [](const std::string& name) {
        return name == "W. Europe Standard Time" ? std::string("Europe/Berlin") : std::string();
    };
    const std::int64_t day = DayOfDate(c.year, c.month, c.day);
    const std::vector<Occurrence> shown =
        OccurrencesInDays({ReadUserCalendarText(text, "zones", options)}, day - 2, day + 2);
    return shown.size() == 1 ? shown[0].start : -1;
}

TEST(CalendarZonesTest, KnownNamesComeFromTheZoneDatabaseAndOthersFromTheFile) {
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    const std::string berlin = ShortBerlin("Europe/Berlin");
    const Case cases[] = {
        // Before the file's changes Berlin kept its rules: +01:00 in winter, +02:00 in summer.
        {"before, winter", berlin, "Europe/Berlin", 2016, 12, 3, 14, 0, 0, 22, 0},
        {"before, summer", berlin, "Europe/Berlin", 2016, 7, 1, 14, 0, 0, 21, 0},
        {"between", berlin, "Europe/Berlin", 2019, 1, 15, 14, 0, 0, 22, 0},
        // The file's last change never ends; the database's winters do.
        {"after, winter", berlin, "Europe/Berlin", 2023, 12, 1, 14, 0, 0, 22, 0},
        {"after, summer", berlin, "Europe/Berlin", 2023, 7, 1, 14, 0, 0, 21, 0},
        {"known name, no VTIMEZONE", "", "Europe/Berlin", 2016, 12, 3, 14, 0, 0, 22, 0},
        {"custom name", CustomZone("Office"), "Office", 2016, 12, 3, 14, 0, 0, 17, 30},
        {"Windows name", ShortBerlin("W. Europe Standard Time"), "W. Europe Standard Time", 2016,
         12, 3, 14, 0, 0, 22, 0},
        {"libical prefix", ShortBerlin("/freeassociation.sourceforge.net/Tzfile/Europe/Berlin"),
         "/freeassociation.sourceforge.net/Tzfile/Europe/Berlin", 2016, 12, 3, 14, 0, 0, 22, 0},
        {"dated prefix", "", "/mozilla.org/20070129_1/Europe/Berlin", 2016, 12, 3, 23, 30, 1, 7,
         30},
        // A name is looked up, never used as a path: this one stays floating.
        {"path", "", "../zoneinfo/Europe/Berlin", 2016, 12, 3, 14, 0, 0, 14, 0},
        {"prefix of an unknown name", CustomZone("/freeassociation.sourceforge.net/Office"),
         "/freeassociation.sourceforge.net/Office", 2016, 12, 3, 14, 0, 0, 17, 30},
    };
    for (const Case& c : cases) {
        const std::int64_t expected =
            (DayOfDate(c.year, c.month, c.day) + c.localDay) * kSecondsPerDay + c.localHour * 3600 +
            c.localMinute * 60;
        EXPECT_EQ(ShownStart(c), expected) << c.what;
    }
}

std::vector<Occurrence> March2027(const std::string& header, const std::string& events) {
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + header +
                             events + "END:VCALENDAR\r\n";
    return OccurrencesInDays({ReadUserCalendarText(text, "floating", {})}, DayOfDate(2027, 3, 1),
                             DayOfDate(2027, 3, 31));
}

std::string Event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n" + lines +
           "END:VEVENT\r\n";
}

std::int64_t Tokyo(int day, int hour, int minute = 0) {
    return DayOfDate(2027, 3, day) * kSecondsPerDay + hour * 3600 + minute * 60;
}

TEST(CalendarZonesTest, FloatingTimesAreReadInTheZoneTheCalendarHeaderNames) {
    const struct {
        const char* what;
        std::string header;
        std::string dtstart;
        std::int64_t shown; // local start in Tokyo
        bool allDay;
    } cases[] = {
        // 21:00 in Brussels (+01:00) is 05:00 the next morning in Tokyo.
        {"header", "X-WR-TIMEZONE:Europe/Brussels\r\n", "DTSTART:20270310T210000", Tokyo(11, 5),
         false},
        {"no header", "", "DTSTART:20270310T210000", Tokyo(10, 21), false},
        {"unknown zone", "X-WR-TIMEZONE:Nowhere/Land\r\n", "DTSTART:20270310T210000", Tokyo(10, 21),
         false},
        {"own TZID", "X-WR-TIMEZONE:Europe/Brussels\r\n",
         "DTSTART;TZID=America/New_York:20270310T210000", Tokyo(11, 11), false},
        {"UTC", "X-WR-TIMEZONE:Europe/Brussels\r\n", "DTSTART:20270310T210000Z", Tokyo(11, 6),
         false},
        {"all-day", "X-WR-TIMEZONE:Pacific/Kiritimati\r\n", "DTSTART;VALUE=DATE:20270310",
         Tokyo(10, 0), true},
    };
    for (const auto& c : cases) {
        const std::vector<Occurrence> shown =
            March2027(c.header, Event("e", c.dtstart + "\r\nSUMMARY:E\r\n"));
        ASSERT_EQ(shown.size(), 1u) << c.what;
        EXPECT_EQ(shown[0].start, c.shown) << c.what;
        EXPECT_EQ(shown[0].allDay, c.allDay) << c.what;
    }
}

// EXDATE and RECURRENCE-ID written floating meet the instances they name, read in the same zone.
TEST(CalendarZonesTest, AFloatingSeriesInTheHeadersZoneKeepsItsExceptions) {
    const std::vector<Occurrence> shown = March2027(
        "X-WR-TIMEZONE:Europe/Brussels\r\n",
        Event("w", "DTSTART:20270303T210000\r\nDTEND:20270303T230000\r\n"
                   "RRULE:FREQ=WEEKLY;COUNT=4\r\nEXDATE:20270310T210000\r\nSUMMARY:Match\r\n") +
            Event("w", "RECURRENCE-ID:20270317T210000\r\nDTSTART:20270317T230000\r\n"
                       "DTEND:20270318T010000\r\nSUMMARY:Moved\r\n"));
    std::vector<std::pair<std::int64_t, std::string>> starts;
    for (const Occurrence& o : shown) {
        starts.emplace_back(o.start, o.summary);
    }
    EXPECT_EQ(starts,
              (std::vector<std::pair<std::int64_t, std::string>>{
                  {Tokyo(4, 5), "Match"}, {Tokyo(18, 7), "Moved"}, {Tokyo(25, 5), "Match"}}));
}

} // namespace
} // namespace tavrene::test
