#pragma once
// New vdir calendars: where they are made, which names they may have, and their making.

#include <QString>

namespace tavrene {

// $XDG_DATA_HOME/calendars (~/.local/share/calendars), where vdirsyncer and khal keep
// calendars.
QString CalendarsHome();

// Why name cannot be a new calendar's folder name (empty, "." or "..", hidden, or with a '/'
// or a NUL); empty when it can.
QString CalendarNameProblem(const QString& name);

// Makes path (and its parents) a vdir calendar: its displayname (name) and color (color)
// files, each written whole and kept when the folder already has one. The system's reason
// when it cannot; empty when done.
QString CreateCalendarFolder(const QString& path, const QString& name, const QString& color);

} // namespace tavrene
