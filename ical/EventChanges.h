#pragma once
// The steps of an edit on one VEVENT's lines: each replaces, adds or removes only the lines of
// what the user changed, and notes the property names it touched for the check.

#include "ical/EventLines.h"
#include "ical/ItemPatch.h"

#include <cstdint>
#include <set>
#include <string>

namespace tavrene {

struct EditOutcome {
    std::set<std::string> properties; // names set, added or removed
    bool alarms = false;              // VALARMs replaced or retimed
    bool timesChanged = false;        // start, end or repeat: SEQUENCE goes up
    ItemVerdict verdict;
};

// SUMMARY, LOCATION, DESCRIPTION: escaped by libical, parameters kept but ALTREP, whose HTML
// copy would no longer match; a new description drops X-ALT-DESC for the same reason.
void ApplyTexts(EventLines& event, const EventEdit& edit, EditOutcome& outcome);

// DTSTART and DTEND (or DURATION, when the event is written with one), in the forms asked for.
void ApplyTimes(EventLines& event, const EventEdit& edit, ItemZones& zones, EditOutcome& outcome);

// RRULE from the small set; refused when EXDATEs or overrides would lose their instances, or
// when the rule is not one RuleOf writes.
void ApplyRepeat(EventLines& event, const RepeatRule& repeat, bool hasOverrides,
                 EditOutcome& outcome);

// One alarm before the start, or none. A single shown alarm keeps its lines but its trigger.
void ApplyAlarm(EventLines& event, const AlarmChoice& alarm, EditOutcome& outcome);

// DTSTAMP and LAST-MODIFIED now in UTC; SEQUENCE + 1 when the times or the repeat changed.
void Stamp(EventLines& event, std::int64_t nowUtc, EditOutcome& outcome);

// The RRULE value of a rule; empty for None and for a rule that is not whole (a monthly
// weekday without its one day and week, both a count and an end day).
std::string RuleOf(const RepeatRule& repeat);

} // namespace tavrene
