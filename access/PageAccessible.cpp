/*
 * Presents a PagePaintBox to assistive tools as a Qt accessible table. Every query reads the
 * current PageSource through the PageCursor under the paint box, and without a cursor, grid or
 * table the page has no children, rows or columns. child() makes a cell on first request,
 * registers it with QAccessible and keeps its id by child index; cellAt(), caption() and the focus
 * and selection queries go through it. A new cursor generation discards the cells, so a cell
 * pointer must not be kept across a page change.
 */
#include "access/PageAccessible.h"

#include "access/PageBlankCellAccessible.h"
#include "access/PageCellAccessible.h"
#include "access/PageCursor.h"
#include "render/PagePaintBox.h"
#include "render/PageTexts.h"

#include <QStringView>

namespace tavrene {

namespace {

QAccessibleInterface* PageAccessibleFactory(const QString&, QObject* object) {
    if (auto* paintBox = qobject_cast<PagePaintBox*>(object)) {
        return new PageAccessible(paintBox);
    }
    // Null leaves other objects to the remaining accessibility factories.
    return nullptr;
}

QString ToQString(const std::u16string& text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

} // namespace

void InstallPageAccessible() {
    QAccessible::installFactory(&PageAccessibleFactory);
}

PageAccessible::PageAccessible(PagePaintBox* paintBox)
    : QAccessibleWidget(paintBox, QAccessible::Table) {}

PageAccessible::~PageAccessible() {
    // The cells hold a plain pointer to this table, so they have to go before it does.
    dropCells();
}

PagePaintBox* PageAccessible::paintBox() const {
    // The cast holds because the constructor takes nothing but a PagePaintBox.
    return static_cast<PagePaintBox*>(widget());
}

PageCursor* PageAccessible::cursor() const {
    // PageCursor makes itself a child of the paint box, so it is looked up there on each call; the
    // result is null while there is none.
    return paintBox()->findChild<PageCursor*>(QString(), Qt::FindDirectChildrenOnly);
}

PageSource PageAccessible::source() const {
    const PageCursor* reader = cursor();
    return reader != nullptr ? reader->source() : PageSource{};
}

// No month is read before the page has one.
int PageAccessible::daysInMonth() const {
    const PageSource page = source();
    // Zero stands for no month. The other methods test for it before they dereference the grid.
    return page.grid != nullptr && page.table != nullptr ? page.grid->daysInMonth : 0;
}

QRect PageAccessible::screenRect(const LayoutBox& box) const {
    const QRect inWidget = paintBox()->pageToWidget(box);
    // Only the corner is mapped to the screen; the size stays as pageToWidget gave it.
    return QRect(paintBox()->mapToGlobal(inWidget.topLeft()), inWidget.size());
}

QAccessible::Role PageAccessible::role() const {
    return QAccessible::Table;
}

QString PageAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && daysInMonth() > 0) {
        return ToQString(PageHeadingDescription(source()));
    }
    return QAccessibleWidget::text(t);
}

int PageAccessible::childCount() const {
    const int days = daysInMonth();
    // The index ranges follow one another: 0 is the heading, 1 to 7 the weekdays, and with 31 days
    // 8 to 38 are the days. Five rows leave 35 - 31 = 4 blanks, at 39 to 42, so the count is 43.
    return days > 0 ? kFirstDayChild + days + blankCount() : 0;
}

// The grid's places without a day of the month, in the shown rows: before the 1st, then after
// the last day. They are the last children, each a blank cell.
int PageAccessible::blankCount() const {
    return rowCount() * kGridColumns - daysInMonth();
}

int PageAccessible::firstBlankChild() const {
    return kFirstDayChild + daysInMonth();
}

int PageAccessible::blankPlace(int blank) const {
    // firstWeekday counts from 1, so one less is the number of places before the 1st. With
    // firstWeekday 4 and 31 days, blanks 0 to 2 are places 0 to 2, and blank 3 skips the days to
    // place 34. The grid is read unchecked, so a month must be shown.
    const int before = source().grid->firstWeekday - 1;
    return blank < before ? blank : blank + daysInMonth();
}

int PageAccessible::blankChild(int place) const {
    const int before = source().grid->firstWeekday - 1;
    // The inverse of blankPlace(): in the same month place 34 becomes 39 + 34 - 31 = child 42. The
    // place must not hold a day, or the result is another cell's index.
    return firstBlankChild() + (place < before ? place : place - daysInMonth());
}

// The cells of an earlier month or option are dropped before a new one is handed out, also
// when no table change event reached this interface (assistive tools were not listening).
void PageAccessible::dropStaleCells() const {
    const PageCursor* reader = cursor();
    const int generation = reader != nullptr ? reader->generation() : -1;
    if (generation != generation_) {
        dropCells();
        generation_ = generation;
    }
}

void PageAccessible::dropCells() const {
    for (const QAccessible::Id id : std::as_const(children_)) {
        // Deletes the cell as well as its registration, so pointers handed out earlier are dead
        // after this.
        QAccessible::deleteAccessibleInterface(id);
    }
    children_.clear();
}

