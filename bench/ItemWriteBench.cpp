// An edit's way to the disk, on one item of the 10,000-event vdir from bench/agenda/make_vdir.py:
// read with its tag, patched and checked, written whole through a temporary file with its
// fsyncs, and read back as a calendar of one file. The window's own part (the dialog, the page
// redrawn) comes on top.
//
// BM_EditAndShow goes on to what the window does then: the item alone read again into the
// calendar (CalendarWithItem) and the shown month changed where its events were (MonthWithItem).
//
// TAVRENE_BENCH_VDIR names the folder (it is written to: use a copy). Run by hand.

#include "ical/CalendarLocation.h"
#include "ical/ItemPatch.h"
#include "ical/ItemReread.h"
#include "ical/PageEvents.h"
#include "ical/UserCalendar.h"
#include "ical/VdirItem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace tavrene;

constexpr std::int64_t kNow = 1'798'000'000;

std::string ItemPath(benchmark::State& state, const char* uid) {
    const char* folder = std::getenv("TAVRENE_BENCH_VDIR");
    if (folder == nullptr) {
        state.SkipWithError("set TAVRENE_BENCH_VDIR to a copy of a folder make_vdir.py wrote");
        return {};
    }
    return std::string(folder) + "/" + uid + ".ics";
}

// The item's title changed to one of two, in turn, and written: the new text, or nothing with the
// reason given to the benchmark.
std::optional<std::string> EditTitle(benchmark::State& state, const std::string& path,
                                     const char* uid, int round) {
    const ItemBytes read = ReadItem(path);
    EventEdit edit;
    edit.summary = "Event " + std::to_string(round % 2);
    const PatchResult patch = EditSeries(read.bytes, uid, edit, kNow);
    if (!patch.verdict.ok() || !read.result.ok()) {
        state.SkipWithError("the item could not be patched");
        return std::nullopt;
    }
    const ItemResult written = ReplaceItem(path, read.result.tag, patch.text);
    if (!written.ok()) {
        state.SkipWithError(written.reason().c_str());
        return std::nullopt;
    }
    return patch.text;
}

// A title changed back and forth on a single event and on a recurring one with an override.
void BM_EditTitleAndWrite(benchmark::State& state) {
    const char* uid = state.range(0) == 0 ? "bench-05001@tavrene" : "bench-00010@tavrene";
    const std::string path = ItemPath(state, uid);
    if (path.empty()) {
        return;
    }
    int round = 0;
    for (auto _ : state) {
        const std::optional<std::string> text = EditTitle(state, path, uid, round++);
        if (!text) {
            return;
        }
        benchmark::DoNotOptimize(ReadUserCalendarText(*text, uid, {}));
    }
}
BENCHMARK(BM_EditTitleAndWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole way of an edit to the page: read, patch, write with its fsyncs, then the item swapped
// into the 10,000-event calendar and the shown month (its own) changed. The calendar and the
// month are read once, before the timing, as the window holds them.
void BM_EditAndShow(benchmark::State& state) {
    const char* uid = state.range(0) == 0 ? "bench-05001@tavrene" : "bench-00010@tavrene";
    const std::string path = ItemPath(state, uid);
    if (path.empty()) {
        return;
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    auto calendars = std::make_shared<ShownCalendars>();
    for (const CalendarLocation& location : LocateCalendars(folder)) {
        calendars->push_back(ReadUserCalendar(location, calendars->size(), {}));
    }
    const ItemBytes first = ReadItem(path);
    const std::size_t at = first.bytes.find("DTSTART", first.bytes.find("BEGIN:VEVENT"));
    const std::size_t colon = first.bytes.find(':', at);
    if (calendars->size() != 1 || at == std::string::npos || colon == std::string::npos) {
        state.SkipWithError("not the vdir make_vdir.py writes");
        return;
    }
    const int year = std::stoi(first.bytes.substr(colon + 1, 4));
    const int month = std::stoi(first.bytes.substr(colon + 5, 2));
    const PageEvents shown = EventsOfMonth(calendars, year, month);
    int round = 0;
    for (auto _ : state) {
        const std::optional<std::string> text = EditTitle(state, path, uid, round++);
        if (!text) {
            return;
        }
        const std::optional<RereadCalendar> change =
            CalendarWithItem(calendars->front(), path, *text, {});
        if (!change) {
            state.SkipWithError("the item could not be swapped in alone");
            return;
        }
        auto changed = std::make_shared<ShownCalendars>(1, change->calendar);
        benchmark::DoNotOptimize(MonthWithItem(shown, changed, 0, *change));
    }
}
BENCHMARK(BM_EditAndShow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
