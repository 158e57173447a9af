/*
 * Turns the text of a recurrence rule into one of a few simple repeat choices, and tells whether
 * two rule texts mean the same. Both jobs go through PartsOf, which reduces a rule to a map of
 * normalised parts so that spelling, order and redundant parts do not count. RepeatOf makes a
 * choice from those parts, writes it back with RuleOf and keeps it only if SameRule finds the
 * result equal to the input, so a rule the choices cannot express gives nullopt.
 */
#include "ical/RuleChoice.h"

#include "ical/EventChanges.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>

namespace tavrene {

namespace {

constexpr std::array<std::string_view, 7> kDayNames{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// Keeps empty parts: an empty text gives one empty string, and a trailing separator adds one. A
// rule ending in ';' therefore fails in PartsOf, as its last part has no '='.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t at = std::min(text.find(separator, from), text.size());
        parts.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    return parts;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return text;
}

// The rule's parts by name; nullopt when a part is written twice or has no '='.
std::optional<std::map<std::string, std::string>> PartsOf(std::string_view value, int startDay) {
    std::map<std::string, std::string> parts;
    for (const std::string& part : Split(value, ';')) {
        const std::size_t equals = part.find('=');
        if (equals == std::string::npos) {
            return std::nullopt;
        }
        std::string name = Upper(part.substr(0, equals));
        std::string text = part.substr(equals + 1);
        if (name != "UNTIL") {
            text = Upper(text);
        }
        if (name == "BYDAY") {
            std::vector<std::string> days = Split(text, ',');
            // Sorted so that "WE,MO" and "MO,WE" compare equal.
            std::sort(days.begin(), days.end());
            text.clear();
            for (const std::string& day : days) {
                text += (text.empty() ? "" : ",") + day;
            }
        }
        if (!parts.emplace(std::move(name), std::move(text)).second) {
            return std::nullopt;
        }
    }
    // An interval of 1 is the default. Every week is then used, so where the week starts does not
    // change the days a plain weekly rule gives. The lookups with [] insert empty entries for
    // absent names, which the erase_if below removes.
    if (parts["INTERVAL"].empty() || parts["INTERVAL"] == "1") {
        parts.erase("INTERVAL");
        parts.erase("WKST");
    }
    // On a series starting on the 15th, BYMONTHDAY=15 only repeats what MONTHLY already implies. A
    // startDay of 0 turns this off.
    if (parts["FREQ"] == "MONTHLY" && startDay != 0 &&
        parts["BYMONTHDAY"] == std::to_string(startDay)) {
        parts.erase("BYMONTHDAY");
    }
    std::erase_if(parts, [](const auto& part) { return part.second.empty(); });
    return parts;
}

// A BYDAY day ("MO", "2TU", "-1FR"): its bit (0 for none) and its week (0 for none).
std::pair<unsigned, int> DayOf(std::string_view day) {
    if (day.size() < 2) {
        return {0, 0};
    }
    const std::string_view name = day.substr(day.size() - 2);
    const auto at = std::find(kDayNames.begin(), kDayNames.end(), name);
    if (at == kDayNames.end()) {
        return {0, 0};
    }
    const std::string week(day.substr(0, day.size() - 2));
    char* end = nullptr;
    const long number = week.empty() ? 0 : std::strtol(week.c_str(), &end, 10);
    if (!week.empty() && (end == nullptr || *end != '\0')) {
        return {0, 0};
    }
    return {1U << (at - kDayNames.begin()), static_cast<int>(number)};
}

} // namespace

std::optional<RepeatRule> RepeatOf(std::string_view value, int startDay) {
    const auto parts = PartsOf(value, startDay);
    if (!parts) {
        return std::nullopt;
    }
    const auto get = [&](const char* name) {
        const auto it = parts->find(name);
        return it != parts->end() ? it->second : std::string();
    };
    const std::string freq = get("FREQ");
    RepeatRule repeat;
    repeat.count = std::atoi(get("COUNT").c_str());
    repeat.until = get("UNTIL");
    unsigned days = 0;
    int week = 0;
    // Without BYDAY this sees one empty string, for which DayOf returns no bit. Only the last
    // day's week is kept, so "1MO,2TU" loses its 1 here and depends on the comparison at the end.
    for (const std::string& day : Split(get("BYDAY"), ',')) {
        const auto [bit, number] = DayOf(day);
        days |= bit;
        week = number;
    }
    if (freq == "DAILY") {
        repeat.choice = RepeatChoice::Daily;
    } else if (freq == "WEEKLY" && days == 0x1FU) {
        repeat.choice = RepeatChoice::Weekdays;
    } else if (freq == "WEEKLY") {
        repeat.choice = RepeatChoice::Weekly;
        repeat.weekdays = days;
    } else if (freq == "MONTHLY" && days != 0) {
        repeat.choice = RepeatChoice::MonthlyByWeekday;
        repeat.weekdays = days;
        repeat.weekOfMonth = week;
    } else if (freq == "MONTHLY") {
        repeat.choice = RepeatChoice::Monthly;
    } else if (freq == "YEARLY") {
        repeat.choice = RepeatChoice::Yearly;
    } else {
        return std::nullopt;
    }
    // Parts not read above, such as BYSETPOS or an INTERVAL of 2, are missing from the rewritten
    // rule, so the comparison fails instead of the part being silently lost.
    const std::string written = RuleOf(repeat);
    if (written.empty() || !SameRule(written, value, startDay)) {
        return std::nullopt;
    }
    return repeat;
}

bool SameRule(std::string_view a, std::string_view b, int startDay) {
    const auto first = PartsOf(a, startDay);
    const auto second = PartsOf(b, startDay);
    // A rule that PartsOf rejects equals nothing, not even an identical text.
    return first && second && *first == *second;
}

} // namespace tavrene
