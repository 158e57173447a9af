// The almanac on the page: every day of 1970..2050 fits its cell with everything shown, the
// most crowded days drawn inside the layout's boxes on the screen and in print, the moon's
// shapes, and nothing of it with its layers off.

#include "PageTestSupport.h"

#include "render/DayCellLayout.h"
#include "render/HoverHitTest.h"
#include "render/PageLayout.h"
#include "render/PageTexts.h"

#include <QPainter>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

using namespace tavrene;
using namespace tavrene::test;

namespace {

// Inside the grid lines and today's outline.
constexpr LayoutBox kCellInside{kTodayInnerInset + 1, kTodayInnerInset + 1,
                                CELL_SIZE - kTodayInnerInset, CELL_SIZE - kTodayInnerInset};

// The right and bottom edges lie outside a box, so boxes that only touch do not overlap: with one
// from 10 to 20 and the next from 20 to 30, 20 < 20 is false.
bool Overlap(const LayoutBox& a, const LayoutBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Shared edges count as inside, so a box may fill the area exactly.
bool Inside(const LayoutBox& box, const LayoutBox& area) {
    return box.left >= area.left && box.top >= area.top && box.right <= area.right &&
           box.bottom <= area.bottom;
}

// A day and the number of places its layout filled, by which the days are ranked for drawing.
struct CrowdedDay {
    int year;
    int month;
    int day;
    int texts;
};

// The days with the most texts, with everything shown, 六曜 on and off, on the screen and on
// paper (with the phases' times); checked on the way.
std::vector<CrowdedDay> CheckEveryDayAndFindTheMostCrowded() {
    std::vector<CrowdedDay> crowded;
    for (int year = 1970; year <= 2050; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // Built once a month, as the four variants change only the source taken from it.
            const BuiltMonth m(year, month);
            // Even variants show the 六曜, and 2 and 3 are for paper: variant 1 is the screen
            // without 六曜, variant 2 is paper with it.
            for (const int variant : {0, 1, 2, 3}) {
                const bool rokuyo = variant % 2 == 0;
                PageSource source = m.FullSource();
                source.showRokuyo = rokuyo;
                source.forPaper = variant >= 2;
                for (const DayCell& cell : m.grid.cells) {
                    if (cell.inUse == 0) {
                        continue;
                    }
                    const DayCellLayout layout = LayOutDayCell(source, cell);
                    SCOPED_TRACE(::testing::Message()
                                 << year << '-' << month << '-' << cell.day << " rokuyo " << rokuyo
                                 << " paper " << source.forPaper);
                    // Checked besides the boxes: a text left out for want of room has no box, so
                    // the checks below could not notice it.
                    EXPECT_EQ(layout.unplaced, 0);
                    for (int i = 0; i < layout.count; ++i) {
                        const LayoutBox& a = layout.places[static_cast<std::size_t>(i)].box;
                        EXPECT_TRUE(Inside(a, kCellInside)) << i;
                        for (int j = i + 1; j < layout.count; ++j) {
                            EXPECT_FALSE(Overlap(a, layout.places[static_cast<std::size_t>(j)].box))
                                << i << ' ' << j;
                        }
                    }
                    // Only the variants with 六曜 are kept, so a day enters the list twice, once
                    // with its count for the screen and once with that for paper.
                    if (rokuyo) {
                        crowded.push_back({year, month, cell.day, layout.count});
                    }
                }
            }
        }
    }
    // Stable, so days with equal counts stay in date order and the tests draw them in a fixed
    // order.
    std::stable_sort(crowded.begin(), crowded.end(),
                     [](const CrowdedDay& a, const CrowdedDay& b) { return a.texts > b.texts; });
    return crowded;
}

// The cell of a day on a drawing, its top-left corner in device pixels.
QPoint CellCorner(const PageGeometry& g, const BuiltMonth& m, int day, QPoint pageOrigin) {
    const LayoutPoint origin = CellOrigin(g, m.Row(day), m.Column(day));
    return pageOrigin + QPoint(origin.x, origin.y);
}

// Turns a box of page units into device pixels. A QRect made from two points includes the second
// one, hence the 1 taken off: at a scale of one, 10 to 20 becomes pixels 10 to 19. Scaling the
// edges instead of the width lets boxes that share an edge meet without a gap.
QRect DeviceBox(const DeviceScale& s, QPoint corner, const LayoutBox& box) {
    return QRect(QPoint(corner.x() + s.X(box.left), corner.y() + s.Y(box.top)),
                 QPoint(corner.x() + s.X(box.right) - 1, corner.y() + s.Y(box.bottom) - 1));
}

// Every inked pixel of the cell inside one of the layout's boxes (grown by slack device
// pixels), and ink in every box.
void ExpectInkInTheBoxes(const QImage& drawing, const DeviceScale& s, QPoint corner,
                         const DayCellLayout& layout, int slack) {
    // The search keeps inside the grid lines and today's outline, whose ink would otherwise count
    // as stray.
    const QRect inside = DeviceBox(s, corner, kCellInside);
    std::vector<QRect> boxes;
    for (int i = 0; i < layout.count; ++i) {
        const QRect box = DeviceBox(s, corner, layout.places[static_cast<std::size_t>(i)].box);
        // Measured in the box before it grows: slack excuses ink just over an edge, but cannot
        // make up for an empty box.
        EXPECT_FALSE(InkBounds(drawing, box).isEmpty()) << "nothing drawn in place " << i;
        boxes.push_back(box.adjusted(-slack, -slack, slack, slack));
    }
    int stray = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Anything but pure white is ink, the pale edges of smoothed glyphs included.
            if (drawing.pixel(x, y) == qRgb(255, 255, 255)) {
                continue;
            }
            const bool held = std::any_of(boxes.begin(), boxes.end(),
                                          [&](const QRect& box) { return box.contains(x, y); });
            // The order matters: stray rises only for a pixel no box holds. All such pixels are
            // counted, but only the first five are reported, so that a badly wrong drawing does
            // not flood the output.
            if (!held && stray++ < 5) {
                ADD_FAILURE() << "ink outside every box at " << x - corner.x() << ','
                              << y - corner.y();
            }
        }
    }
    EXPECT_EQ(stray, 0);
}

