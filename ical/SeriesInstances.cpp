/*
 * Decides whether a time belongs to a repeating series, and rewrites the lines that name its
 * instances when the start moves. The membership test reads DTSTART, then tries EXDATE, the start
 * itself, RDATE and RRULE in that order. The move rewrites EXDATE and RDATE first and RRULE after
 * them; the first value or rule part that cannot follow ends it with a refusal in the outcome.
 * Apart from whole-day dates, times are brought into a start's form and compared or shifted by
 * wall-clock seconds, so a clock change inside the series does not shift its instances.
 */
#include "ical/SeriesInstances.h"

#include "ical/Occurrence.h"

#include <algorithm>
#include <cctype>

namespace tavrene {

namespace {

// Far more steps than a minutely rule takes in a year: a rule that needs more to reach the
// time is not taken to make it.
constexpr int kMaxRuleSteps = 1'000'000;

// After the last comma, npos - start serves as the length and substr takes the rest. An empty text
// gives one empty value and "a,,b" gives three, so an empty value reaches the time reader instead
// of vanishing here.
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

// Whether a line's values, read in the form of like, hold time. With wholeDays a date on a
// timed series holds every time of its day, as the calendar's reader takes an EXDATE so.
bool LineHolds(const ContentLine& line, const ItemTime& time, const ItemTime& like,
               ItemZones& zones, bool wholeDays) {
    for (const std::string& value : Values(line.value)) {
        const std::optional<ItemTime> read = ReadItemTime(value, ParameterOf(line, "TZID"));
        if (read && wholeDays && read->date && !like.date) {
            // A date of 5 March on a series starting at 09:00 holds that day's 09:00 instance,
            // since only year, month and day are compared.
            if (read->year == time.year && read->month == time.month && read->day == time.day) {
                return true;
            }
            continue;
        }
        // Comparing in the form of like lets a UTC value match a zoned time. A value that cannot
        // be read or converted holds nothing, and the next one is tried.
        const std::optional<ItemTime> seen = read ? zones.inFormOf(*read, like) : std::nullopt;
        if (seen && SameTime(*seen, time)) {
            return true;
        }
    }
    return false;
}

// The days the start's date moved, each date in its own zone.
std::int64_t DaysMoved(const ItemTime& oldStart, const ItemTime& newStart) {
    // Counts midnights, not spans of 24 hours: from 23:00 on the 4th to 01:00 on the 5th is 1,
    // though only two hours passed.
    return DayOfWallSecond(WallOf(newStart)) - DayOfWallSecond(WallOf(oldStart));
}

// Walks the rule from the start. Instances come in ascending order, so the first one at or after
// the wanted time decides: with a daily 09:00 rule and 10:00 on the 3rd wanted, the walk ends at
// 09:00 on the 4th with false. A rule ended by COUNT or UNTIL gives a null time, also false. time
// must already be in the start's form, as only wall-clock seconds are compared.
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
        // Starting from a copy of start gives the instance the same zone and form, so both sides
        // of the comparison are measured alike.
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

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        pieces.push_back(text.substr(start, found - start));
        if (found == std::string::npos) {
            return pieces;
        }
        start = found + 1;
    }
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Plain weekdays (no ordinals) moved by days; empty when one is not plain.
std::string ShiftedWeekdays(const std::string& list, std::int64_t days) {
    static const std::vector<std::string> kWeekdays = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    std::string shifted;
    for (const std::string& day : Split(Upper(list), ',')) {
        // An ordinal such as 2MO is not in the table, nor is the empty piece of an empty list;
        // both give the empty result that MovedRule refuses.
        const auto found = std::find(kWeekdays.begin(), kWeekdays.end(), day);
        if (found == kWeekdays.end()) {
            return {};
        }
        // days % 7 can be negative, so 7 is added before the last remainder: MO moved by -8 days
        // is (0 - 1 + 7) % 7 = 6, SU.
        const std::int64_t index = ((found - kWeekdays.begin()) + days % 7 + 7) % 7;
        shifted += (shifted.empty() ? "" : ",") + kWeekdays[std::size_t(index)];
    }
    return shifted;
}

// The RRULE's UNTIL moved with the series; the weekdays of a daily or weekly rule moved by
// the days the start moved. Other parts that name days, months or times of day cannot follow a
// start that leaves them: refused.
std::optional<std::string> MovedRule(const std::string& rule, const ItemTime& oldStart,
                                     const ItemTime& newStart, ItemZones& zones,
                                     std::string& refusal) {
    const std::int64_t days = DaysMoved(oldStart, newStart);
    // What remains after taking off the whole days is the time of day, 34200 for 09:30. A move by
    // whole days leaves this false, and BYHOUR, BYMINUTE and BYSECOND may stay.
    const bool newTime = WallOf(newStart) - DayOfWallSecond(WallOf(newStart)) * kSecondsPerDay !=
                         WallOf(oldStart) - DayOfWallSecond(WallOf(oldStart)) * kSecondsPerDay;
    // FREQ gets a pass of its own because parts may stand in any order, and a BYDAY before it
    // already needs the frequency.
    std::string frequency;
    for (const std::string& part : Split(rule, ';')) {
        if (Upper(part).starts_with("FREQ=")) {
            frequency = Upper(part.substr(5));
        }
    }
    std::vector<std::string> parts = Split(rule, ';');
    for (std::string& part : parts) {
        const std::size_t equals = part.find('=');
        const std::string name = Upper(part.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : part.substr(equals + 1);
        if (name == "UNTIL") {
            const std::optional<ItemTime> until = ReadItemTime(value, "");
            std::optional<ItemTime> moved =
                until ? MovedInstance(*until, oldStart, newStart, zones) : std::nullopt;
            ItemTime form; // a date with a date start, floating with a floating one, else UTC
            form.date = newStart.date;
            form.utc = !newStart.date && (newStart.utc || !newStart.zone.empty());
            // The moved time is in the new start's form; a zoned one has to become UTC, as an
            // UNTIL part has no place for a TZID.
            moved = moved ? zones.inFormOf(*moved, form) : std::nullopt;
            if (!moved) {
                refusal = "UNTIL cannot be moved";
                return std::nullopt;
            }
            part = part.substr(0, equals + 1) + ValueText(*moved);
        } else if (name == "BYDAY" && days != 0) {
            // A start moved from Monday to Wednesday turns MO,WE into WE,FR. A monthly or yearly
            // rule is refused even with plain weekdays, and even for a move of exactly seven days.
            const std::string shifted = ShiftedWeekdays(value, days);
            if (shifted.empty() || (frequency != "WEEKLY" && frequency != "DAILY")) {
                refusal = "the rule's BYDAY cannot follow the start";
                return std::nullopt;
            }
            part = part.substr(0, equals + 1) + shifted;
        } else if ((days != 0 && (name == "BYMONTHDAY" || name == "BYYEARDAY" ||
                                  name == "BYWEEKNO" || name == "BYSETPOS" ||
                                  (name == "BYMONTH" && newStart.month != oldStart.month))) ||
                   (newTime && (name == "BYHOUR" || name == "BYMINUTE" || name == "BYSECOND"))) {
            // From 10 to 12 March, BYMONTH=3 is kept because the month is the same, while
            // BYMONTHDAY=10 is refused.
            refusal = "the rule's " + name + " cannot follow the start";
            return std::nullopt;
        }
    }
    std::string moved;
    for (const std::string& part : parts) {
        moved += (moved.empty() ? "" : ";") + part;
    }
    return moved;
}

void MoveRules(EventLines& master, const ItemTime& oldStart, const ItemTime& newStart,
               ItemZones& zones, EditOutcome& outcome) {
    for (std::size_t index : master.own("RRULE")) {
        const ContentLine& line = master.lines()[index];
        std::string refusal;
        const std::optional<std::string> moved =
            MovedRule(line.value, oldStart, newStart, zones, refusal);
        if (!moved) {
            outcome.verdict = {ItemRefusal::BadEdit, refusal};
            return;
        }
        // A rule that comes out the same is neither replaced nor listed among the changed
        // properties.
        if (*moved != line.value) {
            master.replace(index, MakeLine("RRULE", line.params, *moved, master.lineBreak()));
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
    // EXDATEs are tested before anything can answer true, so they also remove the start itself and
    // RDATEs.
    for (std::size_t index : master.own("EXDATE")) {
        if (LineHolds(master.lines()[index], time, *start, zones, true)) {
            return false;
        }
    }
    if (SameTime(time, *start)) {
        return true;
    }
    for (std::size_t index : master.own("RDATE")) {
        if (LineHolds(master.lines()[index], time, *start, zones, false)) {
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

// With an old start of 09:00 on the 1st, the instance at 09:00 on the 8th lies 604800 wall-clock
// seconds on; a new start of 10:30 on the 2nd puts it at 10:30 on the 9th. nullopt when the
// instance has no equivalent in the old start's form.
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
            // Dates on a timed series stay dates (a whole day), moved by the start's days.
            const bool dates = ParameterOf(line, "VALUE") == "DATE" && !newStart.date;
            std::vector<std::string> moved;
            for (const std::string& value : Values(line.value)) {
                const std::optional<ItemTime> read = ReadItemTime(value, ParameterOf(line, "TZID"));
                const std::optional<ItemTime> to =
                    !read   ? std::nullopt
                    : dates ? MovedBy(*read, DaysMoved(oldStart, newStart) * kSecondsPerDay)
                            : MovedInstance(*read, oldStart, newStart, zones);
                // One value that cannot follow refuses the whole move. Leaving out an EXDATE would
                // bring a removed instance back.
                if (!to) {
                    outcome.verdict = {ItemRefusal::BrokenProperty,
                                       std::string(name) + " cannot be moved: " + value};
                    return;
                }
                moved.push_back(ValueText(*to));
            }
            // Moved values are written in the new start's form, so the old TZID and VALUE would
            // misdescribe them and give way to the new start's parameters.
            const std::string params =
                dates ? line.params : ParamsWithout(line, {"TZID", "VALUE"}) + TimeParams(newStart);
            ContentLine movedLine = MakeLine(name, params, Joined(moved), master.lineBreak());
            if (movedLine.params != line.params || movedLine.value != line.value) {
                master.replace(index, std::move(movedLine));
                outcome.properties.insert(name);
            }
        }
    }
    // Reached only when each EXDATE and RDATE could follow; a refusal above leaves the rules
    // untouched.
    MoveRules(master, oldStart, newStart, zones, outcome);
}

} // namespace tavrene
