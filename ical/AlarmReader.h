#pragma once
// The VALARMs of an event that are shown on the desktop: ACTION DISPLAY and AUDIO with a
// usable TRIGGER. Others (EMAIL, PROCEDURE, unknown) are no business of a desktop reminder.

#include "ical/EventSeries.h"

#include <vector>

namespace tavrene {

std::vector<EventAlarm> ReadAlarms(icalcomponent* vevent);

// Seconds of a duration's time part and its days (weeks counted as 7), both signed.
EventLength SignedLength(const icaldurationtype& duration);

} // namespace tavrene
