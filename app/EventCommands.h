#pragma once
// The 予定 menu and the page's ways into the user's events: a new event for a day, an event's
// dialog by a double click on its line, the day's list by Enter on a day that has events, a
// drag of a line to another day, and 元に戻す / やり直し. The edits themselves are EventEditing's.

#include "render/PageRenderer.h"
#include "settings/AppSettings.h"

#include <QDate>
#include <QObject>
#include <QPoint>

#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace tavrene {

class EventDrag;
class EventEditing;
class EventsService;
class PageCursor;
class PagePaintBox;

class EventCommands : public QObject {
    Q_OBJECT
  public:
    struct Controls {
        QWidget* window = nullptr;
        PagePaintBox* box = nullptr;
        PageCursor* cursor = nullptr;
        QAction* newEvent = nullptr;
        QAction* undo = nullptr;
        QAction* redo = nullptr;
        EventsService* events = nullptr;
        std::vector<CalendarSource>* sources = nullptr; // the window's, changed in place
        std::function<PageSource()> source;
        std::function<int()> gridTop;
        std::function<int()> zoom;
        std::function<QDate()> focusedDay; // the page's current day, or today
        std::function<QDate()> today;
        std::function<void()> hideTip;
    };
    EventCommands(Controls controls, QObject* parent);

    // 「予定の作成」 for a day.
    void newEvent(QDate day);
    // Enter on a day of the shown month: its list when it has events, else a new event.
    void chooseDay(int day);
    // A double click on the page, in page pixels.
    void doubleClick(QPoint pagePosition);

    EventEditing& editing() { return *editing_; }
    bool dragging() const;

  private:
    void drop(int fromDay, int line, int toDay);
    QDate shownDay(int day) const;
    bool calendarWritable(const std::string& path) const;

    Controls controls_;
    EventEditing* editing_ = nullptr;
    EventDrag* drag_ = nullptr;
};

} // namespace tavrene
