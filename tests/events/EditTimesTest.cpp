// A series' last day as the UNTIL an edit writes, in the form of its start, and the day an
// UNTIL read from an item shows.

#include "events/EditTimes.h"

#include <gtest/gtest.h>

namespace tavrene {
namespace {

TEST(EditTimesTest, TheLastDayEndsInTheStartsZone) {
    const auto start = [](bool date, bool utc, const char* zone) {
        ItemTime time;
        time.year = 2027;
        time.month = 3;
        time.day = 1;
        time.hour = date ? 0 : 9;
        time.date = date;
        time.utc = utc;
        time.zone = zone;
        return time;
    };
    const struct {
        const char* what;
        ItemTime start;
        const char* until;
    } cases[] = {
        {"date", start(true, false, ""), "20270331"},
        {"floating", start(false, false, ""), "20270331T235959"},
        {"utc", start(false, true, ""), "20270331T235959Z"},
        {"Tokyo", start(false, false, "Asia/Tokyo"), "20270331T145959Z"},
        // Summer time has begun by then.
        {"New York", start(false, false, "America/New_York"), "20270401T035959Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UntilOfLastDay(QDate(2027, 3, 31), c.start), c.until);
        EXPECT_EQ(LastDayOfUntil(c.until, c.start), QDate(2027, 3, 31));
    }
    EXPECT_EQ(LastDayOfUntil("20270401T045959Z", start(false, false, "America/New_York")),
              QDate(2027, 4, 1));
    EXPECT_FALSE(LastDayOfUntil("garbage", start(true, false, "")).isValid());
}

// An end written in another zone than its start shows on the start's clock.
TEST(EditTimesTest, AnEndShowsInItsStartsZone) {
    ItemTime start{2027, 3, 12, 9, 0, 0, false, false, "Asia/Tokyo"};
    const struct {
        const char* what;
        ItemTime end;
        QDateTime shown;
    } cases[] = {
        {"same zone",
         {2027, 3, 12, 10, 0, 0, false, false, "Asia/Tokyo"},
         QDateTime(QDate(2027, 3, 12), QTime(10, 0))},
        {"utc",
         {2027, 3, 12, 1, 30, 0, false, true, ""},
         QDateTime(QDate(2027, 3, 12), QTime(10, 30))},
        {"New York",
         {2027, 3, 11, 21, 0, 0, false, false, "America/New_York"},
         QDateTime(QDate(2027, 3, 12), QTime(11, 0))},
        {"unknown zone",
         {2027, 3, 12, 10, 0, 0, false, false, "Nowhere/Else"},
         QDateTime(QDate(2027, 3, 12), QTime(10, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShownTimeIn(c.end, start), c.shown);
    }
}

TEST(EditTimesTest, AWholeDayEventsLastDayIsTheDayBeforeItsEnd) {
    ItemTime start;
    start.year = 2027;
    start.month = 3;
    start.day = 12;
    start.date = true;
    ItemTime end = start;
    end.day = 15;
    EXPECT_EQ(LastDayOf(start, end), QDate(2027, 3, 14));
    // Written without an end, or with one at its start: that one day.
    EXPECT_EQ(LastDayOf(start, start), QDate(2027, 3, 12));
}

} // namespace
} // namespace tavrene
