/*
 * Finds the day under a page point by dividing its offset in the grid by the cell size, then lays
 * that cell's event lines out again to see which one holds it, so metrics must match those the
 * page was drawn with.
 */
#include "render/DayAtPoint.h"

#include "render/PageLayout.h"

namespace tavrene {

DayPoint DayPointAt(const PageSource& source, int gridTop, int x, int y,
                    const EventMetrics& metrics) {
    const MonthGrid& grid = *source.grid;
    const int dx = x - calendarOrigin.x;
    const int dy = y - gridTop;
    // Negative offsets must go here: division would round small ones to 0 and hit the first row or
    // column.
    if (dx < 0 || dx >= kGridWidth || dy < 0 || dy >= grid.rowCount * CELL_SIZE) {
        return {};
    }
    const DayCell& cell =
        grid.cells[static_cast<std::size_t>((dy / CELL_SIZE) * kGridColumns + dx / CELL_SIZE)];
    if (cell.inUse == 0) {
        return {};
    }
    DayPoint point;
    point.day = cell.day;
    const std::vector<EventLine> lines = EventLinesOfCell(source, cell, metrics);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].row.Contains(dx % CELL_SIZE, dy % CELL_SIZE)) {
            point.line = static_cast<int>(i);
            point.more = lines[i].more;
            point.text = lines[i].text;
        }
    }
    return point;
}

int EmptyDayPartAt(const PageSource& source, int gridTop, int x, int y,
                   const EventMetrics& metrics) {
    const DayPoint point = DayPointAt(source, gridTop, x, y, metrics);
    // A point off the month's days has no line either, but its day is already 0.
    return point.line < 0 ? point.day : 0;
}

} // namespace tavrene
