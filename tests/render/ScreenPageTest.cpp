/*
 * Draws month pages into bitmaps and checks them pixel by pixel against fixed page coordinates. A
 * BuiltMonth supplies a PageSource, DrawScreenPage or DrawMonthPage paints it and reports where
 * the day grid starts, and CellOnPage turns that height into the corner of a day's cell. The
 * geometry is shared by the tests: seven columns of 101 pixels start at x = 50, so the frame's
 * right line is at 50 + 707 = 757. Colour counts then show which ink lies inside a rectangle and
 * that other places stayed white.
 */
#include "PageTestSupport.h"

#include "render/PageLayout.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tavrene;
using namespace tavrene::test;

namespace {

// frameTop and gridTop are heights in page pixels. The weekday row between them takes 26, and
// turning the option on moves both down by 16, from 70 and 96 to 86 and 112.
struct FrameCase {
    int year;
    int month;
    bool showEto;
    int rows;
    int frameTop;
    int gridTop;
};

// Top-left of a day's cell on the page bitmap.
QPoint CellOnPage(const BuiltMonth& m, int gridTop, int day) {
    // Neighbouring cells share their border line, so this point lies on the black lines and the
    // cell's inside starts one pixel right and below. With gridTop 112, 3 March 2013 (column 0,
    // row 1) gives (50, 213).
    return {50 + 101 * m.Column(day), gridTop + 101 * m.Row(day)};
}

} // namespace

TEST(ScreenPage, FrameAndGridLinesFollowTheRowsAndTheOption) {
    const FrameCase cases[] = {
        {2015, 2, false, 4, 70, 96}, {2026, 2, true, 4, 86, 112}, {2012, 2, false, 5, 70, 96},
        {2012, 2, true, 5, 86, 112}, {2013, 3, true, 6, 86, 112}, {2013, 3, false, 6, 70, 96},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << '-' << c.month << (c.showEto ? " on" : ""));
        const BuiltMonth m(c.year, c.month);
        ASSERT_EQ(m.grid.rowCount, c.rows);
        int gridTop = 0;
        const QImage page = DrawScreenPage(m.Source(c.showEto), &gridTop);
        EXPECT_EQ(gridTop, c.gridTop);
        // Six rows with the option on end at 86 + 606 + 26 = 718, four rows with it off at 70 +
        // 404 + 26 = 500.
        const int bottom = c.frameTop + 101 * c.rows + 26;

        EXPECT_TRUE(IsRow(page, c.frameTop, 50, 757, kBlack));
        EXPECT_TRUE(IsRow(page, bottom, 50, 757, kBlack));
        EXPECT_TRUE(IsColumn(page, 50, c.frameTop, bottom, kBlack));
        EXPECT_TRUE(IsColumn(page, 757, c.frameTop, bottom, kBlack));
        EXPECT_TRUE(IsColumn(page, 49, c.frameTop, bottom, kWhite));
        EXPECT_TRUE(IsColumn(page, 758, c.frameTop, bottom, kWhite));
        for (int i = 1; i <= 6; ++i) {
            EXPECT_TRUE(IsColumn(page, 50 + 101 * i, c.frameTop, bottom, kBlack)) << i;
            // The column beside a grid line must be white, which proves the line one pixel wide.
            // The check keeps to the last 40 rows above the bottom line, clear of the day numbers
            // and names higher in the cell.
            EXPECT_TRUE(IsColumn(page, 50 + 101 * i + 1, bottom - 40, bottom - 1, kWhite)) << i;
        }
        for (int j = 0; j < c.rows; ++j) {
            EXPECT_TRUE(IsRow(page, c.gridTop + 101 * j, 50, 757, kBlack)) << j;
        }
        // Nothing under the frame, and no rule inside the last row.
        EXPECT_EQ(CountColor(page, QRect(0, bottom + 1, 800, 730 - bottom - 1), kWhite),
                  800 * (730 - bottom - 1));
        EXPECT_TRUE(IsRow(page, bottom - 1, 51, 150, kWhite));
        EXPECT_TRUE(IsRow(page, c.frameTop - 1, 50, 757, kWhite));
    }
}

