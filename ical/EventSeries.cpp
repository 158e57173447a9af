#include "ical/EventSeries.h"

#include <chrono>

namespace tavrene {

std::int64_t WallSeconds(const icaltimetype& time) {
    using namespace std::chrono;
    const sys_days day =
        year{time.year} / static_cast<unsigned>(time.month) / static_cast<unsigned>(time.day);
    const std::int64_t seconds =
        time.is_date ? 0 : time.hour * 3600 + time.minute * 60 + time.second;
    return static_cast<std::int64_t>(day.time_since_epoch().count()) * 86400 + seconds;
}

icaltimetype TimeOfWallSeconds(std::int64_t seconds, bool asDate) {
    using namespace std::chrono;
    std::int64_t dayCount = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --dayCount;
    }
    const year_month_day date{sys_days{days{dayCount}}};
    icaltimetype time = asDate ? icaltime_null_date() : icaltime_null_time();
    time.year = static_cast<int>(date.year());
    time.month = static_cast<int>(static_cast<unsigned>(date.month()));
    time.day = static_cast<int>(static_cast<unsigned>(date.day()));
    if (!asDate) {
        time.hour = static_cast<int>(rest / 3600);
        time.minute = static_cast<int>(rest / 60 % 60);
        time.second = static_cast<int>(rest % 60);
    }
    return time;
}

std::int64_t ZonedSeconds(icaltimetype time, const icaltimezone* zone) {
    time.is_date = 0;
    auto* placed = const_cast<icaltimezone*>(zone);
    const std::int64_t guess = static_cast<std::int64_t>(icaltime_as_timet_with_zone(time, placed));
    const std::int64_t wall = WallSeconds(time);
    if (zone == nullptr ||
        WallSeconds(icaltime_from_timet_with_zone(static_cast<time_t>(guess), 0, placed)) == wall) {
        return guess;
    }
    // A wall-clock time the zone skips (the hour clocks spring forward over) is read with the
    // offset in force before the change, which puts it the gap's length later: RFC 5545 reads
    // it so, and libical's recurrence iterator makes such instances that way.
    const std::int64_t dayBefore = guess - 86400;
    const std::int64_t offsetBefore =
        WallSeconds(icaltime_from_timet_with_zone(static_cast<time_t>(dayBefore), 0, placed)) -
        dayBefore;
    return wall - offsetBefore;
}

int CountedEvents(const EventSeries& series) {
    if (series.hasMaster) {
        return series.cancelled ? 0 : 1;
    }
    int count = 0;
    for (const EventOverride& instance : series.overrides) {
        count += instance.cancelled ? 0 : 1;
    }
    return count;
}

std::int64_t InstanceKey(const icaltimetype& time, const EventInstance& master) {
    if (master.kind != TimeKind::Zoned) {
        // A date-time id on an all-day series names its date.
        const std::int64_t wall = WallSeconds(time);
        return master.kind == TimeKind::Date ? wall - wall % 86400 : wall;
    }
    return ZonedSeconds(time, time.zone != nullptr ? time.zone : master.start.zone);
}

} // namespace tavrene
