#pragma once
// The moments the user's alarms fire: each shown VALARM of each occurrence (overrides with
// their own), each repetition. Plain data for the reminder service.

#include "ical/CalendarOccurrences.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrene {

struct AlarmMoment {
    std::int64_t utc = 0; // when it fires
    std::uint32_t calendar = 0;
    std::string uid;
    // The occurrence it belongs to: its start on the series's axis as the series gives it (an
    // override keeps the start it replaces), so a moved override is the same occurrence.
    std::int64_t occurrence = 0;
    int alarm = 0; // the VALARM's place in its event
    int repetition = 0;
    std::int64_t startUtc = 0;
    std::int64_t startWall = 0; // local wall-clock seconds (Occurrence's convention)
    bool allDay = false;
    std::string summary; // UTF-8, as written
    std::string location;
};

// The moments in (fromUtc, toUtc], sorted by time, then calendar, UID, occurrence and alarm.
std::vector<AlarmMoment> AlarmMomentsBetween(const std::vector<UserCalendar>& calendars,
                                             std::int64_t fromUtc, std::int64_t toUtc,
                                             const ExpansionLimits& limits = {});

} // namespace tavrene
