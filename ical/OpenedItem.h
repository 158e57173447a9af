#pragma once
// An item's text opened for an edit or for reading its fields: its lines, libical's reading of
// it for the zones, and the VEVENTs of one UID and one occurrence found in it. Internal to
// ical/ (the patcher and the field reader share it).

#include "ical/EventLines.h"
#include "ical/ItemCheck.h"
#include "ical/ItemTime.h"

#include <libical/ical.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrene {

struct OpenedItem {
    std::string_view text;
    ItemText lines;
    std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> calendar{nullptr,
                                                                           icalcomponent_free};
    std::unique_ptr<ItemZones> zones;         // after calendar: freed before it
    std::vector<const ItemComponent*> events; // of the UID opened, in order
    const ItemComponent* master = nullptr;    // among events
};

// The text as lines and through libical, with CheckEditable's verdict. A refused text is left
// closed (item.zones null), but for toRead: an invitation or a THISANDFUTURE override is a
// sound item that may be shown though not changed, and is opened all the same.
ItemVerdict OpenItem(std::string_view text, OpenedItem& item, bool toRead = false);

// The item opened at a series: the VEVENTs of the UID and their master; NoSuchEvent when it
// holds no master of that UID (item.master null).
ItemVerdict OpenItemSeries(std::string_view text, const std::string& uid, OpenedItem& item,
                           bool toRead = false);

// The item's VEVENTs of a UID, in order.
std::vector<const ItemComponent*> EventsOf(const ItemText& item, const std::string& uid);

// The lines of a component as an event to edit.
EventLines SliceOf(const ItemText& item, const ItemComponent& component);

// A time property of the event; nullopt when absent or unreadable.
std::optional<ItemTime> TimeOf(const EventLines& event, std::string_view name);

// The event repeats: RRULE or RDATE.
bool Recurs(const EventLines& event);

// The override an occurrence at rid (in DTSTART's form) gets: the master without its
// recurrence, at the occurrence's time, with a RECURRENCE-ID in DTSTART's form.
std::optional<EventLines> OverrideOf(const EventLines& master, const ItemTime& rid,
                                     ItemZones& zones);

// An occurrence a target names: its time in DTSTART's form, whether the series' rule gives it,
// and its override if it has one.
struct FoundOccurrence {
    ItemTime rid;
    bool instance = false;
    const ItemComponent* existing = nullptr;
};

// Refused when the occurrence's zone is unknown or the series has no such occurrence (neither
// its rule gives it nor an override stands for it).
ItemVerdict FindOccurrence(OpenedItem& item, const EventLines& master, const ItemTime& occurrence,
                           FoundOccurrence& found);

} // namespace tavrene
