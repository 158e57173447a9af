#pragma once
// --agenda: the days of some months as a person reads them in a terminal, with their holiday,
// what of the page (干支, 六曜, 節気, the almanac) the settings and flags show and the user's
// events; with --tsv the events, one occurrence a line, and the almanac shown. Reads the
// calendars given with --calendar.

#include "cli/CommandLine.h"
#include "ical/Occurrence.h"
#include "ical/PageEvents.h"
#include "ical/UserCalendar.h"
#include "print/RangePrint.h"
#include "settings/AppSettings.h"

#include <QString>

#include <memory>
#include <vector>

namespace tavrene {

// "2027-03-01" for an all-day event's day, "2027-03-01T09:30" otherwise.
QString AgendaTimeText(std::int64_t wallSeconds, bool allDay);

// One line of the --tsv form.
struct AgendaLine {
    QString start, end, summary, calendar;
};

// The almanac of the months as --tsv lines, in the calendar column the layer's name: a day's
// items as all-day ones (「2027-03-01」 to 「2027-03-02」), a moon phase at its time.
std::vector<AgendaLine> AlmanacAgendaLines(const MonthSpan& span, const PageOptions& shown);

// START<TAB>END<TAB>SUMMARY<TAB>CALENDAR, tabs and line breaks in the texts as spaces, with the
// newline; the lines of occurrences and the extra lines sorted by START, END, SUMMARY.
QString AgendaTsv(const std::vector<Occurrence>& occurrences,
                  const std::vector<UserCalendar>& calendars, std::vector<AgendaLine> extra = {});

// The calendars a command reads: those given with --calendar (all shown), else the settings'
// entries as the window reads them (hidden ones too: an earlier entry keeps a file it reaches).
std::vector<CalendarSource> CommandCalendarSources(const QStringList& given,
                                                   const std::vector<CalendarSource>& configured);

// Reads the shown calendars of the sources for a command (local times in the zone TZ names),
// each file once, telling on standard error of files and events that could not be read. A path
// given on the command line that is missing fails the command (false); a configured one is
// reported and left out, as the window leaves it out.
bool ReadCommandCalendars(const std::vector<CalendarSource>& sources, bool given,
                          std::shared_ptr<const ShownCalendars>& calendars);

// Prints the agenda the request asks for and gives the exit code. Needs the application object
// (the settings file is found beside the executable).
int RunAgenda(const CommandRequest& request);

} // namespace tavrene
