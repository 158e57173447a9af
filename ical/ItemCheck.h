#pragma once
// Whether an item's events may be edited at all, and the check of a patched text before it is
// written: read again, it must hold the old text's components and properties, value and
// parameters alike, but for those the edit meant to change.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tavrene {

enum class ItemRefusal {
    None,
    NotAnItem,          // not content lines, components that do not close, or no calendar
    BrokenProperty,     // a property the editor reads that libical cannot read, or one twice
    Invitation,         // ORGANIZER with ATTENDEEs: the organizer's to change
    ThisAndFuture,      // an override of an instance and the later ones, which the editor
                        // cannot keep consistent
    NoSuchEvent,        // the UID, or the occurrence, is not in the item
    UnknownZone,        // a TZID neither the file nor the system's zone database has
    ExceptionsOrphaned, // a new repeat would leave its EXDATEs and overrides without instances
    BadEdit,            // an end before the start, a repeat for one occurrence, a time that is
                        // no occurrence of the series
    CheckFailed,        // the new text is not the old one with only the intended changes
};

struct ItemVerdict {
    ItemRefusal refusal = ItemRefusal::None;
    std::string detail; // for the log and the tests: what was found where

    bool ok() const { return refusal == ItemRefusal::None; }
};

// A component's key: "VCALENDAR"; under it "VEVENT <uid>" for a master, "VEVENT <uid>
// <RECURRENCE-ID line without its name>" for an override, "VTIMEZONE <tzid>", others
// "<NAME> #<n>" by their place among their like; a sub-component's key follows its parent's
// after a '/': "VCALENDAR/VEVENT a/VALARM #1".
std::string EventKey(std::string_view uid, std::string_view recurrenceIdRest = {});

// What an edit meant to change in one component.
struct ComponentChange {
    std::string before;               // its key in the old text; empty when the edit adds it
    std::string after;                // its key in the new text; empty when the edit removes it
    std::set<std::string> properties; // names (upper case) the edit sets, adds or removes
    bool alarms = false;              // its VALARMs replaced
};

ItemVerdict CheckEditable(std::string_view text);

ItemVerdict CheckPatchedItem(std::string_view oldText, std::string_view newText,
                             const std::vector<ComponentChange>& changes);

} // namespace tavrene
