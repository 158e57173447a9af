/*
 * Finds moon phases and noon moon ages in kMoonPhaseSeconds, ascending moments in which each
 * lunation takes four entries, new moon first. LunationAt turns a moment into a lunation; the two
 * functions over a run of days start from it and walk forward. The single-day functions call them
 * with a span of one.
 */
#include "calendar/MoonPhase.h"

#include "calendar/MomentTables.h"

#include <algorithm>

namespace tavrene {

namespace {

constexpr std::size_t kLunationCount = kMoonPhaseSeconds.size() / kMoonPhaseCount;
// One past the last lunation, so that kMoonPhaseCount * kNone is the table's size and a scan from
// there ends at once.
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
    // The last new moon only closes the lunation before it, as no later one bounds its own.
    if (second < NewMoon(0) || second >= NewMoon(kLunationCount - 1)) {
        return kNone;
    }
    auto lunation =
        static_cast<std::size_t>(static_cast<double>(second - NewMoon(0)) / kMeanLunationSeconds);
    // Capped at the last closed lunation, so that lunation + 1 below stays in the table. The range
    // check above stops both loops before they leave it.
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

void MoonPhasesOfDays(int firstDay, std::span<MoonPhaseTime> phases) {
    std::fill(phases.begin(), phases.end(), MoonPhaseTime{});
    const std::int64_t start = FirstSecondOfDay(firstDay);
    const std::int64_t end = FirstSecondOfDay(firstDay + static_cast<int>(phases.size()));
    // From the lunation holding the first day's start; past the table's end, none.
    const std::size_t first = start < NewMoon(0) ? 0 : kMoonPhaseCount * LunationAt(start);
    for (std::size_t entry = first;
         entry < kMoonPhaseSeconds.size() && kMoonPhaseSeconds[entry] < end; ++entry) {
        const std::int64_t moment = kMoonPhaseSeconds[entry];
        if (moment < start) {
            continue;
        }
        const int day = JstDayOfSecond(moment);
        // Half a minute is added before the division: 23:59:30 gives 1440, which is held at 1439
        // below.
        const std::int64_t minute = (moment - FirstSecondOfDay(day) + 30) / 60;
        phases[static_cast<std::size_t>(day - firstDay)] = {
            static_cast<std::int8_t>(entry % kMoonPhaseCount),
            static_cast<std::int16_t>(minute < kMinutesPerDay ? minute : kMinutesPerDay - 1)};
    }
}

MoonPhaseTime MoonPhaseOn(int dayNumber) {
    MoonPhaseTime phase;
    MoonPhasesOfDays(dayNumber, {&phase, 1});
    return phase;
}

void NoonMoonAgesOfDays(int firstDay, std::span<std::int16_t> tenths) {
    std::int64_t noon = FirstSecondOfDay(firstDay) + kNoon;
    std::size_t lunation = kNone;
    for (std::int16_t& age : tenths) {
        // Searches again only once noon reaches the next new moon, or each day while outside the
        // table, so that a run starting before the table can still enter it.
        if (lunation == kNone || NewMoon(lunation + 1) <= noon) {
            lunation = LunationAt(noon);
        }
        // A new moon at 01:12 is 38880 seconds before noon: (38880 + 4320) / 8640 = 5 tenths.
        age = lunation == kNone
                  ? std::int16_t{-1}
                  : static_cast<std::int16_t>((noon - NewMoon(lunation) + kSecondsPerTenth / 2) /
                                              kSecondsPerTenth);
        noon += kSecondsPerDay;
    }
}

int NoonMoonAgeTenths(int dayNumber) {
    std::int16_t tenths = -1;
    NoonMoonAgesOfDays(dayNumber, {&tenths, 1});
    return tenths;
}

} // namespace tavrene
