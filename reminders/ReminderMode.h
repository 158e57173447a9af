#pragma once
// `tavrene --reminders`: the reminder service without a window until SIGTERM, SIGINT or SIGHUP
// (the end of the session) ends it. One per user: the caller holds ReminderInstanceName's lock.

#include "settings/AppSettings.h"

#include <QString>

#include <vector>

namespace tavrene {

// Runs the service over the sources; needs the application object. The exit code: 0 at the
// end, 1 when the system gives no timer. japanese: the language of its lines on standard error.
int RunReminderService(const std::vector<CalendarSource>& sources, bool japanese);

} // namespace tavrene
