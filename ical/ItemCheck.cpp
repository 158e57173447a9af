/*
 * Guards both ends of an edit: one check decides whether an item may be edited, the other whether
 * the patched text differs from the old one only as intended. Both read the text twice, as content
 * lines and through libical, and stop at the first trouble found. For the comparison each
 * component tree is flattened to a map from key to component. Old keys are translated by the list
 * of changes into the keys they should have in the new text, and the properties of each pair are
 * compared. What remains in the new text must then be explained by a change.
 */
#include "ical/ItemCheck.h"

#include "ical/CalendarParser.h"
#include "ical/ItemText.h"
#include "ical/ItemTime.h"

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace tavrene {

namespace {

// An empty rest stands for a master. For an override CollectKeys passes parameters, colon and
// value, so UID "a" with ";VALUE=DATE:20270101" gives "VEVENT a ;VALUE=DATE:20270101".
std::string EventName(std::string_view uid, std::string_view recurrenceIdRest) {
    std::string name = "VEVENT " + std::string(uid);
    if (!recurrenceIdRest.empty()) {
        name += " " + std::string(recurrenceIdRest);
    }
    return name;
}

ItemVerdict Refuse(ItemRefusal refusal, std::string detail) {
    return {refusal, std::move(detail)};
}

// Components by key, each key once: a second one of a key gets " #2" and so on.
void CollectKeys(const ItemText& item, const ItemComponent& component, const std::string& key,
                 std::map<std::string, const ItemComponent*>& keys) {
    std::string unique = key;
    for (int n = 2; keys.contains(unique); ++n) {
        unique = key + " #" + std::to_string(n);
    }
    keys[unique] = &component;
    // Counted afresh for each parent, so the first alarm of every event is "VALARM #1". The number
    // is the place among siblings of that name: taking out the first alarm turns the second into
    // #1.
    std::map<std::string, int> ordinals;
    for (const ItemComponent& child : component.children) {
        std::string childKey;
        if (child.name == "VEVENT") {
            // The parameters are part of the key too: the same RECURRENCE-ID value with another
            // TZID is another component here.
            const std::vector<std::size_t> rid = PropertiesNamed(item, child, "RECURRENCE-ID");
            std::string rest;
            if (!rid.empty()) {
                const ContentLine& line = item.lines[rid.front()];
                rest = line.params + ":" + line.value;
            }
            childKey = EventName(FirstValue(item, child, "UID"), rest);
        } else if (child.name == "VTIMEZONE") {
            childKey = "VTIMEZONE " + FirstValue(item, child, "TZID");
        } else {
            childKey = child.name + " #" + std::to_string(++ordinals[child.name]);
        }
        CollectKeys(item, child, unique + "/" + childKey, keys);
    }
}

// The map points into item's tree, so the item must outlive it and stay unmodified. The root has
// an entry as well, which puts PRODID and the calendar's other own properties under comparison.
std::map<std::string, const ItemComponent*> KeysOf(const ItemText& item) {
    std::map<std::string, const ItemComponent*> keys;
    CollectKeys(item, item.root, "VCALENDAR", keys);
    return keys;
}

// The component's own properties as written (unfolded), but for the names left out.
std::multiset<std::string> PropertiesOf(const ItemText& item, const ItemComponent& component,
                                        const std::set<std::string>& leftOut) {
    // A multiset forgets the order of the lines but not how often each occurs: reordered
    // properties compare equal, while one of two identical lines dropped is a difference.
    std::multiset<std::string> properties;
    for (std::size_t index : component.properties) {
        const ContentLine& line = item.lines[index];
        if (!leftOut.contains(line.name)) {
            properties.insert(line.name + line.params + ":" + line.value);
        }
    }
    return properties;
}

// Empty when the two are equal. set_difference needs sorted input, which multisets give, and it
// counts repeats: {A, A} against {A} loses one A. Losses are looked for first, so a changed value
// is reported as "lost" with its old text.
std::string FirstDifference(const std::multiset<std::string>& before,
                            const std::multiset<std::string>& after) {
    std::vector<std::string> lost;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(lost));
    if (!lost.empty()) {
        return "lost " + lost.front();
    }
    std::vector<std::string> gained;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(gained));
    return gained.empty() ? std::string() : "gained " + gained.front();
}

