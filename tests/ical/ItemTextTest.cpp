// An item's text as content lines: new lines folded as RFC 5545 asks, and lines read back
// across folds and quoted parameters.

#include "ical/ItemText.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrene::test {
namespace {

// The 40 rounds give 14 one-byte letters and 26 six-byte pairs, 170 octets. With the 20 of
// "SUMMARY;LANGUAGE=ja:" that makes 190, which needs at least three physical lines. The single "a"
// shifts the three-byte characters, so a fold made by counting octets alone could cut one in half.
TEST(ItemTextTest, NewLinesFoldAt75OctetsOnCharacterBoundariesAndReadBack) {
    std::string value;
    for (int i = 0; i < 40; ++i) {
        value += i % 3 == 0 ? "a" : "日本";
    }
    const ContentLine line = MakeLine("summary", ";LANGUAGE=ja", value, "\r\n");
    EXPECT_EQ(line.name, "SUMMARY");
    std::size_t start = 0;
    int physical = 0;
    while (start < line.raw.size()) {
        const std::size_t end = line.raw.find("\r\n", start);
        // The stop matters: npos + 2 wraps round to 1, and the loop would start over instead of
        // ending.
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 75u);
        if (physical++ > 0) {
            EXPECT_EQ(line.raw[start], ' ');
            // A UTF-8 continuation byte has the form 10xxxxxx, so masking with 0xC0 gives 0x80
            // just when the fold has split a character.
            EXPECT_NE(static_cast<unsigned char>(line.raw[start + 1]) & 0xC0, 0x80);
        }
        start = end + 2;
    }
    EXPECT_GT(physical, 2);
    const ItemText item = ReadItemText("BEGIN:VCALENDAR\r\n" + line.raw + "END:VCALENDAR\r\n");
    ASSERT_EQ(item.problem, "");
    EXPECT_EQ(item.lines[1].value, value);
    EXPECT_EQ(item.lines[1].params, ";LANGUAGE=ja");
}

TEST(ItemTextTest, ReadsQuotedParametersAndKeepsEveryByte) {
    // Line breaks are mixed on purpose: the first is a bare LF, which is the lineBreak expected,
    // and later ones are CRLF. The blank line gets no index of its own, so X-A is lines[1].
    const std::string text = "\xEF\xBB\xBF"
                             "BEGIN:VCALENDAR\n"
                             "\n"
                             "X-A;X-P=\"a;b:c\";cn=\"Doe, J\";x-q=1:v:w\r\n"
                             "DESCRIPTION:折り\r\n \r\n\t返し\r\n"
                             "end:vcalendar";
    const ItemText item = ReadItemText(text);
    ASSERT_EQ(item.problem, "");
    EXPECT_EQ(JoinLines(item.lines), text);
    EXPECT_EQ(item.lineBreak, "\n");
    const ContentLine& line = item.lines[1];
    EXPECT_EQ(line.value, "v:w");
    EXPECT_EQ(ParameterOf(line, "X-P"), "a;b:c");
    EXPECT_EQ(ParameterOf(line, "CN"), "Doe, J");
    EXPECT_EQ(ParamsWithout(line, {"CN"}), ";X-P=\"a;b:c\";x-q=1");
    // The value runs over two folds, the first of which holds nothing but its leading space.
    EXPECT_EQ(item.lines[2].value, "折り返し");
}

TEST(ItemTextTest, RefusesWhatIsNoItem) {
    // In order: no content, an END that does not match, a calendar left open, a line without a
    // colon, two calendars in one text, and another kind of component.
    for (const char* text : {"", "BEGIN:VCALENDAR\r\nEND:VEVENT\r\n", "BEGIN:VCALENDAR\r\n",
                             "BEGIN:VCALENDAR\r\nno colon\r\nEND:VCALENDAR\r\n",
                             "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\nBEGIN:VCALENDAR\r\n"
                             "END:VCALENDAR\r\n",
                             "BEGIN:VCARD\r\nEND:VCARD\r\n"}) {
        EXPECT_NE(ReadItemText(text).problem, "") << text;
    }
}

} // namespace
} // namespace tavrene::test
