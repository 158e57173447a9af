/*
 * Converts the month page's layout numbers into device pixels for one drawing and answers where
 * texts and cells go. ComputePageGeometry does the conversion once, from the headings down to the
 * offsets inside a cell, and the position functions only do arithmetic on its result. The screen
 * boxes run the same computation at the default scale, which changes nothing, and then shift by
 * calendarOrigin.
 */
#include "render/PageLayout.h"

#include <cstdint>

namespace tavrene {

namespace {

// 64-bit on the way so that no density overflows; within 32 bits the result is the same.
int ToDevice(int v, int ppi, int scale, int screenPpi) {
    // Multiplying before dividing keeps the fraction until the end: 26 at 600 ppi and 100 % is
    // 1560000, then 16250, then 162.
    const std::int64_t product = static_cast<std::int64_t>(v) * ppi * scale;
    return static_cast<int>((product / screenPpi) / 100);
}

} // namespace

int DeviceScale::X(int v) const {
    return ToDevice(v, ppiX, scale, screenPpiX);
}

int DeviceScale::Y(int v) const {
    return ToDevice(v, ppiY, scale, screenPpiY);
}

PageGeometry ComputePageGeometry(const DeviceScale& s, int rowCount, bool showEto) {
    PageGeometry g;
    g.scale = s;
    g.monthNumberHeight = s.Y(kMonthNumberHeight);
    g.headingHeight = s.Y(kHeadingHeight);
    g.dayNumberHeight = s.Y(kDayNumberHeight);
    g.holidayNameHeight = s.Y(kHolidayNameHeight);
    g.daySexagenaryHeight = s.Y(kDaySexagenaryHeight);
    g.rokuyoHeight = s.Y(kRokuyoHeight);
    g.solarTermHeight = s.Y(kSolarTermHeight);

    // The half is converted and then doubled, so the span is even at every density: at 600 ppi
    // 2212 twice is 4424, where 708 converted whole would give 4425.
    g.centringSpan = 2 * s.X(kCentringHalf);
    g.monthSexagenaryTop = s.Y(kMonthSexagenaryTop);
    g.yearLineTop = s.Y(kYearLineTop);
    g.eraLineTop = s.Y(kEraLineTop);
    g.yearSexagenaryTop = s.Y(kEraLineTop) + s.Y(kHeadingLineStep);

    // Without the sexagenary names the era line is the last one on the left, and everything from
    // the frame down moves up: on the screen frameTop is 61 with them and 45 without.
    const int lastLeftLine = showEto ? g.yearSexagenaryTop : g.eraLineTop;
    g.frameTop = lastLeftLine + s.Y(kFrameGap);
    g.frameRight = s.X(kGridWidth);
    // The height is converted in one piece, while rows advance by the truncated rowPitch. With 5
    // rows at 600 ppi this is 3318 below frameTop, but ruleTop plus five pitches only 3317.
    g.frameBottom = g.frameTop + s.Y(CELL_SIZE * rowCount + kWeekdayRowHeight);
    g.ruleTop = g.frameTop + s.Y(kWeekdayRowHeight);
    g.columnPitch = s.X(CELL_SIZE);
    g.rowPitch = s.Y(CELL_SIZE);
    g.rowCount = rowCount;

    g.weekdaySpan = 2 * s.X(kWeekdayCentringHalf);
    g.weekdayTop = g.frameTop + s.Y(kFrameLine) + s.Y(kWeekdayTextInset);
    g.firstRowTop = g.frameTop + s.Y(kFrameLine) + s.Y(kWeekdayCellHeight);

    g.dayNumberOffset = {s.X(kDayNumberOffset.x), s.Y(kDayNumberOffset.y)};
    g.holidayNameOffset = {s.X(holidayNameBox.left), s.Y(holidayNameBox.top)};
    // One device pixel right of and below the box's corner, at every density.
    g.daySexagenaryOffset = {s.X(daySexagenaryBox.left) + 1, s.Y(daySexagenaryBox.top) + 1};
    g.solarTermLineOffset = {s.X(solarTermLineBox.left), s.Y(solarTermLineBox.top)};
    // The added pixel stays outside the conversion, as for the sexagenary name above.
    g.rokuyoOffset = {s.X(rokuyoBox.left) + 1, s.Y(rokuyoBox.top) + 1};
    return g;
}

// A text wider than the span gives a negative x and sticks out on both sides.
int CentredTextX(const PageGeometry& geometry, int textWidth) {
    return (geometry.centringSpan - textWidth) / 2;
}

// On the screen, Monday's initial at width 14 starts at 101 + (100 - 14) / 2 = 144.
int WeekdayTextX(const PageGeometry& geometry, int k, int textWidth) {
    return k * geometry.columnPitch + (geometry.weekdaySpan - textWidth) / 2;
}

// Row 2, column 3 on the screen with the sexagenary names shown is (303, 87 + 202), so (303, 289).
LayoutPoint CellOrigin(const PageGeometry& geometry, int row, int column) {
    return {column * geometry.columnPitch, geometry.firstRowTop + row * geometry.rowPitch};
}

namespace {

LayoutBox ScreenBox(int left, int top, int width, int height) {
    const int x = calendarOrigin.x + left;
    const int y = calendarOrigin.y + top;
    return {x, y, x + width, y + height};
}

} // namespace

LayoutBox ScreenCellBox(int rowCount, bool showEto, int row, int column) {
    // That same cell becomes 353 to 455 across and 314 to 416 down. The extra kFrameLine takes in
    // the right and bottom lines, so neighbouring boxes overlap by one pixel.
    const LayoutPoint origin =
        CellOrigin(ComputePageGeometry(DeviceScale{}, rowCount, showEto), row, column);
    return ScreenBox(origin.x, origin.y, CELL_SIZE + kFrameLine, CELL_SIZE + kFrameLine);
}

LayoutBox ScreenWeekdayBox(int rowCount, bool showEto, int column) {
    const PageGeometry g = ComputePageGeometry(DeviceScale{}, rowCount, showEto);
    return ScreenBox(column * g.columnPitch, g.frameTop, CELL_SIZE + kFrameLine,
                     kWeekdayRowHeight + kFrameLine);
}

LayoutBox ScreenHeadingBox(int rowCount, bool showEto) {
    const PageGeometry g = ComputePageGeometry(DeviceScale{}, rowCount, showEto);
    // The bottom edge is exclusive, so the box ends just above the frame's top line.
    return ScreenBox(0, 0, g.frameRight + kFrameLine, g.frameTop);
}

} // namespace tavrene
