/*
 * Implements the table cell for a grid place without a day. The row and column are fixed when
 * PageAccessible makes the cell, while validity and bounds are worked out from the page on each
 * call.
 */
#include "access/PageBlankCellAccessible.h"

#include "access/PageAccessible.h"
#include "access/PageCursor.h"

namespace tavrene {

PageBlankCellAccessible::PageBlankCellAccessible(PageAccessible* table, int row, int column)
    : PageTableChildAccessible(table), row_(row), column_(column) {}

// Valid while the place is in the shown month's rows and holds no day of it.
bool PageBlankCellAccessible::isValid() const {
    // The month and row tests come first, since the grid is read after them. A blank at place 3
    // stops being valid once a month with firstWeekday 4 puts the 1st there.
    if (!table_->isValid() || table_->daysInMonth() == 0 || row_ >= table_->rowCount()) {
        return false;
    }
    const PageSource page = table_->source();
    const int day = page.grid->cells[static_cast<std::size_t>(row_ * kGridColumns + column_)].day;
    return day < 1 || day > table_->daysInMonth();
}

// Blank, as on the page.
QString PageBlankCellAccessible::text(QAccessible::Text) const {
    return {};
}

QRect PageBlankCellAccessible::rect() const {
    // DayBox() dereferences the grid, which only a valid cell is sure to have.
    if (!isValid()) {
        return {};
    }
    return table_->screenRect(PageCursor::DayBox(table_->source(), row_, column_));
}

QAccessible::Role PageBlankCellAccessible::role() const {
    return QAccessible::Cell;
}

QAccessible::State PageBlankCellAccessible::state() const {
    QAccessible::State state;
    // Neither focusable nor selectable, unlike a day cell.
    state.readOnly = true;
    return state;
}

void* PageBlankCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface) {
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
}

bool PageBlankCellAccessible::isSelected() const {
    return false;
}

QList<QAccessibleInterface*> PageBlankCellAccessible::columnHeaderCells() const {
    if (!isValid()) {
        return {};
    }
    // child() may drop the cells of an older generation, this one included, so no member is read
    // after the call.
    return {table_->child(PageAccessible::kFirstWeekdayChild + column_)};
}

int PageBlankCellAccessible::columnIndex() const {
    return column_;
}

int PageBlankCellAccessible::rowIndex() const {
    return row_;
}

} // namespace tavrene
