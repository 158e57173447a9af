// The iCalendar export of 1970-2050 without the process around it: collecting the events from
// the model, and writing them with libical.

#include "ical/ICalendarWriter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tavrene;

ExportSelection Selection(const benchmark::State& state) {
    const bool all = state.range(0) != 0;
    ExportSelection selection{kFirstExportYear, kLastExportYear, all, all};
    const bool almanac = state.range(0) == 2;
    selection.zassetsu = almanac;
    selection.moon = almanac;
    selection.senjitsu = almanac;
    selection.choku = almanac;
    return selection;
}

// Arg 0: holidays only (1,329 events); 1: with 六曜 and 二十四節気 (32,858 events); 2: with
// every kind, the almanac's too.
void BM_CollectEvents(benchmark::State& state) {
    const ExportSelection selection = Selection(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CollectEvents(selection));
    }
}
BENCHMARK(BM_CollectEvents)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_WriteICalendar(benchmark::State& state) {
    const std::vector<CalendarEvent> events = CollectEvents(Selection(state));
    const CalendarHeader header = HeaderFor(Selection(state), "1.1.0", 0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = WriteICalendar(events, header);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["events"] = static_cast<double>(events.size());
    state.counters["KB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_WriteICalendar)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
