/*
 * Puts the value of an iCalendar recurrence rule into Japanese words, or hands the rule back as
 * written when the words would not tell all of it. RepeatWords trims the text, ReadParts cuts it
 * into an upper-case map of keys and values, and WordsOf checks which parts may stand together and
 * appends the words of each. The helpers return nothing for input they cannot express, and WordsOf
 * passes that on, so a rule is worded whole or not at all.
 */
#include "events/RepeatWords.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <vector>

namespace tavrene {

namespace {

using Parts = std::map<std::string, std::string, std::less<>>;

// Gives at least one piece, an empty one for empty text or after a trailing separator, so
// "FREQ=DAILY;" ends in an empty part that ReadParts refuses. The pieces are views into text,
// which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (true) {
        const std::size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(at + 1);
    }
}

// Changes ASCII letters only, whatever the locale; other bytes pass through as they are.
std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : char(c); });
    return upper;
}

// "KEY=VALUE;…" with each key once; nothing when it is not that.
std::optional<Parts> ReadParts(std::string_view rule) {
    Parts parts;
    for (const std::string_view part : Split(rule, ';')) {
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos || equals == 0 || equals + 1 == part.size()) {
            return std::nullopt;
        }
        // emplace does not insert a key already there, so a repeated key refuses the rule, also
        // when the two differ only in case.
        if (!parts.emplace(Upper(part.substr(0, equals)), Upper(part.substr(equals + 1))).second) {
            return std::nullopt;
        }
    }
    return parts;
}

// A whole number in [low, high] with an optional sign; nothing otherwise.
std::optional<int> Number(std::string_view text, int low, int high) {
    // std::from_chars takes a minus sign but not a plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the parse to end at the text's end refuses "3x"; a number too large for int comes
    // back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        // The separator goes before each word but the first: "月" and "水" give "月・水".
        text += (text.empty() ? "" : "・") + word;
    }
    return text;
}

// "毎週" for one, "2 週間ごと" for more.
std::optional<std::string> FrequencyWords(const std::string& freq, int interval) {
    static const std::map<std::string, std::pair<const char*, const char*>, std::less<>> words = {
        {"SECONDLY", {"毎秒", " 秒ごと"}}, {"MINUTELY", {"毎分", " 分ごと"}},
        {"HOURLY", {"毎時", " 時間ごと"}}, {"DAILY", {"毎日", " 日ごと"}},
        {"WEEKLY", {"毎週", " 週間ごと"}}, {"MONTHLY", {"毎月", " か月ごと"}},
        {"YEARLY", {"毎年", " 年ごと"}}};
    const auto found = words.find(freq);
    if (found == words.end()) {
        return std::nullopt;
    }
    // The second form begins with a space and follows the number: WEEKLY with 2 gives "2" + "
    // 週間ごと".
    return interval == 1 ? std::string(found->second.first)
                         : std::to_string(interval) + found->second.second;
}

