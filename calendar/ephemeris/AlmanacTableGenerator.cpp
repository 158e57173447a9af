// Writes the header of moments the almanac reads besides the lunisolar table: the four phases
// of each lunation of that table, to the second (their minute is printed rounded), and the
// sun at the longitudes of the 雑節 in each year of 1970..2050, to the minute.

#include "calendar/ephemeris/Ephemeris.h"
#include "calendar/ephemeris/MomentRange.h"
#include "calendar/ephemeris/TableWriter.h"

#include <cstdio>
#include <vector>

namespace {

using namespace tavrene;

// The lunation loop is outside and the phase loop inside, which is what puts phase p of lunation
// kFirstNewMoonK + i at entry 4 i + p. With k from -386 to 645 that is 1032 lunations and 4128
// entries.
std::vector<long long> MoonPhases() {
    std::vector<long long> moments;
    for (int k = kFirstNewMoonK; k <= kLastNewMoonK; ++k) {
        for (int phase = 0; phase < 4; ++phase) {
            moments.push_back(JstSeconds(LunarPhaseMoment(phase, MoonPhaseEstimate(k, phase))));
        }
    }
    return moments;
}

// One row a year with the columns in the order of kAlmanacSunDegrees: 81 years of 6 longitudes
// give 486 entries, and 80 degrees in 1971 is entry 6 * 1 + 2 = 8.
std::vector<long long> SunLongitudes() {
    std::vector<long long> moments;
    for (int year = kFirstAlmanacYear; year <= kLastAlmanacYear; ++year) {
        for (const int degrees : kAlmanacSunDegrees) {
            moments.push_back(
                JstMinutes(SolarLongitudeMoment(degrees, SunDegreesEstimate(year, degrees))));
        }
    }
    return moments;
}

// Written beside the moments so that a reader finds a column by its degrees and need not repeat
// the order by hand.
void WriteSunLongitudeDegrees(std::FILE* out) {
    std::fprintf(out, "inline constexpr std::array<int, %zu> kSunLongitudeDegrees{",
                 kAlmanacSunDegrees.size());
    for (std::size_t j = 0; j < kAlmanacSunDegrees.size(); ++j) {
        std::fprintf(out, "%s%d", j == 0 ? "" : ", ", kAlmanacSunDegrees[j]);
    }
    std::fprintf(out, "};\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.h\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    WriteTableHeaderStart(out, "AlmanacTableGenerator",
                          "Whole seconds (the moon), minutes (the sun)");
    std::fprintf(out, "// Entry 4 i + p: phase p (0 new, 1 first quarter, 2 full, 3 last quarter)\n"
                      "// of the lunation that kNewMoonMinutes[i] begins, in seconds.\n");
    // Seconds need 64 bits, since a signed 32-bit count from 1970 ends in January 2038; the
    // minutes of the sun fit 32 bits.
    WriteArray(out, "std::int64_t", "kMoonPhaseSeconds", MoonPhases());
    std::fprintf(out,
                 "\n// Entry %zu (year - kFirstSunLongitudeYear) + j: the sun at "
                 "kSunLongitudeDegrees[j]\n// in that year, in minutes.\n",
                 kAlmanacSunDegrees.size());
    std::fprintf(out, "inline constexpr int kFirstSunLongitudeYear = %d;\n", kFirstAlmanacYear);
    std::fprintf(out, "inline constexpr int kLastSunLongitudeYear = %d;\n", kLastAlmanacYear);
    WriteSunLongitudeDegrees(out);
    WriteArray(out, "std::int32_t", "kSunLongitudeMinutes", SunLongitudes());
    WriteTableHeaderEnd(out);
    // A table that FinishTable reports as failed gives exit status 1, like a file that cannot be
    // opened; status 2 is kept for wrong usage.
    return FinishTable(out) ? 0 : 1;
}
