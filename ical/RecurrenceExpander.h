#pragma once
// The instances of one series that may overlap a window, on the series's own axis (UTC seconds
// for zoned times, wall-clock seconds for floating ones and dates): its rules, RDATEs and
// DTSTART, less EXDATEs and overridden instances, plus the overrides themselves.

#include "ical/CalendarOccurrences.h"
#include "ical/EventSeries.h"

#include <vector>

namespace tavrene {

struct AxisInstance {
    std::int64_t start = 0;
    std::int64_t end = 0;
    TimeKind kind = TimeKind::Floating;
    const EventInstance* texts = nullptr;
    // The instance's original start on the series's axis (InstanceKey): an override's
    // RECURRENCE-ID, not where it moved to; an instance a THISANDFUTURE override shifted keeps
    // its own.
    std::int64_t key = 0;
};

// A window on both axes: wall-clock seconds and UTC seconds wide enough for any local zone.
struct AxisWindow {
    std::int64_t wallFrom = 0, wallTo = 0;
    std::int64_t utcFrom = 0, utcTo = 0;
};

// Appends the instances to out; true when a limit cut the expansion short.
bool ExpandSeries(const EventSeries& series, const AxisWindow& window,
                  const ExpansionLimits& limits, std::vector<AxisInstance>& out);

// Where the series's rules end on its axis (EventSeries::rulesEnd), walking a rule with COUNT
// to its last instance within the limits; INT64_MAX when they never end or a limit stops it.
// marks, when given, receives EventSeries::countMarks from the same walk.
std::int64_t RulesEnd(const EventSeries& series, const ExpansionLimits& limits = {},
                      std::vector<std::vector<CountMark>>* marks = nullptr);

// The end of an instance starting at start (wall-clock in its zone) on its axis.
std::int64_t AxisEnd(const icaltimetype& start, TimeKind kind, const EventLength& length,
                     std::int64_t axisStart);

} // namespace tavrene