// A holiday outranks the weekday: 3 November 2012 is a Saturday yet red. 22 November, the day
// before a holiday, stays black.
TEST(ScreenPage, DayNumbersAndHolidayNamesTakeTheCellColour) {
    const struct {
        int year;
        int month;
        int day;
        QColor color;
        bool holiday;
    } cases[] = {
        {2013, 3, 3, kRed, false},  // Sunday
        {2013, 3, 20, kRed, true},  // 春分の日, a Wednesday
        {2013, 3, 9, kBlue, false}, // Saturday
        {2013, 3, 4, kBlack, false},   {2013, 3, 31, kRed, false},
        {2012, 11, 3, kRed, true}, // 文化の日 on a Saturday
        {2012, 11, 10, kBlue, false},  {2012, 11, 23, kRed, true},
        {2012, 11, 22, kBlack, false},
    };
    const QColor colors[] = {kRed, kBlue, kBlack};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << '-' << c.month << '-' << c.day);
        const BuiltMonth m(c.year, c.month);
        int gridTop = 0;
        const QImage page = DrawScreenPage(m.Source(false), &gridTop);
        const QPoint cell = CellOnPage(m, gridTop, c.day);
        // Both rectangles are offsets from the cell's corner and must stay inside its border
        // lines, whose black would otherwise be counted as ink.
        const QRect digits(cell.x() + 9, cell.y() + 5, 28, 28);
        const QRect name(cell.x() + 10, cell.y() + 37, 90, 14);
        for (const QColor& other : colors) {
            if (other == c.color) {
                EXPECT_GT(CountColor(page, digits, other), 40);
            } else {
                EXPECT_EQ(CountColor(page, digits, other), 0) << other.name().toStdString();
                EXPECT_EQ(CountTinted(page, name, other), 0) << other.name().toStdString();
            }
        }
        if (c.holiday) {
            EXPECT_GT(CountTinted(page, name, c.color), 20);
        } else {
            EXPECT_EQ(CountColor(page, name, kWhite), name.width() * name.height());
        }
    }
}

// The tens place is the left 12 pixels of the number's box. It must be wholly white for 4 and 9,
// while 14 and 19 must put more than 40 pixels of ink there.
TEST(ScreenPage, SingleDigitDaysLeaveTheTensPlaceBlank) {
    const BuiltMonth m(2013, 3);
    int gridTop = 0;
    const QImage page = DrawScreenPage(m.Source(false), &gridTop);
    for (const int day : {4, 9, 14, 19}) {
        const QPoint cell = CellOnPage(m, gridTop, day);
        const QRect tens(cell.x() + 9, cell.y() + 5, 12, 28);
        const int white = CountColor(page, tens, kWhite);
        if (day < 10) {
            EXPECT_EQ(white, tens.width() * tens.height()) << day;
        } else {
            EXPECT_LT(white, tens.width() * tens.height() - 40) << day;
        }
    }
}

TEST(ScreenPage, MonthNumberIsCentredByItsOwnWidth) {
    // The frame covers x = 50 to 757, which is 708 pixels, and half of that is 354.
    const int centre = 50 + 354;
    int oneLeft = 0;
    // Month 1 has to come first, because its left edge is the reference the two-digit months are
    // measured against.
    for (const int month : {1, 10, 12}) {
        SCOPED_TRACE(month);
        const BuiltMonth m(2014, month);
        const QImage page = DrawScreenPage(m.Source(false));
        // Right of the year and era lines, above the weekday row.
        const QRect ink = InkBounds(page, QRect(200, 25, 400, 42));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.left() + ink.width() / 2.0, centre, 4.0);
        if (month == 1) {
            oneLeft = ink.left();
        } else {
            // One more half-width digit (20 pixels) starts the number 10 pixels further left.
            EXPECT_NEAR(oneLeft - ink.left(), 10, 1);
        }
    }
}

TEST(ScreenPage, WeekdayInitialsAreRedBlueAndBlack) {
    const BuiltMonth m(2013, 3);
    const QImage page = DrawScreenPage(m.Source(true));
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        // The slot lies strictly between the lines: y 87 to 111 sits below the frame top at 86 and
        // above the grid top at 112, and x starts one past the column's left line.
        const QRect slot(51 + 101 * k, 87, 100, 25);
        const QColor expected = k == 0 ? kRed : (k == 6 ? kBlue : kBlack);
        EXPECT_GT(CountTinted(page, slot, expected), 10);
        const QRect ink = InkBounds(page, slot);
        EXPECT_NEAR(ink.left() + ink.width() / 2.0, 50 + 101 * k + 50, 3.0);
        for (const QColor& other : {kRed, kBlue, kBlack}) {
            if (other != expected) {
                EXPECT_EQ(CountTinted(page, slot, other), 0);
            }
        }
    }
}

// Days 17 and 31 are Sundays, so the test also shows that the names in the cells stay black where
// the day number is red.
TEST(ScreenPage, SexagenaryNamesFollowTheOption) {
    const BuiltMonth m(2013, 3);
    int onTop = 0;
    int offTop = 0;
    const QImage on = DrawScreenPage(m.Source(true), &onTop);
    const QImage off = DrawScreenPage(m.Source(false), &offTop);
    const QRect yearName(50, 67, 48, 14);
    const QRect monthName(360, 67, 90, 14);
    EXPECT_GT(CountTinted(on, yearName, kBlack), 20);
    EXPECT_GT(CountTinted(on, monthName, kBlack), 20);
    // Off, the frame rises to 70: nothing lies between the era line and it.
    EXPECT_EQ(CountColor(off, QRect(50, 66, 708, 4), kWhite), 708 * 4);
    for (const int day : {1, 17, 31}) {
        const QRect onName(CellOnPage(m, onTop, day) + QPoint(46, 6), QSize(26, 14));
        // Each page needs its own grid top, since the cells lie 16 pixels higher with the option
        // off.
        const QRect offName(CellOnPage(m, offTop, day) + QPoint(46, 6), QSize(26, 14));
        EXPECT_GT(CountTinted(on, onName, kBlack), 20) << day;
        EXPECT_EQ(CountColor(off, offName, kWhite), 26 * 14) << day;
    }
}

