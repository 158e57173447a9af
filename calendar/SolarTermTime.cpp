/*
 * Finds a day's solar term by binary search over the ascending minute table, then rounds its
 * moment with the seconds held in a parallel table.
 */
#include "calendar/SolarTermTime.h"

#include "calendar/MomentTables.h"

#include <algorithm>

namespace tavrene {

static_assert(kSolarTermSeconds.size() == kSolarTermMinutes.size());

SolarTermTime SolarTermTimeOn(int dayNumber) {
    const auto at = std::lower_bound(
        kSolarTermMinutes.begin(), kSolarTermMinutes.end(), dayNumber,
        [](std::int32_t minutes, int day) { return JstDayOfMinute(minutes) < day; });
    // The search gives the first term on or after the day, which may be a later day's.
    if (at == kSolarTermMinutes.end() || JstDayOfMinute(*at) != dayNumber) {
        return {};
    }
    const auto entry = static_cast<std::size_t>(at - kSolarTermMinutes.begin());
    // Rounding 23:59:30 up gives 1440, hence the cap.
    const int minute = MinuteOfDay(*at) + (kSolarTermSeconds[entry] >= 30 ? 1 : 0);
    return {static_cast<std::int8_t>(SolarTermIndexOfEntry(entry)),
            static_cast<std::int16_t>(std::min(minute, kMinutesPerDay - 1))};
}

} // namespace tavrene
