#pragma once
// A series' instances as its master's lines name them: whether a time is one, and moving the
// lines that name instances (EXDATE, RDATE, UNTIL, RECURRENCE-ID) along with a new start.

#include "ical/EventChanges.h"

#include <optional>

namespace tavrene {

// Whether time, in DTSTART's form, is an instance of the master: its DTSTART, an RDATE, or one
// its RRULE makes, and no EXDATE removes it. Rules that would need more steps than any real
// series to reach it count as not making it.
bool IsInstanceOf(const EventLines& master, const ItemTime& time, ItemZones& zones);

// An instance's time moved as its series moves from oldStart to newStart: as far from the new
// start, in wall-clock time of the old start's zone, as it was from the old one; in newStart's
// form.
std::optional<ItemTime> MovedInstance(const ItemTime& instance, const ItemTime& oldStart,
                                      const ItemTime& newStart, ItemZones& zones);

// The master's EXDATEs and RDATEs (in the new DTSTART's form) and its RRULE's UNTIL moved so,
// and the weekdays of a daily or weekly rule moved with the start's day; refused when the rule
// names days, months or times of day in another way that the new start would leave.
void MoveInstances(EventLines& master, const ItemTime& oldStart, const ItemTime& newStart,
                   ItemZones& zones, EditOutcome& outcome);

} // namespace tavrene
