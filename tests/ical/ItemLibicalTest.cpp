// What Debian 12's libical (3.0.16) does to a property it reads and writes back
// (icalcomponent_as_ical_string), with the parser settings ical/ leaves as they are (unknown
// tokens are errors): why an edit keeps other lines as text instead of letting libical write
// the item. And that the item's own text reader joins each such line back byte for byte.

#include "ical/ItemText.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace tavrene::test {
namespace {

// The rows of one table go two ways through a minimal one-event calendar: libical parses and
// writes the line back, which is compared with the exact expected output, and ReadItemText with
// JoinLines must give back the input bytes. WrittenBack does the libical half and leaves out the
// UID and DTSTART that the wrapper adds, so an expected text covers the tested line alone. Both
// tests hang on libical's unknown-token setting: the first asserts its value before relying on it,
// the second changes it and puts it back before checking its results.
const std::string kHead = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\n"
                          "UID:a\r\nDTSTART:20260101T100000Z\r\n";
const std::string kTail = "END:VEVENT\r\nEND:VCALENDAR\r\n";

// The event's properties as libical writes them, but UID and DTSTART.
std::string WrittenBack(const std::string& line) {
    // The line break is added here, so callers pass the line without one. kHead ends inside an
    // open VEVENT, which makes the line a property of that event.
    const std::string text = kHead + line + "\r\n" + kTail;
    // This pointer owns the whole component tree. The event and its properties below are borrowed
    // from it and must not be freed or used after it.
    const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> calendar(
        icalparser_parse_string(text.c_str()), icalcomponent_free);
    icalcomponent* event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
    std::string out;
    // libical keeps the position of this walk inside the component itself, so a second property
    // walk over the same event within the loop would disturb it.
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
        // The X-LIC-ERROR properties libical puts in place of what it rejects pass this filter, so
        // a lost line shows up as its error text and not as an empty result.
        const icalproperty_kind kind = icalproperty_isa(p);
        if (kind != ICAL_UID_PROPERTY && kind != ICAL_DTSTART_PROPERTY) {
            // The _r variant hands over a string of its own that the caller must free.
            const std::unique_ptr<char, decltype(&std::free)> written(
                icalproperty_as_ical_string_r(p), std::free);
            out += written.get();
        }
    }
    return out;
}

