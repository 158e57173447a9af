#include "ical/SeriesInstances.h"

#include <strings.h>

namespace tavrene {

namespace {

// Far more steps than a minutely rule takes in a year: a rule that needs more to reach the
// time is not taken to make it.
constexpr int kMaxRuleSteps = 1'000'000;

std::vector<std::string> Values(const std::string& value) {
    std::vector<std::string> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        values.push_back(value.substr(start, comma - start));
        if (comma == std::string::npos) {
            return values;
        }
        start = comma + 1;
    }
}

// Whether a line's values, read in the form of like, hold time.
bool LineHolds(const ContentLine& line, const ItemTime& time, const ItemTime& like,
               ItemZones& zones) {
    for (const std::string& value : Values(line.value)) {
        const std::optional<ItemTime> read = ReadItemTime(value, ParameterOf(line, "TZID"));
        const std::optional<ItemTime> seen = read ? zones.inFormOf(*read, like) : std::nullopt;
        if (seen && SameTime(*seen, time)) {
            return true;
        }
    }
    return false;
}

bool RuleMakes(const std::string& rule, const ItemTime& start, const ItemTime& time,
               ItemZones& zones) {
    const icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.c_str());
    if (recurrence.freq == ICAL_NO_RECURRENCE) {
        return false;
    }
    icalrecur_iterator* iterator = icalrecur_iterator_new(recurrence, zones.icalTime(start));
    if (iterator == nullptr) {
        return false;
    }
    const std::int64_t wanted = WallOf(time);
    bool found = false;
    for (int step = 0; step < kMaxRuleSteps; ++step) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next)) {
            break;
        }
        ItemTime made = start;
        made.year = next.year;
        made.month = next.month;
        made.day = next.day;
        made.hour = start.date ? 0 : next.hour;
        made.minute = start.date ? 0 : next.minute;
        made.second = start.date ? 0 : next.second;
        if (WallOf(made) >= wanted) {
            found = WallOf(made) == wanted;
            break;
        }
    }
    icalrecur_iterator_free(iterator);
    return found;
}

std::string Joined(const std::vector<std::string>& values) {
    std::string joined;
    for (const std::string& value : values) {
        joined += (joined.empty() ? "" : ",") + value;
    }
    return joined;
}

void MoveUntil(EventLines& master, const ItemTime& oldStart, const ItemTime& newStart,
               ItemZones& zones, EditOutcome& outcome) {
    for (std::size_t index : master.own("RRULE")) {
        const ContentLine& line = master.lines()[index];
        std::size_t at = 0;
        while (at < line.value.size() && strncasecmp(line.value.c_str() + at, "UNTIL=", 6) != 0) {
            const std::size_t semicolon = line.value.find(';', at);
            at = semicolon == std::string::npos ? line.value.size() : semicolon + 1;
        }
        if (at >= line.value.size()) {
            continue;
        }
        const std::size_t valueAt = at + 6;
        const std::size_t valueEnd = std::min(line.value.find(';', valueAt), line.value.size());
        const std::optional<ItemTime> until =
            ReadItemTime(line.value.substr(valueAt, valueEnd - valueAt), "");
        std::optional<ItemTime> moved =
            until ? MovedInstance(*until, oldStart, newStart, zones) : std::nullopt;
        ItemTime form; // a date with a date start, floating with a floating one, else UTC
        form.date = newStart.date;
        form.utc = !newStart.date && (newStart.utc || !newStart.zone.empty());
        moved = moved ? zones.inFormOf(*moved, form) : std::nullopt;
        if (!moved) {
            outcome.verdict = {ItemRefusal::BrokenProperty, "UNTIL cannot be moved"};
            return;
        }
        std::string value = line.value;
        value.replace(valueAt, valueEnd - valueAt, ValueText(*moved));
        if (value != line.value) {
            master.replace(index, MakeLine("RRULE", line.params, value, master.lineBreak()));
            outcome.properties.insert("RRULE");
        }
    }
}

} // namespace

bool IsInstanceOf(const EventLines& master, const ItemTime& time, ItemZones& zones) {
    const ContentLine* startLine = master.first("DTSTART");
    const std::optional<ItemTime> start =
        startLine != nullptr ? ReadItemTime(startLine->value, ParameterOf(*startLine, "TZID"))
                             : std::nullopt;
    if (!start) {
        return false;
    }
    for (std::size_t index : master.own("EXDATE")) {
        if (LineHolds(master.lines()[index], time, *start, zones)) {
            return false;
        }
    }
    if (SameTime(time, *start)) {
        return true;
    }
    for (std::size_t index : master.own("RDATE")) {
        if (LineHolds(master.lines()[index], time, *start, zones)) {
            return true;
        }
    }
    for (std::size_t index : master.own("RRULE")) {
        if (RuleMakes(master.lines()[index].value, *start, time, zones)) {
            return true;
        }
    }
    return false;
}

std::optional<ItemTime> MovedInstance(const ItemTime& instance, const ItemTime& oldStart,
                                      const ItemTime& newStart, ItemZones& zones) {
    const std::optional<ItemTime> seen = zones.inFormOf(instance, oldStart);
    if (!seen) {
        return std::nullopt;
    }
    return MovedBy(newStart, WallOf(*seen) - WallOf(oldStart));
}

void MoveInstances(EventLines& master, const ItemTime& oldStart, const ItemTime& newStart,
                   ItemZones& zones, EditOutcome& outcome) {
    for (const char* name : {"EXDATE", "RDATE"}) {
        for (std::size_t index : master.own(name)) {
            const ContentLine& line = master.lines()[index];
            if (!ParameterOf(line, "VALUE").empty() && ParameterOf(line, "VALUE") != "DATE" &&
                ParameterOf(line, "VALUE") != "DATE-TIME") {
                outcome.verdict = {ItemRefusal::BadEdit, "an RDATE of periods cannot be moved"};
                return;
            }
            std::vector<std::string> moved;
            for (const std::string& value : Values(line.value)) {
                const std::optional<ItemTime> read = ReadItemTime(value, ParameterOf(line, "TZID"));
                const std::optional<ItemTime> to =
                    read ? MovedInstance(*read, oldStart, newStart, zones) : std::nullopt;
                if (!to) {
                    outcome.verdict = {ItemRefusal::BrokenProperty,
                                       std::string(name) + " cannot be moved: " + value};
                    return;
                }
                moved.push_back(ValueText(*to));
            }
            const std::string params =
                ParamsWithout(line, {"TZID", "VALUE"}) + TimeParams(newStart);
            ContentLine movedLine = MakeLine(name, params, Joined(moved), master.lineBreak());
            if (movedLine.params != line.params || movedLine.value != line.value) {
                master.replace(index, std::move(movedLine));
                outcome.properties.insert(name);
            }
        }
    }
    MoveUntil(master, oldStart, newStart, zones, outcome);
}

} // namespace tavrene
