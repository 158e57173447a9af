/*
 * Clones libical's built-in zone, renames the clone, prints it and parses that text back into
 * content lines; an unknown zone or text that does not parse gives an empty list.
 */
#include "ical/ZoneLines.h"

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

namespace tavrene {

namespace {

std::string WithBreak(const std::string& raw, const std::string& lineBreak) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Folded lines hold breaks inside too: with "\n", "A\r\n B\r\n" becomes "A\n B\n". A lone
        // CR or LF is copied as it is.
        if (raw.compare(i, 2, "\r\n") == 0) {
            out += lineBreak;
            ++i;
        } else {
            out += raw[i];
        }
    }
    return out;
}

} // namespace

std::vector<ContentLine> SystemZoneLines(const std::string& tzid, const std::string& lineBreak) {
    icaltimezone* zone = icaltimezone_get_builtin_timezone(tzid.c_str());
    icalcomponent* builtin = zone != nullptr ? icaltimezone_get_component(zone) : nullptr;
    if (builtin == nullptr) {
        return {};
    }
    // The built-in component belongs to libical and is shared, so only a copy may be renamed.
    const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> vtimezone(
        icalcomponent_new_clone(builtin), icalcomponent_free);
    icalproperty* name = icalcomponent_get_first_property(vtimezone.get(), ICAL_TZID_PROPERTY);
    if (name == nullptr) {
        return {};
    }
    icalproperty_set_tzid(name, tzid.c_str());
    const std::unique_ptr<char, decltype(&std::free)> text(
        icalcomponent_as_ical_string_r(vtimezone.get()), std::free);
    if (!text) {
        return {};
    }
    const ItemText item =
        ReadItemText("BEGIN:VCALENDAR\r\n" + std::string(text.get()) + "END:VCALENDAR\r\n");
    // Four lines are the least: the wrapper's two, dropped below, and the VTIMEZONE's own BEGIN
    // and END.
    if (!item.problem.empty() || item.lines.size() < 4) {
        return {};
    }
    std::vector<ContentLine> lines(item.lines.begin() + 1, item.lines.end() - 1);
    for (ContentLine& line : lines) {
        line.raw = WithBreak(line.raw, lineBreak);
    }
    return lines;
}

} // namespace tavrene
