/*
 * Edits or deletes events in an item's text by replacing whole runs of lines, so that the other
 * lines stay as they were. Each entry point reads the item, changes copies of the events' lines,
 * and gathers two things in a Patch: splices, which say what to do with the lines, and
 * ComponentChanges, which say what was intended. Finish adds missing time zones, applies the
 * splices and has CheckPatchedItem hold the joined text against the stated changes. Splice
 * positions refer to the lines as first read, which therefore stay untouched until Finish works on
 * a copy.
 */
#include "ical/ItemPatch.h"

#include "ical/EventChanges.h"
#include "ical/OpenedItem.h"
#include "ical/SeriesInstances.h"
#include "ical/ZoneLines.h"

#include <algorithm>
#include <memory>

namespace tavrene {

namespace {

using Lines = std::vector<ContentLine>;
using Item = OpenedItem;

PatchResult Refused(ItemRefusal refusal, std::string detail) {
    PatchResult result;
    result.verdict = {refusal, std::move(detail)};
    return result;
}

PatchResult Refused(ItemVerdict verdict) {
    return Refused(verdict.refusal, std::move(verdict.detail));
}

// Has to give the form CollectKeys gives, parameters, colon and value, or the check finds no such
// component. It reflects the lines as they are now: once RECURRENCE-ID is rewritten, the old key
// can no longer be had from the event.
std::string KeyOf(const EventLines& event) {
    const ContentLine* uid = event.first("UID");
    const ContentLine* rid = event.first("RECURRENCE-ID");
    return EventKey(uid != nullptr ? uid->value : "",
                    rid != nullptr ? rid->params + ":" + rid->value : "");
}

// Count 0 makes it an insertion, no lines a removal, both together a replacement.
struct Splice {
    std::size_t begin = 0; // first line replaced, or where the lines go in
    std::size_t count = 0; // lines replaced
    Lines lines;
};

// The two lists must tell the same story: a component spliced in or altered without a matching
// change makes the check refuse the result.
struct Patch {
    std::vector<Splice> splices;
    std::vector<ComponentChange> changes;
};

void Replace(Patch& patch, const ItemComponent& component, const EventLines& event,
             ComponentChange change) {
    // end is the component's last line, not the one after it: from begin 10 to end 14 there are 5
    // lines to replace.
    patch.splices.push_back({component.begin, component.end + 1 - component.begin, event.lines()});
    patch.changes.push_back(std::move(change));
}

// The steps run one after the other on the same lines, so the repeat is applied to an event that
// already has its new times. A refusal is only noted in outcome; the caller must look at its
// verdict before using the event.
void ApplyEdit(EventLines& event, const EventEdit& edit, ItemZones& zones, bool hasOverrides,
               EditOutcome& outcome) {
    ApplyTexts(event, edit, outcome);
    ApplyTimes(event, edit, zones, outcome);
    if (edit.repeat) {
        ApplyRepeat(event, *edit.repeat, hasOverrides, outcome);
    }
    if (edit.alarm) {
        ApplyAlarm(event, *edit.alarm, outcome);
    }
}

// Alarms are components, not properties, so they carry a flag of their own.
bool Changed(const EditOutcome& outcome) {
    return !outcome.properties.empty() || outcome.alarms;
}

// A VTIMEZONE from the system's zone database for each zone the new lines name that the file
// neither has nor names already (a file that names a zone without its VTIMEZONE stays so).
std::optional<PatchResult> AddZones(const Item& item, Patch& patch) {
    std::set<std::string> present;
    for (const ContentLine& line : item.lines.lines) {
        if (const std::string tzid = ParameterOf(line, "TZID"); !tzid.empty()) {
            present.insert(tzid);
        }
    }
    // Zones go in before the first component that is not a VTIMEZONE, thus ahead of the events
    // that name them; without such a component, right before the calendar's last line.
    std::size_t firstOther = item.lines.root.end;
    for (const ItemComponent& child : item.lines.root.children) {
        if (child.name == "VTIMEZONE") {
            present.insert(FirstValue(item.lines, child, "TZID"));
        } else {
            firstOther = std::min(firstOther, child.begin);
        }
    }
    // Kept apart until the loop is over, because adding to patch.splices while walking it would
    // invalidate the iteration.
    std::vector<Splice> zones;
    for (const Splice& splice : patch.splices) {
        for (const ContentLine& line : splice.lines) {
            const std::string tzid = ParameterOf(line, "TZID");
            if (tzid.empty() || present.contains(tzid)) {
                continue;
            }
            Lines zone = SystemZoneLines(tzid, item.lines.lineBreak);
            if (zone.empty()) {
                return Refused(ItemRefusal::UnknownZone, tzid);
            }
            // DTSTART and DTEND usually name the same zone; noting it here keeps the second line
            // from adding it again.
            present.insert(tzid);
            zones.push_back({firstOther, 0, std::move(zone)});
            // The zone is declared as an addition too, or the check would call it an unexpected
            // component.
            patch.changes.push_back({"", "VCALENDAR/VTIMEZONE " + tzid, {}, false});
        }
    }
    patch.splices.insert(patch.splices.end(), zones.begin(), zones.end());
    return std::nullopt;
}

PatchResult Finish(const Item& item, Patch patch, bool itemEmpty = false) {
    // No intended change means the very same text back, marked as unchanged, with no joining or
    // check.
    if (patch.changes.empty()) {
        return PatchResult{{}, std::string(item.text), false, false, {}};
    }
    if (std::optional<PatchResult> refused = AddZones(item, patch)) {
        return *refused;
    }
    // Later places first, so that earlier indices stay where they are. At one place the lines
    // replaced go first, before anything is inserted there; of two insertions the later one
    // goes in first, so that they end up in the order given.
    std::vector<std::size_t> order(patch.splices.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Splice& first = patch.splices[a];
        const Splice& second = patch.splices[b];
        // With a replacement A and insertions B and C, in that order, all at 10, and an insertion
        // D at 30, the order is D, A, C, B, and the text then reads B, C, new A, D. Were B
        // inserted before A's old lines are erased, the erase at 10 would hit B.
        if (first.begin != second.begin) {
            return first.begin > second.begin;
        }
        if ((first.count > 0) != (second.count > 0)) {
            return first.count > 0;
        }
        return a > b;
    });
    Lines lines = item.lines.lines;
    for (std::size_t index : order) {
        const Splice& splice = patch.splices[index];
        const auto at = lines.begin() + std::ptrdiff_t(splice.begin);
        lines.erase(at, at + std::ptrdiff_t(splice.count));
        // The position is computed again because erase invalidated the iterator.
        lines.insert(lines.begin() + std::ptrdiff_t(splice.begin), splice.lines.begin(),
                     splice.lines.end());
    }
    PatchResult result{{}, JoinLines(lines), true, itemEmpty, std::move(patch.changes)};
    // The check reads the joined text, the very one handed back, not the lines it was made from.
    // If it fails, the text is cleared and the result marked unchanged, so that there is nothing
    // to write.
    result.verdict = CheckPatchedItem(item.text, result.text, result.changes);
    if (!result.verdict.ok()) {
        result.text.clear();
        result.changed = false;
    }
    return result;
}

// The overrides of a series that moves from oldStart to newStart: their RECURRENCE-IDs moved
// alike, and their own times too where they kept their instance's time.
std::optional<PatchResult> MoveOverrides(const Item& item,
                                         const std::vector<const ItemComponent*>& overrides,
                                         const ItemTime& oldStart, const ItemTime& newStart,
                                         std::int64_t nowUtc, Patch& patch) {
    ItemZones& zones = *item.zones;
    for (const ItemComponent* component : overrides) {
        EventLines event = SliceOf(item.lines, *component);
        // Taken before RECURRENCE-ID is rewritten; together with the key afterwards it lets the
        // check pair the old override with the moved one.
        const std::string before = KeyOf(event);
        const std::optional<ItemTime> rid = TimeOf(event, "RECURRENCE-ID");
        const std::optional<ItemTime> moved =
            rid ? MovedInstance(*rid, oldStart, newStart, zones) : std::nullopt;
        if (!moved) {
            return Refused(ItemRefusal::UnknownZone, "RECURRENCE-ID of " + before);
        }
        const ContentLine* ridLine = event.first("RECURRENCE-ID");
        EditOutcome outcome;
        // TZID and VALUE are dropped because TimeParams writes those that fit the moved time; the
        // line's other parameters stay.
        event.set(MakeLine("RECURRENCE-ID",
                           ParamsWithout(*ridLine, {"TZID", "VALUE"}) + TimeParams(*moved),
                           ValueText(*moved), item.lines.lineBreak));
        outcome.properties.insert("RECURRENCE-ID");
        const std::optional<ItemTime> start = TimeOf(event, "DTSTART");
        // The two may be written in different zones or in UTC, so both are brought into the form
        // of the series' start before they are compared. If a series moves from 9:00 to 10:00, an
        // override still at 9:00 follows to 10:00, while one that had been put at 15:00 keeps its
        // time and only its RECURRENCE-ID moves.
        const std::optional<ItemTime> ridSeen = zones.inFormOf(*rid, oldStart);
        const std::optional<ItemTime> startSeen =
            start ? zones.inFormOf(*start, oldStart) : std::nullopt;
        if (ridSeen && startSeen && SameTime(*ridSeen, *startSeen)) {
            EventEdit follow;
            follow.start = moved;
            ApplyTimes(event, follow, zones, outcome);
        }
        if (!outcome.verdict.ok()) {
            return Refused(outcome.verdict.refusal, outcome.verdict.detail);
        }
        Stamp(event, nowUtc, outcome);
        Replace(patch, *component, event, {before, KeyOf(event), outcome.properties, false});
    }
    return std::nullopt;
}

} // namespace

