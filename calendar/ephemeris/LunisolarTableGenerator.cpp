// Writes the header of new moons and solar terms that the lunisolar calendar reads: every new
// moon and every 15-degree step of the sun's apparent longitude from late 1968 to early 2052,
// as whole minutes since 1 January 1970 00:00 JST (the solar terms' seconds beside them). The
// margins give the rules the 冬至 before January 1970 and after December 2050.

#include "calendar/ephemeris/Ephemeris.h"
#include "calendar/ephemeris/MomentRange.h"
#include "calendar/ephemeris/TableWriter.h"

#include <cstdio>
#include <vector>

namespace {

using namespace tavrene;

std::vector<long long> NewMoons() {
    std::vector<long long> moments;
    for (int k = kFirstNewMoonK; k <= kLastNewMoonK; ++k) {
        moments.push_back(JstMinutes(NewMoonMoment(NewMoonEstimate(k))));
    }
    return moments;
}

double SolarTermMoment(int k) {
    return SolarLongitudeMoment(SolarTermDegrees(k), SolarTermEstimate(k));
}

std::vector<long long> SolarTerms() {
    std::vector<long long> moments;
    for (int k = kFirstSolarTermK; k <= kLastSolarTermK; ++k) {
        moments.push_back(JstMinutes(SolarTermMoment(k)));
    }
    return moments;
}

// The whole seconds past each solar term's minute, 0..59: what rounds its moment to the nearest
// minute, as the almanac publishes it.
std::vector<long long> SolarTermSeconds() {
    std::vector<long long> seconds;
    for (int k = kFirstSolarTermK; k <= kLastSolarTermK; ++k) {
        const double jd = SolarTermMoment(k);
        seconds.push_back(JstSeconds(jd) - 60 * JstMinutes(jd));
    }
    return seconds;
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
    WriteTableHeaderStart(out, "LunisolarTableGenerator", "Whole minutes");
    std::fprintf(out, "// New moons, in order.\n");
    WriteArray(out, "std::int32_t", "kNewMoonMinutes", NewMoons());
    std::fprintf(out,
                 "\n// The sun at 15-degree steps; entry 0 at %d degrees.\n"
                 "inline constexpr int kFirstSolarTermDegrees = %d;\n",
                 SolarTermDegrees(kFirstSolarTermK), SolarTermDegrees(kFirstSolarTermK));
    WriteArray(out, "std::int32_t", "kSolarTermMinutes", SolarTerms());
    std::fprintf(out, "\n// The whole seconds past each minute of kSolarTermMinutes.\n");
    WriteArray(out, "std::uint8_t", "kSolarTermSeconds", SolarTermSeconds());
    WriteTableHeaderEnd(out);
    return FinishTable(out) ? 0 : 1;
}
