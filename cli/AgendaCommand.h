#pragma once
// --agenda: the days of some months as a person reads them in a terminal, with their holiday,
// the almanac items the settings show and the user's events; with --tsv only the events, one
// occurrence a line. Reads the calendars given with --calendar.

#include "cli/CommandLine.h"
#include "ical/Occurrence.h"
#include "ical/UserCalendar.h"

#include <QString>

#include <vector>

namespace tavrene {

// "2027-03-01" for an all-day event's day, "2027-03-01T09:30" otherwise.
QString AgendaTimeText(std::int64_t wallSeconds, bool allDay);

// START<TAB>END<TAB>SUMMARY<TAB>CALENDAR, tabs and line breaks in the texts as spaces, with the
// newline; the lines of occurrences sorted by START, END, SUMMARY.
QString AgendaTsv(const std::vector<Occurrence>& occurrences,
                  const std::vector<UserCalendar>& calendars);

// Prints the agenda the request asks for and gives the exit code. Needs the application object
// (the settings file is found beside the executable).
int RunAgenda(const CommandRequest& request);

} // namespace tavrene
