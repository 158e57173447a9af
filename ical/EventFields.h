#pragma once
// What the event dialog shows of an event already written: read from its item's text, for the
// series or one occurrence, with whether (and why not) it may be changed. Pure functions; they
// read the item through libical (UserCalendar.h's rules apply).

#include "ical/ItemPatch.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavrene {

struct EventFields {
    std::string summary; // UTF-8, unescaped
    std::string location;
    std::string description;
    bool allDay = false;
    // The occurrence's own start and (exclusive) end as written: the override's when it has
    // one, else the master's moved to the occurrence. An event without DTEND or DURATION ends
    // at its start (a date: the next day).
    ItemTime start;
    ItemTime end;
    bool recurring = false; // the master has RRULE or RDATE
    // The series' repeat as the dialog's choices say it; unset when it is one they cannot say
    // (customRule then holds the RRULE value, or the RDATEs, as written).
    std::optional<RepeatRule> repeat;
    std::string customRule;
    // The event's alarms as the dialog's choices say them; unset when they are more than one
    // shown alarm before the start (they are then kept untouched unless the user picks one).
    std::optional<AlarmChoice> alarm;
};

struct ReadFields {
    // Why the event may not be changed (CheckEditable and the target's own checks); the fields
    // are still read when the text can be (an invitation is shown, not changed).
    ItemVerdict verdict;
    std::optional<EventFields> fields; // unset when the event cannot be read at all
};

// The fields of target (the series when target.occurrence is unset) in an item's text.
ReadFields ReadEventFields(std::string_view text, const ItemTarget& target);

} // namespace tavrene
