/*
 * Answers for the heading, a weekday header or a day, depending on the kind given at construction.
 * A day cell stores only its day number; dayPlace() finds its row and column in the current grid
 * each time, and validity, text, bounds and table position build on that. Selection and focus come
 * from the PageCursor.
 */
#include "access/PageCellAccessible.h"

#include "access/PageAccessible.h"
#include "access/PageCursor.h"
#include "render/PageTexts.h"

#include <QStringView>

namespace tavrene {

namespace {

QString ToQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

} // namespace

PageCellAccessible::PageCellAccessible(PageAccessible* table, Kind kind, int index)
    : PageTableChildAccessible(table), kind_(kind), index_(index) {}

bool PageCellAccessible::dayPlace(int& row, int& column) const {
    const PageSource page = table_->source();
    // The order matters: the grid is dereferenced only after daysInMonth() has shown that it
    // exists. With firstWeekday 4, day 31 falls on place 33, so row 4 and column 5.
    return kind_ == Kind::Day && table_->daysInMonth() > 0 &&
           PageCursor::FindDay(*page.grid, index_, row, column);
}

bool PageCellAccessible::isValid() const {
    if (!table_->isValid()) {
        return false;
    }
    int row = 0;
    int column = 0;
    // The heading and weekdays stay valid without a month, which is why text() and rect() test for
    // one separately. Day 31 becomes invalid in a month of 30 days.
    return kind_ != Kind::Day || dayPlace(row, column);
}

QString PageCellAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid() || table_->daysInMonth() == 0) {
        return {};
    }
    const PageSource page = table_->source();
    switch (kind_) {
    case Kind::Heading:
        return ToQString(PageHeadingDescription(page));
    case Kind::Weekday:
        return ToQString(WeekdayInitial(index_));
    case Kind::Day: {
        int row = 0;
        int column = 0;
        // The result can be ignored because isValid() has already found this day.
        dayPlace(row, column);
        return ToQString(DayDescription(
            page, page.grid->cells[static_cast<std::size_t>(row * kGridColumns + column)], column));
    }
    }
    return {};
}

QRect PageCellAccessible::rect() const {
    const PageSource page = table_->source();
    // The page fetched above may lack a grid, so nothing in it is dereferenced before this test.
    if (!isValid() || table_->daysInMonth() == 0) {
        return {};
    }
    const int rows = page.grid->rowCount;
    switch (kind_) {
    case Kind::Heading:
        return table_->screenRect(ScreenHeadingBox(rows, page.showEto));
    case Kind::Weekday:
        return table_->screenRect(ScreenWeekdayBox(rows, page.showEto, index_));
    case Kind::Day: {
        int row = 0;
        int column = 0;
        dayPlace(row, column);
        return table_->screenRect(PageCursor::DayBox(page, row, column));
    }
    }
    return {};
}

QAccessible::Role PageCellAccessible::role() const {
    switch (kind_) {
    case Kind::Heading:
        return QAccessible::Heading;
    case Kind::Weekday:
        return QAccessible::ColumnHeader;
    case Kind::Day:
        return QAccessible::Cell;
    }
    return QAccessible::NoRole;
}

QAccessible::State PageCellAccessible::state() const {
    QAccessible::State state;
    state.readOnly = true;
    if (kind_ != Kind::Day) {
        return state;
    }
    const PageCursor* reader = table_->cursor();
    state.focusable = true;
    state.selectable = true;
    state.selected = isSelected();
    // The current day counts as focused only while the keyboard widget has the focus; it stays
    // selected without it.
    state.focused = state.selected && reader != nullptr && reader->hasKeyboardFocus();
    return state;
}

void* PageCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The class inherits the cell interface for every kind, but only days offer it; the heading
    // and weekday headers return null.
    if (type == QAccessible::TableCellInterface && kind_ == Kind::Day) {
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
}

bool PageCellAccessible::isSelected() const {
    const PageCursor* reader = table_->cursor();
    return kind_ == Kind::Day && reader != nullptr && reader->currentDay() == index_;
}

QList<QAccessibleInterface*> PageCellAccessible::columnHeaderCells() const {
    int row = 0;
    int column = 0;
    if (!dayPlace(row, column)) {
        return {};
    }
    // The header is a child of the table, not of this cell. The column is a local, so nothing is
    // read from this cell after child(), which may drop it as stale.
    return {table_->child(PageAccessible::kFirstWeekdayChild + column)};
}

int PageCellAccessible::columnIndex() const {
    int row = 0;
    // FindDay() leaves its outputs untouched on failure, so -1 remains for a cell that is not a
    // day of the shown month. rowIndex() relies on the same.
    int column = -1;
    dayPlace(row, column);
    return column;
}

int PageCellAccessible::rowIndex() const {
    int row = -1;
    int column = 0;
    dayPlace(row, column);
    return row;
}

} // namespace tavrene