// libical leaves an X-LIC-ERROR property in the component where it failed to read something, so
// the whole tree has to be walked. The walk keeps its position inside the component itself;
// recursing into a child uses the child's own iterators and does not disturb the loop here.
void CollectErrors(icalcomponent* component, std::set<std::string>& errors) {
    for (icalproperty* error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY);
         error != nullptr;
         error = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(error);
        // A std::string cannot be built from a null pointer, hence the empty text.
        errors.insert(text != nullptr ? text : "");
    }
    for (icalcomponent* child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT);
         child != nullptr;
         child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        CollectErrors(child, errors);
    }
}

// What libical says it could not read (X-LIC-ERROR texts, which name the property); nullopt
// when it reads no calendar. Lines kept or copied from the old text repeat its errors; a line
// written badly adds one of its own.
std::optional<std::set<std::string>> LibicalErrors(std::string_view text) {
    // The tree belongs to the caller once parsed; the unique_ptr frees it on every way out, after
    // the error texts were copied into the set.
    const ParsedCalendar parsed = ParseCalendarText(std::string(text));
    const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> root(parsed.root,
                                                                             icalcomponent_free);
    if (!root) {
        return std::nullopt;
    }
    std::set<std::string> errors;
    CollectErrors(root.get(), errors);
    return errors;
}

// The change whose component key is, or holds, key; with the key the component gets.
struct Mapping {
    const ComponentChange* change = nullptr; // the change of this very component
    const ComponentChange* parent = nullptr; // the change of a component holding it
    std::string newKey;
};

// The first change that fits decides. With "VCALENDAR/VEVENT a" to be removed, "VCALENDAR/VEVENT
// a/VALARM #1" gets an empty new key as well. An empty new key means that the component must be
// gone; a key that no change touches maps to itself.
Mapping MapKey(const std::string& key, const std::vector<ComponentChange>& changes) {
    for (const ComponentChange& change : changes) {
        // An added component has no old key, so it can be nobody's counterpart.
        if (change.before.empty()) {
            continue;
        }
        if (key == change.before) {
            return {&change, nullptr, change.after};
        }
        // The slash keeps a UID from matching a longer one: "VCALENDAR/VEVENT a" must not claim
        // "VCALENDAR/VEVENT ab/VALARM #1".
        if (key.starts_with(change.before + "/")) {
            const std::string rest = key.substr(change.before.size());
            return {nullptr, &change, change.after.empty() ? std::string() : change.after + rest};
        }
    }
    return {nullptr, nullptr, key};
}

// The parent is empty on the side of a change where the component does not exist. As a prefix test
// it also takes in whatever is nested inside the alarm.
bool IsAlarmUnder(const std::string& key, const std::string& parent) {
    return !parent.empty() && key.starts_with(parent + "/VALARM #");
}

// What an added override must share with its master: all but its own times and stamps.
const std::set<std::string> kOverrideOwn = {"DTSTART", "DTEND",         "DURATION", "RECURRENCE-ID",
                                            "DTSTAMP", "LAST-MODIFIED", "SEQUENCE", "RRULE",
                                            "RDATE",   "EXDATE",        "EXRULE"};

// Empty when all is well, else what is wrong. Anything but an override, a VTIMEZONE for example,
// only has to be present; an override is also compared with the master in the same new text.
std::string CheckAdded(const ItemText& item,
                       const std::map<std::string, const ItemComponent*>& keys,
                       const ComponentChange& change) {
    const auto added = keys.find(change.after);
    if (added == keys.end()) {
        return "the new " + change.after + " is missing";
    }
    const ItemComponent& component = *added->second;
    if (component.name != "VEVENT" || PropertiesNamed(item, component, "RECURRENCE-ID").empty()) {
        return {};
    }
    const std::string masterKey = EventKey(FirstValue(item, component, "UID"));
    const auto master = keys.find(masterKey);
    if (master == keys.end()) {
        return "the override " + change.after + " has no master";
    }
    // The edit's own properties may differ as well: with a new SUMMARY for one day, SUMMARY is
    // left out on both sides, but a LOCATION that failed to be copied from the master still shows.
    std::set<std::string> leftOut = kOverrideOwn;
    leftOut.insert(change.properties.begin(), change.properties.end());
    const std::string difference = FirstDifference(PropertiesOf(item, *master->second, leftOut),
                                                   PropertiesOf(item, component, leftOut));
    return difference.empty() ? std::string()
                              : change.after + " differs from its master: " + difference;
}

