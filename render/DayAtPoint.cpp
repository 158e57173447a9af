#include "render/DayAtPoint.h"

#include "render/PageLayout.h"

namespace tavrene {

int EmptyDayPartAt(const PageSource& source, int gridTop, int x, int y,
                   const EventMetrics& metrics) {
    const MonthGrid& grid = *source.grid;
    const int dx = x - calendarOrigin.x;
    const int dy = y - gridTop;
    if (dx < 0 || dx >= kGridWidth || dy < 0 || dy >= grid.rowCount * CELL_SIZE) {
        return 0;
    }
    const DayCell& cell =
        grid.cells[static_cast<std::size_t>((dy / CELL_SIZE) * kGridColumns + dx / CELL_SIZE)];
    if (cell.inUse == 0) {
        return 0;
    }
    for (const EventLine& line : EventLinesOfCell(source, cell, metrics)) {
        if (line.row.Contains(dx % CELL_SIZE, dy % CELL_SIZE)) {
            return 0;
        }
    }
    return cell.day;
}

} // namespace tavrene