// Edits the master and, when a repeating event gets another start, carries its overrides along,
// since each is tied to its instance by the old time.
PatchResult EditSeries(std::string_view text, const std::string& uid, const EventEdit& edit,
                       std::int64_t nowUtc) {
    Item item;
    if (ItemVerdict verdict = OpenItemSeries(text, uid, item); !verdict.ok()) {
        return Refused(std::move(verdict));
    }
    const ItemComponent* master = item.master;
    std::vector<const ItemComponent*> overrides = item.events;
    std::erase(overrides, master);
    EventLines event = SliceOf(item.lines, *master);
    // Start and repeat are read before ApplyEdit overwrites them: the move needs the old start,
    // and an event that only now becomes a series has no instances to move.
    const std::optional<ItemTime> oldStart = TimeOf(event, "DTSTART");
    const bool recurred = Recurs(event);
    EditOutcome outcome;
    ApplyEdit(event, edit, *item.zones, !overrides.empty(), outcome);
    const std::optional<ItemTime> newStart = TimeOf(event, "DTSTART");
    Patch patch;
    // An edit already refused is not carried further. MoveInstances sees to the master's own
    // lines, MoveOverrides to the separate VEVENTs.
    if (outcome.verdict.ok() && recurred && !SameTime(*oldStart, *newStart)) {
        MoveInstances(event, *oldStart, *newStart, *item.zones, outcome);
        if (std::optional<PatchResult> refused =
                MoveOverrides(item, overrides, *oldStart, *newStart, nowUtc, patch)) {
            return *refused;
        }
    }
    if (!outcome.verdict.ok()) {
        return Refused(outcome.verdict.refusal, outcome.verdict.detail);
    }
    // Asked before Stamp, so that an edit that changes nothing leaves the stamps alone too.
    if (!Changed(outcome)) {
        return Finish(item, {});
    }
    Stamp(event, nowUtc, outcome);
    const std::string key = KeyOf(event);
    Replace(patch, *master, event, {key, key, outcome.properties, outcome.alarms});
    return Finish(item, std::move(patch));
}

