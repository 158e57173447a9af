#pragma once
// --add-event: one new event written as a new item into a vdir calendar the user can write (the
// one --calendar names, else the first the settings show), its file's path on standard output.

#include "cli/CommandLine.h"
#include "settings/AppSettings.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace tavrene {

// The request of a command line that asks for --add-event; nothing when it does not.
// arguments: the program's own, program name first.
std::optional<CommandRequest> ParseAddEvent(const QStringList& arguments);

enum class VdirProblem {
    None,
    Missing,     // error: why it cannot be reached
    NotAFolder,  // a single .ics file (or another file)
    Collection,  // a folder of calendars, not of items
    NotWritable, // error: why
};

struct VdirCheck {
    VdirProblem problem = VdirProblem::None;
    int error = 0;
};

// Whether path is a vdir folder (a folder directly holding items, also an empty one) that this
// user may add files to.
VdirCheck CheckWritableVdir(const std::string& path);

// Whether events may be added to the entry: shown, a writable vdir folder (a discover pattern
// is none) and not marked read-only (a folder is not by its kind).
bool IsWritableCalendar(const CalendarSource& source);

// The first entry of the settings that IsWritableCalendar.
std::optional<std::string> DefaultWritableCalendar(const std::vector<CalendarSource>& sources);

// Writes the event the request asks for and gives the exit code. Needs the application object
// (the settings file is found beside the executable).
int RunAddEvent(const CommandRequest& request);

} // namespace tavrene
