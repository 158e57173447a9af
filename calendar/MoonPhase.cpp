#include "calendar/MoonPhase.h"

#include "calendar/MomentTables.h"

namespace tavrene {

namespace {

constexpr std::size_t kLunationCount = kMoonPhaseSeconds.size() / kMoonPhaseCount;
constexpr std::size_t kNone = kLunationCount;
constexpr double kMeanLunationSeconds = 29.530588853 * kSecondsPerDay;
constexpr std::int64_t kNoon = kSecondsPerDay / 2;
constexpr std::int64_t kSecondsPerTenth = kSecondsPerDay / 10;

static_assert(kMoonPhaseSeconds.size() == kMoonPhaseCount * kNewMoonMinutes.size());

constexpr std::int64_t NewMoon(std::size_t lunation) {
    return kMoonPhaseSeconds[kMoonPhaseCount * lunation];
}

// The lunation holding a moment: the last new moon at or before it, kNone outside the table.
// The mean month lands within one lunation of it, as the true new moons stray from the mean by
// less than a day.
std::size_t LunationAt(std::int64_t second) {
    if (second < NewMoon(0) || second >= NewMoon(kLunationCount - 1)) {
        return kNone;
    }
    auto lunation =
        static_cast<std::size_t>(static_cast<double>(second - NewMoon(0)) / kMeanLunationSeconds);
    lunation = lunation < kLunationCount - 1 ? lunation : kLunationCount - 2;
    while (NewMoon(lunation) > second) {
        --lunation;
    }
    while (NewMoon(lunation + 1) <= second) {
        ++lunation;
    }
    return lunation;
}

} // namespace

const std::array<std::u16string_view, kMoonPhaseCount> MoonPhaseNames = {
    u"新月",
    u"上弦",
    u"満月",
    u"下弦",
};

MoonPhaseTime MoonPhaseOn(int dayNumber) {
    const std::int64_t end = FirstSecondOfDay(dayNumber + 1) - 1;
    const std::size_t lunation = LunationAt(end);
    if (lunation == kNone) {
        return {};
    }
    // The latest phase by the day's end: the lunation's new moon or one of its quarters.
    std::size_t entry = kMoonPhaseCount * lunation;
    while (entry + 1 < kMoonPhaseCount * (lunation + 1) && kMoonPhaseSeconds[entry + 1] <= end) {
        ++entry;
    }
    const std::int64_t second = kMoonPhaseSeconds[entry] - FirstSecondOfDay(dayNumber);
    if (second < 0) {
        return {};
    }
    const std::int64_t minute = (second + 30) / 60;
    return {static_cast<std::int8_t>(entry % kMoonPhaseCount),
            static_cast<std::int16_t>(minute < kMinutesPerDay ? minute : kMinutesPerDay - 1)};
}

int NoonMoonAgeTenths(int dayNumber) {
    const std::int64_t noon = FirstSecondOfDay(dayNumber) + kNoon;
    const std::size_t lunation = LunationAt(noon);
    if (lunation == kNone) {
        return -1;
    }
    const std::int64_t elapsed = noon - NewMoon(lunation);
    return static_cast<int>((elapsed + kSecondsPerTenth / 2) / kSecondsPerTenth);
}

} // namespace tavrene
