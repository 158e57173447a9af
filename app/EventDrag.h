#pragma once
// An event's line dragged to another day of the page: pressed on a line, moved past the
// system's drag distance, released on another day. Escape, or a release off the month's days
// or on the day it came from, moves nothing. The day under the pointer is framed meanwhile.

#include "render/DayAtPoint.h"
#include "render/PageLayout.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

namespace tavrene {

class PagePaintBox;

struct EventDragHooks {
    PagePaintBox* box = nullptr;
    std::function<DayPoint(QPoint pagePosition)> pointAt;
    std::function<std::optional<LayoutBox>(int day)> dayBox; // the day's cell in page pixels
};

class EventDrag : public QObject {
    Q_OBJECT
  public:
    EventDrag(EventDragHooks hooks, QObject* parent);

    bool dragging() const { return dragging_; }

  signals:
    // An event has been picked up.
    void started();
    // The event on line of fromDay's list was dropped on toDay.
    void dropped(int fromDay, int line, int toDay);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void press(QPoint widgetPosition);
    void moveTo(QPoint widgetPosition);
    void release(QPoint widgetPosition);
    void cancel();
    int dayAt(QPoint widgetPosition) const;

    EventDragHooks hooks_;
    std::optional<DayPoint> pressed_; // on an event's line
    QPoint pressedAt_;
    bool dragging_ = false;
};

} // namespace tavrene
