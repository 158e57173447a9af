#pragma once
// One occurrence of a user's event as the page and the agenda show it: in local wall-clock time
// (the TZ zone), or on its dates for an all-day event. Plain data.

#include <cstdint>
#include <string>

namespace tavrene {

inline constexpr std::int64_t kSecondsPerDay = 86400;

struct Occurrence {
    // Local wall-clock seconds since 1970-01-01 00:00 (a local date and time counted as if it
    // were UTC); an all-day event starts and ends at midnights. end is exclusive and equals
    // start for an event without length.
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool allDay = false;
    std::uint32_t calendar = 0; // index into the calendars the occurrence was expanded from
    // Index into its calendar's EventStore::series, and the instance's original start on the
    // series's axis (AxisInstance::key): where an edit finds the event.
    std::uint32_t series = UINT32_MAX;
    std::int64_t instanceKey = 0;
    std::string summary; // UTF-8, as written
    std::string location;
};

// Days since 1970-01-01 of a wall-clock second, rounding down.
constexpr std::int64_t DayOfWallSecond(std::int64_t second) {
    return second >= 0 ? second / kSecondsPerDay
                       : -((-second + kSecondsPerDay - 1) / kSecondsPerDay);
}

// The first and last day the occurrence touches: an event ending at midnight does not touch
// the day that starts then, and one without length touches its start day.
constexpr std::int64_t FirstDayOf(const Occurrence& occurrence) {
    return DayOfWallSecond(occurrence.start);
}
constexpr std::int64_t LastDayOf(const Occurrence& occurrence) {
    return occurrence.end > occurrence.start ? DayOfWallSecond(occurrence.end - 1)
                                             : DayOfWallSecond(occurrence.start);
}

// Local wall-clock seconds of a UTC instant, in the zone TZ names.
std::int64_t LocalWallOf(std::int64_t utc);

// The UTC instant of local wall-clock seconds; a time skipped by a DST change counts as the
// same time on the clock before it, a repeated one as its first passing.
std::int64_t UtcOfLocalWall(std::int64_t wall);

// Sorted as a day's list shows them: all-day first, then by start, end and summary.
bool ShownBefore(const Occurrence& a, const Occurrence& b);

} // namespace tavrene