TEST(ScreenPage, TodaysCellAloneHasTheLimeDoubleOutline) {
    const BuiltMonth m(2012, 11);
    const int today = 14;
    int gridTop = 0;
    const QImage page = DrawScreenPage(m.Source(true, today), &gridTop);
    const QPoint c = CellOnPage(m, gridTop, today);
    for (const int inset : {1, 2}) {
        SCOPED_TRACE(inset);
        const int far = 101 - inset; // right and bottom lines: x + 100 and x + 99
        EXPECT_TRUE(IsRow(page, c.y() + inset, c.x() + inset, c.x() + far, kLime));
        EXPECT_TRUE(IsRow(page, c.y() + far, c.x() + inset, c.x() + far, kLime));
        EXPECT_TRUE(IsColumn(page, c.x() + inset, c.y() + inset, c.y() + far, kLime));
        EXPECT_TRUE(IsColumn(page, c.x() + far, c.y() + inset, c.y() + far, kLime));
    }
    EXPECT_TRUE(IsColumn(page, c.x(), c.y(), c.y() + 101, kBlack));
    EXPECT_TRUE(IsColumn(page, c.x() + 3, c.y() + 3, c.y() + 98, kWhite));
    // The outer ring is a square of 100 pixels a side, 4 * 100 - 4 = 396, and the inner one of 98,
    // 4 * 98 - 4 = 388. The exact sum rules out lime anywhere else.
    EXPECT_EQ(CountColor(page, page.rect(), kLime), 396 + 388); // the two rings, nothing else

    // The same month and day in another year must not be marked, nor a page that was given no
    // today.
    PageSource otherYear = m.Source(true, today);
    otherYear.todayYear = 2013;
    for (const PageSource& source : {m.Source(true), otherYear}) {
        EXPECT_EQ(CountColor(DrawScreenPage(source), QRect(0, 0, 800, 730), kLime), 0);
    }
}

// The first page reaches down to y = 718 and carries a lime mark, the second ends at 500. Equality
// with a freshly drawn page holds only if the second drawing clears what lies below and around it.
TEST(ScreenPage, DrawingAgainLeavesNoTraceOfTheLastMonth) {
    const BuiltMonth six(2013, 3);
    const BuiltMonth four(2015, 2);
    QImage page = CreatePageBitmap(1.0);
    DrawMonthPage(page, six.Source(true, 20));
    DrawMonthPage(page, four.Source(false));
    EXPECT_EQ(page, DrawScreenPage(four.Source(false)));
}

TEST(ScreenPage, HighDensityPageDrawsTheSameLayoutAtTwiceThePixels) {
    const BuiltMonth m(2013, 3);
    QImage page = CreatePageBitmap(2.0);
    ASSERT_EQ(page.size(), QSize(1600, 1460));
    // The returned grid top stays in page pixels, 112 and not 224, so the cell corner is doubled
    // separately below.
    EXPECT_EQ(DrawMonthPage(page, m.Source(true, 20)), 112);
    for (const int y : {86 * 2, 86 * 2 + 1, 718 * 2, 718 * 2 + 1}) {
        EXPECT_TRUE(IsRow(page, y, 100, 1515, kBlack)) << y;
    }
    // The line at page x = 151 fills device columns 302 and 303, so 304 must be white. The rows
    // looked at belong to an empty cell, as March 2013 starts on a Friday.
    EXPECT_TRUE(IsColumn(page, 151 * 2 + 1, 172, 1437, kBlack));
    EXPECT_TRUE(IsColumn(page, 151 * 2 + 2, 250, 420, kWhite));
    const QPoint sunday = CellOnPage(m, 112, 3) * 2;
    EXPECT_GT(CountColor(page, QRect(sunday + QPoint(18, 10), QSize(56, 56)), kRed), 150);
    // One page pixel covers 2 x 2 device pixels, hence four times the count of the plain page.
    EXPECT_EQ(CountColor(page, page.rect(), kLime), 4 * (396 + 388));
}

TEST(ScreenPage, CopyToPaintBoxIsAPlainCopy) {
    const BuiltMonth m(2013, 3);
    const QImage page = DrawScreenPage(m.Source(true, 20));
    QImage box(800, 730, QImage::Format_ARGB32_Premultiplied);
    // A translucent colour unlike the page's makes a pixel that was skipped or blended show up in
    // the comparison.
    box.fill(QColor(10, 20, 30, 40));
    {
        QPainter painter(&box);
        CopyPageToPaintBox(painter, page);
    }
    EXPECT_EQ(box.convertToFormat(page.format()), page);
}
