#pragma once
// `tavrene --reminders`: the reminder service without a window until SIGTERM, SIGINT or SIGHUP
// (the end of the session) ends it. One per user: the caller holds ReminderInstanceName's lock.

#include "settings/AppSettings.h"

#include <QString>

#include <vector>

namespace tavrene {

// Runs the service over the sources; needs the application object. The exit code: 0 at the
// end, 1 when the system gives no timer. japanese: the language of its lines on standard error.
// answerStop: the caller holds the lock, so the service answers a request to end under
// ReminderInstanceName.
// settingsPath: when not empty, the sources are that settings file's calendars, read again
// whenever the file changes (the window saved another list).
int RunReminderService(const std::vector<CalendarSource>& sources, const QString& settingsPath,
                       bool japanese, bool answerStop);

} // namespace tavrene
