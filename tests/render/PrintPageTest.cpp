#include "PageTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>
#include <unistd.h>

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

struct Printed {
    QImage sheet;
    bool ok = false;
};

Printed Print(const PageSource& source, const PrintPlacement& placement, int ppi, QSize sheetSize,
              QColor paper = kWhite) {
    Printed printed{QImage(sheetSize, QImage::Format_RGB16), false};
    printed.sheet.fill(paper);
    QPainter painter(&printed.sheet);
    printed.ok = PrintMonthPage(painter, source, placement, ppi, ppi);
    return printed;
}

// The process's mapped memory in bytes.
rlim_t MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

} // namespace

TEST(PrintPage, At600PpiTheLinesLieWhereTheConvertedPartsAddUp) {
    const BuiltMonth m(2013, 3);
    const Printed p = Print(m.Source(true), Placement(4500, 4400), 600, QSize(4500, 4400));
    ASSERT_TRUE(p.ok);
    const QImage& s = p.sheet;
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
    const Printed p =
        Print(m.Source(false), Placement(2300, 2000, 0, 0, 50), 600, QSize(2300, 2000));
    ASSERT_TRUE(p.ok);
    // Frame top Y(26) + Y(19) = 81 + 59, height Y(430) = 1343; four rules from 140 + 81.
    const int top = 140;
    const int bottom = top + 1343;
    EXPECT_TRUE(IsRow(p.sheet, top, 0, 2209, kBlack));
    EXPECT_TRUE(IsRow(p.sheet, bottom, 0, 2209, kBlack));
    EXPECT_TRUE(IsColumn(p.sheet, 2209, top, bottom, kBlack));
    for (int j = 0; j < 4; ++j) {
        EXPECT_TRUE(IsRow(p.sheet, top + 81 + 315 * j, 0, 2209, kBlack)) << j;
    }
    EXPECT_TRUE(IsRow(p.sheet, top + 81 + 315 * 4, 1, 314, kWhite));
    // Right of the year lines only the month number lies in the top Y(40) rows.
    const QRect number = InkBounds(p.sheet, QRect(400, 0, 1900, 125));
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
        const Printed p =
            Print(m.Source(c.showEto, c.today), Placement(750, 705), 96, QSize(750, 705));
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.sheet, screen.copy(50, 25, 750, 705));
        EXPECT_EQ(CountColor(screen, QRect(0, 0, 50, 730), kWhite), 50 * 730);
        EXPECT_EQ(CountColor(screen, QRect(0, 0, 800, 25), kWhite), 800 * 25);
        EXPECT_EQ(CountColor(p.sheet, p.sheet.rect(), kLime), 0);
    }
}

TEST(PrintPage, TheSheetIsCopiedAtTheOriginAndClipped) {
    const BuiltMonth m(2013, 3);
    const PageSource source = m.Source(true);
    const Printed reference = Print(source, Placement(900, 800), 96, QSize(900, 800));
    ASSERT_TRUE(reference.ok);
    const struct {
        int originX;
        int originY;
    } cases[] = {{40, 60}, {-30, -20}, {-30, 15}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.originX << ',' << c.originY);
        const Printed p =
            Print(source, Placement(800, 730, c.originX, c.originY), 96, QSize(800, 730), kPaper);
        ASSERT_TRUE(p.ok);
        for (int y = 0; y < 730; ++y) {
            for (int x = 0; x < 800; ++x) {
                const int rx = x - c.originX;
                const int ry = y - c.originY;
                const bool covered = rx >= 0 && ry >= 0;
                const QRgb expected = covered ? reference.sheet.pixel(rx, ry) : kPaper.rgb();
                ASSERT_EQ(p.sheet.pixel(x, y), expected) << x << ',' << y;
            }
        }
    }
}