PatchResult EditOccurrence(std::string_view text, const ItemTarget& target, const EventEdit& edit,
                           std::int64_t nowUtc) {
    // A repeat belongs to the series, so it is turned away before the text is read; the ApplyEdit
    // below therefore never reaches ApplyRepeat.
    if (edit.repeat || !target.occurrence) {
        return Refused(ItemRefusal::BadEdit, "one occurrence has no repeat of its own");
    }
    Item item;
    if (ItemVerdict verdict = OpenItemSeries(text, target.uid, item); !verdict.ok()) {
        return Refused(std::move(verdict));
    }
    const std::vector<const ItemComponent*>& events = item.events;
    const EventLines masterLines = SliceOf(item.lines, *item.master);
    FoundOccurrence found;
    if (ItemVerdict verdict = FindOccurrence(item, masterLines, *target.occurrence, found);
        !verdict.ok()) {
        return Refused(std::move(verdict));
    }
    const std::optional<ItemTime> rid = found.rid;
    const ItemComponent* existing = found.existing;
    // An occurrence that has its own VEVENT is edited there; otherwise one is derived from the
    // master for this instance. Only the latter can come back empty.
    std::optional<EventLines> event = existing != nullptr
                                          ? SliceOf(item.lines, *existing)
                                          : OverrideOf(masterLines, *rid, *item.zones);
    if (!event) {
        return Refused(ItemRefusal::UnknownZone, "DTEND's zone");
    }
    EditOutcome outcome;
    ApplyEdit(*event, edit, *item.zones, false, outcome);
    if (!outcome.verdict.ok()) {
        return Refused(outcome.verdict.refusal, outcome.verdict.detail);
    }
    if (!Changed(outcome)) {
        return Finish(item, {});
    }
    Stamp(*event, nowUtc, outcome);
    Patch patch;
    const std::string key = KeyOf(*event);
    if (existing != nullptr) {
        Replace(patch, *existing, *event, {key, key, outcome.properties, outcome.alarms});
    } else {
        // Right after the series' last VEVENT, where readers of the file look for it.
        std::size_t after = 0;
        for (const ItemComponent* component : events) {
            after = std::max(after, component->end + 1);
        }
        patch.splices.push_back({after, 0, event->lines()});
        // The empty old key makes the check compare the new override with the master, apart from
        // the properties listed here.
        patch.changes.push_back({"", key, outcome.properties, outcome.alarms});
    }
    return Finish(item, std::move(patch));
}