// "MO,WE" reads " (月・水)", "2SU" " 第 2 日曜日", "-1FR" " 最終 金曜日"; a mix of the two, or a
// numbered day where the rule's period has no weeks to count, is not put in words.
std::optional<std::string> WeekdayWords(std::string_view list, bool numbersAllowed) {
    static constexpr std::array<std::pair<std::string_view, const char*>, 7> days = {
        {{"MO", "月"},
         {"TU", "火"},
         {"WE", "水"},
         {"TH", "木"},
         {"FR", "金"},
         {"SA", "土"},
         {"SU", "日"}}};
    std::vector<std::string> plain;
    std::vector<std::string> numbered;
    for (const std::string_view item : Split(list, ',')) {
        // Also keeps item.size() - 2 below from wrapping around.
        if (item.size() < 2) {
            return std::nullopt;
        }
        const auto day = std::find_if(days.begin(), days.end(),
                                      [&](const auto& d) { return item.ends_with(d.first); });
        if (day == days.end()) {
            return std::nullopt;
        }
        const std::string_view ordinal = item.substr(0, item.size() - 2);
        if (ordinal.empty()) {
            plain.push_back(day->second);
            continue;
        }
        const std::optional<int> n = Number(ordinal, -53, 53);
        // Zero is refused, as weeks are counted from 1 at the start or from -1 at the end.
        if (!numbersAllowed || !n || *n == 0) {
            return std::nullopt;
        }
        const std::string name = std::string(day->second) + "曜日";
        // "-1FR" gives "最終 金曜日", "-2FR" "最後から 2 番目の 金曜日" and "2SU" "第 2 日曜日".
        numbered.push_back(*n == -1 ? "最終 " + name
                           : *n < 0 ? "最後から " + std::to_string(-*n) + " 番目の " + name
                                    : "第 " + std::to_string(*n) + " " + name);
    }
    if (!plain.empty() && !numbered.empty()) {
        return std::nullopt;
    }
    // Split gives at least one item and a mix was refused above, so exactly one of the two lists
    // is filled here.
    return plain.empty() ? " " + Joined(numbered) : " (" + Joined(plain) + ")";
}

// "1,15" reads " 1・15 日", "-1" " 末日".
std::optional<std::string> MonthDayWords(std::string_view list) {
    std::vector<std::string> days;
    bool last = false;
    for (const std::string_view item : Split(list, ',')) {
        // -1 is the only negative day with words; "-2" refuses the whole list.
        const std::optional<int> day = Number(item, -1, 31);
        if (!day || *day == 0) {
            return std::nullopt;
        }
        if (*day == -1) {
            last = true;
        } else {
            days.push_back(std::to_string(*day));
        }
    }
    // The last day is named at the end wherever it stood in the list: "-1,15" reads " 15 日・末日".
    std::string words = days.empty() ? "" : " " + Joined(days) + " 日";
    return words + (last ? (days.empty() ? " 末日" : "・末日") : "");
}

std::optional<std::string> MonthWords(std::string_view list) {
    std::vector<std::string> months;
    for (const std::string_view item : Split(list, ',')) {
        const std::optional<int> month = Number(item, 1, 12);
        if (!month) {
            return std::nullopt;
        }
        months.push_back(std::to_string(*month));
    }
    return " " + Joined(months) + " 月";
}

// "20270331" reads "2027/03/31", "20270331T090000" "2027/03/31 9:00", with " UTC" after a "Z".
std::optional<std::string> UntilWords(std::string_view until) {
    const bool utc = until.ends_with('Z');
    const std::string_view time = utc ? until.substr(0, until.size() - 1) : until;
    // Eight digits, "T" and six digits make 15 characters. A "Z" needs a time before it, so
    // "20270331Z" is refused.
    const bool timed = time.size() == 15 && time[8] == 'T';
    if (!(time.size() == 8 || timed) || (utc && !timed)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < time.size(); ++i) {
        if (i != 8 && (time[i] < '0' || time[i] > '9')) {
            return std::nullopt;
        }
    }
    std::string words = std::string(time.substr(0, 4)) + "/" + std::string(time.substr(4, 2)) +
                        "/" + std::string(time.substr(6, 2));
    if (timed) {
        // Both characters were checked to be digits, so Number has a value here; it also drops the
        // leading zero, "09" becoming 9. The seconds are left out of the words.
        const int hour = *Number(time.substr(9, 2), 0, 99);
        words += " " + std::to_string(hour) + ":" + std::string(time.substr(11, 2));
        words += utc ? " UTC" : "";
    }
    return words;
}

