// The 六曜 and 二十四節気 on the page: at their layout places on the screen and in print, and
// nothing of them (the page exactly as before) with both options off.

#include "PageTestSupport.h"

#include "render/HoverHitTest.h"
#include "render/PageLayout.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tavrene;
using namespace tavrene::test;

namespace {

// Starts from the month's own source and replaces only the two flags, so pages drawn from the same
// month and eto differ only in the text under test.
PageSource WithOptions(const BuiltMonth& m, bool eto, bool rokuyo, bool sekki) {
    PageSource source = m.Source(eto);
    source.showRokuyo = rokuyo;
    source.showSekki = sekki;
    return source;
}

// A box of a day's cell on the screen page.
QRect ScreenBox(const BuiltMonth& m, int gridTop, int day, const LayoutBox& box) {
    // gridTop is passed in because the row of sexagenary names moves the grid down; a box worked
    // out with the other setting's top would miss its cell.
    const int left = calendarOrigin.x + m.Column(day) * CELL_SIZE;
    const int top = gridTop + m.Row(day) * CELL_SIZE;
    // A LayoutBox excludes its right and bottom edges, while a QRect built from two points
    // includes both corners, hence the - 1. A box from 10 to 14 covers pixels 10 to 13.
    return QRect(QPoint(left + box.left, top + box.top),
                 QPoint(left + box.right - 1, top + box.bottom - 1));
}

// The part of a cell below the day number that only the new texts may use.
QRect LowerCell(const BuiltMonth& m, int gridTop, int day) {
    // The box keeps clear of the cell's edges, since a grid line inside it would count as ink and
    // no cell could be found empty.
    return ScreenBox(m, gridTop, day, LayoutBox{2, 36, CELL_SIZE - 1, CELL_SIZE - 1});
}

// Below the holiday name and the solar term lines.
QRect BottomOfCell(const BuiltMonth& m, int gridTop, int day) {
    return ScreenBox(m, gridTop, day,
                     LayoutBox{2, solarTermLineBox.bottom, CELL_SIZE - 1, CELL_SIZE - 1});
}

} // namespace

