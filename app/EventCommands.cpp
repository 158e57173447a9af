/*
 * Carries menu items, double clicks, a chosen day and dropped lines to the editing of the user's
 * events. A pointer position becomes a day and a line number through DayPointAt; the day becomes a
 * date of the shown month, and the line number is an index into the list OccurrencesOnDay gives
 * for that date. The occurrence found there goes to EventEditing, which also answers for undo and
 * redo. A new event takes another way: OpenNewEventForm makes it, and EventEditing is told
 * afterwards.
 */
#include "app/EventCommands.h"

#include "access/PageCursor.h"
#include "app/EventDrag.h"
#include "app/NewEventCommand.h"
#include "cli/AddEventCommand.h"
#include "events/EventEditing.h"
#include "events/EventsService.h"
#include "render/DayAtPoint.h"
#include "render/PagePaintBox.h"

#include <QAction>
#include <QDateTime>
#include <QWidget>

#include <algorithm>

namespace tavrene {

EventCommands::EventCommands(Controls controls, QObject* parent)
    : QObject(parent), controls_(std::move(controls)) {
    editing_ = new EventEditing(controls_.window, *controls_.events,
                                [this](const std::string& path) { return calendarWritable(path); });
    // The hooks run long after construction, so they read the shown page at each call; a copy kept
    // here would go stale with the next month or zoom change.
    drag_ = new EventDrag({controls_.box,
                           [this](QPoint at) {
                               return DayPointAt(controls_.source(), controls_.gridTop(), at.x(),
                                                 at.y(), EventMetricsAtZoom(controls_.zoom()));
                           },
                           [this](int day) -> std::optional<LayoutBox> {
                               const PageSource source = controls_.source();
                               int row = 0;
                               int column = 0;
                               // A day without a cell in the grid yields no box, and the drag then
                               // frames nothing.
                               if (!PageCursor::FindDay(*source.grid, day, row, column)) {
                                   return std::nullopt;
                               }
                               return PageCursor::DayBox(source, row, column);
                           }},
                          this);
    connect(drag_, &EventDrag::dropped, this, &EventCommands::drop);
    connect(drag_, &EventDrag::started, this, [this] { controls_.hideTip(); });
    connect(controls_.newEvent, &QAction::triggered, this,
            [this] { newEvent(controls_.focusedDay()); });
    connect(controls_.undo, &QAction::triggered, editing_, &EventEditing::undo);
    connect(controls_.redo, &QAction::triggered, editing_, &EventEditing::redo);
    connect(editing_, &EventEditing::historyChanged, this, [this] {
        controls_.undo->setEnabled(editing_->canUndo());
        controls_.redo->setEnabled(editing_->canRedo());
    });
    // The page is drawn again by the service's signal before this one: the day's new name.
    connect(editing_, &EventEditing::itemsChanged, controls_.cursor,
            &PageCursor::announceDayChanged);
}

bool EventCommands::dragging() const {
    return drag_->dragging();
}

QDate EventCommands::shownDay(int day) const {
    const PageSource source = controls_.source();
    return QDate(source.year, source.month, day);
}

// A path that matches no listed source counts as read-only. The list is the window's own, searched
// anew at each call, so changes to it count at once.
bool EventCommands::calendarWritable(const std::string& path) const {
    return std::any_of(controls_.sources->begin(), controls_.sources->end(),
                       [&](const CalendarSource& source) {
                           return source.path == path && IsWritableCalendar(source);
                       });
}

void EventCommands::newEvent(QDate day) {
    controls_.hideTip();
    const QString written =
        OpenNewEventForm(controls_.window, day, QDateTime(controls_.today(), QTime::currentTime()),
                         *controls_.sources, *controls_.events);
    // An empty string is taken as no event made: nothing is reported to the history.
    if (!written.isEmpty()) {
        editing_->created(written);
    }
}

void EventCommands::chooseDay(int day) {
    const QDate date = shownDay(day);
    const std::shared_ptr<const PageEvents> month =
        controls_.events->eventsFor(date.year(), date.month());
    // A month whose events are not there (null) is treated like a day without events, so the
    // choice still leads to the new event form.
    if (!month || OccurrencesOnDay(*month, DayOfDate(date.year(), date.month(), day)).empty()) {
        newEvent(date);
        return;
    }
    controls_.hideTip();
    editing_->openDay(date, [this, date] { newEvent(date); });
}

void EventCommands::doubleClick(QPoint pagePosition) {
    const PageSource source = controls_.source();
    const DayPoint point = DayPointAt(source, controls_.gridTop(), pagePosition.x(),
                                      pagePosition.y(), EventMetricsAtZoom(controls_.zoom()));
    if (point.day == 0) {
        return;
    }
    // A negative line is a spot inside the day but on no event. It has to be dealt with before the
    // line is cast to an unsigned index below.
    if (point.line < 0) {
        newEvent(shownDay(point.day));
        return;
    }
    controls_.hideTip();
    if (point.more || !source.events) {
        editing_->openDay(shownDay(point.day), [this, point] { newEvent(shownDay(point.day)); });
        return;
    }
    const std::vector<const Occurrence*> onDay =
        OccurrencesOnDay(*source.events, DayOfDate(source.year, source.month, point.day));
    if (static_cast<std::size_t>(point.line) < onDay.size()) {
        // A copy: the month's events may be replaced while the dialog is open.
        const std::shared_ptr<const PageEvents> month = source.events;
        editing_->edit(*month, *onDay[static_cast<std::size_t>(point.line)]);
    }
}

// The drag hands over numbers only, so the event is looked up again in the page's present list,
// and a line past its end moves nothing. The move is a signed count of days: from 12 to 9 gives
// -3.
void EventCommands::drop(int fromDay, int line, int toDay) {
    const PageSource source = controls_.source();
    if (!source.events) {
        return;
    }
    const std::shared_ptr<const PageEvents> month = source.events;
    const std::vector<const Occurrence*> onDay =
        OccurrencesOnDay(*month, DayOfDate(source.year, source.month, fromDay));
    if (line >= 0 && static_cast<std::size_t>(line) < onDay.size()) {
        editing_->move(*month, *onDay[static_cast<std::size_t>(line)], toDay - fromDay);
    }
}

} // namespace tavrene