// Draws the month as printed onto a white image, for the pixel checks.
QImage PrintedPage(const PageSource& source, int ppi) {
    PrintPlacement placement;
    // Page units are 1/96 inch. The division rounds down, so 10 spare pixels keep the whole page
    // within the printable area: 100 units at 300 ppi give 312, and 322 with the spare.
    placement.printableWidth = kPageWidth * ppi / 96 + 10;
    placement.printableHeight = kPageHeight * ppi / 96 + 10;
    QImage sheet(placement.printableWidth, placement.printableHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    PrintMonthPage(painter, source, placement, ppi, ppi);
    return sheet;
}

} // namespace

TEST(AlmanacPage, TheMostCrowdedDaysFitTheirCellsOnTheScreenAndInPrint) {
    std::vector<CrowdedDay> days = CheckEveryDayAndFindTheMostCrowded();
    ASSERT_FALSE(days.empty());
    // The list is sorted by falling count, so everything from the first day below most - 1 can be
    // cut off in one piece: with a most of 9, days with 9 or 8 texts stay.
    const int most = days.front().texts;
    // 2026-03-05: 一粒万倍日, 天赦日, 三隣亡 and 寅の日 with its 節気, 啓蟄.
    days.erase(std::find_if(days.begin(), days.end(),
                            [most](const CrowdedDay& d) { return d.texts < most - 1; }),
               days.end());
    // Added after the sorting and the cut, so its count of 0 is not used.
    days.push_back({2026, 3, 5, 0});
    for (const CrowdedDay& d : days) {
        SCOPED_TRACE(::testing::Message() << d.year << '-' << d.month << '-' << d.day);
        const BuiltMonth m(d.year, d.month);
        const PageSource source = m.FullSource();
        const DayCell& cell =
            m.grid.cells[static_cast<std::size_t>(m.Row(d.day) * kGridColumns + m.Column(d.day))];
        const DayCellLayout layout = LayOutDayCell(source, cell);
        // Only the expected layout is marked for paper. PrintedPage gets the unmarked source, so
        // the boxes agree only if PrintMonthPage lays out for paper by itself.
        PageSource paper = source;
        paper.forPaper = true;
        const PageGeometry screen = ComputePageGeometry(DeviceScale{}, m.grid.rowCount, true);
        ExpectInkInTheBoxes(DrawScreenPage(source), DeviceScale{},
                            CellCorner(screen, m, d.day, {calendarOrigin.x, calendarOrigin.y}),
                            layout, 0);
        constexpr int kPpi = 300;
        const DeviceScale print{kPpi, kPpi, 100, 96, 96};
        const PageGeometry printed = ComputePageGeometry(print, m.grid.rowCount, true);
        // The printed page starts at the sheet's corner, so its origin is zero. Two device pixels
        // of slack are allowed here and none on the screen.
        ExpectInkInTheBoxes(PrintedPage(source, kPpi), print, CellCorner(printed, m, d.day, {}),
                            LayOutDayCell(paper, cell), 2);
    }
}
// With its layers off the almanac of the month changes nothing, whatever else is shown.
TEST(AlmanacPage, WithItsLayersOffThePageIsAsBefore) {
    const BuiltMonth m(2021, 2);
    // One source has the almanac's data with no layer on, the other has no data at all; both must
    // give the same pixels.
    PageSource on = m.FullSource();
    on.almanacLayers = {};
    PageSource without = on;
    without.almanac = nullptr;
    EXPECT_TRUE(DrawScreenPage(on) == DrawScreenPage(without));
    const QImage reference(QStringLiteral(TAVRENE_PAGE_REFERENCE_DIR "/page-2021-02-plain.png"));
    // Images of different formats do not compare equal, so the reference is converted first. If it
    // cannot be loaded it is a null image and the check fails.
    EXPECT_TRUE(DrawScreenPage(m.Source(false, 3)) ==
                reference.convertToFormat(QImage::Format_RGB32));
}

