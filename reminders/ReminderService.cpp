#include "reminders/ReminderService.h"

#include "reminders/AlarmTimer.h"
#include "reminders/DayOpener.h"
#include "reminders/PathWatch.h"
#include "reminders/ReminderStateFile.h"
#include "reminders/ReminderText.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <malloc.h>

namespace tavrene {

namespace {

std::int64_t Now() {
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace

void PrintServiceLine(const QString& line) {
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

ReminderService::ReminderService(const std::vector<CalendarSource>& sources,
                                 const QString& statePath, bool japanese, QObject* parent)
    : QObject(parent), events_(new EventsService(this)), timer_(new AlarmTimer(this)),
      notifier_(new DesktopNotifier(this)), opener_(new DayOpener(this)), statePath_(statePath),
      state_(LoadReminderState(statePath)), savedText_(StateText(state_)),
      firstRun_(!QFileInfo::exists(statePath)), japanese_(japanese) {
    connect(events_, &EventsService::changed, this, &ReminderService::calendarsRead);
    connect(timer_, &AlarmTimer::fired, this, &ReminderService::act);
    connect(timer_, &AlarmTimer::clockChanged, this, &ReminderService::act);
    // Set back, the clock may reach events the last read left out as past.
    connect(timer_, &AlarmTimer::clockChanged, events_, &EventsService::readAgain);
    connect(notifier_, &DesktopNotifier::serverAppeared, this, &ReminderService::act);
    connect(notifier_, &DesktopNotifier::actionInvoked, this, [this](uint id, const QString& key) {
        if (key == QLatin1String("snooze")) {
            snooze(id);
        } else if (key == QLatin1String("open")) {
            openDay(id);
        }
    });
    connect(notifier_, &DesktopNotifier::closed, this, [this](uint id) { onScreen_.erase(id); });
    // With TZ set, the system's zone is not this process's.
    if (!qEnvironmentVariableIsSet("TZ")) {
        auto* zone = new PathWatch(QStringLiteral("/etc/localtime"), this);
        connect(zone, &PathWatch::changed, this, &ReminderService::zoneChanged);
    }
    // Alarms missed less than the late window ago are still shown; older events are dropped
    // as they are read. The clock set back reads them again.
    events_->keepOnlyAlarms(kMissedReach);
    events_->setSources(sources);
}

void ReminderService::setSources(const std::vector<CalendarSource>& sources) {
    if (sources != events_->sources()) {
        events_->setSources(sources);
    }
}

void ReminderService::zoneChanged() {
    // The C library reads the zone once; all-day and floating events move with it, so the
    // calendars are read again in the new zone and the timer set from them.
    ::tzset();
    events_->readAgain();
}

bool ReminderService::isValid() const {
    return timer_->isValid();
}

void ReminderService::calendarsRead() {
    const std::shared_ptr<const CalendarsState> state = events_->state();
    calendars_ = state ? state->shown : nullptr;
    read_ = true;
    act();
    // Reading leaves the parser's scratch memory free but held by the allocator, on this
    // thread's heap and the reading thread's: a service that idles for hours gives it back,
    // once the read as it came from the reading thread is let go, after this call.
    QMetaObject::invokeMethod(
        this, [] { ::malloc_trim(0); }, Qt::QueuedConnection);
}

const std::vector<UserCalendar>& ReminderService::calendars() const {
    static const std::vector<UserCalendar> kNone;
    return calendars_ ? *calendars_ : kNone;
}

void ReminderService::act() {
    if (!read_) {
        return; // before the first read nothing is known to be due
    }
    const std::int64_t now = Now();
    // What the timer was set for goes out before any search through the calendars.
    std::vector<DueAlarm> ready;
    for (AlarmMoment& moment : upcoming_) {
        if (moment.utc <= now) {
            const bool missed = now - moment.utc > kLateGrace;
            ready.push_back(DueAlarm{std::move(moment), missed, false});
        }
    }
    upcoming_.clear();
    show(ready, now);
    std::vector<DueAlarm> due = DueAlarms(calendars(), state_, now);
    if (firstRun_) {
        // The first service of this user missed nothing: what passed before it started is
        // not shown late, and the file that records it now exists.
        const auto passed = std::stable_partition(
            due.begin(), due.end(), [](const DueAlarm& alarm) { return !alarm.missed; });
        MarkShown(state_, std::vector<DueAlarm>(passed, due.end()));
        due.erase(passed, due.end());
        mustSave_ = true; // saved below, even empty
        firstRun_ = false;
    }
    show(due, now);
    Prune(state_, now);
    save();
    Wake wake = NextWake(calendars(), state_, now);
    upcoming_ = std::move(wake.alarms);
    timer_->setAt(wake.utc);
}

void ReminderService::show(const std::vector<DueAlarm>& due, std::int64_t now) {
    std::vector<DueAlarm> shown;
    for (const DueAlarm& alarm : due) {
        const AlarmMoment& moment = alarm.moment;
        if (IsAcknowledged(state_, KeyOf(moment)) && !alarm.snoozed) {
            continue;
        }
        const std::string name = moment.calendar < calendars().size()
                                     ? calendars()[moment.calendar].name
                                     : std::string();
        QString error;
        const uint id =
            notifier_->notify(QString::fromStdString(ReminderSummary(moment, alarm.missed)),
                              QString::fromStdString(ReminderBody(moment, name, now)),
                              {{QStringLiteral("snooze"), QStringLiteral("5 分後に再通知")},
                               {QStringLiteral("open"), QStringLiteral("開く")}},
                              error);
        if (id == 0) {
            // Kept for when a server appears; said once until one has taken a notification.
            if (!serverMissingSaid_) {
                PrintServiceLine((japanese_
                                      ? QStringLiteral("tavrene: 通知を表示できません: %1")
                                      : QStringLiteral("tavrene: cannot show a notification: %1"))
                                     .arg(error));
                serverMissingSaid_ = true;
            }
            break;
        }
        serverMissingSaid_ = false;
        onScreen_[id] = alarm;
        shown.push_back(alarm);
    }
    MarkShown(state_, shown);
}

void ReminderService::snooze(uint id) {
    const auto it = onScreen_.find(id);
    if (it == onScreen_.end()) {
        return;
    }
    Snooze(state_, KeyOf(it->second.moment), Now() + kSnoozeSeconds);
    onScreen_.erase(it);
    save();
    act();
}

void ReminderService::openDay(uint id) {
    const auto it = onScreen_.find(id);
    if (it == onScreen_.end()) {
        return;
    }
    const std::int64_t day = DayOfWallSecond(it->second.moment.startWall);
    opener_->open(QDate(1970, 1, 1).addDays(day));
}

void ReminderService::save() {
    const std::string text = StateText(state_);
    if (text == savedText_ && !mustSave_) {
        return;
    }
    QString error;
    if (SaveReminderState(statePath_, state_, error)) {
        savedText_ = text;
        mustSave_ = false;
        saveFailureSaid_ = false;
    } else if (!saveFailureSaid_) {
        PrintServiceLine(QStringLiteral("tavrene: %1: %2").arg(statePath_, error));
        saveFailureSaid_ = true;
    }
}

} // namespace tavrene
