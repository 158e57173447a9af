#pragma once
// --reminders: the reminder service, one per user, over the calendars given with --calendar or
// those the settings show.

#include "cli/CommandLine.h"

namespace tavrene {

// Runs until the service is ended; the exit code. A second service exits 0 at once with a
// line saying that one runs; a calendar given that is missing exits 1.
int RunReminders(const CommandRequest& request, int argc, char** argv);

} // namespace tavrene