// January 2027's four phases at 300 dpi: the disc's left and right halves, and no disc on the
// other days.
TEST(AlmanacPage, PhasesAreDrawnAsLitAndDarkHalves) {
    const BuiltMonth m(2027, 1);
    constexpr int kPpi = 300;
    const DeviceScale print{kPpi, kPpi, 100, 96, 96};
    const PageGeometry g = ComputePageGeometry(print, m.grid.rowCount, true);
    const QImage sheet = PrintedPage(m.FullSource(), kPpi);
    // Gives the grey level at a point of a day's moon: fx of 0 is the middle of the box, -1 and 1
    // lie 4 page units to the left and right, which is 12.5 pixels at 300 ppi.
    const auto probe = [&](int day, double fx) {
        const QPoint corner = CellCorner(g, m, day, {});
        const double cx = (moonBox.left + moonBox.right) / 2.0 + fx * 4;
        const double cy = (moonBox.top + moonBox.bottom) / 2.0;
        return qGray(
            sheet.pixel(corner.x() + int(cx * kPpi / 96), corner.y() + int(cy * kPpi / 96)));
    };
    for (int day = 1; day <= 31; ++day) {
        const MoonPhaseTime phase = m.almanac.days[static_cast<std::size_t>(day - 1)].moonPhase;
        SCOPED_TRACE(day);
        if (phase.phase < 0) {
            // Nothing where a disc would be.
            EXPECT_EQ(probe(day, 0), 255);
            continue;
        }
        // Phase 0 is dark on both sides, 1 on the left only, 2 on neither and 3 on the right only.
        const bool darkLeft = phase.phase == 0 || phase.phase == 1;
        const bool darkRight = phase.phase == 0 || phase.phase == 3;
        EXPECT_EQ(probe(day, -1) < 128, darkLeft) << "phase " << int(phase.phase);
        EXPECT_EQ(probe(day, 1) < 128, darkRight) << "phase " << int(phase.phase);
    }
}

