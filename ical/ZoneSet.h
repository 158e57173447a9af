#pragma once
// The time zones of one calendar's files, found by TZID: the system's zone database (libical's
// built-in zones, read from /usr/share/zoneinfo) by that name, by a Windows zone name ("Tokyo
// Standard Time") mapped to its IANA zone by the caller, or by the name after a "/vendor/…/"
// prefix; else the file's own VTIMEZONE, for custom zones.
// Zones from files are owned here and shared by every event that uses them; a VTIMEZONE that
// is written twice the same way is kept once.

#include <libical/ical.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrene {

// A Windows zone name to its IANA name, empty when it is none. Qt knows the table
// (QTimeZone::windowsIdToDefaultIanaId); ical/ takes it from the caller and stays Qt-free.
using WindowsZoneMap = std::function<std::string(const std::string& windowsName)>;

class ZoneSet {
  public:
    ZoneSet() = default;
    ~ZoneSet();
    ZoneSet(const ZoneSet&) = delete;
    ZoneSet& operator=(const ZoneSet&) = delete;

    // The zone of a TZID used in calendar (a VCALENDAR); nullptr when none is known, and the
    // time is then read as floating.
    icaltimezone* resolve(const std::string& tzid, icalcomponent* calendar,
                          const WindowsZoneMap& windowsZones);

  private:
    icaltimezone* fromFile(const std::string& tzid, icalcomponent* calendar);

    std::vector<icaltimezone*> owned_;
    std::unordered_map<std::string, icaltimezone*> byText_;
};

// Whether a VTIMEZONE is what a real zone looks like: its observances repeat yearly at most and
// start within the years libical expands; libical would otherwise spend minutes expanding it.
bool IsPlausibleTimezone(icalcomponent* vtimezone);

} // namespace tavrene
