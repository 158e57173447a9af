/*
 * Reads one event of an iCalendar text into the values an editor shows. ReadEventFields opens the
 * item and picks the lines to read: the series' main event, an existing override, or an override
 * made up for the occurrence asked for. FieldsOf then takes texts, times and alarm from those
 * lines, but the repeat from the main event. A repeat or alarm that the simple choices cannot
 * express is not rounded to the nearest one. Failures are reported in the verdict.
 */
#include "ical/EventFields.h"

#include "ical/OpenedItem.h"
#include "ical/RuleChoice.h"

#include <libical/ical.h>

namespace tavrene {

namespace {

constexpr std::int64_t kDay = 86400;

// A TEXT value unescaped by libical; as written when libical cannot read it.
std::string Unescaped(const ContentLine* line) {
    if (line == nullptr) {
        return {};
    }
    icalvalue* value = icalvalue_new_from_string(ICAL_TEXT_VALUE, line->value.c_str());
    const char* text = value != nullptr ? icalvalue_get_text(value) : nullptr;
    // Copied before the value is freed, since text points into it.
    std::string out = text != nullptr ? text : line->value;
    icalvalue_free(value);
    return out;
}

// Both parts carry the same sign: -P1DT2H is -1 day and -7200 seconds.
struct Length {
    std::int64_t days = 0;    // nominal: the wall-clock time stays
    std::int64_t seconds = 0; // exact
};

// The line must not be null. Weeks count as seven nominal days, so P1W is 7 days and 0 seconds.
std::optional<Length> DurationOf(const ContentLine* line) {
    const icaldurationtype duration = icaldurationtype_from_string(line->value.c_str());
    if (icaldurationtype_is_bad_duration(duration)) {
        return std::nullopt;
    }
    const std::int64_t sign = duration.is_neg != 0 ? -1 : 1;
    return Length{
        sign * (std::int64_t(duration.weeks) * 7 + duration.days),
        sign * (std::int64_t(duration.hours) * 3600 + duration.minutes * 60 + duration.seconds)};
}

// The end a DURATION gives: its days on the wall clock, its seconds in real time (across a
// change of the zone's offset, the clock moves by more or less).
std::optional<ItemTime> EndAfter(const ItemTime& start, const Length& length, ItemZones& zones) {
    ItemTime end = MovedBy(start, length.days * kDay);
    // An all-day event ends on a date, so any time part of its duration is left out.
    if (length.seconds == 0 || start.date) {
        return end;
    }
    // UTC and floating times have no offset that changes, so plain addition is exact.
    if (start.utc || start.zone.empty()) {
        return MovedBy(end, length.seconds);
    }
    // Serves only as the form to convert to. The detour through UTC makes the seconds real ones:
    // PT24H from 09:00, over a night when clocks go forward an hour, ends at 10:00, while P1D ends
    // at 09:00. A zone that cannot be converted gives no end.
    ItemTime utc;
    utc.utc = true;
    const std::optional<ItemTime> instant = zones.inFormOf(end, utc);
    return instant ? zones.inFormOf(MovedBy(*instant, length.seconds), start) : std::nullopt;
}

// DTEND is preferred to DURATION. An unreadable one gives no end and does not fall back on the
// default: one day for a date, no length for a time.
std::optional<ItemTime> EndOf(const EventLines& event, const ItemTime& start, ItemZones& zones) {
    if (event.first("DTEND") != nullptr) {
        return TimeOf(event, "DTEND");
    }
    if (const ContentLine* duration = event.first("DURATION")) {
        const std::optional<Length> length = DurationOf(duration);
        return length ? EndAfter(start, *length, zones) : std::nullopt;
    }
    return start.date ? MovedBy(start, kDay) : start;
}

// The series' repeat as a choice, or the rule as written when no choice says it.
void ReadRepeat(const EventLines& master, const ItemTime& start, EventFields& fields) {
    const std::vector<std::size_t> rules = master.own("RRULE");
    const std::vector<std::size_t> dates = master.own("RDATE");
    if (rules.empty() && dates.empty()) {
        fields.repeat = RepeatRule(RepeatChoice::None);
        return;
    }
    // Only a lone RRULE can match a choice; an RDATE or EXRULE changes the instances in ways
    // RepeatRule has no room for.
    if (rules.size() == 1 && dates.empty() && master.own("EXRULE").empty()) {
        fields.repeat = RepeatOf(master.lines()[rules.front()].value, start.day);
        if (fields.repeat) {
            return;
        }
    }
    // One line for each property: RRULE values stand bare, and RDATE values are prefixed so that
    // they can be told apart.
    for (const std::size_t index : rules) {
        fields.customRule += (fields.customRule.empty() ? "" : "\n") + master.lines()[index].value;
    }
    for (const std::size_t index : dates) {
        fields.customRule +=
            (fields.customRule.empty() ? "RDATE:" : "\nRDATE:") + master.lines()[index].value;
    }
}

// No alarm is "off"; one shown alarm at or before the start is its minutes; anything else
// (several alarms, one after the start or at a fixed time, one that mails) no choice says.
std::optional<AlarmChoice> AlarmOf(const EventLines& event) {
    const auto alarms = event.children("VALARM");
    if (alarms.empty()) {
        return AlarmChoice{};
    }
    if (alarms.size() != 1) {
        return std::nullopt;
    }
    const auto [begin, end] = alarms.front();
    const ContentLine* trigger = nullptr;
    bool shown = false;
    for (std::size_t i = begin + 1; i < end; ++i) {
        const ContentLine& line = event.lines()[i];
        trigger = line.name == "TRIGGER" ? &line : trigger;
        shown =
            shown || (line.name == "ACTION" && (line.value == "DISPLAY" || line.value == "AUDIO"));
    }
    // A trigger at a fixed time, or one counted from the event's end, has no fixed distance to the
    // start.
    if (!shown || trigger == nullptr || ParameterOf(*trigger, "VALUE") == "DATE-TIME" ||
        (!ParameterOf(*trigger, "RELATED").empty() &&
         ParameterOf(*trigger, "RELATED") != "START")) {
        return std::nullopt;
    }
    const std::optional<Length> offset = DurationOf(trigger);
    if (!offset) {
        return std::nullopt;
    }
    const std::int64_t seconds = offset->days * kDay + offset->seconds;
    // -PT1H30M gives -5400 seconds and so 90 minutes; PT0S gives an alarm at the start itself.
    // -PT30S is refused, because minutes could not state it exactly.
    if (seconds > 0 || seconds % 60 != 0) {
        return std::nullopt;
    }
    return AlarmChoice{true, static_cast<int>(-seconds / 60)};
}

std::optional<EventFields> FieldsOf(const EventLines& event, const EventLines& master,
                                    ItemZones& zones) {
    const std::optional<ItemTime> start = TimeOf(event, "DTSTART");
    // The repeat is read against the series' own start, since an override may have been moved to
    // another day.
    const std::optional<ItemTime> masterStart = TimeOf(master, "DTSTART");
    const std::optional<ItemTime> end = start ? EndOf(event, *start, zones) : std::nullopt;
    if (!start || !masterStart || !end) {
        return std::nullopt;
    }
    EventFields fields;
    fields.summary = Unescaped(event.first("SUMMARY"));
    fields.location = Unescaped(event.first("LOCATION"));
    fields.description = Unescaped(event.first("DESCRIPTION"));
    fields.allDay = start->date;
    fields.start = *start;
    fields.end = *end;
    fields.recurring = Recurs(master);
    ReadRepeat(master, *masterStart, fields);
    fields.alarm = AlarmOf(event);
    return fields;
}

} // namespace

ReadFields ReadEventFields(std::string_view text, const ItemTarget& target) {
    ReadFields read;
    OpenedItem item;
    read.verdict = OpenItemSeries(text, target.uid, item, true);
    // Only a missing main event stops the reading. Should a refusal come with one, the fields are
    // still read and the verdict is kept.
    if (item.master == nullptr) {
        return read;
    }
    const EventLines master = SliceOf(item.lines, *item.master);
    if (!target.occurrence) {
        read.fields = FieldsOf(master, master, *item.zones);
    } else {
        FoundOccurrence found;
        if (ItemVerdict verdict = FindOccurrence(item, master, *target.occurrence, found);
            !verdict.ok()) {
            // An occurrence the series does not have is no event to show.
            if (verdict.refusal == ItemRefusal::BadEdit) {
                verdict.refusal = ItemRefusal::NoSuchEvent;
            }
            read.verdict = std::move(verdict);
            return read;
        }
        // An occurrence changed before has its own lines; otherwise they are derived from the main
        // event for this instance.
        const std::optional<EventLines> event = found.existing != nullptr
                                                    ? SliceOf(item.lines, *found.existing)
                                                    : OverrideOf(master, found.rid, *item.zones);
        if (event) {
            read.fields = FieldsOf(*event, master, *item.zones);
        }
    }
    // Covers both unreadable times and an override that could not be made. An earlier refusal is
    // not overwritten.
    if (!read.fields && read.verdict.ok()) {
        read.verdict = {ItemRefusal::BrokenProperty, "the event's times"};
    }
    return read;
}

} // namespace tavrene