TEST(PrintPage, AnEmptyAreaDrawsNothingAndSucceeds) {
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
        const Printed p = Print(m.Source(true), Placement(c.width, c.height, c.originX, c.originY),
                                96, QSize(800, 730), kPaper);
        EXPECT_TRUE(p.ok);
        const int drawn = (c.width - c.originX > 0 && c.height - c.originY > 0) ? 1 : 0;
        // One pixel of page at most: the frame's corner is not there, so it is white paper.
        EXPECT_EQ(CountColor(p.sheet, p.sheet.rect(), kPaper), 800 * 730 - drawn);
    }
}

TEST(PrintPage, AWorkBitmapThatCannotBeHadFailsWithoutDrawing) {
    const BuiltMonth m(2013, 3);
    const struct {
        int width;
        int height;
    } cases[] = {{100000, 100000}, {40000, 200}, {200, 40000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << 'x' << c.height);
        const Printed p =
            Print(m.Source(true), Placement(c.width, c.height), 600, QSize(64, 64), kPaper);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(CountColor(p.sheet, p.sheet.rect(), kPaper), 64 * 64);
    }
}

TEST(PrintPage, RunningOutOfMemoryFailsWithoutDrawing) {
    // A real allocation failure: cap the address space a little above what is mapped now and
    // ask for a work bitmap of some 800 MB.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = MappedBytes() + 256u * 1024u * 1024u;
    if (saved.rlim_max != RLIM_INFINITY && tight.rlim_cur > saved.rlim_max) {
        GTEST_SKIP() << "the hard address-space limit is already lower";
    }
    const BuiltMonth m(2013, 3);
    QImage sheet(64, 64, QImage::Format_RGB16);
    sheet.fill(kPaper);
    bool ok = true;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    {
        QPainter painter(&sheet);
        ok = PrintMonthPage(painter, m.Source(true), Placement(20000, 20000), 1200, 1200);
    }
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CountColor(sheet, sheet.rect(), kPaper), 64 * 64);
}

TEST(PrintPage, DrawnStraightIntoASheetItIsTheCopiedWorkBitmapPixelForPixel) {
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
        {&march, true, 96, 100, {800, 760}, {0, 0}, 0, 0},
        {&march, true, 96, 100, {820, 760}, {12, 9}, 40, 60},
        {&march, false, 96, 100, {800, 730}, {5, 3}, -30, -20},
        {&march, true, 96, 150, {900, 700}, {0, 0}, 30, -15},
        {&february, true, 300, 100, {2480, 2400}, {50, 50}, 127, 127},
        {&february, false, 600, 50, {2600, 2500}, {100, 100}, 254, 254},
        {&march, true, 600, 100, {3000, 2000}, {100, 100}, 254, 254},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ppi << " ppi " << c.scale << "% origin " << c.originX
                                          << ',' << c.originY);
        const PageSource source = c.month->Source(c.showEto);
        PrintPlacement placement =
            Placement(c.sheet.width() - 2 * c.areaOffset.x(),
                      c.sheet.height() - 2 * c.areaOffset.y(), c.originX, c.originY, c.scale);
        // The first drawing of a large glyph can blend its edges a step apart from later ones
        // (the font engine's caches), whichever way it is drawn; compare warm drawings.
        for (int pass = 0; pass < 2; ++pass) {
            QImage warm(c.sheet, QImage::Format_RGB16);
            QPainter painter(&warm);
            PrintMonthPage(painter, source, placement, c.ppi, c.ppi);
        }
        QImage copied(c.sheet, QImage::Format_RGB16);
        copied.fill(kPaper);
        {
            QPainter painter(&copied);
            painter.translate(c.areaOffset);
            ASSERT_TRUE(PrintMonthPage(painter, source, placement, c.ppi, c.ppi));
        }
        QImage straight(c.sheet, QImage::Format_RGB16);
        straight.fill(kPaper);
        ASSERT_TRUE(PrintMonthPageOnSheet(straight, c.areaOffset, source, placement, c.ppi, c.ppi));
        EXPECT_GT(CountColor(straight, straight.rect(), kBlack), 0);
        EXPECT_TRUE(straight == copied);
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