// Takes neither a sign nor an empty text, so a SEQUENCE of "-1" or one with no value fails.
bool IsDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether libical and the editor read the event's times, repeat and identity.
std::string BrokenPropertyOf(const ItemText& item, const ItemComponent& event) {
    // Null means trouble only: too many, or none where one is required. An optional property that
    // is absent yields the shared empty line instead, which is static because its address leaves
    // the lambda.
    const auto one = [&](const char* name, bool required) -> const ContentLine* {
        const std::vector<std::size_t> found = PropertiesNamed(item, event, name);
        if (found.size() > 1 || (required && found.empty())) {
            return nullptr;
        }
        static const ContentLine none;
        return found.empty() ? &none : &item.lines[found.front()];
    };
    for (const char* name : {"UID", "DTSTART"}) {
        if (one(name, true) == nullptr) {
            return std::string(name) + " is missing or written twice";
        }
    }
    for (const char* name : {"DTEND", "DURATION", "RECURRENCE-ID", "SEQUENCE", "DTSTAMP"}) {
        if (one(name, false) == nullptr) {
            return std::string(name) + " is written twice";
        }
    }
    if (!PropertiesNamed(item, event, "DTEND").empty() &&
        !PropertiesNamed(item, event, "DURATION").empty()) {
        return "both DTEND and DURATION";
    }
    for (const char* name : {"DTSTART", "DTEND", "RECURRENCE-ID", "EXDATE"}) {
        for (std::size_t index : PropertiesNamed(item, event, name)) {
            const ContentLine& line = item.lines[index];
            // EXDATE may list several times in one line. For "20270101,20270108" the first pass
            // reads up to the comma at 8 and sets start to 9; the second finds no comma, reads the
            // rest and ends the loop. The test comes last so that an empty value is tried too, and
            // refused if it cannot be read.
            std::size_t start = 0;
            do {
                const std::size_t comma = line.value.find(',', start);
                const std::string value = line.value.substr(start, comma - start);
                if (!ReadItemTime(value, ParameterOf(line, "TZID"))) {
                    return std::string(name) + " cannot be read: " + line.value;
                }
                start = comma == std::string::npos ? comma : comma + 1;
            } while (start != std::string::npos);
        }
    }
    const std::string sequence = FirstValue(item, event, "SEQUENCE");
    if (!PropertiesNamed(item, event, "SEQUENCE").empty() && !IsDigits(sequence)) {
        return "SEQUENCE is not a number: " + sequence;
    }
    for (std::size_t index : PropertiesNamed(item, event, "RRULE")) {
        // libical reports a rule it cannot parse through this frequency value, not through a null
        // or an exception.
        if (icalrecurrencetype_from_string(item.lines[index].value.c_str()).freq ==
            ICAL_NO_RECURRENCE) {
            return "RRULE cannot be read: " + item.lines[index].value;
        }
    }
    return {};
}

} // namespace

// Must build the same path as CollectKeys does from the root "VCALENDAR", since callers' keys are
// looked up in its map. The " #2" of a repeated key is not made here; CheckEditable refuses items
// where two events would need it.
std::string EventKey(std::string_view uid, std::string_view recurrenceIdRest) {
    return "VCALENDAR/" + EventName(uid, recurrenceIdRest);
}

// Looks at every VEVENT directly under the calendar, whichever UID is to be edited, so one
// unsuitable event refuses the whole item.
ItemVerdict CheckEditable(std::string_view text) {
    const ItemText item = ReadItemText(text);
    if (!item.problem.empty()) {
        return Refuse(ItemRefusal::NotAnItem, item.problem);
    }
    if (!LibicalErrors(text)) {
        return Refuse(ItemRefusal::NotAnItem, "libical reads no calendar");
    }
    std::set<std::string> keys;
    for (const ItemComponent& event : item.root.children) {
        if (event.name != "VEVENT") {
            continue;
        }
        if (std::string broken = BrokenPropertyOf(item, event); !broken.empty()) {
            return Refuse(ItemRefusal::BrokenProperty, broken);
        }
        const std::vector<std::size_t> rid = PropertiesNamed(item, event, "RECURRENCE-ID");
        // Only the value counts here, without its parameters: two overrides of one UID whose
        // RECURRENCE-IDs differ in TZID alone are refused as duplicates.
        const std::string ridValue = rid.empty() ? std::string() : item.lines[rid[0]].value;
        const std::string uid = FirstValue(item, event, "UID");
        if (!keys.insert(uid + "\n" + ridValue).second) {
            return Refuse(ItemRefusal::BrokenProperty, "two events " + EventName(uid, ridValue));
        }
        if (!rid.empty() && ParameterOf(item.lines[rid[0]], "RANGE") == "THISANDFUTURE") {
            return Refuse(ItemRefusal::ThisAndFuture, EventName(uid, ridValue));
        }
        // Both are needed for a refusal: an ORGANIZER with no ATTENDEE invites nobody and stays
        // editable.
        if (!PropertiesNamed(item, event, "ORGANIZER").empty() &&
            !PropertiesNamed(item, event, "ATTENDEE").empty()) {
            return Refuse(ItemRefusal::Invitation, FirstValue(item, event, "ORGANIZER"));
        }
    }
    // Each VEVENT that got this far added a key, so an empty set means a calendar of other
    // components only, such as VTODOs.
    if (keys.empty()) {
        return Refuse(ItemRefusal::NoSuchEvent, "no VEVENT");
    }
    return {};
}

