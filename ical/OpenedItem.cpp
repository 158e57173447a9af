/*
 * Opens an item's text in two ways, as lines to edit and as a libical tree for its zones, and
 * finds in it the VEVENTs of one UID, their master and a single occurrence. OpenItemSeries runs
 * OpenItem and then fills events and master; FindOccurrence relies on both, as it walks
 * item.events and converts through item.zones. The event pointers lead into item.lines, and
 * item.text is only a view of the caller's text.
 */
#include "ical/OpenedItem.h"

#include "ical/CalendarParser.h"
#include "ical/SeriesInstances.h"

namespace tavrene {

namespace {

// The first event without a RECURRENCE-ID; null when there are only overrides or no events.
const ItemComponent* MasterOf(const std::vector<const ItemComponent*>& events,
                              const ItemText& item) {
    for (const ItemComponent* event : events) {
        if (PropertiesNamed(item, *event, "RECURRENCE-ID").empty()) {
            return event;
        }
    }
    return nullptr;
}

// The override of the occurrence at rid (in DTSTART's form), if there is one.
const ItemComponent* OverrideAt(const OpenedItem& item, const ItemTime& rid) {
    for (const ItemComponent* event : item.events) {
        const std::optional<ItemTime> id = TimeOf(SliceOf(item.lines, *event), "RECURRENCE-ID");
        // An override may name its time in another form than DTSTART: 01:00 UTC and 10:00 in
        // Asia/Tokyo are the same instant, so it is converted before comparing. One that cannot be
        // converted is passed over.
        const std::optional<ItemTime> seen = id ? item.zones->inFormOf(*id, rid) : std::nullopt;
        if (seen && SameTime(*seen, rid)) {
            return event;
        }
    }
    return nullptr;
}

} // namespace

std::vector<const ItemComponent*> EventsOf(const ItemText& item, const std::string& uid) {
    std::vector<const ItemComponent*> events;
    for (const ItemComponent& child : item.root.children) {
        if (child.name == "VEVENT" && FirstValue(item, child, "UID") == uid) {
            events.push_back(&child);
        }
    }
    return events;
}

ItemVerdict OpenItem(std::string_view text, OpenedItem& item, bool toRead) {
    ItemVerdict verdict = CheckEditable(text);
    const bool readable =
        verdict.refusal == ItemRefusal::Invitation || verdict.refusal == ItemRefusal::ThisAndFuture;
    // With toRead the refusal is still returned although the item gets opened, so item.zones, not
    // verdict.ok(), tells whether it is open. A refused item is left as it came, so pass a fresh
    // one.
    if (!verdict.ok() && !(toRead && readable)) {
        return verdict;
    }
    item.text = text;
    item.lines = ReadItemText(text);
    item.calendar.reset(ParseCalendarText(std::string(text)).root);
    item.zones = std::make_unique<ItemZones>(item.calendar.get());
    return verdict;
}

ItemVerdict OpenItemSeries(std::string_view text, const std::string& uid, OpenedItem& item,
                           bool toRead) {
    ItemVerdict verdict = OpenItem(text, item, toRead);
    if (item.zones == nullptr) {
        return verdict;
    }
    item.events = EventsOf(item.lines, uid);
    item.master = MasterOf(item.events, item.lines);
    // This verdict replaces the one from OpenItem, and the item stays open with master null.
    if (item.master == nullptr) {
        return {ItemRefusal::NoSuchEvent, uid};
    }
    return verdict;
}

EventLines SliceOf(const ItemText& item, const ItemComponent& component) {
    return EventLines(
        std::vector<ContentLine>(item.lines.begin() + std::ptrdiff_t(component.begin),
                                 item.lines.begin() + std::ptrdiff_t(component.end + 1)),
        item.lineBreak);
}

std::optional<ItemTime> TimeOf(const EventLines& event, std::string_view name) {
    const ContentLine* line = event.first(name);
    return line != nullptr ? ReadItemTime(line->value, ParameterOf(*line, "TZID")) : std::nullopt;
}

bool Recurs(const EventLines& event) {
    return !event.own("RRULE").empty() || !event.own("RDATE").empty();
}

std::optional<EventLines> OverrideOf(const EventLines& master, const ItemTime& rid,
                                     ItemZones& zones) {
    // The master must have a readable DTSTART. Starting from a copy keeps its other properties, so
    // a DURATION in place of DTEND needs no change.
    EventLines event = master;
    for (const char* name : {"RRULE", "RDATE", "EXDATE", "EXRULE"}) {
        event.remove(name);
    }
    const std::optional<ItemTime> start = TimeOf(master, "DTSTART");
    const ContentLine* startLine = master.first("DTSTART");
    const std::string& lineBreak = master.lineBreak();
    // The old TZID and VALUE go, since TimeParams supplies those that belong to rid; other
    // parameters stay.
    event.set(MakeLine("DTSTART", ParamsWithout(*startLine, {"TZID", "VALUE"}) + TimeParams(rid),
                       ValueText(rid), lineBreak));
    if (const ContentLine* endLine = master.first("DTEND")) {
        const std::optional<ItemTime> end = TimeOf(master, "DTEND");
        const std::optional<ItemTime> moved =
            end ? MovedInstance(*end, *start, rid, zones) : std::nullopt;
        // The end returns to the form of the master's DTEND, which may be in another zone than
        // DTSTART. If it cannot be worked out, there is no override at all.
        const std::optional<ItemTime> written = moved ? zones.inFormOf(*moved, *end) : moved;
        if (!written) {
            return std::nullopt;
        }
        event.set(MakeLine("DTEND",
                           ParamsWithout(*endLine, {"TZID", "VALUE"}) + TimeParams(*written),
                           ValueText(*written), lineBreak));
    }
    event.insertAfter("DTSTART",
                      MakeLine("RECURRENCE-ID", TimeParams(rid), ValueText(rid), lineBreak));
    return event;
}

ItemVerdict FindOccurrence(OpenedItem& item, const EventLines& master, const ItemTime& occurrence,
                           FoundOccurrence& found) {
    const std::optional<ItemTime> rid =
        item.zones->inFormOf(occurrence, *TimeOf(master, "DTSTART"));
    if (!rid) {
        return {ItemRefusal::UnknownZone, "the occurrence's zone"};
    }
    found.rid = *rid;
    found.existing = OverrideAt(item, *rid);
    // A master that does not repeat has no instances, so only an override can match there.
    found.instance = Recurs(master) && IsInstanceOf(master, *rid, *item.zones);
    // Either is enough: an override may stand at a time the rule does not give.
    if (!found.instance && found.existing == nullptr) {
        return {ItemRefusal::BadEdit, "no occurrence at " + ValueText(*rid)};
    }
    return {};
}

} // namespace tavrene
