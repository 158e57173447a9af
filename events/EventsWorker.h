#pragma once
// The reading of the user's calendars and the expansion of months, on the events thread: each
// request is a call queued to this object, each result a queued signal to the GUI thread.

#include "events/CalendarReading.h"
#include "ical/PageEvents.h"

#include <QMetaType>
#include <QObject>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace tavrene {

// One month's events, by month index (year * 12 + month - 1).
struct PreparedMonth {
    int index = 0;
    std::shared_ptr<const PageEvents> events;
};

// What one request gives: a new state of the calendars (null when only months were asked for)
// and the months prepared from it.
struct EventsResult {
    quint64 generation = 0;
    std::shared_ptr<const CalendarsState> state;
    std::vector<PreparedMonth> months;
};

using EventsResultPtr = std::shared_ptr<const EventsResult>;

// Shared by the window and the events thread: the newest request (older reads are skipped) and
// whether to stop.
struct EventsControl {
    std::atomic<quint64> latest{0};
    std::atomic<bool> cancel{false};
};

class EventsWorker : public QObject {
    Q_OBJECT
  public:
    explicit EventsWorker(std::shared_ptr<EventsControl> control);

    // Reads the sources and prepares the months of them; skipped when a newer read is waiting.
    // alarmLookBack: when set, only the events whose alarms may fire from that many seconds
    // before now on are kept.
    void read(quint64 generation, const std::vector<CalendarSource>& sources,
              const std::vector<int>& months, std::optional<std::int64_t> alarmLookBack = {});
    // Prepares months of calendars already read.
    void prepare(quint64 generation, std::shared_ptr<const ShownCalendars> shown,
                 const std::vector<int>& months);

  signals:
    void finished(tavrene::EventsResultPtr result);

  private:
    std::vector<PreparedMonth> prepareMonths(const std::shared_ptr<const ShownCalendars>& shown,
                                             const std::vector<int>& months) const;

    std::shared_ptr<EventsControl> control_;
};

} // namespace tavrene

Q_DECLARE_METATYPE(tavrene::EventsResultPtr)
