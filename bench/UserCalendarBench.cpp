// Reading a vdir of 10,000 events (bench/agenda/make_vdir.py) and expanding one month of it:
// what the window will do off its thread at start, and at each month change.
//
// TAVRENE_BENCH_VDIR names the folder; TZ the local zone (the figures use Asia/Tokyo).

#include "ical/CalendarLocation.h"
#include "ical/CalendarOccurrences.h"
#include "ical/UserCalendar.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

using namespace tavrene;

namespace {

std::vector<UserCalendar> ReadFolder(const char* folder) {
    std::vector<UserCalendar> calendars;
    for (const CalendarLocation& location : LocateCalendars(folder)) {
        calendars.push_back(ReadUserCalendar(location, calendars.size(), {}));
    }
    return calendars;
}

void BM_ReadVdir(benchmark::State& state) {
    const char* folder = std::getenv("TAVRENE_BENCH_VDIR");
    if (folder == nullptr) {
        state.SkipWithError("set TAVRENE_BENCH_VDIR to a folder make_vdir.py wrote");
        return;
    }
    tzset();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFolder(folder));
    }
}
BENCHMARK(BM_ReadVdir)->Unit(benchmark::kMillisecond);

// A month change: the occurrences of the next month of 2027, in turn.
void BM_MonthOccurrences(benchmark::State& state) {
    const char* folder = std::getenv("TAVRENE_BENCH_VDIR");
    if (folder == nullptr) {
        state.SkipWithError("set TAVRENE_BENCH_VDIR to a folder make_vdir.py wrote");
        return;
    }
    tzset();
    const std::vector<UserCalendar> calendars = ReadFolder(folder);
    int month = 0;
    for (auto _ : state) {
        const int m = month++ % 12 + 1;
        const std::int64_t first = DayOfDate(2027, m, 1);
        const std::int64_t last = m == 12 ? DayOfDate(2027, 12, 31) : DayOfDate(2027, m + 1, 1) - 1;
        benchmark::DoNotOptimize(OccurrencesInDays(calendars, first - 6, last + 6));
    }
}
BENCHMARK(BM_MonthOccurrences)->Unit(benchmark::kMillisecond);

} // namespace
