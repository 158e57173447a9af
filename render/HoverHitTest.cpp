#include "render/HoverHitTest.h"
#include "calendar/Sexagenary.h"
#include "render/PageLayout.h"
#include "render/PageTexts.h"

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

TipDecision ShowLunarDate(const DayCell& day) {
    if (day.lunarMonth < 1 || day.lunarMonth > 12 || day.lunarDay < 1) {
        return {};
    }
    return {TipAction::Show, {}, day.lunarMonth, day.lunarLeap != 0, day.lunarDay};
}

TipDecision HitTestDay(const MonthGrid& grid, bool showEto, bool showRokuyo, int gridTop, int dx,
                       int y) {
    const int dy = y - gridTop;
    const int cell = (dy / CELL_SIZE) * kGridColumns + dx / CELL_SIZE;
    if (cell < 0 || cell >= kGridCells) {
        return {TipAction::Hide, {}};
    }
    const DayCell& day = grid.cells[static_cast<std::size_t>(cell)];
    if (day.inUse == 0) {
        return {TipAction::Hide, {}};
    }
    if (showEto && daySexagenaryBox.Contains(dx % CELL_SIZE, dy % CELL_SIZE)) {
        return ShowReading(day.sexagenaryIndex);
    }
    if (showRokuyo && rokuyoBox.Contains(dx % CELL_SIZE, dy % CELL_SIZE)) {
        return ShowLunarDate(day);
    }
    return {TipAction::Hide, {}};
}

} // namespace

std::u16string TipText(const TipDecision& decision) {
    if (decision.lunarMonth == 0) {
        return std::u16string(decision.reading);
    }
    return LunarDateText(decision.lunarMonth, decision.lunarLeap, decision.lunarDay);
}

TipDecision HitTestHoverTip(const MonthGrid& grid, bool showEto, int gridTop, int x, int y,
                            bool showRokuyo) {
    if (!showEto && !showRokuyo) {
        return {};
    }
    // The right edge is inclusive here; gridBox below excludes it again.
    const int dx = x - calendarOrigin.x;
    if (dx < 0 || dx > kGridWidth || y < calendarOrigin.y ||
        y > gridTop + grid.rowCount * CELL_SIZE) {
        return {TipAction::Hide, {}};
    }
    if (showEto && yearSexagenaryBox.Contains(x, y)) {
        return ShowReading(grid.yearSexagenaryIndex);
    }
    if (showEto && monthSexagenaryBox.Contains(x, y)) {
        return ShowReading(grid.monthSexagenaryIndex);
    }
    if (gridBox.Contains(x, y)) {
        return HitTestDay(grid, showEto, showRokuyo, gridTop, dx, y);
    }
    return {TipAction::Hide, {}};
}

} // namespace tavrene