namespace {

// The tip with the pointer in the middle of a day's first place of the part (and kind).
std::u16string TipOver(const BuiltMonth& m, int day, CellPart part, int kind = -1) {
    // The place is looked up in the layout and then pointed at, so the tip is found through the
    // same boxes as the drawing.
    const PageSource source = m.FullSource();
    const DayCell& cell =
        m.grid.cells[static_cast<std::size_t>(m.Row(day) * kGridColumns + m.Column(day))];
    const DayCellLayout layout = LayOutDayCell(source, cell);
    constexpr int kGridTop = 112; // with the sexagenary names
    for (int i = 0; i < layout.count; ++i) {
        const CellPlace& place = layout.places[static_cast<std::size_t>(i)];
        // A kind of -1 takes the first place of the part, whatever its kind.
        if (place.part == part && (kind < 0 || place.kind == kind)) {
            const int x = calendarOrigin.x + m.Column(day) * CELL_SIZE +
                          (place.box.left + place.box.right) / 2;
            const int y =
                kGridTop + m.Row(day) * CELL_SIZE + (place.box.top + place.box.bottom) / 2;
            // The hit test gets the same grid top from which y was worked out; with another one
            // the pointer would fall elsewhere in the cell or outside it.
            const TipDecision decision = HitTestHoverTip(source, kGridTop, x, y);
            return decision.action == TipAction::Show ? TipText(decision) : u"(none)";
        }
    }
    // Differs from the answer for a place without a tip, so a label that is missing altogether
    // cannot pass for one that needs no explaining.
    return u"(no such place)";
}

} // namespace

TEST(AlmanacPage, TipsExplainWhatTheAlmanacShows) {
    const BuiltMonth january(2027, 1);
    // 満月 at 21:17 JST; the 正午月齢 of that day.
    EXPECT_TRUE(TipOver(january, 22, CellPart::Moon) == u"満月 21:17 月齢 14.3");
    // Over the day number the moon's age stands alone, without phase and time. A day later it is
    // one higher.
    EXPECT_TRUE(TipOver(january, 22, CellPart::DayNumber) == u"月齢 14.3");
    EXPECT_TRUE(TipOver(january, 23, CellPart::DayNumber) == u"月齢 15.3");

    const BuiltMonth march(2026, 3);
    EXPECT_TRUE(TipOver(march, 5, CellPart::Senjitsu, int(Senjitsu::Tensha)) == u"天赦日");
    EXPECT_TRUE(TipOver(march, 5, CellPart::Senjitsu, int(Senjitsu::Ichiryumanbai)) ==
                u"一粒万倍日");
    // The 17th and three days make the 20th, the day of 春分.
    EXPECT_TRUE(TipOver(march, 17, CellPart::Zassetsu) == u"春分の3日前");
    // 十二直・二十八宿 need no explaining.
    EXPECT_TRUE(TipOver(march, 5, CellPart::ChokuShuku) == u"(none)");

    const BuiltMonth july(2026, 7);
    EXPECT_TRUE(TipOver(july, 20, CellPart::Zassetsu, int(Zassetsu::DoyoIri)) ==
                u"土用入り 7月20日 〜 8月6日");
    const BuiltMonth september(2026, 9);
    for (int day = 1; day <= 30; ++day) {
        // The day is found through the almanac, not written here. zassetsu is a set of bits, so
        // the one wanted is masked out.
        if (september.almanac.days[static_cast<std::size_t>(day - 1)].zassetsu &
            ZassetsuBit(Zassetsu::AutumnShanichi)) {
            EXPECT_TRUE(TipOver(september, day, CellPart::Zassetsu,
                                int(Zassetsu::AutumnShanichi)) == u"秋分に最も近い戊の日");
        }
    }
}

TEST(AlmanacPage, DayReadAloudSaysWhatTheCellShows) {
    const BuiltMonth march(2026, 3);
    PageSource source = march.FullSource();
    // Switched off so that the expected text holds only the date, the weekday and what the almanac
    // adds.
    source.showEto = false;
    source.showRokuyo = false;
    const DayCell& cell =
        march.grid.cells[static_cast<std::size_t>(march.Row(5) * kGridColumns + march.Column(5))];
    const std::u16string all = DayDescription(source, cell, march.Column(5));
    EXPECT_TRUE(all == u"3月5日 木曜日 啓蟄 月齢 15.6 一粒万倍日 天赦日 三隣亡 寅の日 閉 角")
        << QString::fromStdU16String(all).toStdString();
    // With one 選日 left and the moon and 十二直 layers off, 啓蟄 is still read out, as none of these
    // switches governs it.
    source.almanacLayers.senjitsu = SenjitsuBit(Senjitsu::Tensha);
    source.almanacLayers.moon = false;
    source.almanacLayers.chokuShuku = false;
    EXPECT_TRUE(DayDescription(source, cell, march.Column(5)) == u"3月5日 木曜日 啓蟄 天赦日");
}
