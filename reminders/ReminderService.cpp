#include "reminders/ReminderService.h"

#include "reminders/AlarmTimer.h"
#include "reminders/DayOpener.h"
#include "reminders/ReminderStateFile.h"
#include "reminders/ReminderText.h"

#include <QDate>
#include <QDateTime>

#include <cstdio>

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
      state_(LoadReminderState(statePath)), savedText_(StateText(state_)), japanese_(japanese) {
    connect(events_, &EventsService::changed, this, &ReminderService::calendarsRead);
    connect(timer_, &AlarmTimer::fired, this, &ReminderService::act);
    connect(timer_, &AlarmTimer::clockChanged, this, &ReminderService::act);
    connect(notifier_, &DesktopNotifier::serverAppeared, this, &ReminderService::act);
    connect(notifier_, &DesktopNotifier::actionInvoked, this, [this](uint id, const QString& key) {
        if (key == QLatin1String("snooze")) {
            snooze(id);
        } else if (key == QLatin1String("open")) {
            openDay(id);
        }
    });
    connect(notifier_, &DesktopNotifier::closed, this, [this](uint id) { onScreen_.erase(id); });
    events_->setSources(sources);
}

bool ReminderService::isValid() const {
    return timer_->isValid();
}

void ReminderService::calendarsRead() {
    const std::shared_ptr<const CalendarsState> state = events_->state();
    calendars_ = state ? state->shown : nullptr;
    read_ = true;
    act();
}

void ReminderService::act() {
    if (!read_) {
        return; // before the first read nothing is known to be due
    }
    static const std::vector<UserCalendar> kNone;
    const std::vector<UserCalendar>& calendars = calendars_ ? *calendars_ : kNone;
    const std::int64_t now = Now();
    std::vector<DueAlarm> shown;
    for (const DueAlarm& alarm : DueAlarms(calendars, state_, now)) {
        const AlarmMoment& moment = alarm.moment;
        const std::string name =
            moment.calendar < calendars.size() ? calendars[moment.calendar].name : std::string();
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
    Prune(state_, now);
    save();
    timer_->setAt(NextWake(calendars, state_, now));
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
    if (text == savedText_) {
        return;
    }
    QString error;
    if (SaveReminderState(statePath_, state_, error)) {
        savedText_ = text;
        saveFailureSaid_ = false;
    } else if (!saveFailureSaid_) {
        PrintServiceLine(QStringLiteral("tavrene: %1: %2").arg(statePath_, error));
        saveFailureSaid_ = true;
    }
}

} // namespace tavrene
