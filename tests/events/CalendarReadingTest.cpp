// The window's reading of its calendars meets files that would take it down: a file nested too
// deeply is one unreadable file, and the calendar's other files are shown.

#include "events/CalendarReading.h"
#include "ical/CalendarParser.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <string>

namespace tavrene::test {
namespace {

std::string Nested(std::size_t depth) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n";
    for (std::size_t i = 1; i < depth; ++i) {
        text += "BEGIN:X-A\r\n";
    }
    for (std::size_t i = 1; i < depth; ++i) {
        text += "END:X-A\r\n";
    }
    return text + "BEGIN:VEVENT\r\nUID:" + std::to_string(depth) +
           "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20270305T010000Z\r\nSUMMARY:ok\r\n"
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

TEST(CalendarReadingTest, AFileNestedTooDeeplyIsUnreadableAndTheOthersAreShown) {
    setenv("TZ", "Asia/Tokyo", 1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string vdir = dir.filePath(QStringLiteral("work")).toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(vdir)));
    // Depth counts the calendar itself: the first file is at the limit, the others beyond it;
    // 300,000 levels took the process down while libical freed them.
    for (const std::size_t depth :
         {kMaxComponentNesting, kMaxComponentNesting + 1, std::size_t{300000}}) {
        std::ofstream(vdir + "/" + std::to_string(depth) + ".ics", std::ios::binary)
            << Nested(depth);
    }
    const CalendarsState state = ReadCalendarSources({{vdir, 1}});
    ASSERT_EQ(state.sources.size(), 1u);
    ASSERT_EQ(state.sources[0].calendars.size(), 1u);
    const UserCalendar& calendar = state.sources[0].calendars[0];
    EXPECT_EQ(calendar.unreadableFiles, 2);
    EXPECT_EQ(calendar.eventCount, 1);
    ASSERT_NE(state.shown, nullptr);
    EXPECT_EQ(state.shown->size(), 1u);
}

} // namespace
} // namespace tavrene::test
