#pragma once
// A VTIMEZONE for a zone of the system's zone database (libical's built-in zones, read from
// /usr/share/zoneinfo), as content lines under the plain IANA name: libical 3.0 names it
// "/freeassociation.sourceforge.net/Asia/Tokyo", which other programs do not resolve.

#include "ical/ItemText.h"

#include <string>
#include <vector>

namespace tavrene {

// BEGIN:VTIMEZONE to END:VTIMEZONE with the line break given; empty for an unknown zone.
std::vector<ContentLine> SystemZoneLines(const std::string& tzid, const std::string& lineBreak);

} // namespace tavrene