TEST(ItemLibicalTest, WritingBackDropsOrAltersWhatOtherClientsWrite) {
    // The rows hold for this setting only: with ICAL_ASSUME_IANA_TOKEN, SUMMARY;FOO=bar:s would
    // keep its parameter, as the next test shows.
    ASSERT_EQ(ical_get_unknown_token_handling_setting(), ICAL_TREAT_AS_ERROR);
    const struct {
        const char* what;
        // Backslashes are doubled for C++: the X-ESC row really feeds in a\\b\,c\;d\ne.
        std::string line;
        // A line break followed by a space is a fold, not content. In the Japanese row the second
        // line has 24 characters of three bytes and its leading space, 73 bytes; one more
        // character would make 76, over iCalendar's 75.
        std::string written;
    } cases[] = {
        {"unknown IANA-style property: lost", "FOO-BAR:x",
         "X-LIC-ERROR;X-LIC-ERRORTYPE=PROPERTY-PARSE-ERROR:Parse error in property \r\n"
         " name: FOO-BAR\r\n"},
        {"lowercase x- name: lost", "x-lower:x",
         "X-LIC-ERROR;X-LIC-ERRORTYPE=PROPERTY-PARSE-ERROR:Parse error in property \r\n"
         " name: x-lower\r\n"},
        {"unknown parameter: silently dropped", "SUMMARY;FOO=bar:s", "SUMMARY:s\r\n"},
        {"empty value: lost", "DESCRIPTION:",
         "X-LIC-ERROR;X-LIC-ERRORTYPE=VALUE-PARSE-ERROR:No value for DESCRIPTION \r\n"
         " property. Removing entire property:\r\n"},
        {"empty X- value: lost", "X-EMPTY:",
         "X-LIC-ERROR;X-LIC-ERRORTYPE=VALUE-PARSE-ERROR:No value for X property. \r\n"
         " Removing entire property:\r\n"},
        {"escaped comma and semicolon in an X- value: unescaped", "X-ESC:a\\\\b\\,c\\;d\\ne",
         "X-ESC:a\\\\b,c;d\\ne\r\n"},
        {"a lone backslash in an X- value: lost with its letter", "X-RAW:a,b;c\\d",
         "X-RAW:a,b;c \r\n"},
        {"CATEGORIES list with an escaped comma: split wrongly", "CATEGORIES:a,b\\,c,d",
         "CATEGORIES:a\r\nCATEGORIES:b,c,d\r\n"},
        {"GEO: digits added", "GEO:35.6;139.7", "GEO:35.600000;139.700000\r\n"},
        {"binary ATTACH: parameters reordered",
         "ATTACH;ENCODING=BASE64;VALUE=BINARY;FMTTYPE=text/plain:aGVsbG8=",
         "ATTACH;VALUE=BINARY;ENCODING=BASE64;FMTTYPE=text/plain:aGVsbG8=\r\n"},
        {"RDATE periods: one line each",
         "RDATE;VALUE=PERIOD:20260105T100000Z/20260105T110000Z,20260106T100000Z/PT1H",
         "RDATE;VALUE=PERIOD:20260105T100000Z/20260105T110000Z\r\n"
         "RDATE;VALUE=PERIOD:20260106T100000Z/PT1H\r\n"},
        {"EXDATE list: one line each", "EXDATE:20260102T100000Z,20260103T100000Z",
         "EXDATE:20260102T100000Z\r\nEXDATE:20260103T100000Z\r\n"},
        {"a quoted X- parameter: quotes dropped",
         "X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-TITLE=\"Tokyo\\nJapan\":geo:35,139",
         "X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-TITLE=Tokyo\\nJapan:geo:35,139\r\n"},
        {"long Japanese line: folded elsewhere, on UTF-8 boundaries",
         "SUMMARY:日本語の長い行日本語の長い行日本語の長い行日本語の長い行日本語の長い行",
         "SUMMARY:\r\n 日本語の長い行日本語の長い行日本語の長い行日本語\r\n"
         " の長い行日本語の長い行\r\n"},
        // Kept as written:
        {"mixed-case X- name", "X-Mixed-Case:m", "X-Mixed-Case:m\r\n"},
        {"X- parameter", "SUMMARY;X-FOO=bar:s", "SUMMARY;X-FOO=bar:s\r\n"},
        {"DESCRIPTION;ALTREP", "DESCRIPTION;ALTREP=\"data:text/html,%3Cb%3Ehi\":hi",
         "DESCRIPTION;ALTREP=\"data:text/html,%3Cb%3Ehi\":hi\r\n"},
        {"URI ATTACH", "ATTACH:https://example.com/a.pdf", "ATTACH:https://example.com/a.pdf\r\n"},
        {"escaped TEXT", "SUMMARY:a\\,b\\;c\\\\d", "SUMMARY:a\\,b\\;c\\\\d\r\n"},
    };
    for (const auto& c : cases) {
        // EXPECT, not ASSERT, so one differing row does not hide the others.
        EXPECT_EQ(WrittenBack(c.line), c.written) << c.what;
        const std::string text = kHead + c.line + "\r\n" + kTail;
        const ItemText item = ReadItemText(text);
        EXPECT_EQ(item.problem, "") << c.what;
        // The whole calendar is compared, so the wrapper's lines and every line break have to
        // survive too.
        EXPECT_EQ(JoinLines(item.lines), text) << c.what;
    }
}

TEST(ItemLibicalTest, AssumingIanaTokensKeepsUnknownParametersOnlyAndIsProcessWide) {
    // The setting is one for the whole process, read by every parser on every thread: ical/
    // never changes it, and it would not save unknown properties anyway.
    ical_set_unknown_token_handling_setting(ICAL_ASSUME_IANA_TOKEN);
    const std::string parameter = WrittenBack("SUMMARY;FOO=bar:s");
    const std::string property = WrittenBack("FOO-BAR:x");
    ical_set_unknown_token_handling_setting(ICAL_TREAT_AS_ERROR);
    EXPECT_EQ(parameter, "SUMMARY;FOO=bar:s\r\n");
    EXPECT_TRUE(property.starts_with("X-LIC-ERROR")) << property;
}

} // namespace
} // namespace tavrene::test
