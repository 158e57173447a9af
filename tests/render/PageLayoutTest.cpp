/*
 * Checks the layout arithmetic on numbers alone, without drawing a page. Single distances go
 * through ToDeviceX and ToDeviceY with a PrintPlacement; whole pages go through
 * ComputePageGeometry with a DeviceScale, and the result is handed to CellOrigin and the text
 * centring functions. Each distance is cut to whole device pixels before it is added to others, so
 * a sum of converted parts can fall short of the converted sum, and the expected values depend on
 * which parts are added.
 */
#include "render/PageLayout.h"
#include "render/PageRenderer.h"

#include <gtest/gtest.h>

using namespace tavrene;

namespace {

// One conversion: expected is v * ppi * scale / (100 * screenPpi), cut toward zero, with scale in
// percent. For 101 at 600 ppi, 100 % and 96 that is 631.25, so 631.
struct ToDeviceCase {
    int v;
    int ppi;
    int scale;
    int screenPpi;
    int expected;
};

PrintPlacement Placement(int scale, int screenPpi) {
    PrintPlacement placement;
    placement.scale = scale;
    placement.screenPpiX = screenPpi;
    placement.screenPpiY = screenPpi;
    return placement;
}

} // namespace

TEST(ToDevice, ConvertsEachDistanceWithTruncation) {
    // The negative rows fix the direction of the cut: -101 at 50 % is -315.625 and must give -315,
    // not -316.
    const ToDeviceCase cases[] = {
        {101, 600, 100, 96, 631}, {707, 600, 100, 96, 4418}, {40, 600, 100, 96, 250},
        {14, 600, 100, 96, 87},   {26, 600, 100, 96, 162},   {632, 600, 100, 96, 3950},
        {101, 600, 50, 96, 315},  {40, 600, 50, 96, 125},    {354, 600, 50, 96, 1106},
        {101, 96, 100, 96, 101},  {-40, 600, 100, 96, -250}, {-101, 600, 50, 96, -315},
        {1, 600, 30, 96, 1},      {101, 300, 100, 120, 252}, {800, 9600, 200, 96, 160000},
    };
    for (const ToDeviceCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v << " at " << c.ppi << " ppi, " << c.scale
                                          << "%, screen " << c.screenPpi);
        const PrintPlacement placement = Placement(c.scale, c.screenPpi);
        EXPECT_EQ(ToDeviceX(c.v, c.ppi, placement), c.expected);
        EXPECT_EQ(ToDeviceY(c.v, c.ppi, placement), c.expected);
    }
}

TEST(ToDevice, XAndYUseTheirOwnDensities) {
    PrintPlacement placement = Placement(100, 96);
    placement.screenPpiY = 192;
    EXPECT_EQ(ToDeviceX(101, 600, placement), 631);
    // Twice the screen density halves the result: 101 * 600 / 192 = 315.625, so 315.
    EXPECT_EQ(ToDeviceY(101, 600, placement), 315);
}

