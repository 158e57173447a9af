// Handing calendar text to libical: nesting counted as its parser counts it and refused beyond
// the limit, and lines of any length read whole.

#include "ical/CalendarParser.h"
#include "ical/CalendarOccurrences.h"
#include "ical/UserCalendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tavrene::test {
namespace {

// Writes depth openings and then depth closings. The closing is END:X-A whatever begin holds, so
// the cases below rely on levels being counted without matching names. begin may span several
// lines.
std::string Nested(std::size_t depth, const std::string& begin = "BEGIN:X-A\r\n") {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += begin;
    }
    for (std::size_t i = 0; i < depth; ++i) {
        text += "END:X-A\r\n";
    }
    return text;
}

// Adds one level of nesting around body, which must end with its own line break.
std::string Calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// summaryLine comes without its line end and may hold folds. The start, 01:00 UTC on 5 March 2027,
// is 10:00 that day in Tokyo.
std::string Event(const std::string& summaryLine) {
    return "BEGIN:VEVENT\r\nUID:e\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20270305T010000Z\r\n" +
           summaryLine + "\r\nEND:VEVENT\r\n";
}

TEST(CalendarParserTest, CountsNestingByContentLinesAsLibicalDoes) {
    const std::size_t limit = kMaxComponentNesting;
    // deeper is the expected answer. In the lower case row, the two runs would add up to limit + 1
    // for an even limit if the first were not closed again, so it also tests that END lowers the
    // count.
    const struct {
        const char* name;
        std::string text;
        bool deeper;
    } cases[] = {
        {"at the limit", Nested(limit), false},
        {"one over", Nested(limit + 1), true},
        {"lower case, parameters, blanks before the colon",
         Nested(limit / 2, "begin:x\r\n") + Nested(limit / 2 + 1, "Begin ;X-P=1:x\n"), false},
        {"one over, names in any case", Nested(limit + 1, "bEgIn;X-P=\"a:b\":x\n"), true},
        {"BEGIN folded across lines", Nested(limit + 1, "BE\r\n G\n\tIN:X-A\r\n"), true},
        {"not BEGIN: other names, no colon, a value on a fold",
         Nested(limit + 1, "BEGINS:X\r\nX-BEGIN:X\r\nBEGIN\r\nDESCRIPTION:\r\n BEGIN:X\r\n"),
         false},
        {"many components one after another",
         [] {
             // Each END brings the depth back to 0 before the next BEGIN, so it never passes 1
             // however many components follow.
             std::string text;
             for (int i = 0; i < 1000; ++i) {
                 text += "BEGIN:VEVENT\r\nEND:VEVENT\r\n";
             }
             return text;
         }(),
         false},
        {"END without BEGIN closes nothing", "END:A\r\nEND:A\r\n" + Nested(limit + 1), true},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NestsDeeperThan(c.text, limit), c.deeper) << c.name;
    }
}

TEST(CalendarParserTest, RefusesDeepNestingBeforeLibicalBuildsIt) {
    // VCALENDAR itself is a level, so limit - 1 components inside it reach the limit exactly and
    // are still accepted.
    const ParsedCalendar under = ParseCalendarText(Calendar(Nested(kMaxComponentNesting - 1)));
    EXPECT_EQ(under.problem, ParseProblem::None);
    ASSERT_NE(under.root, nullptr);
    // The caller owns the root and must free it.
    icalcomponent_free(under.root);
    // 300,000 levels overflowed the stack when libical freed them.
    for (const std::size_t depth : {kMaxComponentNesting, std::size_t{300000}}) {
        // With the surrounding VCALENDAR the first depth is limit + 1, the smallest that is
        // refused. A refusal leaves root null, so there is nothing to free.
        const ParsedCalendar over = ParseCalendarText(Calendar(Nested(depth)));
        EXPECT_EQ(over.problem, ParseProblem::TooDeep) << depth;
        EXPECT_EQ(over.root, nullptr);
    }
    EXPECT_EQ(ParseCalendarText("no calendar\n").problem, ParseProblem::NoCalendar);
}

