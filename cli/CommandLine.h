#pragma once
// The command line: --help, --version, the two modes that write a file without a window
// (--export-ics, --print-pdf), the agenda on standard output (--agenda) and the days that fit
// (--find-days), the reminder service (--reminders) and a new event in a vdir calendar
// (--add-event). Decided before any window and before the single-instance guard.

#include "calendar/DaySearch.h"
#include "ical/CalendarEvents.h"
#include "ical/NewEventItem.h"
#include "print/RangePrint.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrene {

enum class CommandMode {
    Window,
    Help,
    Version,
    ExportIcs,
    PrintPdf,
    Agenda,
    FindDays,
    Reminders,
    AddEvent,
};

enum class UsageError {
    None,
    UnknownOption,      // subject: the option as given
    MissingValue,       // subject: the option that needs it
    UnexpectedArgument, // subject: the argument
    BadYears,           // subject: the --years value
    BadMonths,          // subject: the --months value
    BackwardRange,      // subject: the --years or --months value
    TwoModes,           // two of --export-ics, --print-pdf, --agenda, --find-days, --reminders,
                        // --add-event
    OptionWithoutMode,  // subject: the option that needs a mode
    RepeatedOption,     // subject: the option given more than once
    NoDefaultYear,      // subject: the current year, outside the calendar's years
    NoDefaultMonth,     // subject: the current month (YYYY-MM), outside the calendar's months
    UnknownPlatform,    // subject: the -platform value; platforms: the platforms Qt has
    UnknownEnvPlatform, // subject: QT_QPA_PLATFORM's value; platforms: the platforms Qt has
    BadDate,            // subject: the --from or --to value
    NoDefaultDate,      // subject: today (YYYY-MM-DD), outside the calendar's days
    UnknownName,        // subject: the name; nameOption and validNames say where and what is
    BadDateTime,        // subject: the --start or --end value
    MixedEventTimes,    // --start and --end, one a date and the other a date and time
    EndNotAfterStart,   // subject: the --end value
    MissingOption,      // subject: the option the mode needs
};

// --add-event: what the new event is, in the local zone (TZ).
struct AddEventOptions {
    QString summary;
    QString location;
    bool allDay = false;          // --start is a date
    WallClock start;              // hour and minute 0 for a date
    std::optional<WallClock> end; // --end; all day: the day after the last
};

struct CommandRequest {
    CommandMode mode = CommandMode::Window;
    QString file;            // FILE of the mode; "-" for standard output
    ExportSelection years;   // --export-ics: the years, --rokuyo, --sekki and the almanac's flags
    MonthSpan months;        // --print-pdf, --agenda: the months
    PageOptions pageOptions; // --print-pdf, --agenda: --eto, --rokuyo, --sekki, --zassetsu,
                             // --moon, --senjitsu, --choku given
                             // (added to the settings')
    QStringList calendars;   // --print-pdf, --agenda, --reminders: each --calendar PATH
    bool tsv = false;        // --agenda, --find-days: --tsv
    DayQuery days;           // --find-days: the span and the choices
    UsageError error = UsageError::None;
    QString subject;
    QStringList platforms;
    QString nameOption;     // UnknownName: the option that was given the name
    QStringList validNames; // UnknownName: the names it takes
    AddEventOptions event;  // --add-event
};

// arguments: the whole command line, program name first. The current year and month are the
// defaults of --years and --months, and a usage error when the calendar does not reach them
// (a clock set wrong). An option with a value given twice is a usage error; a flag given twice
// is the flag. The current day completes today's date, the start of --find-days by default.
CommandRequest ParseCommandLine(const QStringList& arguments, int currentYear, int currentMonth,
                                int currentDay = 1);

// Exit codes, as GNU programs use them.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitWriteFailure = 1;
inline constexpr int kExitUsage = 2;

// Runs the command line: prints help or the version, or writes the file, without a window and
// without the single-instance guard, and gives the exit code; nothing when there is no command
// (no arguments), and the window starts as usual.
std::optional<int> RunCommandLine(int argc, char** argv);

} // namespace tavrene
