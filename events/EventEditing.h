#pragma once
// The user's events changed from the window: an occurrence opened in the event dialog, moved to
// another day, deleted; the day's list; and 元に戻す / やり直し over this run's writes. Every
// write patches the item as it was read when the dialog opened, never over another program's
// change since, and the changed item alone is read again for the page.

#include "events/EditHistory.h"
#include "ical/EventFields.h"
#include "ical/OccurrenceItem.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tavrene {

class EventsService;
class TEventForm;

class EventEditing : public QObject {
    Q_OBJECT
  public:
    // isWritable: whether events of the calendar at a path (UserCalendar::path) may be changed.
    EventEditing(QWidget* window, EventsService& events,
                 std::function<bool(const std::string&)> isWritable);

    // A new item 「予定の作成」 wrote, for the page and the history.
    void created(const QString& itemPath);

    // The event dialog for an occurrence of month's events.
    void edit(const PageEvents& month, const Occurrence& occurrence);
    // The occurrence days later (earlier when negative): a timed event keeps its times, an
    // all-day one its length.
    void move(const PageEvents& month, const Occurrence& occurrence, std::int64_t days);
    // Asks, then deletes the occurrence (or its series).
    void remove(const PageEvents& month, const Occurrence& occurrence);
    // 「M月D日の予定」; add opens 「予定の作成」 for the day.
    void openDay(QDate day, const std::function<void()>& add);

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    void undo();
    void redo();

  signals:
    void historyChanged();
    // An item was written, taken back or written again: the page shows it already.
    void itemsChanged();

  private:
    struct Opened;
    enum class Written { Yes, No, Conflict };

    std::optional<Opened> open(const PageEvents& month, const Occurrence& occurrence);
    QString readOnlyReason(const Opened& opened) const;
    bool applyEdit(TEventForm* owner, Opened& opened, const EventEdit& edit);
    bool removeOpened(QWidget* owner, Opened& opened);
    Written write(QWidget* owner, Opened& opened, const PatchResult& patch);
    void reopen(Opened& opened);
    void stepDone(const HistoryStep& step, bool undo);

    QWidget* window_;
    EventsService& events_;
    std::function<bool(const std::string&)> isWritable_;
    EditHistory history_;
};

// The words the user is shown when an edit is refused for this reason.
QString RefusalText(ItemRefusal refusal);

} // namespace tavrene
