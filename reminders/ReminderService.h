#pragma once
// The reminder service: the user's calendars read and watched as the window reads them, one
// timer set to the next alarm, each alarm shown once as a desktop notification, and what was
// shown or put off kept in the state file.

#include "events/EventsService.h"
#include "reminders/AlarmSchedule.h"
#include "reminders/DesktopNotifier.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavrene {

class AlarmTimer;
class DayOpener;

// How long 「5 分後に再通知」 puts an alarm off.
inline constexpr std::int64_t kSnoozeSeconds = 5 * 60;

// Writes a line and its newline to standard error.
void PrintServiceLine(const QString& line);

class ReminderService : public QObject {
    Q_OBJECT
  public:
    // japanese: the language of its lines on standard error.
    ReminderService(const std::vector<CalendarSource>& sources, const QString& statePath,
                    bool japanese, QObject* parent);

    // False when the system gave no timer.
    bool isValid() const;

    // Reads these calendars instead, when they differ from those read.
    void setSources(const std::vector<CalendarSource>& sources);

  private:
    void calendarsRead();
    // The system's time zone changed: local times are read anew.
    void zoneChanged();
    // Shows what is due now and sets the timer to the next alarm.
    void act();
    // Shows the alarms until the server refuses one; those shown are acknowledged.
    void show(const std::vector<DueAlarm>& due, std::int64_t now);
    const std::vector<UserCalendar>& calendars() const;
    void snooze(uint id);
    void openDay(uint id);
    void save();

    EventsService* events_;
    AlarmTimer* timer_;
    DesktopNotifier* notifier_;
    DayOpener* opener_;
    std::shared_ptr<const ShownCalendars> calendars_;
    bool read_ = false;
    QString statePath_;
    ReminderState state_;
    std::string savedText_;
    bool firstRun_;                     // no state file yet
    bool mustSave_ = false;             // written even when unchanged (the first run's file)
    std::map<uint, DueAlarm> onScreen_; // by notification id
    std::vector<AlarmMoment> upcoming_; // what the timer is set for
    bool japanese_;
    bool serverMissingSaid_ = false;
    bool saveFailureSaid_ = false;
};

} // namespace tavrene
