// An edit's way to the disk, on one item of the 10,000-event vdir from bench/agenda/make_vdir.py:
// read with its tag, patched and checked, written whole through a temporary file with its
// fsyncs, and read back as a calendar of one file. The window's own part (the dialog, the page
// redrawn) comes on top.
//
// TAVRENE_BENCH_VDIR names the folder (it is written to: use a copy). Run by hand.

#include "ical/ItemPatch.h"
#include "ical/UserCalendar.h"
#include "ical/VdirItem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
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

// A title changed back and forth on a single event and on a recurring one with an override.
void BM_EditTitleAndWrite(benchmark::State& state) {
    const char* uid = state.range(0) == 0 ? "bench-05001@tavrene" : "bench-00010@tavrene";
    const std::string path = ItemPath(state, uid);
    if (path.empty()) {
        return;
    }
    int round = 0;
    for (auto _ : state) {
        const ItemBytes read = ReadItem(path);
        EventEdit edit;
        edit.summary = "Event " + std::to_string(round++ % 2);
        const PatchResult patch = EditSeries(read.bytes, uid, edit, kNow);
        if (!patch.verdict.ok() || !read.result.ok()) {
            state.SkipWithError("the item could not be patched");
            return;
        }
        const ItemResult written = ReplaceItem(path, read.result.tag, patch.text);
        if (!written.ok()) {
            state.SkipWithError(written.reason().c_str());
            return;
        }
        benchmark::DoNotOptimize(ReadUserCalendarText(patch.text, uid, {}));
    }
}
BENCHMARK(BM_EditTitleAndWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
