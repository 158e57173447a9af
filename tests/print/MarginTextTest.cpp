/*
 * Pins down how margins, held as whole tenths of a millimetre, are read from text, written as text
 * and stepped by an arrow click. Zero from the parser means malformed text, and the click rule
 * takes that same zero as its cue to fall back on the arrows' position.
 */
#include "print/MarginText.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrene {
namespace {

// Serves failure messages only: ASCII survives the narrowing, full-width digits do not.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

TEST(ParseMarginText, ReadsMillimetresWithOneDecimalWithinTheLimits) {
    struct Case {
        std::u16string text;
        std::int32_t expected;
    };
    // Readable values are raised to 42 or lowered to 4000, so "0" gives 42 while malformed text
    // gives 0. What follows the first decimal is ignored ("12.3x"), but a wrong character directly
    // after the point is an error ("1.x").
    const Case cases[] = {
        {u"15.0", 150},   {u" 15 ", 150}, {u"15.", 150},    {u"12.34", 123},  {u"12.3x", 123},
        {u".5", 42},      {u"0", 42},     {u"999.9", 4000}, {u"1234", 0},     {u"12x", 0},
        {u"-5", 0},       {u"", 0},       {u"400.0", 4000}, {u"400.1", 4000}, {u"4.2", 42},
        {u"\t7.5\n", 75}, {u".", 42},     {u"1..", 0},      {u"1.x", 0},      {u"1 2", 0},
        {u"１５", 0}, // full-width digits are not digits here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseMarginText(c.text, 42), c.expected) << Narrow(c.text);
    }
}

TEST(ParseMarginText, AZeroLimitLetsZeroThrough) {
    EXPECT_EQ(ParseMarginText(u"0", 0), 0);
    EXPECT_EQ(ParseMarginText(u"0.3", 0), 3);
}

TEST(FormatMargin, WritesOneDecimalWithAPoint) {
    EXPECT_EQ(FormatMargin(150), u"15.0");
    EXPECT_EQ(FormatMargin(42), u"4.2");
    EXPECT_EQ(FormatMargin(4000), u"400.0");
    EXPECT_EQ(FormatMargin(5), u"0.5");
    EXPECT_EQ(FormatMargin(0), u"0.0");
    // -5 / 10 is 0 in integer arithmetic and loses the sign, so the minus needs its own handling.
    EXPECT_EQ(FormatMargin(-5), u"-0.5");
}

TEST(FormatMargin, EveryMarginReadsBackAsItself) {
    for (std::int32_t tenths = 0; tenths <= kMaxMargin; ++tenths) {
        // The lower limit is 0 here because a higher one would raise the small margins and break
        // the round trip.
        ASSERT_EQ(ParseMarginText(FormatMargin(tenths), 0), tenths);
    }
}

TEST(MarginAfterClick, StepsFromTheTypedValueWithinTheLimits) {
    struct Case {
        std::int32_t typed, after, before, lower, expected;
        const char* what;
    };
    // The direction comes from comparing after with before: 151 against 150 turns a typed 200 into
    // 201.
    const Case cases[] = {
        {200, 151, 150, 42, 201, "up from a typed value"},
        {200, 149, 150, 42, 199, "down from a typed value"},
        {42, 42, 42, 42, 42, "down at the limit"},
        {42, 149, 150, 42, 42, "down onto the limit from above"},
        {4000, 4000, 4000, 42, 4000, "up at the maximum"},
        {4000, 151, 150, 42, 4000, "up with a value at the maximum"},
        {0, 151, 150, 42, 151, "up from a malformed text: the position"},
        {0, 149, 150, 42, 42, "down from a malformed text: the limit"},
        {0, 42, 42, 42, 42, "down from a malformed text at the limit"},
        {0, 150, 150, 42, 150, "no movement"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarginAfterClick(c.typed, c.after, c.before, c.lower), c.expected) << c.what;
    }
}

} // namespace
} // namespace tavrene
