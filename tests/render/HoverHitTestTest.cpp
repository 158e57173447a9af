/*
 * Checks which hover tip belongs to a point on the month page. A test builds a month, passes
 * points to HitTestHoverTip and compares the decision: show a text, hide the tip, or keep it as it
 * is. Hide is expected where tips are on but the point has none, Keep where the names are off or a
 * cell's name can't be told. Most points are fixed pixel positions for a grid top of 112, so they
 * depend on the page's layout staying as it is.
 */
#include "PageTestSupport.h"

#include "calendar/Sexagenary.h"
#include "render/HoverHitTest.h"
#include "render/PageLayout.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavrene;
using tavrene::test::BuiltMonth;

namespace {

// Turns UTF-16 into UTF-8 so that a failed comparison prints readable Japanese.
std::string Utf8(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

// Counts on from the first day's place in the cycle of 60 and wraps at its end: if the 1st has
// index 58, the 5th has (58 + 5 - 1) % 60 = 2.
std::string ReadingOfDay(const BuiltMonth& m, int day) {
    const int index = (m.grid.firstDaySexagenaryIndex + day - 1) % 60;
    return Utf8(SexagenaryNames[static_cast<std::size_t>(index)].reading);
}

struct HitCase {
    const char* what;
    int x;
    int y;
    TipAction action;
    std::string reading; // for Show
};

void ExpectHits(const MonthGrid& grid, bool showEto, int gridTop,
                const std::vector<HitCase>& cases) {
    for (const HitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.what << " at " << c.x << ',' << c.y);
        const TipDecision d = HitTestHoverTip(grid, showEto, gridTop, c.x, c.y);
        EXPECT_EQ(d.action, c.action);
        // The reading is compared only when a tip is shown; in the other rows of a table it is
        // just a filler.
        if (c.action == TipAction::Show) {
            EXPECT_EQ(Utf8(d.reading), c.reading);
        }
    }
}

} // namespace

TEST(HoverHitTest, March2013) {
    const BuiltMonth m(2013, 3); // 1st a Friday, 31 days, six rows; gridTop 112
    // 617, the top of the sixth row. The month starts in column 5, so the 31st is at position 5 +
    // 30 = 35, which is row 5, column 0.
    const int lastRow = 112 + 5 * 101;
    // Neighbouring points pin the edges down. In a day's cell the name reaches to x offset 70 and
    // from y offset 5 to 18; one pixel further (71, 4 or 19) hides the tip. The year's box is cut
    // off by the page: x 50 shows its reading while 49 and 48 hide.
    ExpectHits(
        m.grid, true, 112,
        {
            {"year name", 60, 70, TipAction::Show, "みずのとみ"},
            {"year box left of the page", 48, 65, TipAction::Hide, ""},
            {"year box at the page edge", 50, 65, TipAction::Show, "みずのとみ"},
            {"year box right edge", 98, 70, TipAction::Hide, ""},
            {"year box bottom edge", 60, 81, TipAction::Hide, ""},
            {"left of the page", 49, 70, TipAction::Hide, ""},
            {"above the page", 60, 24, TipAction::Hide, ""},
            {"month name", 400, 70, TipAction::Show, "きのとう"},
            {"month box right edge", 427, 70, TipAction::Hide, ""},
            {"heading elsewhere", 300, 40, TipAction::Hide, ""},
            {"day 1's name", 50 + 505 + 45, 112 + 5, TipAction::Show, ReadingOfDay(m, 1)},
            {"day 1's name box corner", 50 + 505 + 70, 112 + 18, TipAction::Show,
             ReadingOfDay(m, 1)},
            {"day 1 right of the name", 50 + 505 + 71, 112 + 10, TipAction::Hide, ""},
            {"day 1 on its number", 50 + 505 + 20, 112 + 20, TipAction::Hide, ""},
            {"day 31's name, 5 below the row top", 95, lastRow + 5, TipAction::Show,
             ReadingOfDay(m, 31)},
            {"day 31's name, 18 below the row top", 120, lastRow + 18, TipAction::Show,
             ReadingOfDay(m, 31)},
            {"day 31 above its name", 95, lastRow + 4, TipAction::Hide, ""},
            {"day 31 below its name", 95, lastRow + 19, TipAction::Hide, ""},
            {"day 31 near the bottom", 95, lastRow + 90, TipAction::Hide, ""},
            {"blank cell before the 1st", 95, 120, TipAction::Hide, ""},
            {"blank cell after the last day", 50 + 101 + 50, lastRow + 10, TipAction::Hide, ""},
            {"x 757: inside the page, outside the grid", 757, 150, TipAction::Hide, ""},
            {"x 758", 758, 150, TipAction::Hide, ""},
            {"weekday row", 95, 100, TipAction::Hide, ""},
            {"frame bottom", 95, 718, TipAction::Hide, ""},
            {"below the grid", 95, 719, TipAction::Hide, ""},
        });
}

TEST(HoverHitTest, WithTheNamesOffTheTipIsLeftAlone) {
    const BuiltMonth m(2013, 3);
    // Even points outside the page give Keep here, so the switch is looked at before the position.
    for (const auto& [x, y] : {std::pair{60, 70}, {400, 70}, {600, 120}, {0, 0}, {900, 900}}) {
        EXPECT_EQ(HitTestHoverTip(m.grid, false, 96, x, y).action, TipAction::Keep);
    }
}

