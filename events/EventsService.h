#pragma once
// The user's events for the window: reads the configured calendars on a thread of its own (the
// one owner of that thread), watches their files and folders and reads them again after a
// change, and keeps the events of the shown month and its neighbours ready. The window keeps
// showing the last complete state until a new one has been read.

#include "events/EventsWorker.h"
#include "settings/AppSettings.h"

#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QFileSystemWatcher;
class QThread;
class QTimer;

namespace tavrene {

class EventsService : public QObject {
    Q_OBJECT
  public:
    explicit EventsService(QObject* parent);
    // Asks a read in progress to stop and waits for it a short while; a read that still runs
    // then is left to end on its own.
    ~EventsService() override;

    // Reads the sources anew (the first time, or after the user changed the list). With none,
    // the state is empty at once.
    void setSources(const std::vector<CalendarSource>& sources);
    const std::vector<CalendarSource>& sources() const { return sources_; }
    // Reads the same sources anew, as after a change of their files.
    void readAgain() { requestRead(); }
    // The window wrote, replaced or removed the item at itemPath of the calendar at
    // calendarPath: that file alone is read again here and now and the months kept are changed
    // where its events were, so that the edit shows at once. Reads everything anew instead when
    // the item cannot be swapped in alone (see CalendarWithItem) or the calendar is not shown.
    void itemWritten(const std::string& calendarPath, const std::string& itemPath);
    // From the next read on, keeps only the events whose alarms may fire from lookBackSeconds
    // before the read on: the reminder service's calendars, without the months of the page.
    void keepOnlyAlarms(std::int64_t lookBackSeconds) { alarmLookBack_ = lookBackSeconds; }

    // The month the window shows: its neighbours are prepared on the events thread.
    void showMonth(int year, int month);

    // The events of a month, null when no calendar is shown; a month not prepared is expanded
    // here and now. Shared: a read that lands later drops the service's hold, not the caller's
    // (a print job keeps its month across the print dialog).
    std::shared_ptr<const PageEvents> eventsFor(int year, int month);

    // Whether the events of a month are ready, so that showing it expands nothing.
    bool prepared(int year, int month) const { return months_.contains(year * 12 + month - 1); }

    // The last complete read; null before the first. Shared for the same reason: the calendars
    // dialog keeps it across its own dialogs while reads land.
    std::shared_ptr<const CalendarsState> state() const { return state_; }
    // Whether a read asked for has not come back yet.
    bool reading() const { return awaitedRead_ != 0; }

  signals:
    // A new state of the calendars is in place and the page shows, or showed, some of them:
    // it is to be drawn again.
    void changed();

  private:
    void requestRead();
    void requestNeighbours();
    void accept(const EventsResultPtr& result);
    void watch(const QStringList& paths);
    void keepNearShownMonth();
    bool swapItem(const std::string& calendarPath, const std::string& itemPath);

    std::vector<CalendarSource> sources_;
    std::shared_ptr<EventsControl> control_;
    QThread* thread_ = nullptr;
    EventsWorker* worker_ = nullptr; // lives on thread_
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* debounce_ = nullptr;
    quint64 generation_ = 0;  // of the state in place
    quint64 awaitedRead_ = 0; // the read asked for last, 0 when none is pending
    std::shared_ptr<const CalendarsState> state_;
    int shownIndex_ = -1; // year * 12 + month - 1
    std::map<int, std::shared_ptr<const PageEvents>> months_;
    std::set<int> pending_; // months asked of the events thread
    std::optional<std::int64_t> alarmLookBack_;
};

} // namespace tavrene
