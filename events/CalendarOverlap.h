#pragma once
// Where entries of the calendars list would read the same files: a folder or file listed twice
// under other names (a link, "..") or inside another entry, compared by real paths.

#include "ical/CalendarLocation.h"
#include "settings/AppSettings.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tavrene {

// The path with links, "." and ".." resolved as far as it exists; the rest kept as written.
std::string RealPath(const std::string& path);

// How a path lies to another, both real paths.
enum class PathRelation { Apart, Same, Inside, Contains };
PathRelation RelatePaths(std::string_view path, std::string_view other);

// The real paths an entry reads: its path, or a pattern's folders as it matches them now.
std::vector<std::string> CoveredPaths(const CalendarSource& source);

// How a new entry's covered paths lie to a listed one's: Same or Inside when any of them is,
// or lies inside, one of the listed; else Contains when any holds one.
PathRelation RelateCovered(const std::vector<std::string>& added,
                           const std::vector<std::string>& listed);

// What a new entry would share with the list.
struct ListOverlap {
    std::vector<std::size_t> within;    // listed entries it is, or lies inside
    std::vector<std::size_t> contained; // listed entries it holds
};
ListOverlap FindListOverlap(const CalendarSource& added, const std::vector<CalendarSource>& listed);

// Leaves out of locations what an earlier read took (seen: real paths of the calendar folders
// and files read so far, which this adds to): a calendar whose folder was read, a file read.
// The first entry that reaches a file keeps it; calendars are never merged.
// Returns how many calendars and files it left out.
std::size_t KeepUnread(std::vector<CalendarLocation>& locations, std::set<std::string>& seen);

} // namespace tavrene