// References drawn by the renderer before the 六曜 and 二十四節気 existed.
TEST(LunisolarPage, WithBothOptionsOffThePageIsAsBefore) {
    const struct {
        int year;
        int month;
        bool eto;
        int today;
        const char* file;
    } samples[] = {
        {2014, 1, true, 15, "page-2014-01-eto.png"},
        {2015, 8, false, 0, "page-2015-08-plain.png"},
        {2021, 2, false, 3, "page-2021-02-plain.png"},
        {2033, 12, true, 0, "page-2033-12-eto.png"},
        {2012, 4, true, 21, "page-2012-04-eto.png"},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.file);
        const BuiltMonth m(s.year, s.month);
        const QImage page = DrawScreenPage(m.Source(s.eto, s.today));
        const QImage reference(QStringLiteral(TAVRENE_PAGE_REFERENCE_DIR "/") +
                               QString::fromLatin1(s.file));
        // A reference that cannot be loaded ends the whole test at this sample, so the samples
        // after it are not compared.
        ASSERT_FALSE(reference.isNull());
        // QImage equality looks at the format as well as the pixels, so both sides are brought to
        // one format first. There is no tolerance: one differing pixel fails the sample.
        EXPECT_TRUE(page.convertToFormat(QImage::Format_RGB32) ==
                    reference.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(LunisolarPage, RokuyoSitsInTheLowerRightOfEveryDay) {
    const BuiltMonth m(2021, 2);
    for (const bool eto : {false, true}) {
        int gridTop = 0;
        const QImage on = DrawScreenPage(WithOptions(m, eto, true, false), &gridTop);
        // The grid top of the first page serves this one too, because both are drawn with the same
        // eto setting.
        const QImage off = DrawScreenPage(WithOptions(m, eto, false, false));
        for (int day = 1; day <= 28; ++day) {
            SCOPED_TRACE(::testing::Message() << "eto " << eto << " day " << day);
            const QRect box = ScreenBox(m, gridTop, day, rokuyoBox);
            // The search covers the full width of the cell's lower strip, not just rokuyoBox, so
            // that text spilling out of its box is found and fails the contains check below.
            const QRect ink = InkBounds(on, BottomOfCell(m, gridTop, day));
            EXPECT_FALSE(ink.isEmpty());
            EXPECT_TRUE(box.contains(ink))
                << ink.x() << ',' << ink.y() << ' ' << ink.width() << 'x' << ink.height();
            EXPECT_GT(CountTinted(on, box, kBlack), 20);
            // The same strip is blank without the option, which shows that the ink measured above
            // is the rokuyo and nothing else.
            EXPECT_TRUE(InkBounds(off, BottomOfCell(m, gridTop, day)).isEmpty());
        }
    }
}

TEST(LunisolarPage, SolarTermsTakeTheHolidayPlaceOrTheLineBelowIt) {
    // 2021: 立春 on 3 February (no holiday), 春分 on 20 March (春分の日, in red above it).
    const BuiltMonth february(2021, 2);
    const BuiltMonth march(2021, 3);
    int gridTop = 0;
    const QImage risshun = DrawScreenPage(WithOptions(february, false, false, true), &gridTop);
    const QRect place = ScreenBox(february, gridTop, 3, holidayNameBox);
    // The ink may pass the box by one pixel above, two below and 40 to the right, but not at all
    // to the left, where the text begins.
    EXPECT_TRUE(
        place.adjusted(0, -1, 40, 2).contains(InkBounds(risshun, LowerCell(february, gridTop, 3))));
    EXPECT_GT(CountTinted(risshun, place, kBlack), 30);
    // The 4th has neither a holiday nor a solar term, so turning the option on must leave its
    // lower cell blank.
    EXPECT_TRUE(InkBounds(risshun, LowerCell(february, gridTop, 4)).isEmpty());

    // gridTop is filled again, as the boxes that follow lie on March's page.
    const QImage shunbun = DrawScreenPage(WithOptions(march, false, false, true), &gridTop);
    const QRect holiday = ScreenBox(march, gridTop, 20, holidayNameBox);
    const QRect line = ScreenBox(march, gridTop, 20, solarTermLineBox);
    EXPECT_GT(CountTinted(shunbun, holiday, kRed), 30);
    // Zero is a fair demand because the two tints cannot overlap: near red needs a red channel
    // above 155, near black one below 100. The pale edges of red text on white keep their full red
    // and are not taken for black.
    EXPECT_EQ(CountTinted(shunbun, holiday, kBlack), 0);
    EXPECT_GT(CountTinted(shunbun, line, kBlack), 30);
    EXPECT_EQ(CountTinted(shunbun, line, kRed), 0);
    const QImage plain = DrawScreenPage(WithOptions(march, false, false, false), &gridTop);
    EXPECT_EQ(CountTinted(plain, line, kBlack), 0);
}

TEST(LunisolarPage, PrintCarriesBothAtTheConvertedPlaces) {
    const BuiltMonth m(2021, 2);
    const int ppi = 300;
    PrintPlacement placement;
    placement.printableWidth = 2400;
    placement.printableHeight = 2300;
    // This scale must say the same as the arguments of PrintMonthPage and the placement fields
    // left at their defaults; otherwise the boxes computed from it would not lie over the printed
    // text.
    const DeviceScale scale{ppi, ppi, 100, 96, 96};
    const PageGeometry g = ComputePageGeometry(scale, m.grid.rowCount, false);
    // Turns both options on or off together, on a fresh white sheet each time, so nothing carries
    // over from one print to the next.
    const auto print = [&](bool on) {
        QImage sheet(2400, 2300, QImage::Format_RGB16);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        PrintMonthPage(painter, WithOptions(m, false, on, on), placement, ppi, ppi);
        return sheet.convertToFormat(QImage::Format_RGB32);
    };
    const QImage on = print(true);
    const QImage off = print(false);
    // The 3rd has a solar term and no holiday, so its term is looked for at the holiday name's
    // offset.
    const LayoutPoint cell = CellOrigin(g, m.Row(3), m.Column(3));
    const QRect rokuyo(cell.x + scale.X(rokuyoBox.left), cell.y + scale.Y(rokuyoBox.top),
                       scale.X(rokuyoBox.right - rokuyoBox.left),
                       scale.Y(rokuyoBox.bottom - rokuyoBox.top));
    const QRect term(cell.x + g.holidayNameOffset.x, cell.y + g.holidayNameOffset.y,
                     scale.X(holidayNameBox.right - holidayNameBox.left),
                     scale.Y(holidayNameBox.bottom - holidayNameBox.top));
    // At 300 ppi against 96 each length grows about 3.1 times and an area nearly ten times, so the
    // threshold is 200 where the screen tests ask for 20 or 30.
    EXPECT_GT(CountTinted(on, rokuyo, kBlack), 200);
    EXPECT_GT(CountTinted(on, term, kBlack), 200);
    EXPECT_EQ(CountTinted(off, rokuyo, kBlack), 0);
    EXPECT_EQ(CountTinted(off, term, kBlack), 0);
}

TEST(LunisolarPage, HoveringTheRokuyoShowsTheLunarDate) {
    const BuiltMonth m(2033, 12);
    for (const bool eto : {false, true}) {
        // No page is drawn to report the grid top, so it is written out: the frame top of 86 or 70
        // plus the 26 pixels of the weekday row.
        const int gridTop = eto ? 112 : 96;
        const auto at = [&](int day, const LayoutBox& box) {
            // Three pixels in from the box's top-left corner, so the point is inside the box and
            // not on its edge.
            return QPoint(calendarOrigin.x + m.Column(day) * CELL_SIZE + box.left + 3,
                          gridTop + m.Row(day) * CELL_SIZE + box.top + 3);
        };
        // The 22nd opens the leap month: the 19th is day 28 of month 11, the 21st day 30, and the
        // next day starts a second month 11, told apart only by the 閏 in the tip.
        const QPoint leap = at(22, rokuyoBox);
        const TipDecision d = HitTestHoverTip(m.grid, eto, gridTop, leap.x(), leap.y(), true);
        EXPECT_EQ(d.action, TipAction::Show);
        EXPECT_TRUE(TipText(d) == u"旧暦 閏11月1日");
        const QPoint plain = at(19, rokuyoBox);
        EXPECT_TRUE(TipText(HitTestHoverTip(m.grid, eto, gridTop, plain.x(), plain.y(), true)) ==
                    u"旧暦 11月28日");
        // The rokuyo option alone explains nothing of the sexagenary names.
        const QPoint name = at(22, daySexagenaryBox);
        EXPECT_EQ(HitTestHoverTip(m.grid, eto, gridTop, name.x(), name.y(), true).action,
                  eto ? TipAction::Show : TipAction::Hide);
        // With the rokuyo option off its box gives no tip. The expected action still depends on
        // the names: Hide when they are shown, Keep when both options are off.
        EXPECT_EQ(HitTestHoverTip(m.grid, eto, gridTop, leap.x(), leap.y(), false).action,
                  eto ? TipAction::Hide : TipAction::Keep);
    }
}