TEST(HoverHitTest, January1970MonthName) {
    const BuiltMonth m(1970, 1);
    // January already has the name of its own year, 1970. The point (97, 80) is the last one
    // inside the year's box, as x 98 and y 81 hide the tip in the March 2013 table.
    ExpectHits(m.grid, true, 112,
               {{"month name", 377, 65, TipAction::Show, "ひのとうし"},
                {"year name", 97, 80, TipAction::Show, "かのえいぬ"}});
}

TEST(HoverHitTest, BelowTheLastRowHidesWhereverTheGridBoxReaches) {
    // February 2012 has five rows: its row 4 holds days 26..29.
    BuiltMonth m(2012, 2);
    ASSERT_EQ(m.grid.rowCount, 5);
    // 112 + 404 = 516. The row's bottom line, at 516 + 101 = 617, already counts as outside.
    const int row4 = 112 + 4 * 101;
    const int x = 50 + 45;
    ExpectHits(m.grid, true, 112,
               {{"row 4 name", x, row4 + 5, TipAction::Show, ReadingOfDay(m, 26)},
                {"bottom line of row 4", x, row4 + 101, TipAction::Hide, ""},
                {"under the grid, inside gridBox", x, row4 + 101 + 10, TipAction::Hide, ""}});
    // The height comes from rowCount alone: a grid of four rows ends above row 4's names.
    m.grid.rowCount = 4;
    ExpectHits(m.grid, true, 112, {{"row 4 name, four rows", x, row4 + 5, TipAction::Hide, ""}});
}

TEST(HoverHitTest, ACellWithoutASexagenaryNameLeavesTheTipAlone) {
    BuiltMonth m(2013, 3);
    DayCell& first = m.grid.cells[5];
    ASSERT_EQ(first.day, 1);
    // The values just outside the valid range of 0 to 59. Used as an index, either would read
    // beyond the table of 60 names.
    for (const int index : {-1, 60}) {
        first.sexagenaryIndex = index;
        // The point lies in the name's box of the 1st: 50 across and 8 down from the corner of its
        // cell.
        EXPECT_EQ(HitTestHoverTip(m.grid, true, 112, 50 + 505 + 50, 120).action, TipAction::Keep);
    }
}

TEST(HoverHitTest, AGridTopFromNoDrawingFindsNoCell) {
    const BuiltMonth m(2013, 3);
    // Before the first drawing gridTop is 0: rows below 5 lie outside the 42 cells.
    EXPECT_EQ(HitTestHoverTip(m.grid, true, 0, 95, 700).action, TipAction::Hide);
}

// A 二十四節気 name tells its moment: in the holiday name's place, or under a holiday's name (春分
// on 春分の日); the holiday name itself and a day without a term have no tip.
TEST(HoverHitTest, ASolarTermNameShowsItsMoment) {
    const BuiltMonth december(2026, 12);
    const BuiltMonth march(2027, 3);
    // The month and the box decide together: 21 March has its term on the line below the holiday's
    // name, while a term on an ordinary day stands in the name's own place and leaves the lower
    // line empty.
    const struct {
        const BuiltMonth& month;
        int day;
        LayoutBox box;
        TipAction action;
        std::string prefix; // of the tip's text, before the hour
    } rows[] = {
        {december, 7, holidayNameBox, TipAction::Show, "大雪 12月7日 "},
        {december, 22, holidayNameBox, TipAction::Show, "冬至 12月22日 "},
        {december, 8, holidayNameBox, TipAction::Hide, ""},
        {december, 7, solarTermLineBox, TipAction::Hide, ""},
        {march, 21, solarTermLineBox, TipAction::Show, "春分 3月21日 "},
        {march, 21, holidayNameBox, TipAction::Hide, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.month.month << "/" << r.day << " " << r.box.top);
        // Three pixels in from the box's left and top, to stay clear of its edges.
        const int x = calendarOrigin.x + r.month.Column(r.day) * CELL_SIZE + r.box.left + 3;
        const int y = 112 + r.month.Row(r.day) * CELL_SIZE + r.box.top + 3;
        const TipDecision d = HitTestHoverTip(r.month.grid, true, 112, x, y, false, true);
        EXPECT_EQ(d.action, r.action);
        if (r.action == TipAction::Show) {
            const std::string text = Utf8(TipText(d));
            // Finding the prefix at position 0 means the text starts with it. The time itself is
            // not fixed here, only that it ends in minutes.
            EXPECT_EQ(text.rfind(r.prefix, 0), 0u) << text;
            EXPECT_TRUE(text.ends_with("分")) << text;
        }
        // With the terms off, nothing there has a tip.
        EXPECT_EQ(HitTestHoverTip(r.month.grid, true, 112, x, y, false, false).action,
                  TipAction::Hide);
    }
}

TEST(HoverHitTest, ASolarTermsMomentReadsAsTheAlmanacWritesIt) {
    // One decision is reused for the rows below, so each row sets all four of the term's fields
    // and nothing carries over from the row before.
    TipDecision d{TipAction::Show, {}};
    const struct {
        // `minute` counts from midnight: 16 * 60 + 35 = 995 reads as 16時35分, and 17 as 0時17分, with
        // the zero hour written out.
        int term, month, day, minute;
        std::string text;
    } rows[] = {
        {17, 12, 7, 17, "大雪 12月7日 0時17分"},
        {0, 3, 20, 16 * 60 + 35, "春分 3月20日 16時35分"},
        {18, 12, 22, 23 * 60 + 59, "冬至 12月22日 23時59分"},
    };
    for (const auto& r : rows) {
        d.solarTerm = r.term;
        d.termMonth = r.month;
        d.termDay = r.day;
        d.termMinute = r.minute;
        EXPECT_EQ(Utf8(TipText(d)), r.text);
    }
}