QAccessibleInterface* PageAccessible::child(int index) const {
    // Has to come before the lookup below, which would otherwise return a cell of the previous
    // contents under the same index.
    dropStaleCells();
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    if (const auto made = children_.constFind(index); made != children_.cend()) {
        return QAccessible::accessibleInterface(*made);
    }
    using Kind = PageCellAccessible::Kind;
    // The cells need a table they can call without const, while Qt asks for children through a
    // const method.
    auto* self = const_cast<PageAccessible*>(this);
    PageCellAccessible* cell = nullptr;
    if (index == kHeadingChild) {
        cell = new PageCellAccessible(self, Kind::Heading, 0);
    } else if (index < kFirstDayChild) {
        cell = new PageCellAccessible(self, Kind::Weekday, index - kFirstWeekdayChild);
    } else if (index < firstBlankChild()) {
        // Child 8 is day 1 and child 38 is day 31.
        cell = new PageCellAccessible(self, Kind::Day, index - kFirstDayChild + 1);
    } else {
        // blank() registers and stores its cell itself, so the insertion below is skipped.
        return blank(index);
    }
    children_.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface* PageAccessible::blank(int index) const {
    const int place = blankPlace(index - firstBlankChild());
    auto* cell = new PageBlankCellAccessible(const_cast<PageAccessible*>(this),
                                             place / kGridColumns, place % kGridColumns);
    children_.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int PageAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (const auto* blank = dynamic_cast<const PageBlankCellAccessible*>(child)) {
        // A blank cell whose place now holds a day, or lies below the last row, has no index. The
        // check also keeps blankChild() from reading a missing grid.
        const bool ours = blank->parent() == this && blank->isValid();
        return ours ? blankChild(blank->rowIndex() * kGridColumns + blank->columnIndex()) : -1;
    }
    const auto* cell = dynamic_cast<const PageCellAccessible*>(child);
    if (cell == nullptr || cell->parent() != this || !cell->isValid()) {
        return -1;
    }
    switch (cell->kind()) {
    case PageCellAccessible::Kind::Heading:
        return kHeadingChild;
    case PageCellAccessible::Kind::Weekday:
        return kFirstWeekdayChild + cell->index();
    case PageCellAccessible::Kind::Day:
        return DayChildIndex(cell->index());
    }
    return -1;
}

QAccessibleInterface* PageAccessible::childAt(int x, int y) const {
    // Tries the children in index order and makes those not yet asked for on the way. Invalid
    // cells have an empty rectangle, which contains no point.
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* cell = child(i);
        if (cell != nullptr && cell->rect().contains(x, y)) {
            return cell;
        }
    }
    return nullptr;
}

QAccessibleInterface* PageAccessible::focusChild() const {
    const PageCursor* reader = cursor();
    // Without a month daysInMonth() is 0, so any current day from 1 up is refused here too.
    if (reader == nullptr || !reader->hasKeyboardFocus() || reader->currentDay() > daysInMonth()) {
        return nullptr;
    }
    return child(DayChildIndex(reader->currentDay()));
}

void* PageAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        // The table interface is a second base class, so the cast has to adjust the pointer before
        // it becomes a void pointer.
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* PageAccessible::caption() const {
    return child(kHeadingChild);
}

QAccessibleInterface* PageAccessible::summary() const {
    return nullptr;
}

QAccessibleInterface* PageAccessible::cellAt(int row, int column) const {
    // Without a month rowCount() is 0 and every row is refused, which is what allows the grid to
    // be read below.
    if (row < 0 || row >= rowCount() || column < 0 || column >= kGridColumns) {
        return nullptr;
    }
    const PageSource page = source();
    const int place = row * kGridColumns + column;
    const int day = page.grid->cells[static_cast<std::size_t>(place)].day;
    // With firstWeekday 4, row 0 and column 3 give place 3, which holds day 1 and so child 8.
    // Column 2 of that row is blank and gives child 39 + 2 = 41.
    return child(day >= 1 && day <= daysInMonth() ? DayChildIndex(day) : blankChild(place));
}

// The current day is the table's selection, as in a date picker.
int PageAccessible::selectedCellCount() const {
    return selectedCells().size();
}

QList<QAccessibleInterface*> PageAccessible::selectedCells() const {
    const PageCursor* reader = cursor();
    // Unlike focusChild(), this does not ask for the keyboard: the current day stays selected when
    // the focus is elsewhere.
    if (reader == nullptr || reader->currentDay() < 1 || reader->currentDay() > daysInMonth()) {
        return {};
    }
    return {child(DayChildIndex(reader->currentDay()))};
}

QString PageAccessible::columnDescription(int column) const {
    return ToQString(WeekdayName(column));
}

QString PageAccessible::rowDescription(int) const {
    return {};
}

// Selection is a single day, so no whole row or column is ever reported as selected, and the calls
// that would select or unselect one return false.
int PageAccessible::selectedColumnCount() const {
    return 0;
}

int PageAccessible::selectedRowCount() const {
    return 0;
}

int PageAccessible::columnCount() const {
    return daysInMonth() > 0 ? kGridColumns : 0;
}

int PageAccessible::rowCount() const {
    // daysInMonth() is tested first because it is what proves that the grid exists.
    return daysInMonth() > 0 ? source().grid->rowCount : 0;
}

QList<int> PageAccessible::selectedColumns() const {
    return {};
}

QList<int> PageAccessible::selectedRows() const {
    return {};
}

bool PageAccessible::isColumnSelected(int) const {
    return false;
}

bool PageAccessible::isRowSelected(int) const {
    return false;
}

bool PageAccessible::selectRow(int) {
    return false;
}

bool PageAccessible::selectColumn(int) {
    return false;
}

bool PageAccessible::unselectRow(int) {
    return false;
}

bool PageAccessible::unselectColumn(int) {
    return false;
}

void PageAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    // generation_ is left alone; the next child() call brings it up to date.
    dropCells();
}

} // namespace tavrene
