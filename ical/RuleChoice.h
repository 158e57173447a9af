#pragma once
// An RRULE value and the repeat choices of the event dialog: which rules a choice says, and
// whether two values are the same rule however their parts are ordered.

#include "ical/ItemPatch.h"

#include <optional>
#include <string_view>

namespace tavrene {

// The choice whose RuleOf is the same rule as value for a series starting on startDay (the
// day of the month of DTSTART); nullopt when no choice says it (an interval, hours, several
// days of the month and so on).
std::optional<RepeatRule> RepeatOf(std::string_view value, int startDay);

// The same rule: the same parts with the same values, in any order; the days of BYDAY in any
// order; INTERVAL=1 as no interval, and WKST, which changes nothing then, left aside; a monthly
// BYMONTHDAY of the start's own day (startDay, 0: unknown) as none.
bool SameRule(std::string_view a, std::string_view b, int startDay);

} // namespace tavrene
