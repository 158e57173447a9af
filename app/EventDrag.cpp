/*
 * Turns a left press on an event's line into a drag and reports the finished move as two days and
 * a line number. A press sets pressed_, enough movement sets dragging_ as well, and cancel() is
 * the one way back to rest, which release() uses too. The filter sits on the box for good but on
 * the whole application only during a drag, so that keys and focus changes are noticed wherever
 * they go.
 */
#include "app/EventDrag.h"

#include "render/PagePaintBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tavrene {

EventDrag::EventDrag(EventDragHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    hooks_.box->installEventFilter(this);
}

bool EventDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched == hooks_.box) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                press(mouse->position().toPoint());
            }
            break;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // moveTo() and release() read pressed_ without testing it, so they may only be called
            // while it is set.
            if (pressed_ && (mouse->buttons() & Qt::LeftButton)) {
                moveTo(mouse->position().toPoint());
                if (dragging_) {
                    return true; // no tips while an event is carried
                }
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && pressed_) {
                // Read before release(), which clears the flag. A plain click is passed on to the
                // box; only the end of a drag is swallowed.
                const bool wasDragging = dragging_;
                release(mouse->position().toPoint());
                return wasDragging;
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
    // While an event is carried the page's keys wait: Escape puts it back.
    if (dragging_ && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancel();
        }
        return true;
    }
    if (dragging_ && (event->type() == QEvent::ApplicationDeactivate ||
                      event->type() == QEvent::FocusAboutToChange)) {
        // The drag ends, but the event itself still goes on to its receiver.
        cancel();
    }
    return QObject::eventFilter(watched, event);
}

int EventDrag::dayAt(QPoint widgetPosition) const {
    return hooks_.pointAt(hooks_.box->widgetToPage(widgetPosition)).day;
}

void EventDrag::press(QPoint widgetPosition) {
    // Clears what an earlier press may have left if its release never arrived here.
    cancel();
    const DayPoint point = hooks_.pointAt(hooks_.box->widgetToPage(widgetPosition));
    if (point.day != 0 && point.line >= 0 && !point.more) {
        pressed_ = point;
        pressedAt_ = widgetPosition;
    }
}

void EventDrag::moveTo(QPoint widgetPosition) {
    if (!dragging_) {
        // With a drag distance of 10, a move of 6 across and 3 down (9) is still a click; 6 and 4
        // starts the drag.
        if ((widgetPosition - pressedAt_).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        dragging_ = true;
        hooks_.box->setCursor(Qt::ClosedHandCursor);
        qApp->installEventFilter(this);
        emit started();
    }
    const int day = dayAt(widgetPosition);
    hooks_.box->setDropBox(day != 0 ? hooks_.dayBox(day) : std::nullopt);
    hooks_.box->setCarried(QString::fromStdU16String(pressed_->text), widgetPosition);
}

void EventDrag::release(QPoint widgetPosition) {
    const bool wasDragging = dragging_;
    // Copied because cancel() empties pressed_. Cancelling comes before the signal, so whoever
    // handles the drop already finds dragging() false and the page's cursor and frame restored.
    const DayPoint from = *pressed_;
    const int day = dayAt(widgetPosition);
    cancel();
    if (wasDragging && day != 0 && day != from.day) {
        emit dropped(from.day, from.line, day);
    }
}

void EventDrag::cancel() {
    if (dragging_) {
        qApp->removeEventFilter(this);
        hooks_.box->unsetCursor();
        hooks_.box->setDropBox(std::nullopt);
        hooks_.box->setCarried(QString(), QPoint());
    }
    dragging_ = false;
    pressed_.reset();
}

} // namespace tavrene
