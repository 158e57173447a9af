/*
 * Checks exported calendars in two ways: as raw text, for line breaks, folding and exact property
 * lines, and as events read back by libical. The holidays are also compared with those the month
 * grid shows, built here from the same table. Two small helpers split the text into
 * unfolded-as-written lines and check their UTF-8, since a parser that joins folded lines would
 * hide where they were cut.
 */
#include "ICalendarTestSupport.h"

#include "calendar/HolidayTable.h"
#include "calendar/MonthGrid.h"
#include "ical/ICalendarWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace tavrene::test {
namespace {

// Steps from lead byte to lead byte, so a line cut inside a character fails on either side: the
// first part ends too early, and the next holds a continuation byte where a lead is due.
bool IsValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The length comes from the lead byte's high bits: 日 starts with 0xE6, and 0xE6 >> 4 is
        // 14, so three bytes. A continuation byte matches no case and gives 0.
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        if (n == 0 || i + n > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) {
                return false;
            }
        }
        i += n;
    }
    return true;
}

// Keeps folded lines apart and strips their line ends, so that a size is the octet count the 75
// limit refers to. A final line break adds no empty line; a last line without one clears allCrlf.
std::vector<std::string> PhysicalLines(const std::string& text, bool& allCrlf) {
    std::vector<std::string> lines;
    allCrlf = true;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            allCrlf = false;
            lines.push_back(text.substr(start));
            break;
        }
        allCrlf = allCrlf && end > start && text[end - 1] == '\r';
        lines.push_back(text.substr(start, end - start - (end > start ? 1 : 0)));
        start = end + 1;
    }
    return lines;
}

TEST(ICalendarWriterTest, LibicalReadsItBackWithoutErrors) {
    const std::string text = ExportText(2026, 2028, true, true);
    const ParsedCalendar calendar = ParseWithLibical(text);
    ASSERT_TRUE(calendar.parsed);
    EXPECT_EQ(calendar.errorCount, 0);
    EXPECT_TRUE(calendar.restrictionsOk);
    EXPECT_EQ(calendar.errorsAfterRestrictions, 0);
    EXPECT_EQ(calendar.events.size(), CollectEvents({2026, 2028, true, true}).size());
    EXPECT_TRUE(calendar.allDayDates);
    EXPECT_EQ(calendar.properties.at("VERSION"), "2.0");
    EXPECT_EQ(calendar.properties.at("PRODID"), "-//Tavrene//Tavrene 9.8.7//JA");
    EXPECT_EQ(calendar.properties.at("CALSCALE"), "GREGORIAN");
    EXPECT_EQ(calendar.properties.at("X-WR-CALNAME"), "日本の祝日");
    EXPECT_NE(text.find("DTSTART;VALUE=DATE:20270101\r\n"), std::string::npos);
    EXPECT_NE(text.find("DTEND;VALUE=DATE:20270102\r\n"), std::string::npos);
    EXPECT_NE(text.find("TRANSP:TRANSPARENT\r\n"), std::string::npos);
    // The default stamp of 1'800'000'000 seconds since 1970, written in UTC.
    EXPECT_NE(text.find("DTSTAMP:20270115T080000Z\r\n"), std::string::npos);
    // The year's last day ends on the next year's first.
    int yearEnds = 0;
    // DTEND of a DATE event is exclusive, so an event on 20271231 must end on 20280101, carrying
    // day, month and year at once.
    for (const ParsedEvent& e : calendar.events) {
        if (e.date == "20271231") {
            EXPECT_EQ(e.end, "20280101");
            ++yearEnds;
        }
    }
    EXPECT_EQ(yearEnds, 1); // its 六曜
}

