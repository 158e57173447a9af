#include "access/PageCursor.h"

#include "access/PageAccessible.h"
#include "render/PagePaintBox.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QKeyEvent>
#include <QScrollArea>

namespace tavrene {

namespace {

// The step of an arrow key in days; 0 for any other key or an arrow with a modifier, which
// keep their usual meaning.
int ArrowStep(const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return 0;
    }
    switch (key.key()) {
    case Qt::Key_Left:
        return -1;
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Up:
        return -kGridColumns;
    case Qt::Key_Down:
        return kGridColumns;
    default:
        return 0;
    }
}

} // namespace

PageCursor::PageCursor(PagePaintBox* paintBox, QAbstractScrollArea* keyboardWidget,
                       std::function<PageSource()> source)
    : QObject(paintBox), source_(std::move(source)), keyboardWidget_(keyboardWidget) {
    setObjectName(QStringLiteral("PageCursor"));
    keyboardWidget_->installEventFilter(this);
}

PagePaintBox* PageCursor::paintBox() const {
    return static_cast<PagePaintBox*>(parent());
}

bool PageCursor::hasKeyboardFocus() const {
    return keyboardWidget_->hasFocus();
}

bool PageCursor::FindDay(const MonthGrid& grid, int day, int& row, int& column) {
    if (day < 1 || day > grid.daysInMonth) {
        return false;
    }
    const int cell = grid.firstWeekday - 1 + day - 1;
    row = cell / kGridColumns;
    column = cell % kGridColumns;
    return true;
}

LayoutBox PageCursor::DayBox(const PageSource& source, int row, int column) {
    return ScreenCellBox(source.grid->rowCount, source.showEto, row, column);
}

int PageCursor::startDay(const PageSource& source) const {
    const bool todayShown = source.todayYear == source.year && source.todayMonth == source.month;
    return todayShown ? source.todayDay : 1;
}

void PageCursor::pageChanged() {
    const PageSource source = source_();
    const bool shownBefore = year_ != 0;
    const bool newMonth = source.year != year_ || source.month != month_;
    if (newMonth) {
        year_ = source.year;
        month_ = source.month;
        currentDay_ = startDay(source);
    }
    ++generation_;
    if (framed_) {
        showCurrentDay();
    }
    QAccessibleTableModelChangeEvent reset(paintBox(),
                                           QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
    if (newMonth && shownBefore) {
        announceNewMonth();
    }
}

// Whatever changed the month (keys, wheel, menu, the edits), the table's name says the new
// one; while the page has the keyboard, the reader goes on at the current day of the new
// month, as after an arrow key. A page without the keyboard announces its day when it gets it.
void PageCursor::announceNewMonth() {
    QAccessibleEvent name(paintBox(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    if (hasKeyboardFocus()) {
        announceCurrentDay();
    }
}

bool PageCursor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == keyboardWidget_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int step = ArrowStep(*key);
        if (step != 0) {
            moveBy(step);
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            emit dayChosen(currentDay_);
            return true;
        }
    }
    if (watched == keyboardWidget_ && event->type() == QEvent::FocusIn) {
        // After the scroll area's own focus event: the day is what a reader should say.
        QMetaObject::invokeMethod(this, &PageCursor::announceCurrentDay, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

// A step past the first or the last day stays where it is: the month changes by its own
// commands only.
void PageCursor::moveBy(int days) {
    focusDay(currentDay_ + days);
}

void PageCursor::focusDay(int day) {
    if (day >= 1 && day <= source_().grid->daysInMonth) {
        currentDay_ = day;
    }
    framed_ = true;
    showCurrentDay();
    announceCurrentDay();
}

void PageCursor::showCurrentDay() {
    const PageSource source = source_();
    int row = 0;
    int column = 0;
    if (!FindDay(*source.grid, currentDay_, row, column)) {
        paintBox()->setFocusBox(std::nullopt);
        return;
    }
    const LayoutBox box = DayBox(source, row, column);
    paintBox()->setFocusBox(box);
    if (auto* area = qobject_cast<QScrollArea*>(keyboardWidget_); area && area->widget()) {
        const QRect cell = paintBox()->pageToWidget(box);
        const QPoint centre = paintBox()->mapTo(area->widget(), cell.center());
        // The margins reach one pixel past the cell, so that its grid lines show too.
        area->ensureVisible(centre.x(), centre.y(), cell.width() / 2 + 1, cell.height() / 2 + 1);
    }
}

void PageCursor::announceDayChanged() {
    if (currentDay_ < 1 || currentDay_ > source_().grid->daysInMonth) {
        return;
    }
    QAccessibleEvent name(paintBox(), QAccessible::NameChanged);
    name.setChild(PageAccessible::DayChildIndex(currentDay_));
    QAccessible::updateAccessibility(&name);
    if (hasKeyboardFocus()) {
        announceCurrentDay();
    }
}

void PageCursor::announceCurrentDay() {
    if (currentDay_ < 1 || currentDay_ > source_().grid->daysInMonth) {
        return;
    }
    QAccessibleEvent focus(paintBox(), QAccessible::Focus);
    focus.setChild(PageAccessible::DayChildIndex(currentDay_));
    QAccessible::updateAccessibility(&focus);
}

} // namespace tavrene
