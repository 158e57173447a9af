#pragma once
// Where a user's calendars are on disk. A path given by the user is one .ics file, a folder of
// .ics files (a vdir, with its optional displayname and color files), or a vdirsyncer
// collection root whose subfolders are each a calendar.

#include <string>
#include <vector>

namespace tavrene {

struct CalendarLocation {
    std::string path;               // the file or folder of this calendar
    bool folder = false;            // a folder of .ics files, else one file
    std::vector<std::string> files; // the .ics files to read, by name order
};

// The calendars at a path: none when it does not exist or cannot be listed (the caller says
// so), one for a file or a folder holding .ics files or a displayname or color file (also an
// empty folder), else one for each subfolder not starting with a dot. Links are followed; a
// link loop or an unreadable entry is listed as a file and fails when read.
std::vector<CalendarLocation> LocateCalendars(const std::string& path);

} // namespace tavrene
