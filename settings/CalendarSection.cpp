/*
 * Converts the list of calendars to and from numbered keys in one section of the settings text.
 * Reading takes the entries from 1 up to Count and drops those it cannot use, while writing
 * renumbers the storable ones without gaps and then clears the higher numbers. The same path and
 * name checks guard both directions, so a value that reading would refuse is not written. All
 * access goes through the IniText functions, and the only state is the text the caller passes in.
 */
#include "settings/CalendarSection.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

namespace tavrene {
namespace {

constexpr std::string_view kSection = "Calendars";

// Numbers start at 1, so the second calendar's path is under Path2.
std::string Key(std::string_view stem, std::size_t number) {
    return std::string(stem) + std::to_string(number);
}

bool ValidUtf8(std::string_view text) {
    // Qt's decoder marks what it cannot decode with U+FFFD; text that holds U+FFFD itself
    // encodes back to the same bytes, so only a real fault changes them.
    const QString decoded = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // A lone byte FF, for example, decodes to U+FFFD and encodes back as EF BF BD, which differs
    // from the input and so fails.
    const QByteArray back = decoded.toUtf8();
    return std::string_view(back.constData(), std::size_t(back.size())) == text;
}

// The count of entries to read: a whole number, negative as none, clamped to the limit.
std::size_t EntryCount(const std::optional<std::string>& value) {
    if (!value)
        return 0;
    long long count = 0;
    const char* end = value->data() + value->size();
    const auto [stop, error] = std::from_chars(value->data(), end, count);
    // On overflow from_chars leaves count at 0, so without this case an enormous Count would read
    // as no calendars. A negative one that overflows falls through to the next test and gives 0.
    if (error == std::errc::result_out_of_range && !value->starts_with('-'))
        return kMaxCalendarSources;
    // The whole value has to be a number: "3x" stops before the end and counts as 0.
    if (error != std::errc{} || stop != end || count <= 0)
        return 0;
    return std::min<std::size_t>(std::size_t(count), kMaxCalendarSources);
}

bool HasControlCharacter(std::string_view text) {
    // The cast matters where char is signed: bytes of 0x80 and above, as in Japanese names, would
    // be negative there and pass for control characters.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::optional<std::uint32_t> ParsedColor(const std::optional<std::string>& value) {
    // Once the length is fixed at 7, six digits remain, which cannot overflow 32 bits. A wrong
    // digit, as in "#12G456", stops the parse early and is refused below.
    if (!value || value->size() != 7 || value->front() != '#')
        return std::nullopt;
    std::uint32_t rgb = 0;
    const char* end = value->data() + value->size();
    const auto [stop, error] = std::from_chars(value->data() + 1, end, rgb, 16);
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    return rgb;
}

std::string ColorText(std::uint32_t rgb) {
    // Holds '#', six digits and the terminating zero. The mask keeps a larger number from needing
    // more digits: 0x1E90FF gives "#1E90FF".
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", unsigned(rgb & 0xFFFFFFu));
    return text;
}

// An optional key: written when it has a value, removed when not.
void SetOrRemove(IniText& text, const std::string& key, const std::optional<std::string>& value) {
    // A cleared value has to lose its line, or the old one would come back at the next read.
    if (value)
        SetIniValue(text, kSection, key, *value);
    else
        RemoveIniEntries(text, kSection, key);
}

} // namespace

bool StorableCalendarName(std::string_view name) {
    // The test for empty comes first because front() and back() need at least one character.
    if (name.empty() || name.front() == ' ' || name.back() == ' ' || HasControlCharacter(name))
        return false;
    return ValidUtf8(name);
}

bool StorableCalendarPath(std::string_view path) {
    if (!path.starts_with('/'))
        return false;
    // The leading '/' already rules out an empty path and a blank at the start, so only the end is
    // left to check.
    if (HasControlCharacter(path) || path.back() == ' ')
        return false;
    return ValidUtf8(path);
}

std::vector<CalendarSource> ReadCalendarSection(const IniText& text) {
    std::vector<CalendarSource> sources;
    const std::size_t count = EntryCount(FindIniValue(text, kSection, "Count"));
    for (std::size_t number = 1; number <= count; ++number) {
        const std::optional<std::string> path = FindIniValue(text, kSection, Key("Path", number));
        // A skipped entry does not end the list: with Count=3 and no Path2, entries 1 and 3 are
        // read.
        if (!path || !StorableCalendarPath(*path))
            continue;
        // The first entry with a path wins, along with its own flags and name. Paths are compared
        // as plain text, so "/a" and "/a/" are two calendars.
        const auto same = [&path](const CalendarSource& s) { return s.path == *path; };
        if (std::any_of(sources.begin(), sources.end(), same))
            continue;
        const std::optional<std::string> shown = FindIniValue(text, kSection, Key("Shown", number));
        const std::optional<std::string> discover =
            FindIniValue(text, kSection, Key("Discover", number));
        const std::optional<std::string> name = FindIniValue(text, kSection, Key("Name", number));
        const std::optional<std::string> readOnly =
            FindIniValue(text, kSection, Key("ReadOnly", number));
        // The values follow the order of the fields in CalendarSource, so a field moved or
        // inserted there must be moved here too. A ReadOnly value other than 0 or 1 stays unset,
        // which leaves the decision to the calendar's kind.
        sources.push_back({*path, std::uint8_t(shown && *shown == "0" ? 0 : 1),
                           std::uint8_t(discover && *discover == "1" ? 1 : 0),
                           name && StorableCalendarName(*name) ? *name : std::string(),
                           ParsedColor(FindIniValue(text, kSection, Key("Color", number))),
                           readOnly && (*readOnly == "0" || *readOnly == "1")
                               ? std::optional<std::uint8_t>(*readOnly == "1" ? 1 : 0)
                               : std::nullopt});
    }
    return sources;
}

void WriteCalendarSection(IniText& text, const std::vector<CalendarSource>& calendars) {
    std::vector<CalendarSource> kept;
    for (const CalendarSource& source : calendars) {
        // Filtering comes before numbering, so that Count matches the entries written and a
        // refused path leaves no gap. Calendars past the limit are dropped.
        if (StorableCalendarPath(source.path) && kept.size() < kMaxCalendarSources)
            kept.push_back(source);
    }
    // An emptied list still goes on when a Count exists, so that it becomes 0 and the old entries
    // are removed.
    if (kept.empty() && !FindIniValue(text, kSection, "Count"))
        return;
    SetIniValue(text, kSection, "Count", std::to_string(kept.size()));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SetIniValue(text, kSection, Key("Path", i + 1), kept[i].path);
        SetIniValue(text, kSection, Key("Shown", i + 1), kept[i].shown != 0 ? "1" : "0");
        const CalendarSource& source = kept[i];
        // Written only when on, since a missing key already reads as off.
        SetOrRemove(text, Key("Discover", i + 1),
                    source.discover != 0 ? std::optional<std::string>("1") : std::nullopt);
        SetOrRemove(text, Key("Name", i + 1),
                    StorableCalendarName(source.name) ? std::optional(source.name) : std::nullopt);
        SetOrRemove(text, Key("Color", i + 1),
                    source.color ? std::optional(ColorText(*source.color)) : std::nullopt);
        SetOrRemove(text, Key("ReadOnly", i + 1),
                    source.readOnly ? std::optional(std::string(*source.readOnly != 0 ? "1" : "0"))
                                    : std::nullopt);
    }
    // Entries beyond the new count, left by a longer list, would come back if Count grew.
    for (std::size_t stale = kept.size() + 1; stale <= kMaxCalendarSources; ++stale) {
        // The loop runs to the fixed limit and not to the previous Count, so leftovers above that
        // go as well: with two calendars kept, numbers 3 to 256 are cleared.
        RemoveIniEntries(text, kSection, Key("Path", stale));
        for (const std::string_view stem : {"Shown", "Discover", "Name", "Color", "ReadOnly"})
            RemoveIniEntries(text, kSection, Key(stem, stale));
    }
}

} // namespace tavrene
