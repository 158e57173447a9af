#include "ical/ZoneSet.h"

#include <cstring>

namespace tavrene {

namespace {

constexpr int kMaxObservanceDates = 1000;

bool IsPlausibleObservance(icalcomponent* observance) {
    const icaltimetype start = icalcomponent_get_dtstart(observance);
    if (icaltime_is_null_time(start) || start.year < 1600 || start.year > 2600) {
        return false;
    }
    for (icalproperty* p = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(observance, ICAL_RRULE_PROPERTY)) {
        if (icalproperty_get_rrule(p).freq != ICAL_YEARLY_RECURRENCE) {
            return false;
        }
    }
    return icalcomponent_count_properties(observance, ICAL_RDATE_PROPERTY) <= kMaxObservanceDates;
}

// Whether a name can only be a zone's name: libical looks a name it does not list up as a file
// under the zone directory, and "../" would reach any file.
bool IsZoneName(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos;
}

icaltimezone* BuiltinZone(const std::string& name) {
    if (!IsZoneName(name)) {
        return nullptr;
    }
    if (name == "UTC" || name == "Etc/UTC" || name == "GMT") {
        return icaltimezone_get_utc_timezone();
    }
    return icaltimezone_get_builtin_timezone(name.c_str());
}

// A zone the system database knows by the TZID: its own name, a Windows name, or the name after
// a prefix that libical and others put before it ("/freeassociation.sourceforge.net/Tzfile/",
// "/mozilla.org/20070129_1/").
icaltimezone* DatabaseZone(const std::string& tzid, const WindowsZoneMap& windowsZones) {
    if (icaltimezone* zone = BuiltinZone(tzid)) {
        return zone;
    }
    if (windowsZones) {
        if (icaltimezone* zone = BuiltinZone(windowsZones(tzid))) {
            return zone;
        }
    }
    if (tzid.empty() || tzid.front() != '/') {
        return nullptr;
    }
    for (std::size_t slash = tzid.find('/', 1); slash != std::string::npos;
         slash = tzid.find('/', slash + 1)) {
        if (icaltimezone* zone = BuiltinZone(tzid.substr(slash + 1))) {
            return zone;
        }
    }
    return nullptr;
}

} // namespace

bool IsPlausibleTimezone(icalcomponent* vtimezone) {
    int observances = 0;
    for (icalcomponent* c = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT);
         c != nullptr; c = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT) {
            continue;
        }
        if (!IsPlausibleObservance(c)) {
            return false;
        }
        ++observances;
    }
    return observances > 0 && observances <= kMaxObservanceDates;
}

ZoneSet::~ZoneSet() {
    for (icaltimezone* zone : owned_) {
        icaltimezone_free(zone, 1);
    }
}

icaltimezone* ZoneSet::fromFile(const std::string& tzid, icalcomponent* calendar) {
    // An iterator of our own: the caller may be walking the calendar's components with libical's
    // built-in one.
    for (icalcompiter it = icalcomponent_begin_component(calendar, ICAL_VTIMEZONE_COMPONENT);
         icalcompiter_deref(&it) != nullptr; icalcompiter_next(&it)) {
        icalcomponent* c = icalcompiter_deref(&it);
        icalproperty* id = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY);
        const char* value = id != nullptr ? icalproperty_get_tzid(id) : nullptr;
        if (value == nullptr || tzid != value || !IsPlausibleTimezone(c)) {
            continue;
        }
        char* text = icalcomponent_as_ical_string_r(c);
        if (text == nullptr) {
            return nullptr;
        }
        std::string key(text);
        icalmemory_free_buffer(text);
        if (const auto it = byText_.find(key); it != byText_.end()) {
            return it->second;
        }
        icaltimezone* zone = icaltimezone_new();
        if (zone == nullptr) {
            return nullptr;
        }
        if (icaltimezone_set_component(zone, icalcomponent_new_clone(c)) == 0) {
            icaltimezone_free(zone, 1);
            return nullptr;
        }
        owned_.push_back(zone);
        byText_.emplace(std::move(key), zone);
        return zone;
    }
    return nullptr;
}

icaltimezone* ZoneSet::resolve(const std::string& tzid, icalcomponent* calendar,
                               const WindowsZoneMap& windowsZones) {
    // The database holds every year of a zone; a file's VTIMEZONE often only those near the
    // time it was written, and older events would be read with the wrong offset.
    if (icaltimezone* zone = DatabaseZone(tzid, windowsZones)) {
        return zone;
    }
    return fromFile(tzid, calendar);
}

} // namespace tavrene
