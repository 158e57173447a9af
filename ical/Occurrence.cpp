/*
 * Converts between UTC and local wall-clock seconds by the C library's zone rules, and gives the
 * basic order of occurrences.
 */
#include "ical/Occurrence.h"

#include <algorithm>
#include <ctime>
#include <tuple>

namespace tavrene {

std::int64_t LocalWallOf(std::int64_t utc) {
    const time_t instant = static_cast<time_t>(utc);
    struct tm local {};
    if (localtime_r(&instant, &local) == nullptr) {
        return utc;
    }
    return utc + local.tm_gmtoff;
}

std::int64_t UtcOfLocalWall(std::int64_t wall) {
    // The offsets a day before and a day after: no zone changes twice within two days.
    const std::int64_t before =
        wall - (LocalWallOf(wall - kSecondsPerDay) - (wall - kSecondsPerDay));
    const std::int64_t after =
        wall - (LocalWallOf(wall + kSecondsPerDay) - (wall + kSecondsPerDay));
    const bool beforeFits = LocalWallOf(before) == wall;
    const bool afterFits = LocalWallOf(after) == wall;
    // Both fit in a repeated hour: going from +2 to +1, wall 02:30 is 00:30 and 01:30 UTC, and the
    // first is taken. Neither fits in a skipped one, where the offset before the change is used.
    if (beforeFits && afterFits) {
        return std::min(before, after);
    }
    return afterFits ? after : before;
}

bool ShownBefore(const Occurrence& a, const Occurrence& b) {
    return std::tie(a.start, a.end, a.summary, a.calendar) <
           std::tie(b.start, b.end, b.summary, b.calendar);
}

} // namespace tavrene
