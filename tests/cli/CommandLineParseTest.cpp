// The command line's defaults against a clock set outside the calendar's years: the current
// year and month are given to the parser, so a wrong clock can be stood in for here.

#include "cli/AgendaCommand.h"
#include "cli/CommandLine.h"
#include "cli/CommandLineText.h"

#include <gtest/gtest.h>

namespace tavrene {
namespace {

TEST(CommandLineDefaultsTest, AClockOutsideTheCalendarIsAUsageError) {
    const struct {
        QStringList arguments;
        int year;
        int month;
        UsageError error;
        const char* line;
    } cases[] = {
        {{"--export-ics", "a.ics"},
         2051,
         1,
         UsageError::NoDefaultYear,
         "tavrene: this year, 2051, lies outside 1970-2050; give the years with --years (see "
         "tavrene --help)"},
        {{"--export-ics", "a.ics", "--rokuyo"},
         1969,
         12,
         UsageError::NoDefaultYear,
         "tavrene: this year, 1969, lies outside 1970-2050; give the years with --years (see "
         "tavrene --help)"},
        {{"--print-pdf", "a.pdf"},
         2051,
         1,
         UsageError::NoDefaultMonth,
         "tavrene: this month, 2051-01, lies outside 1970-01 to 2050-12; give the months with "
         "--months (see tavrene --help)"},
        {{"--print-pdf", "a.pdf", "--eto"},
         1969,
         12,
         UsageError::NoDefaultMonth,
         "tavrene: this month, 1969-12, lies outside 1970-01 to 2050-12; give the months with "
         "--months (see tavrene --help)"},
        // The edges of the calendar, and a clock outside it with the range given.
        {{"--export-ics", "a.ics"}, 2050, 12, UsageError::None, ""},
        {{"--print-pdf", "a.pdf"}, 1970, 1, UsageError::None, ""},
        {{"--export-ics", "a.ics", "--years", "2027"}, 2051, 1, UsageError::None, ""},
        {{"--print-pdf", "a.pdf", "--months", "2027-01"}, 1969, 12, UsageError::None, ""},
        // Without a mode the clock does not matter: the window shows what it can.
        {{}, 2051, 1, UsageError::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString() + " at " + std::to_string(c.year));
        const CommandRequest request =
            ParseCommandLine(QStringList{QStringLiteral("tavrene")} + c.arguments, c.year, c.month);
        EXPECT_EQ(request.error, c.error);
        EXPECT_EQ(UsageErrorLine(request, false), QString::fromUtf8(c.line));
    }
    const CommandRequest year = ParseCommandLine(
        {QStringLiteral("tavrene"), QStringLiteral("--export-ics"), QStringLiteral("-")}, 2051, 3);
    EXPECT_EQ(
        UsageErrorLine(year, true),
        QStringLiteral("tavrene: 今年（2051 年）は 1970〜2050 の範囲外です。--years で年を指定"
                       "してください（tavrene --help を参照）"));
}

// The calendars --print-pdf and --agenda read: those given, shown, else the settings' entries
// as they stand (a hidden one still keeps the files it reaches from a later one).
TEST(CommandCalendarsTest, GivenPathsReplaceTheSettingsEntries) {
    const std::vector<CalendarSource> configured = {
        {"/home/u/.calendars/仕事", 1}, {"/home/u/hidden.ics", 0}, {"/home/u/家族.ics", 1}};
    EXPECT_EQ(CommandCalendarSources({}, configured), configured);
    EXPECT_EQ(CommandCalendarSources({"a.ics", "b"}, configured),
              (std::vector<CalendarSource>{{"a.ics", 1}, {"b", 1}}));
    EXPECT_TRUE(CommandCalendarSources({}, {}).empty());
}

} // namespace
} // namespace tavrene
