#include "render/HoverHitTest.h"

#include "calendar/Sexagenary.h"
#include "render/PageLayout.h"

namespace tavrene {

namespace {

// Shows the reading of a sexagenary index; an index outside the cycle names nothing and
// leaves the tip as it is.
TipDecision ShowReading(int index) {
    if (index < 0 || index >= kSexagenaryCount) {
        return {};
    }
    return {TipAction::Show, SexagenaryNames[static_cast<std::size_t>(index)].reading};
}

TipDecision HitTestDay(const MonthGrid& grid, int gridTop, int dx, int y) {
    const int dy = y - gridTop;
    const int cell = (dy / CELL_SIZE) * kGridColumns + dx / CELL_SIZE;
    if (cell < 0 || cell >= kGridCells) {
        return {TipAction::Hide, {}};
    }
    const DayCell& day = grid.cells[static_cast<std::size_t>(cell)];
    if (day.inUse == 0) {
        return {TipAction::Hide, {}};
    }
    if (daySexagenaryBox.Contains(dx % CELL_SIZE, dy % CELL_SIZE)) {
        return ShowReading(day.sexagenaryIndex);
    }
    return {TipAction::Hide, {}};
}

} // namespace

TipDecision HitTestHoverTip(const MonthGrid& grid, bool showEto, int gridTop, int x, int y) {
    if (!showEto) {
        return {};
    }
    // The right edge is inclusive here; gridBox below excludes it again.
    const int dx = x - calendarOrigin.x;
    if (dx < 0 || dx > kGridWidth || y < calendarOrigin.y ||
        y > gridTop + grid.rowCount * CELL_SIZE) {
        return {TipAction::Hide, {}};
    }
    if (yearSexagenaryBox.Contains(x, y)) {
        return ShowReading(grid.yearSexagenaryIndex);
    }
    if (monthSexagenaryBox.Contains(x, y)) {
        return ShowReading(grid.monthSexagenaryIndex);
    }
    if (gridBox.Contains(x, y)) {
        return HitTestDay(grid, gridTop, dx, y);
    }
    return {TipAction::Hide, {}};
}

} // namespace tavrene
