#pragma once
// Which item of which calendar holds a shown occurrence, and how an edit names it there.

#include "ical/ItemPatch.h"
#include "ical/PageEvents.h"

#include <optional>
#include <string>

namespace tavrene {

struct OccurrenceItem {
    std::string calendarPath; // the calendar (UserCalendar::path)
    std::string itemPath;     // the file that holds the event's master (or its lone override)
    ItemTarget target;        // uid; occurrence set for an instance of a recurring series
    bool recurring = false;   // the series repeats (RRULE or RDATE)
    // The event's components were read from more than one file (a copy of the same UID, or an
    // override kept apart from its series): no single item can be changed for it.
    bool spread = false;
};

// Nothing for an occurrence the page did not take from a calendar's series (no such series).
std::optional<OccurrenceItem> ItemOfOccurrence(const PageEvents& events,
                                               const Occurrence& occurrence);

} // namespace tavrene