// An occurrence can exist as an instance of the master, as an override, or as both, and each part
// is dealt with by itself. For both, the EXDATE alone would leave the override standing, and
// removing the override alone would bring the plain instance back.
PatchResult DeleteOccurrence(std::string_view text, const ItemTarget& target, std::int64_t nowUtc) {
    if (!target.occurrence) {
        return Refused(ItemRefusal::BadEdit, "no occurrence given");
    }
    Item item;
    if (ItemVerdict verdict = OpenItemSeries(text, target.uid, item); !verdict.ok()) {
        return Refused(std::move(verdict));
    }
    const ItemComponent* master = item.master;
    EventLines event = SliceOf(item.lines, *master);
    FoundOccurrence found;
    if (ItemVerdict verdict = FindOccurrence(item, event, *target.occurrence, found);
        !verdict.ok()) {
        return Refused(std::move(verdict));
    }
    const std::optional<ItemTime> rid = found.rid;
    const ItemComponent* existing = found.existing;
    const bool instance = found.instance;
    Patch patch;
    if (instance) {
        EditOutcome outcome;
        // The new date gets a line of its own behind the existing EXDATEs, or behind the RRULE if
        // there are none, and is written in the form of the instance's time.
        event.insertAfter(
            event.own("EXDATE").empty() ? "RRULE" : "EXDATE",
            MakeLine("EXDATE", TimeParams(*rid), ValueText(*rid), item.lines.lineBreak));
        outcome.properties.insert("EXDATE");
        outcome.timesChanged = true;
        Stamp(event, nowUtc, outcome);
        const std::string key = KeyOf(event);
        Replace(patch, *master, event, {key, key, outcome.properties, false});
    }
    if (existing != nullptr) {
        patch.splices.push_back({existing->begin, existing->end + 1 - existing->begin, {}});
        patch.changes.push_back({KeyOf(SliceOf(item.lines, *existing)), "", {}, false});
    }
    return Finish(item, std::move(patch));
}

// Removes the master and all overrides of the UID. It reads the lines itself rather than through
// OpenItemSeries, asking only that they form components and that the UID is among them.
PatchResult DeleteEvent(std::string_view text, const std::string& uid) {
    Item item;
    item.text = text;
    item.lines = ReadItemText(text);
    if (!item.lines.problem.empty()) {
        return Refused(ItemRefusal::NotAnItem, item.lines.problem);
    }
    const std::vector<const ItemComponent*> events = EventsOf(item.lines, uid);
    if (events.empty()) {
        return Refused(ItemRefusal::NoSuchEvent, uid);
    }
    // Zones do not count, as they serve only the events. Membership is decided by address, both
    // sides pointing into the same tree.
    const bool othersLeft =
        std::any_of(item.lines.root.children.begin(), item.lines.root.children.end(),
                    [&](const ItemComponent& child) {
                        return child.name != "VTIMEZONE" &&
                               std::find(events.begin(), events.end(), &child) == events.end();
                    });
    if (!othersLeft) {
        // Nothing worth keeping is left: the text is empty and itemEmpty is set, so the caller can
        // tell this from a refusal. There is no new text to check.
        return PatchResult{{}, {}, true, true, {}};
    }
    Patch patch;
    for (const ItemComponent* event : events) {
        patch.splices.push_back({event->begin, event->end + 1 - event->begin, {}});
        patch.changes.push_back({KeyOf(SliceOf(item.lines, *event)), "", {}, false});
    }
    return Finish(item, std::move(patch));
}

} // namespace tavrene
