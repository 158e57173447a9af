#pragma once
// The IANA name of the local time zone ("Asia/Tokyo"), the name a new event's times are written
// with: from TZ when it names a file of the zone database, else from where /etc/localtime links.
// Empty when the zone has none (TZ=JST-9, a copied /etc/localtime): times are then written in
// UTC.

#include <string>

namespace tavrene {

// tz: TZ's value, nullptr when unset; localtimeTarget: /etc/localtime's link target, empty when
// it is no link; zoneinfo: the zone database's folder.
std::string LocalZoneName(const char* tz, const std::string& localtimeTarget,
                          const std::string& zoneinfo = "/usr/share/zoneinfo");

// The same for this process.
std::string LocalZoneName();

} // namespace tavrene
