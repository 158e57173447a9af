#include "ical/ItemPatch.h"

#include "ical/CalendarParser.h"
#include "ical/EventChanges.h"
#include "ical/SeriesInstances.h"
#include "ical/ZoneLines.h"

#include <algorithm>
#include <memory>

namespace tavrene {

namespace {

using Lines = std::vector<ContentLine>;

// The item as lines, and as libical reads it for its zones.
struct Item {
    std::string_view text;
    ItemText lines;
    std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> calendar{nullptr,
                                                                           icalcomponent_free};
    std::unique_ptr<ItemZones> zones; // after calendar: freed before it
};

PatchResult Refused(ItemRefusal refusal, std::string detail) {
    PatchResult result;
    result.verdict = {refusal, std::move(detail)};
    return result;
}

std::optional<PatchResult> Open(std::string_view text, Item& item) {
    if (const ItemVerdict verdict = CheckEditable(text); !verdict.ok()) {
        return PatchResult{verdict, {}, false, false, {}};
    }
    item.text = text;
    item.lines = ReadItemText(text);
    item.calendar.reset(ParseCalendarText(std::string(text)).root);
    item.zones = std::make_unique<ItemZones>(item.calendar.get());
    return std::nullopt;
}

std::vector<const ItemComponent*> EventsOf(const ItemText& item, const std::string& uid) {
    std::vector<const ItemComponent*> events;
    for (const ItemComponent& child : item.root.children) {
        if (child.name == "VEVENT" && FirstValue(item, child, "UID") == uid) {
            events.push_back(&child);
        }
    }
    return events;
}

EventLines SliceOf(const ItemText& item, const ItemComponent& component) {
    return EventLines(Lines(item.lines.begin() + std::ptrdiff_t(component.begin),
                            item.lines.begin() + std::ptrdiff_t(component.end + 1)),
                      item.lineBreak);
}

std::optional<ItemTime> TimeOf(const EventLines& event, std::string_view name) {
    const ContentLine* line = event.first(name);
    return line != nullptr ? ReadItemTime(line->value, ParameterOf(*line, "TZID")) : std::nullopt;
}

std::string KeyOf(const EventLines& event) {
    const ContentLine* uid = event.first("UID");
    const ContentLine* rid = event.first("RECURRENCE-ID");
    return EventKey(uid != nullptr ? uid->value : "",
                    rid != nullptr ? rid->params + ":" + rid->value : "");
}

bool Recurs(const EventLines& event) {
    return !event.own("RRULE").empty() || !event.own("RDATE").empty();
}

struct Splice {
    std::size_t begin = 0; // first line replaced, or where the lines go in
    std::size_t count = 0; // lines replaced
    Lines lines;
};

struct Patch {
    std::vector<Splice> splices;
    std::vector<ComponentChange> changes;
};

void Replace(Patch& patch, const ItemComponent& component, const EventLines& event,
             ComponentChange change) {
    patch.splices.push_back({component.begin, component.end + 1 - component.begin, event.lines()});
    patch.changes.push_back(std::move(change));
}

// The override an occurrence at rid (in DTSTART's form) gets: the master without its
// recurrence, at the occurrence's time, with a RECURRENCE-ID in DTSTART's form.
std::optional<EventLines> OverrideOf(const EventLines& master, const ItemTime& rid,
                                     ItemZones& zones) {
    EventLines event = master;
    for (const char* name : {"RRULE", "RDATE", "EXDATE", "EXRULE"}) {
        event.remove(name);
    }
    const std::optional<ItemTime> start = TimeOf(master, "DTSTART");
    const ContentLine* startLine = master.first("DTSTART");
    const std::string& lineBreak = master.lineBreak();
    event.set(MakeLine("DTSTART", ParamsWithout(*startLine, {"TZID", "VALUE"}) + TimeParams(rid),
                       ValueText(rid), lineBreak));
    if (const ContentLine* endLine = master.first("DTEND")) {
        const std::optional<ItemTime> end = TimeOf(master, "DTEND");
        const std::optional<ItemTime> moved =
            end ? MovedInstance(*end, *start, rid, zones) : std::nullopt;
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

// The override of the occurrence at rid (in DTSTART's form), if there is one.
const ItemComponent* OverrideAt(const Item& item, const std::vector<const ItemComponent*>& events,
                                const ItemTime& rid) {
    for (const ItemComponent* event : events) {
        const std::optional<ItemTime> id = TimeOf(SliceOf(item.lines, *event), "RECURRENCE-ID");
        const std::optional<ItemTime> seen = id ? item.zones->inFormOf(*id, rid) : std::nullopt;
        if (seen && SameTime(*seen, rid)) {
            return event;
        }
    }
    return nullptr;
}

const ItemComponent* MasterOf(const std::vector<const ItemComponent*>& events,
                              const ItemText& item) {
    for (const ItemComponent* event : events) {
        if (PropertiesNamed(item, *event, "RECURRENCE-ID").empty()) {
            return event;
        }
    }
    return nullptr;
}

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
    std::size_t firstOther = item.lines.root.end;
    for (const ItemComponent& child : item.lines.root.children) {
        if (child.name == "VTIMEZONE") {
            present.insert(FirstValue(item.lines, child, "TZID"));
        } else {
            firstOther = std::min(firstOther, child.begin);
        }
    }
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
            present.insert(tzid);
            zones.push_back({firstOther, 0, std::move(zone)});
            patch.changes.push_back({"", "VCALENDAR/VTIMEZONE " + tzid, {}, false});
        }
    }
    patch.splices.insert(patch.splices.end(), zones.begin(), zones.end());
    return std::nullopt;
}

PatchResult Finish(const Item& item, Patch patch, bool itemEmpty = false) {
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
        lines.insert(lines.begin() + std::ptrdiff_t(splice.begin), splice.lines.begin(),
                     splice.lines.end());
    }
    PatchResult result{{}, JoinLines(lines), true, itemEmpty, std::move(patch.changes)};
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
        const std::string before = KeyOf(event);
        const std::optional<ItemTime> rid = TimeOf(event, "RECURRENCE-ID");
        const std::optional<ItemTime> moved =
            rid ? MovedInstance(*rid, oldStart, newStart, zones) : std::nullopt;
        if (!moved) {
            return Refused(ItemRefusal::UnknownZone, "RECURRENCE-ID of " + before);
        }
        const ContentLine* ridLine = event.first("RECURRENCE-ID");
        EditOutcome outcome;
        event.set(MakeLine("RECURRENCE-ID",
                           ParamsWithout(*ridLine, {"TZID", "VALUE"}) + TimeParams(*moved),
                           ValueText(*moved), item.lines.lineBreak));
        outcome.properties.insert("RECURRENCE-ID");
        const std::optional<ItemTime> start = TimeOf(event, "DTSTART");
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

// The item opened at a series: the VEVENTs of the UID and their master; a refusal when the
// text is not an editable item or holds no master of that UID.
struct OpenedSeries {
    std::vector<const ItemComponent*> events;
    const ItemComponent* master = nullptr;
};

std::optional<PatchResult> OpenSeries(std::string_view text, const std::string& uid, Item& item,
                                      OpenedSeries& series) {
    if (std::optional<PatchResult> refused = Open(text, item)) {
        return refused;
    }
    series.events = EventsOf(item.lines, uid);
    series.master = MasterOf(series.events, item.lines);
    if (series.master == nullptr) {
        return Refused(ItemRefusal::NoSuchEvent, uid);
    }
    return std::nullopt;
}

// An occurrence a target names: its time in DTSTART's form, whether the series' rule gives it,
// and its override if it has one.
struct FoundOccurrence {
    ItemTime rid;
    bool instance = false;
    const ItemComponent* existing = nullptr;
};

// A refusal when the occurrence's zone is unknown or the series has no such occurrence (neither
// its rule gives it nor an override stands for it).
std::optional<PatchResult> FindOccurrence(Item& item, const OpenedSeries& opened,
                                          const EventLines& master, const ItemTime& occurrence,
                                          FoundOccurrence& found) {
    const std::optional<ItemTime> rid =
        item.zones->inFormOf(occurrence, *TimeOf(master, "DTSTART"));
    if (!rid) {
        return Refused(ItemRefusal::UnknownZone, "the occurrence's zone");
    }
    found.rid = *rid;
    found.existing = OverrideAt(item, opened.events, *rid);
    found.instance = Recurs(master) && IsInstanceOf(master, *rid, *item.zones);
    if (!found.instance && found.existing == nullptr) {
        return Refused(ItemRefusal::BadEdit, "no occurrence at " + ValueText(*rid));
    }
    return std::nullopt;
}

} // namespace

