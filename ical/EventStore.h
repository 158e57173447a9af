#pragma once
// What one calendar holds once read: its series and the zones they point into. Internal to
// ical/; never changed after reading, so readers on several threads may share it.

#include "ical/EventSeries.h"
#include "ical/ZoneSet.h"

#include <vector>

namespace tavrene {

struct EventStore {
    ZoneSet zones; // first: the series point into it
    std::vector<EventSeries> series;
};

} // namespace tavrene
