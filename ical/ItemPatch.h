#pragma once
// Edits of one item's text (a vdir item: a VCALENDAR with one event, its overrides and zones)
// that change only the content lines the user changed and keep every other byte. New lines
// take the file's line break; text values are escaped by libical and folded at 75 octets.
// Every result is checked (CheckPatchedItem) before it is returned: a text that is not the
// old one with exactly the intended changes is never handed out.
//
// Pure functions of their arguments (the clock is passed in). They read the item through
// libical, so the caller must keep to UserCalendar.h's rules on libical's global settings.

#include "ical/ItemCheck.h"
#include "ical/ItemTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrene {

enum class RepeatChoice { None, Daily, Weekdays, Weekly, Monthly, MonthlyByWeekday, Yearly };

// A repeat with its days and its end. A bare choice repeats on the start's day for ever.
struct RepeatRule {
    // Not explicit: a bare choice is a whole rule.
    RepeatRule(RepeatChoice repeat = RepeatChoice::None) : choice(repeat) {}
    RepeatChoice choice;
    // Weekly: the days, bit 0 Monday to bit 6 Sunday (0: the start's day); MonthlyByWeekday:
    // its one day.
    unsigned weekdays = 0;
    int weekOfMonth = 0; // MonthlyByWeekday: 1 to 5, or -1 for the last
    int count = 0;       // > 0: that many occurrences
    std::string until;   // UNTIL's value as written (a DATE, or a UTC time); empty: none
};

struct AlarmChoice {
    bool on = false;
    int minutesBefore = 0; // before the start; 0: at the start
};

// What the user changed; what is not set stays as it is.
struct EventEdit {
    std::optional<std::string> summary; // UTF-8; empty: the property is removed
    std::optional<std::string> location;
    std::optional<std::string> description; // also drops the HTML copies (ALTREP, X-ALT-DESC)
    // End exclusive. A zone the item has no VTIMEZONE for gets the system's, under its plain
    // IANA name. A new start alone keeps the event's length.
    std::optional<ItemTime> start;
    std::optional<ItemTime> end;
    std::optional<RepeatRule> repeat; // the series only; a bare choice converts
    std::optional<AlarmChoice> alarm; // stands for all of the event's alarms
};

struct ItemTarget {
    std::string uid;
    // The occurrence's original start, in any form and zone (converted to DTSTART's); unset
    // for the series.
    std::optional<ItemTime> occurrence;
};

struct PatchResult {
    ItemVerdict verdict;
    std::string text;       // the whole new item; the old one when nothing changed; empty
                            // when refused or when the item becomes empty
    bool changed = false;   // false: nothing to write
    bool itemEmpty = false; // no event is left: the item's file is to be removed
    std::vector<ComponentChange> changes;
};

// The series ("all"): the master's properties. edit.start is the series' own new start (an
// edit begun at a later occurrence must pass the master's start moved by as much, or the
// earlier occurrences would vanish). A new start moves the series' EXDATEs, RDATEs, UNTIL,
// weekdays and its overrides' RECURRENCE-IDs by the same wall-clock offset, and the overrides
// that kept their instance's time move with them, so that no exception is orphaned.
PatchResult EditSeries(std::string_view text, const std::string& uid, const EventEdit& edit,
                       std::int64_t nowUtc);

// One occurrence ("only this one"): its override, made from the master when there is none.
PatchResult EditOccurrence(std::string_view text, const ItemTarget& target, const EventEdit& edit,
                           std::int64_t nowUtc);

// An EXDATE in DTSTART's form on the master, and that occurrence's override removed.
PatchResult DeleteOccurrence(std::string_view text, const ItemTarget& target, std::int64_t nowUtc);

// Every VEVENT of the UID; itemEmpty when nothing but time zones would be left.
PatchResult DeleteEvent(std::string_view text, const std::string& uid);

} // namespace tavrene