PatchResult EditSeries(std::string_view text, const std::string& uid, const EventEdit& edit,
                       std::int64_t nowUtc) {
    Item item;
    OpenedSeries opened;
    if (std::optional<PatchResult> refused = OpenSeries(text, uid, item, opened)) {
        return *refused;
    }
    const std::vector<const ItemComponent*>& events = opened.events;
    const ItemComponent* master = opened.master;
    std::vector<const ItemComponent*> overrides = events;
    std::erase(overrides, master);
    EventLines event = SliceOf(item.lines, *master);
    const std::optional<ItemTime> oldStart = TimeOf(event, "DTSTART");
    const bool recurred = Recurs(event);
    EditOutcome outcome;
    ApplyEdit(event, edit, *item.zones, !overrides.empty(), outcome);
    const std::optional<ItemTime> newStart = TimeOf(event, "DTSTART");
    Patch patch;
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
    if (edit.repeat || !target.occurrence) {
        return Refused(ItemRefusal::BadEdit, "one occurrence has no repeat of its own");
    }
    Item item;
    OpenedSeries opened;
    if (std::optional<PatchResult> refused = OpenSeries(text, target.uid, item, opened)) {
        return *refused;
    }
    const std::vector<const ItemComponent*>& events = opened.events;
    const ItemComponent* master = opened.master;
    const EventLines masterLines = SliceOf(item.lines, *master);
    FoundOccurrence found;
    if (std::optional<PatchResult> refused =
            FindOccurrence(item, opened, masterLines, *target.occurrence, found)) {
        return *refused;
    }
    const std::optional<ItemTime> rid = found.rid;
    const ItemComponent* existing = found.existing;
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
        patch.changes.push_back({"", key, outcome.properties, outcome.alarms});
    }
    return Finish(item, std::move(patch));
}

PatchResult DeleteOccurrence(std::string_view text, const ItemTarget& target, std::int64_t nowUtc) {
    if (!target.occurrence) {
        return Refused(ItemRefusal::BadEdit, "no occurrence given");
    }
    Item item;
    OpenedSeries opened;
    if (std::optional<PatchResult> refused = OpenSeries(text, target.uid, item, opened)) {
        return *refused;
    }
    const ItemComponent* master = opened.master;
    EventLines event = SliceOf(item.lines, *master);
    FoundOccurrence found;
    if (std::optional<PatchResult> refused =
            FindOccurrence(item, opened, event, *target.occurrence, found)) {
        return *refused;
    }
    const std::optional<ItemTime> rid = found.rid;
    const ItemComponent* existing = found.existing;
    const bool instance = found.instance;
    Patch patch;
    if (instance) {
        EditOutcome outcome;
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
    const bool othersLeft =
        std::any_of(item.lines.root.children.begin(), item.lines.root.children.end(),
                    [&](const ItemComponent& child) {
                        return child.name != "VTIMEZONE" &&
                               std::find(events.begin(), events.end(), &child) == events.end();
                    });
    if (!othersLeft) {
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
