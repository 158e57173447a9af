#include "PageTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tavrene;
using namespace tavrene::test;

namespace {

const QColor kPaper(255, 255, 0); // a target colour the page never draws, exact in 16 bits

PrintPlacement Placement(int width, int height, int originX = 0, int originY = 0, int scale = 100) {
    PrintPlacement placement;
    placement.printableWidth = width;
    placement.printableHeight = height;
    placement.originX = originX;
    placement.originY = originY;
    placement.scale = scale;
    return placement;
}

QImage Print(const PageSource& source, const PrintPlacement& placement, int ppi, QSize sheetSize) {
    QImage sheet(sheetSize, QImage::Format_RGB16);
    sheet.fill(kWhite);
    QPainter painter(&sheet);
    PrintMonthPage(painter, source, placement, ppi, ppi);
    return sheet;
}

} // namespace

TEST(PrintPage, At600PpiTheLinesLieWhereTheConvertedPartsAddUp) {
    const BuiltMonth m(2013, 3);
    const QImage s = Print(m.Source(true), Placement(4500, 4400), 600, QSize(4500, 4400));
    EXPECT_TRUE(IsRow(s, 380, 0, 4418, kBlack));
    EXPECT_TRUE(IsRow(s, 4330, 0, 4418, kBlack));
    EXPECT_TRUE(IsColumn(s, 0, 380, 4330, kBlack));
    EXPECT_TRUE(IsColumn(s, 4418, 380, 4330, kBlack));
    EXPECT_TRUE(IsColumn(s, 4419, 380, 4330, kWhite));
    EXPECT_TRUE(IsRow(s, 379, 0, 4418, kWhite));
    EXPECT_EQ(CountColor(s, QRect(0, 4331, 4500, 69), kWhite), 4500 * 69);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(IsColumn(s, 631 * i, 380, 4330, kBlack)) << i;
        EXPECT_TRUE(IsColumn(s, 631 * i + 1, 4000, 4329, kWhite)) << i;
    }
    for (int j = 0; j < 6; ++j) {
        EXPECT_TRUE(IsRow(s, 542 + 631 * j, 0, 4418, kBlack)) << j;
    }
    EXPECT_TRUE(IsRow(s, 3697, 0, 4418, kBlack));
    EXPECT_TRUE(IsRow(s, 3697 + 631, 1, 630, kWhite));
    EXPECT_TRUE(IsRow(s, 541, 1, 630, kWhite)); // one device pixel thick
    EXPECT_TRUE(IsRow(s, 543, 1, 630, kWhite));
    // Day 31 in row 5, column 0: its number at the cell origin + (X(9), Y(5)), solid red.
    EXPECT_GT(CountColor(s, QRect(56, 3697 + 31, 170, 170), kRed), 2000);
}

TEST(PrintPage, AFourRowMonthAtHalfScaleStaysCentred) {
    const BuiltMonth m(2015, 2);
    const QImage sheet =
        Print(m.Source(false), Placement(2300, 2000, 0, 0, 50), 600, QSize(2300, 2000));
    // Frame top Y(26) + Y(19) = 81 + 59, height Y(430) = 1343; four rules from 140 + 81.
    const int top = 140;
    const int bottom = top + 1343;
    EXPECT_TRUE(IsRow(sheet, top, 0, 2209, kBlack));
    EXPECT_TRUE(IsRow(sheet, bottom, 0, 2209, kBlack));
    EXPECT_TRUE(IsColumn(sheet, 2209, top, bottom, kBlack));
    for (int j = 0; j < 4; ++j) {
        EXPECT_TRUE(IsRow(sheet, top + 81 + 315 * j, 0, 2209, kBlack)) << j;
    }
    EXPECT_TRUE(IsRow(sheet, top + 81 + 315 * 4, 1, 314, kWhite));
    // Right of the year lines only the month number lies in the top Y(40) rows.
    const QRect number = InkBounds(sheet, QRect(400, 0, 1900, 125));
    ASSERT_FALSE(number.isEmpty());
    EXPECT_NEAR(number.left() + number.width() / 2.0, 1106, 8.0);
}

TEST(PrintPage, At96PpiAndFullScaleItIsTheScreenPageLessTheOriginAndTodaysMark) {
    const struct {
        int year;
        int month;
        bool showEto;
        int today;
    } cases[] = {
        {2013, 3, true, 20}, {2015, 2, false, 10}, {2012, 11, true, 23}, {2010, 1, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << '-' << c.month);
        const BuiltMonth m(c.year, c.month);
        // The same pixel format on both sides, so that text edges blend alike.
        QImage screen(800, 730, QImage::Format_RGB16);
        DrawMonthPage(screen, m.Source(c.showEto));
        const QImage printed =
            Print(m.Source(c.showEto, c.today), Placement(750, 705), 96, QSize(750, 705));
        EXPECT_EQ(printed, screen.copy(50, 25, 750, 705));
        EXPECT_EQ(CountColor(screen, QRect(0, 0, 50, 730), kWhite), 50 * 730);
        EXPECT_EQ(CountColor(screen, QRect(0, 0, 800, 25), kWhite), 800 * 25);
        EXPECT_EQ(CountColor(printed, printed.rect(), kLime), 0);
    }
}