// Takes ownership of component and frees it after writing it out. Null becomes "(none)", so two
// parsers that both find nothing compare as equal.
std::string AsText(icalcomponent* component) {
    if (component == nullptr) {
        return "(none)";
    }
    // The _r variant returns memory the caller must free, so the text is copied first.
    char* text = icalcomponent_as_ical_string_r(component);
    std::string copy = text;
    free(text);
    icalcomponent_free(component);
    return copy;
}

// The same components as libical's own string parser gives, whatever the line ends.
TEST(CalendarParserTest, ParsesAsLibicalsStringParser) {
    // A content line of over 1000 bytes without folds, far beyond the usual 75.
    const std::string event = Event("SUMMARY:" + std::string(1000, 'y'));
    // Line ends of CRLF, LF, CR and a mixture, folds with blank and tab, a byte order mark, two
    // calendars in one text, a missing END, and texts without a calendar.
    const std::string lines[] = {
        Calendar(Event("SUMMARY:crlf")),
        "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:lf\nSUMMARY:l\n f\nEND:VEVENT\n"
        "END:VCALENDAR\n",
        "BEGIN:VCALENDAR\rVERSION:2.0\rBEGIN:VEVENT\rUID:cr\rSUMMARY:c\r\tr\rEND:VEVENT\r"
        "END:VCALENDAR\r",
        "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\rUID:mixed\rEND:VEVENT\rEND:VCALENDAR",
        "\xEF\xBB\xBF" + Calendar(Event("SUMMARY:bom")),
        Calendar(event) + Calendar(Event("SUMMARY:second")),
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:no end",
        "no calendar\n",
        "",
    };
    for (const std::string& text : lines) {
        // libical's own result is the expected value, so nothing here fixes how it treats broken
        // input, only that both agree.
        EXPECT_EQ(AsText(ParseCalendarText(text).root),
                  AsText(icalparser_parse_string(text.c_str())))
            << text.substr(0, 80);
    }
}

// Lines of several megabytes, whole and folded, come through as they were written; the text
// after a NUL byte is not read, as libical's own string parser reads none.
TEST(CalendarParserTest, ReadsHugeLinesWhole) {
    // Set before reading, so that local days do not depend on the machine's zone.
    setenv("TZ", "Asia/Tokyo", 1);
    const std::string summary(12 * 1024 * 1024, 'x');
    std::string folded = "SUMMARY:";
    for (std::size_t i = 0; i < summary.size(); i += 74) {
        // Continuation lines are a blank and up to 74 characters, 75 in all. The 12,582,912
        // characters make 170,040 pieces, the last of 26, where substr stops at the end of the
        // string. Unfolding must remove exactly the line break and one blank.
        folded += (i == 0 ? "" : "\r\n ") + summary.substr(i, 74);
    }
    for (const std::string& line : {"SUMMARY:" + summary, folded}) {
        const UserCalendar calendar =
            ReadUserCalendarText(Calendar(Event(line)), "huge", ReadOptions{});
        ASSERT_EQ(calendar.eventCount, 1);
        const std::vector<Occurrence> occurrences = OccurrencesInDays(
            {calendar}, DayOfDate(2027, 3, 1), DayOfDate(2027, 3, 31), {}, nullptr);
        // Fatal, because the lines below index the first element.
        ASSERT_EQ(occurrences.size(), 1u);
        EXPECT_EQ(occurrences[0].summary.size(), summary.size());
        EXPECT_EQ(occurrences[0].summary, summary);
    }
    // The NUL is built by count, since a "\0" literal would be appended as an empty string.
    // Complete calendars stand on both sides of it, so a count of 1 means that reading stopped
    // there.
    const std::string cut =
        Calendar(Event("SUMMARY:before")) + std::string(1, '\0') + Calendar(Event("SUMMARY:after"));
    EXPECT_EQ(ReadUserCalendarText(cut, "cut", ReadOptions{}).eventCount, 1);
}

} // namespace
} // namespace tavrene::test
