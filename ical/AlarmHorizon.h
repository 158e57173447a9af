#pragma once
// Whether a series can still bring an alarm: what the reminder service keeps of a calendar,
// so that a large calendar of past or alarm-less events costs it next to nothing. Internal to
// ical/.

#include "ical/EventSeries.h"

#include <cstdint>

namespace tavrene {

// Whether the series has a shown alarm that may fire at or after utc. It errs on keeping: a
// rule without end, a change to all later instances, or an alarm it cannot bound keeps it.
bool MayAlarmFrom(const EventSeries& series, std::int64_t utc);

} // namespace tavrene
