#pragma once
// The generated moment tables and the one rule that turns their moments into JST days. For the
// model's own sources and its tests: only they see the generated headers.

#include "calendar/AlmanacMoments.h"
#include "calendar/DayNumber.h"
#include "calendar/LunisolarMoments.h"

#include <cstddef>
#include <cstdint>

namespace tavrene {

inline constexpr int kMinutesPerDay = 1440;
inline constexpr int kMomentEpochDay = DayNumber(1970, 1, 1);

// The JST day number holding a moment of the tables: a moment belongs to the day it falls in,
// whatever its minute.
constexpr int JstDayOfMinute(std::int32_t minutes) {
    const int whole = minutes / kMinutesPerDay;
    return kMomentEpochDay + (minutes % kMinutesPerDay < 0 ? whole - 1 : whole);
}

// The moment a JST day starts, in the tables' minutes.
constexpr std::int32_t FirstMinuteOfDay(int dayNumber) {
    return (dayNumber - kMomentEpochDay) * kMinutesPerDay;
}

// The minute within its JST day, 0..1439.
constexpr int MinuteOfDay(std::int32_t minutes) {
    return minutes - FirstMinuteOfDay(JstDayOfMinute(minutes));
}

inline constexpr std::int64_t kSecondsPerDay = 86400;

// The same rule for the moments held to the second.
constexpr int JstDayOfSecond(std::int64_t seconds) {
    const auto whole = static_cast<int>(seconds / kSecondsPerDay);
    return kMomentEpochDay + (seconds % kSecondsPerDay < 0 ? whole - 1 : whole);
}

constexpr std::int64_t FirstSecondOfDay(int dayNumber) {
    return static_cast<std::int64_t>(dayNumber - kMomentEpochDay) * kSecondsPerDay;
}

// The 二十四節気 index (the sun's longitude / 15 degrees) of an entry of kSolarTermMinutes.
constexpr int SolarTermIndexOfEntry(std::size_t entry) {
    return static_cast<int>((kFirstSolarTermDegrees / 15 + entry) % 24);
}

static_assert(JstDayOfMinute(-1) == kMomentEpochDay - 1 && JstDayOfMinute(1439) == kMomentEpochDay);
static_assert(MinuteOfDay(-1) == 1439 && MinuteOfDay(kMinutesPerDay + 5) == 5);
static_assert(JstDayOfSecond(-1) == kMomentEpochDay - 1 &&
              JstDayOfSecond(86399) == kMomentEpochDay);

} // namespace tavrene