// Works in three passes: every old component must have its counterpart or be meant to go, every
// added one must be there, and every new one must be explained by the first two or by replaced
// alarms.
ItemVerdict CheckPatchedItem(std::string_view oldText, std::string_view newText,
                             const std::vector<ComponentChange>& changes) {
    const ItemText before = ReadItemText(oldText);
    const ItemText after = ReadItemText(newText);
    if (!after.problem.empty() || !before.problem.empty()) {
        return Refuse(ItemRefusal::CheckFailed, "not read again: " + after.problem);
    }
    const auto errorsBefore = LibicalErrors(oldText);
    const auto errorsAfter = LibicalErrors(newText);
    if (!errorsAfter) {
        return Refuse(ItemRefusal::CheckFailed, "libical reads no calendar in the new text");
    }
    // Errors the old text gave already are tolerated, as its lines are carried over. If libical
    // could not read the old text at all, any error in the new one refuses it.
    for (const std::string& error : *errorsAfter) {
        if (!errorsBefore || !errorsBefore->contains(error)) {
            return Refuse(ItemRefusal::CheckFailed, "libical: " + error);
        }
    }
    const auto oldKeys = KeysOf(before);
    const auto newKeys = KeysOf(after);
    std::set<std::string> accounted;
    for (const auto& [key, component] : oldKeys) {
        const Mapping mapping = MapKey(key, changes);
        if (mapping.parent != nullptr && mapping.parent->alarms &&
            IsAlarmUnder(key, mapping.parent->before)) {
            continue; // replaced with the alarm chosen
        }
        // Removal is checked as well: a component still found under its old key means the patch
        // missed it.
        if (mapping.newKey.empty()) {
            if (newKeys.contains(key)) {
                return Refuse(ItemRefusal::CheckFailed, key + " was to be removed");
            }
            continue;
        }
        const auto found = newKeys.find(mapping.newKey);
        if (found == newKeys.end()) {
            return Refuse(ItemRefusal::CheckFailed, "lost component " + key);
        }
        accounted.insert(mapping.newKey);
        // The exemption holds for the changed component itself, not for those inside it. When an
        // event's DESCRIPTION is edited, the DESCRIPTION of an alarm that was to be kept must
        // still be the same.
        const std::set<std::string> changed =
            mapping.change != nullptr ? mapping.change->properties : std::set<std::string>();
        const std::string difference =
            FirstDifference(PropertiesOf(before, *component, changed),
                            PropertiesOf(after, *found->second, changed));
        if (!difference.empty()) {
            return Refuse(ItemRefusal::CheckFailed, key + ": " + difference);
        }
    }
    for (const ComponentChange& change : changes) {
        if (change.before.empty()) {
            if (std::string problem = CheckAdded(after, newKeys, change); !problem.empty()) {
                return Refuse(ItemRefusal::CheckFailed, problem);
            }
        }
    }
    for (const auto& entry : newKeys) {
        const std::string& key = entry.first;
        // An added component brings its sub-components along, so keys below the added one are
        // accepted too.
        const bool added = std::any_of(changes.begin(), changes.end(), [&](const auto& change) {
            return change.before.empty() &&
                   (key == change.after || key.starts_with(change.after + "/"));
        });
        // Tested against the key after the change, as these are keys of the new text. Alarms are
        // accepted by their place; their contents are not compared.
        const bool newAlarm = std::any_of(changes.begin(), changes.end(), [&](const auto& change) {
            return change.alarms && IsAlarmUnder(key, change.after);
        });
        if (!accounted.contains(key) && !added && !newAlarm) {
            return Refuse(ItemRefusal::CheckFailed, "unexpected component " + key);
        }
    }
    return {};
}

} // namespace tavrene