// The exported holidays of a sample of years against the page's holidays, but for the
// Sundays the law of the time did not make days off.
TEST(ICalendarWriterTest, HolidaysMatchThePageForSampleYears) {
    for (int year : {1970, 1973, 1985, 1986, 1989, 1990, 1993, 1997, 2003, 2007, 2019, 2020, 2021,
                     2027, 2050}) {
        std::set<std::pair<std::string, std::string>> expected;
        HolidayTable table = kDefaultHolidayTable;
        // Changes the local copy of the table, and has to come before BuildMonth, which takes its
        // holidays from it; the equinox dates differ from year to year.
        PatchEquinoxRows(table, year);
        MonthGrid grid;
        for (int month = 1; month <= 12; ++month) {
            BuildMonth(grid, table, year, month);
            for (const DayCell& cell : grid.cells) {
                if (!cell.inUse || cell.holidayIndex < 0) {
                    continue;
                }
                char date[16];
                std::snprintf(date, sizeof date, "%04d%02d%02d", year, month, cell.day);
                // The row alone is not enough: the same row on another weekday, or from 2007 on,
                // is still expected in the export.
                const bool lawlessSunday = cell.holidayIndex == kCitizensHolidayRow &&
                                           (cell.flags & 7) == 1 && year < 2007;
                if (!lawlessSunday) {
                    expected.emplace(
                        date, ToUtf8(table[static_cast<std::size_t>(cell.holidayIndex)].name));
                }
            }
        }
        std::set<std::pair<std::string, std::string>> exported;
        // Six-day names and solar terms are switched off, so every event must be a holiday. Sets
        // of date and name make the comparison independent of order, and one extra or missing day
        // fails it.
        for (const ParsedEvent& e : ParseWithLibical(ExportText(year, year, false, false)).events) {
            EXPECT_EQ(e.category, "祝日");
            exported.emplace(e.date, e.summary);
        }
        EXPECT_EQ(exported, expected) << year;
        const std::string may4 = std::to_string(year) + "0504";
        // 4 May was a Sunday in these years. It is checked directly, so the exception above cannot
        // hide a wrong export by dropping the same day from both sides.
        if (year == 1986 || year == 1997 || year == 2003) {
            for (const auto& [date, name] : exported) {
                EXPECT_NE(date, may4);
            }
        }
    }
}

// Only the stamp differs between the two exports, so a UID that depended on it would show. A
// calendar program that imports again relies on equal UIDs to update events instead of doubling
// them.
TEST(ICalendarWriterTest, UidsAreUniqueAndStableAcrossExports) {
    const ParsedCalendar first =
        ParseWithLibical(ExportText(2027, 2028, true, true, 1'700'000'000));
    const ParsedCalendar second =
        ParseWithLibical(ExportText(2027, 2028, true, true, 1'900'000'000));
    ASSERT_EQ(first.events.size(), second.events.size());
    std::set<std::string> uids;
    for (std::size_t i = 0; i < first.events.size(); ++i) {
        EXPECT_EQ(first.events[i].uid, second.events[i].uid);
        uids.insert(first.events[i].uid);
    }
    EXPECT_EQ(uids.size(), first.events.size());
    EXPECT_TRUE(uids.count("20270101-holiday@tavrene"));
    EXPECT_TRUE(uids.count("20270101-rokuyo@tavrene"));
    EXPECT_TRUE(uids.count("20270105-sekki@tavrene")); // 小寒
    // A one-year export names the days as the two-year one does.
    for (const ParsedEvent& e : ParseWithLibical(ExportText(2028, 2028, true, false)).events) {
        EXPECT_TRUE(uids.count(e.uid)) << e.uid;
    }
}

TEST(ICalendarWriterTest, LongMultibyteLinesFoldAt75OctetsOnCharacterBoundaries) {
    CalendarHeader header;
    header.productVersion = "1";
    std::string name;
    // Each round adds 35 octets, 33 for eleven characters and 2 for the comma and space. Twelve
    // rounds and the last word make 426; with 12 escapes and the property name the line has 451,
    // which needs more than five folds at 75.
    for (int i = 0; i < 12; ++i) {
        name += "日本の祝日と二十四節気, ";
    }
    name += "六曜";
    header.calendarName = name;
    const std::string text = WriteICalendar(CollectEvents({2027, 2027, false, false}), header);
    bool allCrlf = false;
    const std::vector<std::string> lines = PhysicalLines(text, allCrlf);
    EXPECT_TRUE(allCrlf);
    int continuations = 0;
    for (const std::string& line : lines) {
        // The space that opens a continuation counts towards its 75 octets, while the line break
        // does not.
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_TRUE(IsValidUtf8(line)) << line;
        continuations += !line.empty() && line[0] == ' ';
    }
    EXPECT_GE(continuations, 5);
    const ParsedCalendar calendar = ParseWithLibical(text);
    EXPECT_EQ(calendar.errorCount, 0);
    // Commas are escaped in a text value and come back unescaped.
    EXPECT_EQ(calendar.properties.at("X-WR-CALNAME"), name);
}

TEST(ICalendarWriterTest, Utf8OfSurrogatesAndStrays) {
    EXPECT_EQ(ToUtf8(u"祝日"), "祝日");
    EXPECT_EQ(ToUtf8(u"\U0001F38D"), "\U0001F38D");
    // A high surrogate without its partner is no character and becomes U+FFFD; the pair above must
    // become one four-byte sequence.
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800')), "\uFFFD");
}

} // namespace
} // namespace tavrene::test