TEST(PageGeometry, IdentityGivesTheScreenLayoutLessTheOrigin) {
    const struct {
        bool showEto;
        int frameTop; // on the page bitmap
    } cases[] = {{false, 70}, {true, 86}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showEto ? "names on" : "names off");
        // The default DeviceScale changes no distance, so adding calendarOrigin back to the
        // geometry must give the page bitmap's own coordinates.
        const PageGeometry g = ComputePageGeometry(DeviceScale{}, 6, c.showEto);
        const int oy = calendarOrigin.y;
        EXPECT_EQ(g.frameTop + oy, c.frameTop);
        EXPECT_EQ(g.ruleTop + oy, c.frameTop + 26);
        EXPECT_EQ(g.firstRowTop, g.ruleTop);
        EXPECT_EQ(g.frameBottom + oy, c.frameTop + 101 * 6 + 26);
        EXPECT_EQ(g.frameRight, 707);
        EXPECT_EQ(g.weekdayTop + oy, c.frameTop + 6);
        EXPECT_EQ(g.yearLineTop + oy, 35);
        EXPECT_EQ(g.eraLineTop + oy, 51);
        EXPECT_EQ(g.yearSexagenaryTop + oy, 67);
        EXPECT_EQ(g.monthSexagenaryTop + oy, 67);
        // Centred texts: (708 - w) / 2 + 50 on the page; weekday k: 50 + 101k + (100 - w') / 2.
        for (const int w : {0, 13, 27, 49, 709}) {
            // A text wider than the heading shows the rounding: for 709, (708 - 709) / 2 is 0 and
            // the text starts at 50, where rounding down would give 49.
            EXPECT_EQ(CentredTextX(g, w) + calendarOrigin.x, (708 - w) / 2 + 50) << w;
            EXPECT_EQ(WeekdayTextX(g, 3, w) + calendarOrigin.x, 50 + 303 + (100 - w) / 2) << w;
        }
        const LayoutPoint cell = CellOrigin(g, 2, 5);
        EXPECT_EQ(cell.x + calendarOrigin.x, 50 + 505);
        EXPECT_EQ(cell.y + oy, c.frameTop + 26 + 202);
        EXPECT_EQ(g.dayNumberOffset.x, 9);
        EXPECT_EQ(g.dayNumberOffset.y, 5);
        EXPECT_EQ(g.holidayNameOffset.x, 10);
        EXPECT_EQ(g.holidayNameOffset.y, 37);
        EXPECT_EQ(g.daySexagenaryOffset.x, 46);
        EXPECT_EQ(g.daySexagenaryOffset.y, 6);
        EXPECT_EQ(g.dayNumberHeight, 26);
    }
}

TEST(PageGeometry, At600PpiSumsAreBuiltFromConvertedParts) {
    const DeviceScale scale{600, 600, 100, 96, 96};
    const PageGeometry g = ComputePageGeometry(scale, 6, true);
    // The parts are Y(26), Y(16) and Y(19). Converting their sum of 61 in one step would give 381.
    EXPECT_EQ(g.frameTop, 380); // 162 + 100 + 118
    // 380 + Y(632), where 632 is six rows of 101 plus the 26 of the weekday row.
    EXPECT_EQ(g.frameBottom, 4330);
    EXPECT_EQ(g.ruleTop + 5 * g.rowPitch, 3697);
    // The right edge is X(707) = 4418, converted whole, while six pitches of 631 make 3786; the
    // last column takes up the remainder.
    EXPECT_EQ(g.frameRight - 6 * g.columnPitch, 632); // the seventh column is one pixel wider
    EXPECT_EQ(g.firstRowTop, 380 + 6 + 156);
    // X(45) plus one device pixel that is not scaled; X(46) would be 287.
    EXPECT_EQ(g.daySexagenaryOffset.x, 281 + 1);
    EXPECT_EQ(g.daySexagenaryOffset.y, 31 + 1);
    EXPECT_EQ(g.monthNumberHeight, 250);
    // The centre is X(354) = 2212, doubled after the cut, so the width used is 4424 and not X(708)
    // = 4425.
    EXPECT_EQ(CentredTextX(g, 100), (2 * 2212 - 100) / 2);

    const PageGeometry four = ComputePageGeometry(scale, 4, false);
    EXPECT_EQ(four.frameTop, 162 + 118);
    EXPECT_EQ(four.frameBottom - four.frameTop, 2687); // Y(430)
}

TEST(PageGeometry, CellTopAndRuleDifferWhereTheirPartsRoundApart) {
    // The first row's cells start at T + Y(1) + Y(25), its rule lies at T + Y(26).
    const DeviceScale odd{300, 300, 37, 96, 96};
    const PageGeometry g = ComputePageGeometry(odd, 5, false);
    EXPECT_EQ(g.ruleTop - g.frameTop, 30);     // Y(26)
    EXPECT_EQ(g.firstRowTop - g.frameTop, 29); // Y(1) + Y(25) = 1 + 28
}
