#pragma once
// The section [Calendars] of the settings file: the user's calendars in their order, as
// Count=2, Path1=/home/u/.calendars/work, Shown1=1, Path2=..., Shown2=0; for an entry with
// them, Discover2=1 (the path is a pattern of folders), Name2=仕事, Color2=#1E90FF and
// ReadOnly2=1 or 0.

#include "settings/AppSettings.h"
#include "settings/IniText.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace tavrene {

// More entries than anyone keeps; a larger Count reads only this many.
inline constexpr std::size_t kMaxCalendarSources = 256;

// Whether path can be kept in the section and read back as it is: absolute, valid UTF-8, no
// control characters (a line break would end the line) and no blank at either end (values are
// trimmed).
bool StorableCalendarPath(std::string_view path);

// Whether name can be kept as a calendar's name: valid UTF-8, not empty, no control
// characters and no blank at either end.
bool StorableCalendarName(std::string_view name);

// Whether the program leaves a calendar's events as they are: the user's choice, else by kind:
// a single .ics file (singleFile) is often an export or a subscription and is read-only, a
// folder of items is not.
inline bool CalendarIsReadOnly(const CalendarSource& source, bool singleFile) {
    return source.readOnly ? *source.readOnly != 0 : singleFile;
}

// The calendars of the section, in order. An entry whose path is missing or not storable, or
// repeats an earlier one, is skipped; Shown reads as on unless it is 0, Discover as off unless
// it is 1; a name that cannot be kept or a colour not written #RRGGBB is the calendar's own.
std::vector<CalendarSource> ReadCalendarSection(const IniText& text);

// Writes the calendars into the section, replacing its Count, Path and Shown entries and
// removing those beyond the new count; other lines stay as they are. With no calendars and no
// section in the text, nothing is added.
void WriteCalendarSection(IniText& text, const std::vector<CalendarSource>& calendars);

} // namespace tavrene
