/*
 * Rewrites one event's content lines to match a user's edit, leaving the lines of unchanged
 * properties alone. The steps work on the same EventLines and share one EditOutcome, which gathers
 * the touched names, the flags and the first refusal. A step that refuses does so before it
 * writes, though lines changed by earlier steps stay changed. Times go in before the repeat, since
 * the rule is compared using the start then in the lines. The stamp comes after both, because it
 * raises SEQUENCE only when one of them has set timesChanged.
 */
#include "ical/EventChanges.h"

#include "ical/Occurrence.h"
#include "ical/RuleChoice.h"

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

namespace tavrene {

namespace {

// Takes over a string that libical's _r functions allocate for their caller and frees it once
// copied. A null pointer becomes an empty string.
std::string Owned(char* text) {
    const std::unique_ptr<char, decltype(&std::free)> owned(text, std::free);
    return owned ? std::string(owned.get()) : std::string();
}

// A TEXT value escaped as libical writes it (backslash, comma, semicolon, newline).
std::string EscapedText(const std::string& text) {
    // The escaped text is a separate allocation, so it outlives the value freed below. The C
    // string ends at the first NUL in text.
    icalvalue* value = icalvalue_new_text(text.c_str());
    std::string escaped = value != nullptr ? Owned(icalvalue_as_ical_string_r(value)) : "";
    icalvalue_free(value);
    return escaped;
}

// The sign goes into is_neg and the parts are built from the magnitude, since libical's fields are
// unsigned. With days set, only whole days are written: 259200 becomes P3D. Otherwise hours do not
// roll over into days, so 5400 becomes PT1H30M and 90000 becomes PT25H, because a day in a
// duration is nominal while hours are exact.
std::string DurationText(std::int64_t seconds, bool days) {
    icaldurationtype duration = icaldurationtype_null_duration();
    duration.is_neg = seconds < 0 ? 1 : 0;
    const std::int64_t length = std::llabs(seconds);
    if (days) {
        duration.days = static_cast<unsigned>(length / kSecondsPerDay);
    } else {
        duration.hours = static_cast<unsigned>(length / 3600);
        duration.minutes = static_cast<unsigned>(length % 3600 / 60);
        duration.seconds = static_cast<unsigned>(length % 60);
    }
    return Owned(icaldurationtype_as_ical_string_r(duration));
}

// Puts line in place of its name's first own property unless that already reads the same.
void SetIfDifferent(EventLines& event, ContentLine line, EditOutcome& outcome) {
    const ContentLine* old = event.first(line.name);
    // Two or more own lines of the name count as different even when the first one already
    // matches.
    if (old != nullptr && old->params == line.params && old->value == line.value &&
        event.own(line.name).size() == 1) {
        return;
    }
    // The name is noted first, since line may be emptied by the move.
    outcome.properties.insert(line.name);
    event.set(std::move(line));
}

// Notes the name only when a line was there, so that clearing an absent property does not count as
// a change. ApplyTexts relies on this when it compares the size of the set.
void RemoveIfPresent(EventLines& event, const std::string& name, EditOutcome& outcome) {
    if (!event.own(name).empty()) {
        event.remove(name);
        outcome.properties.insert(name);
    }
}

// No value leaves the property alone, an empty string removes it, and anything else replaces it.
// The comparison is made on the escaped form, the one the line holds.
void ApplyText(EventLines& event, const std::string& name, const std::optional<std::string>& text,
               EditOutcome& outcome) {
    if (!text) {
        return;
    }
    if (text->empty()) {
        // libical 3.0 reads an empty value as an error: no property says the same.
        RemoveIfPresent(event, name, outcome);
        return;
    }
    const ContentLine* old = event.first(name);
    const std::string escaped = EscapedText(*text);
    if (old != nullptr && old->value == escaped) {
        return; // the same text: its HTML copy still matches it
    }
    const std::string params = old != nullptr ? ParamsWithout(*old, {"ALTREP"}) : std::string();
    SetIfDifferent(event, MakeLine(name, params, escaped, event.lineBreak()), outcome);
}

// An absent line and an unreadable value both give nothing, so a caller that must tell them apart
// has to look at the line as well.
std::optional<ItemTime> TimeOf(const ContentLine* line) {
    return line != nullptr ? ReadItemTime(line->value, ParameterOf(*line, "TZID")) : std::nullopt;
}

// TZID and VALUE describe the form of the old time and would contradict a new one, so they are
// dropped and written again from time. Other parameters of the old line stay.
ContentLine TimeLine(const std::string& name, const ContentLine* old, const ItemTime& time,
                     const std::string& lineBreak) {
    const std::string kept = old != nullptr ? ParamsWithout(*old, {"TZID", "VALUE"}) : "";
    return MakeLine(name, kept + TimeParams(time), ValueText(time), lineBreak);
}

// The first refusal stands; later ones do not overwrite it.
void Refuse(EditOutcome& outcome, ItemRefusal refusal, std::string detail) {
    if (outcome.verdict.ok()) {
        outcome.verdict = {refusal, std::move(detail)};
    }
}

} // namespace

void ApplyTexts(EventLines& event, const EventEdit& edit, EditOutcome& outcome) {
    ApplyText(event, "SUMMARY", edit.summary, outcome);
    ApplyText(event, "LOCATION", edit.location, outcome);
    // The set grows only if DESCRIPTION was really set or removed. This needs DESCRIPTION not to
    // be in the set yet, since inserting a name twice does not change its size.
    const std::size_t before = outcome.properties.size();
    ApplyText(event, "DESCRIPTION", edit.description, outcome);
    if (outcome.properties.size() != before) {
        RemoveIfPresent(event, "X-ALT-DESC", outcome);
    }
}

// Works out the new start and end, checks them, and only then writes, so a refusal here leaves
// DTSTART and the end as they were. With only an end given, the old start stays. With only a start
// given, a DTEND moves along with it, while an event written with DURATION, or with no end at all,
// needs no change beyond DTSTART.
void ApplyTimes(EventLines& event, const EventEdit& edit, ItemZones& zones, EditOutcome& outcome) {
    if (!edit.start && !edit.end) {
        return;
    }
    const ContentLine* startLine = event.first("DTSTART");
    const std::optional<ItemTime> oldStart = TimeOf(startLine);
    const ContentLine* endLine = event.first("DTEND");
    const std::optional<ItemTime> oldEnd = TimeOf(endLine);
    // A missing DTEND is fine, but one that is present and unreadable is refused, because the
    // length to keep could not be known.
    if (!oldStart || (endLine != nullptr && !oldEnd)) {
        return Refuse(outcome, ItemRefusal::BrokenProperty, "DTSTART or DTEND unreadable");
    }
    const ItemTime start = edit.start.value_or(*oldStart);
    for (const std::optional<ItemTime>& time : {edit.start, edit.end}) {
        // A zone the event already uses is kept as it is, known or not.
        const bool used =
            time && (time->zone == oldStart->zone || (oldEnd && time->zone == oldEnd->zone));
        if (time && !used && !zones.knows(*time)) {
            return Refuse(outcome, ItemRefusal::UnknownZone, time->zone);
        }
    }
    std::optional<ItemTime> end = edit.end;
    if (!end && oldEnd) {
        // The same length: the old end as far from the new start as from the old one.
        const std::optional<ItemTime> endSeen = zones.inFormOf(*oldEnd, *oldStart);
        // When a timed event becomes an all-day one, or the reverse, the old length has no meaning
        // in the new form, so the edit has to bring its own end.
        if (!endSeen || start.date != oldStart->date) {
            return Refuse(outcome, ItemRefusal::BadEdit, "a new kind of start needs its end");
        }
        end = MovedBy(start, WallOf(*endSeen) - WallOf(*oldStart));
    }
    const std::optional<ItemTime> endSeen = end ? zones.inFormOf(*end, start) : std::nullopt;
    // A timed event may end at the moment it starts. An all-day one may not, as the end date is
    // exclusive: an event on the 10th alone ends on the 11th.
    if (end && (!endSeen || WallOf(*endSeen) < WallOf(start) ||
                (start.date && WallOf(*endSeen) == WallOf(start)))) {
        return Refuse(outcome, ItemRefusal::BadEdit, "the end is not after the start");
    }
    if (end && end->date != start.date) {
        return Refuse(outcome, ItemRefusal::BadEdit, "a date and a time mixed");
    }
    const std::string& lineBreak = event.lineBreak();
    SetIfDifferent(event, TimeLine("DTSTART", startLine, start, lineBreak), outcome);
    // The end is written the way the event already states it, as a DURATION or a DTEND. An event
    // with neither gets a DTEND.
    if (end) {
        const ContentLine* durationLine = event.first("DURATION");
        if (durationLine != nullptr) {
            // endSeen holds a value here, since an end that could not be put in the start's form
            // was refused above.
            const std::string length = DurationText(WallOf(*endSeen) - WallOf(start), start.date);
            SetIfDifferent(event, MakeLine("DURATION", durationLine->params, length, lineBreak),
                           outcome);
        } else if (event.first("DTEND") != nullptr) {
            // DTEND is looked up afresh, since setting DTSTART may have changed the lines that
            // endLine was found in.
            SetIfDifferent(event, TimeLine("DTEND", event.first("DTEND"), *end, lineBreak),
                           outcome);
        } else {
            event.insertAfter("DTSTART", TimeLine("DTEND", nullptr, *end, lineBreak));
            outcome.properties.insert("DTEND");
        }
    }
    // Judged by what was written, not by what was asked for: an edit that repeats the present
    // times leaves the flag alone, and SEQUENCE with it. A flag set earlier stays set.
    for (const char* name : {"DTSTART", "DTEND", "DURATION"}) {
        outcome.timesChanged = outcome.timesChanged || outcome.properties.contains(name);
    }
}

namespace {

// Indexed by the bit number in RepeatRule::weekdays, so bit 0 is Monday and bit 6 Sunday.
constexpr const char* kDayNames[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// For example, 21 (bits 0, 2 and 4) gives "MO,WE,FR". Higher bits are ignored, and no bits give an
// empty string.
std::string DayList(unsigned weekdays) {
    std::string days;
    for (unsigned day = 0; day < 7; ++day) {
        if ((weekdays & (1U << day)) != 0) {
            days += (days.empty() ? "" : ",") + std::string(kDayNames[day]);
        }
    }
    return days;
}

// The rule without its COUNT or UNTIL. Empty means either no repeat or a monthly weekday that is
// not whole; ApplyRepeat tells the two apart by the choice.
std::string FrequencyOf(const RepeatRule& repeat) {
    switch (repeat.choice) {
    case RepeatChoice::None:
        return {};
    case RepeatChoice::Daily:
        return "FREQ=DAILY";
    case RepeatChoice::Weekdays:
        return "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR";
    case RepeatChoice::Weekly:
        // Without BYDAY the rule falls on the weekday of DTSTART.
        return repeat.weekdays == 0 ? "FREQ=WEEKLY"
                                    : "FREQ=WEEKLY;BYDAY=" + DayList(repeat.weekdays & 0x7FU);
    case RepeatChoice::Monthly:
        return "FREQ=MONTHLY";
    case RepeatChoice::MonthlyByWeekday: {
        const std::string day = DayList(repeat.weekdays);
        const bool week =
            repeat.weekOfMonth == -1 || (repeat.weekOfMonth >= 1 && repeat.weekOfMonth <= 5);
        // A list two characters long names exactly one day: "TU" passes, while "" and "MO,WE" do
        // not. With week 2 the result is BYDAY=2TU, and with week -1 and Friday it is BYDAY=-1FR,
        // the last Friday.
        if (!week || day.size() != 2) {
            return {};
        }
        return "FREQ=MONTHLY;BYDAY=" + std::to_string(repeat.weekOfMonth) + day;
    }
    case RepeatChoice::Yearly:
        return "FREQ=YEARLY";
    }
    return {};
}

} // namespace

std::string RuleOf(const RepeatRule& repeat) {
    std::string rule = FrequencyOf(repeat);
    // RFC 5545 does not allow COUNT and UNTIL in one rule. A count of 0 with an empty until means
    // a repeat without end.
    if (rule.empty() || (repeat.count > 0 && !repeat.until.empty()) || repeat.count < 0) {
        return {};
    }
    if (repeat.count > 0) {
        rule += ";COUNT=" + std::to_string(repeat.count);
    } else if (!repeat.until.empty()) {
        rule += ";UNTIL=" + repeat.until;
    }
    return rule;
}

void ApplyRepeat(EventLines& event, const RepeatRule& repeat, bool hasOverrides,
                 EditOutcome& outcome) {
    // An empty rule is right for None only; for other choices it marks a repeat that RuleOf could
    // not write.
    const std::string rule = RuleOf(repeat);
    if (rule.empty() && repeat.choice != RepeatChoice::None) {
        return Refuse(outcome, ItemRefusal::BadEdit, "a repeat that is not whole");
    }
    const std::vector<std::size_t> rules = event.own("RRULE");
    const std::optional<ItemTime> start = TimeOf(event.first("DTSTART"));
    // The rule as another program wrote it, its parts in another order, is the same rule.
    const bool same =
        rule.empty() ? rules.empty() && event.own("RDATE").empty()
                     : rules.size() == 1 &&
                           SameRule(event.first("RRULE")->value, rule, start ? start->day : 0) &&
                           event.own("RDATE").empty();
    if (same) {
        return;
    }
    // Tested after the comparison above, so that an unchanged repeat passes even on a series with
    // exceptions.
    if (hasOverrides || !event.own("EXDATE").empty()) {
        return Refuse(outcome, ItemRefusal::ExceptionsOrphaned, "a new repeat with exceptions");
    }
    // The new rule has to be the whole recurrence, so added dates and excluding rules go too.
    // EXDATE needs no removal, as its presence was refused above.
    for (const char* name : {"RRULE", "RDATE", "EXRULE"}) {
        RemoveIfPresent(event, name, outcome);
    }
    if (!rule.empty()) {
        event.insertAfter("DTSTART", MakeLine("RRULE", "", rule, event.lineBreak()));
        outcome.properties.insert("RRULE");
    }
    outcome.timesChanged = true;
}

void ApplyAlarm(EventLines& event, const AlarmChoice& alarm, EditOutcome& outcome) {
    const auto alarms = event.children("VALARM");
    if (!alarm.on) {
        // Turning off an alarm that was not there is no change.
        outcome.alarms = !alarms.empty();
        event.removeChildren("VALARM");
        return;
    }
    // A trigger before the start is a negative duration: 10 minutes give -600 seconds, written as
    // -PT10M. The widening comes first, so the product is not computed in int.
    const std::string trigger = DurationText(-std::int64_t(alarm.minutesBefore) * 60, false);
    const std::string& lineBreak = event.lineBreak();
    if (alarms.size() == 1) {
        const auto [begin, end] = alarms.front();
        // Zero stands for "no TRIGGER": the search starts at begin + 1, so no line found can have
        // index 0.
        std::size_t triggerLine = 0;
        bool shown = false;
        for (std::size_t i = begin + 1; i < end; ++i) {
            const ContentLine& line = event.lines()[i];
            triggerLine = line.name == "TRIGGER" ? i : triggerLine;
            shown = shown ||
                    (line.name == "ACTION" && (line.value == "DISPLAY" || line.value == "AUDIO"));
        }
        if (shown && triggerLine != 0) {
            const ContentLine& old = event.lines()[triggerLine];
            // Compared as text, so -PT60M is rewritten as -PT1H. RELATED could count from the
            // event's end, and VALUE could announce a fixed time, so neither may stay on a trigger
            // relative to the start.
            if (old.value != trigger || !ParameterOf(old, "RELATED").empty()) {
                const std::string params = ParamsWithout(old, {"RELATED", "VALUE"});
                event.replace(triggerLine, MakeLine("TRIGGER", params, trigger, lineBreak));
                outcome.alarms = true;
            }
            return;
        }
    }
    const ContentLine* summary = event.first("SUMMARY");
    event.removeChildren("VALARM");
    // Reached when there is no alarm, more than one, or a single one that is not shown or has no
    // trigger. One DISPLAY alarm takes their place; RFC 5545 requires a DESCRIPTION in it.
    event.addChild(
        {MakeLine("BEGIN", "", "VALARM", lineBreak), MakeLine("ACTION", "", "DISPLAY", lineBreak),
         MakeLine("DESCRIPTION", "", summary != nullptr ? summary->value : EscapedText("予定"),
                  lineBreak),
         MakeLine("TRIGGER", "", trigger, lineBreak), MakeLine("END", "", "VALARM", lineBreak)});
    outcome.alarms = true;
}

// Must run after the steps that can set timesChanged. The time is written in UTC form, so a nowUtc
// of 86400 reads 19700102T000000Z.
void Stamp(EventLines& event, std::int64_t nowUtc, EditOutcome& outcome) {
    const icaltimetype now = icaltime_from_timet_with_zone(static_cast<time_t>(nowUtc), 0,
                                                           icaltimezone_get_utc_timezone());
    const std::string stamp = Owned(icaltime_as_ical_string_r(now));
    const std::string& lineBreak = event.lineBreak();
    event.set(MakeLine("DTSTAMP", "", stamp, lineBreak));
    event.set(MakeLine("LAST-MODIFIED", "", stamp, lineBreak));
    outcome.properties.insert({"DTSTAMP", "LAST-MODIFIED"});
    if (outcome.timesChanged) {
        const ContentLine* old = event.first("SEQUENCE");
        // A missing SEQUENCE, or one that does not begin with a number, counts as 0, so the first
        // change of times writes 1.
        const long sequence = old != nullptr ? std::strtol(old->value.c_str(), nullptr, 10) : 0;
        event.set(MakeLine("SEQUENCE", old != nullptr ? old->params : "",
                           std::to_string(sequence + 1), lineBreak));
        outcome.properties.insert("SEQUENCE");
    }
}

} // namespace tavrene
