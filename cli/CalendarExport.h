#pragma once
// The calendar file the program writes: the selection's events, stamped now, named with the
// program and its version.

#include "ical/CalendarEvents.h"

#include <QString>

#include <string>

namespace tavrene {

// "Tavrene 1.1.0"
QString ProgramVersionLine();

// The iCalendar text of the selection, empty when it cannot be made.
std::string CalendarFileText(const ExportSelection& selection);

// Writes the file whole ("-": standard output); false with a reason on failure.
bool ExportCalendarFile(const QString& path, const ExportSelection& selection, QString& error);

} // namespace tavrene
