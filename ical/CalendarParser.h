#pragma once
// iCalendar text handed to libical's parser so that no file, however shaped, can take the
// reader down or stall it: nesting deeper than any real calendar is refused before libical
// builds it (libical builds and frees components recursively, and 300,000 levels overflow the
// stack), and the text goes to the parser one line at a time in linear time.

#include <libical/ical.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrene {

// Far above anything real: a calendar, an event, an alarm or a zone and its rules.
inline constexpr std::size_t kMaxComponentNesting = 64;

// Whether BEGIN: lines open more than limit components at once, counted as libical's parser
// counts them (by unfolded content lines, the property name in any case, END: closing one).
bool NestsDeeperThan(std::string_view text, std::size_t limit);

enum class ParseProblem { None, NoCalendar, TooDeep };

struct ParsedCalendar {
    icalcomponent* root = nullptr; // owned by the caller; null with a problem
    ParseProblem problem = ParseProblem::None;
};

// Parses text as icalparser_parse_string would, up to its first NUL byte.
ParsedCalendar ParseCalendarText(const std::string& text);

} // namespace tavrene