TEST(PrintPage, ThePageLiesAtTheOriginClippedToTheAreaRightOfAndBelowIt) {
    const BuiltMonth m(2013, 3);
    const PageSource source = m.Source(true);
    const QImage reference = Print(source, Placement(900, 800), 96, QSize(900, 800));
    // The printable area, 700 x 650, lies 30 right of and 20 below the paper's corner, so the
    // page shows where a negative origin puts it beside the area, and what lies beyond the
    // area's right and bottom edges must be cut off.
    const QPoint areaOffset(30, 20);
    const struct {
        int originX;
        int originY;
    } cases[] = {{40, 60}, {-30, -20}, {-30, 15}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.originX << ',' << c.originY);
        QImage sheet(800, 730, QImage::Format_RGB16);
        sheet.fill(kWhite);
        {
            QPainter painter(&sheet);
            painter.translate(areaOffset);
            PrintMonthPage(painter, source, Placement(700, 650, c.originX, c.originY), 96, 96);
            // The painter is handed back as it came.
            EXPECT_EQ(painter.transform(), QTransform::fromTranslate(30, 20));
            EXPECT_FALSE(painter.hasClipping());
        }
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                const int rx = x - areaOffset.x() - c.originX;
                const int ry = y - areaOffset.y() - c.originY;
                const bool inArea =
                    rx >= 0 && ry >= 0 && rx < 700 - c.originX && ry < 650 - c.originY;
                const QRgb expected = inArea ? reference.pixel(rx, ry) : kWhite.rgb();
                ASSERT_EQ(sheet.pixel(x, y), expected) << x << ',' << y;
            }
        }
    }
}

TEST(PrintPage, AnEmptyAreaDrawsNothing) {
    const BuiltMonth m(2013, 3);
    const struct {
        int width;
        int height;
        int originX;
        int originY;
    } cases[] = {{800, 730, 800, 0},
                 {800, 730, 0, 730},
                 {800, 730, 900, 900},
                 {0, 0, 0, 0},
                 {800, 730, 799, 729}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.originX << ',' << c.originY);
        const QImage sheet =
            Print(m.Source(true), Placement(c.width, c.height, c.originX, c.originY), 96,
                  QSize(800, 730));
        // No ink: at most one pixel of page is in the area, and the frame's corner is not there.
        EXPECT_EQ(CountColor(sheet, sheet.rect(), kWhite), 800 * 730);
    }
}

TEST(PrintPage, AnAreaNoBitmapCouldHoldIsDrawnAsAnyOther) {
    // A printer's page is no bitmap: a printable area of 100 000 pixels a side draws the page
    // as a small one does.
    const BuiltMonth m(2013, 3);
    const QImage small = Print(m.Source(true), Placement(800, 730), 96, QSize(800, 730));
    const QImage huge = Print(m.Source(true), Placement(100000, 100000), 96, QSize(800, 730));
    EXPECT_GT(CountColor(huge, huge.rect(), kBlack), 0);
    EXPECT_TRUE(huge == small);
}

TEST(PrintPage, TheSheetIsThePagePrintedOnWhitePaperAtTheAreaOffset) {
    const BuiltMonth march(2013, 3);
    const BuiltMonth february(2015, 2);
    const struct {
        const BuiltMonth* month;
        bool showEto;
        int ppi;
        int scale;
        QSize sheet;
        QPoint areaOffset;
        int originX;
        int originY;
    } cases[] = {
        {&march, true, 96, 100, {820, 760}, {12, 9}, 40, 60},
        {&march, false, 96, 100, {800, 730}, {5, 3}, -30, -20},
        {&february, false, 600, 50, {2600, 2500}, {100, 100}, 254, 254},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ppi << " ppi " << c.scale << "% origin " << c.originX
                                          << ',' << c.originY);
        const PageSource source = c.month->Source(c.showEto);
        const PrintPlacement placement =
            Placement(c.sheet.width() - 2 * c.areaOffset.x(),
                      c.sheet.height() - 2 * c.areaOffset.y(), c.originX, c.originY, c.scale);
        // The first drawing of a large glyph can blend its edges a step apart from later ones
        // (the font engine's caches); compare warm drawings.
        for (int pass = 0; pass < 2; ++pass) {
            QImage warm(c.sheet, QImage::Format_RGB16);
            QPainter painter(&warm);
            PrintMonthPage(painter, source, placement, c.ppi, c.ppi);
        }
        QImage onWhite(c.sheet, QImage::Format_RGB16);
        onWhite.fill(kWhite);
        {
            QPainter painter(&onWhite);
            painter.translate(c.areaOffset);
            PrintMonthPage(painter, source, placement, c.ppi, c.ppi);
        }
        QImage sheet(c.sheet, QImage::Format_RGB16);
        sheet.fill(kPaper);
        ASSERT_TRUE(PrintMonthPageOnSheet(sheet, c.areaOffset, source, placement, c.ppi, c.ppi));
        EXPECT_GT(CountColor(sheet, sheet.rect(), kBlack), 0);
        // The printed area is white paper with the page on it; the rest of the sheet is untouched.
        const QRect area(
            c.areaOffset + QPoint(c.originX, c.originY),
            QSize(placement.printableWidth - c.originX, placement.printableHeight - c.originY));
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                const QRgb expected = area.contains(x, y) ? onWhite.pixel(x, y) : kPaper.rgb();
                ASSERT_EQ(sheet.pixel(x, y), expected) << x << ',' << y;
            }
        }
    }
}

TEST(PrintPage, DrawnStraightIntoASheetAnAreaTooLargeFailsWithoutDrawing) {
    const BuiltMonth m(2013, 3);
    QImage sheet(64, 64, QImage::Format_RGB16);
    sheet.fill(kPaper);
    EXPECT_FALSE(PrintMonthPageOnSheet(sheet, QPoint(0, 0), m.Source(true), Placement(40000, 200),
                                       600, 600));
    EXPECT_EQ(CountColor(sheet, sheet.rect(), kPaper), 64 * 64);
    EXPECT_TRUE(PrintMonthPageOnSheet(sheet, QPoint(0, 0), m.Source(true),
                                      Placement(800, 730, 800, 0), 96, 96));
    EXPECT_EQ(CountColor(sheet, sheet.rect(), kPaper), 64 * 64);
}