// The order of the words is fixed here, not taken from the rule: "FREQ=YEARLY;BYDAY=2SU;BYMONTH=3"
// gives "毎年", " 3 月" and " 第 2 日曜日". A key neither in the list nor WKST refuses the rule, since
// leaving it out would hide a condition.
std::optional<std::string> WordsOf(const Parts& parts) {
    static const std::array<std::string_view, 7> known = {
        "FREQ", "INTERVAL", "BYDAY", "BYMONTHDAY", "BYMONTH", "COUNT", "UNTIL"};
    for (const auto& [key, value] : parts) {
        // WKST only moves which days a multi-week interval counts from: the words hold without it.
        if (key != "WKST" && std::find(known.begin(), known.end(), key) == known.end()) {
            return std::nullopt;
        }
    }
    // Nothing for an absent key; otherwise a view into the map's own string, valid as long as
    // parts is.
    const auto value = [&](std::string_view key) -> std::optional<std::string_view> {
        const auto found = parts.find(key);
        return found == parts.end() ? std::nullopt : std::optional<std::string_view>(found->second);
    };
    const std::string freq(value("FREQ").value_or(""));
    // An absent INTERVAL counts as 1; "INTERVAL=0" is out of range and refuses the rule.
    const std::optional<int> interval = Number(value("INTERVAL").value_or("1"), 1, 100000);
    if (!interval) {
        return std::nullopt;
    }
    // Without a FREQ the lookup finds no entry, and the check below returns before words is
    // dereferenced.
    std::optional<std::string> words = FrequencyWords(freq, *interval);
    const bool monthly = freq == "MONTHLY";
    const bool yearly = freq == "YEARLY";
    // BYMONTH with anything but a yearly rule, or a day of the month with the days of the week,
    // narrows the rule in ways the words would hide.
    if (!words || (value("BYMONTH") && !yearly) ||
        (value("BYMONTHDAY") && (value("BYDAY") || !(monthly || yearly))) ||
        (value("COUNT") && value("UNTIL"))) {
        return std::nullopt;
    }
    if (const auto months = value("BYMONTH")) {
        const std::optional<std::string> said = MonthWords(*months);
        if (!said) {
            return std::nullopt;
        }
        *words += *said;
    }
    if (const auto days = value("BYMONTHDAY")) {
        const std::optional<std::string> said = MonthDayWords(*days);
        if (!said) {
            return std::nullopt;
        }
        *words += *said;
    }
    // BYMONTHDAY is absent here, as the two together were refused above. Numbers need a month to
    // count in, so "FREQ=WEEKLY;BYDAY=2SU" gets no words.
    if (const auto days = value("BYDAY")) {
        // A numbered day of a year without a month would count weeks of the whole year.
        const std::optional<std::string> said =
            WeekdayWords(*days, monthly || (yearly && value("BYMONTH")));
        if (!said) {
            return std::nullopt;
        }
        *words += *said;
    }
    // At most one of COUNT and UNTIL is left at this point, so the words get a single ending, such
    // as "、10 回".
    if (const auto count = value("COUNT")) {
        const std::optional<int> n = Number(*count, 1, 1000000);
        if (!n) {
            return std::nullopt;
        }
        *words += "、" + std::to_string(*n) + " 回";
    }
    if (const auto until = value("UNTIL")) {
        const std::optional<std::string> said = UntilWords(*until);
        if (!said) {
            return std::nullopt;
        }
        *words += "、" + *said + " まで";
    }
    return words;
}

} // namespace

// Expects the bare value: with a property name in front, as in "RRULE:FREQ=DAILY", the first key
// is unknown and the text comes back unchanged.
std::string RepeatWords(std::string_view rule) {
    std::string_view value = rule;
    // A line ending left on the value would otherwise become part of the last part's value and
    // make it unreadable.
    while (!value.empty() &&
           (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) {
        value.remove_suffix(1);
    }
    const std::optional<Parts> parts = ReadParts(value);
    const std::optional<std::string> words = parts ? WordsOf(*parts) : std::nullopt;
    // The fallback is the rule as passed in, with its case and trailing characters, not the
    // trimmed view.
    return words.value_or(std::string(rule));
}

} // namespace tavrene
