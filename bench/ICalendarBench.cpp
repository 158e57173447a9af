// The iCalendar export of 1970-2050 without the process around it: collecting the events from
// the model, and writing them with libical.

#include "ical/ICalendarWriter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tavrene;

ExportSelection Selection(const benchmark::State& state) {
    const bool all = state.range(0) != 0;
    return ExportSelection{kFirstExportYear, kLastExportYear, all, all};
}

// Arg 0: holidays only (1,329 events); 1: with 六曜 and 二十四節気 (32,858 events).
void BM_CollectEvents(benchmark::State& state) {
    const ExportSelection selection = Selection(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CollectEvents(selection));
    }
}
BENCHMARK(BM_CollectEvents)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteICalendar(benchmark::State& state) {
    const std::vector<CalendarEvent> events = CollectEvents(Selection(state));
    CalendarHeader header;
    header.productVersion = "1.1.0";
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = WriteICalendar(events, header);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["events"] = static_cast<double>(events.size());
    state.counters["KB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_WriteICalendar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
