// 日を探す: the search over every day of 1970-2050 with every group set (the command's work),
// and over one year with the dialog's lines (what the dialog does at each change).

#include "calendar/DayNumber.h"
#include "calendar/DaySearch.h"

#include <benchmark/benchmark.h>

using namespace tavrene;

namespace {

// As tavrene --find-days --weekday 土,日,祝 --rokuyo 大安,友引 --senjitsu
// 一粒万倍日,天赦日+寅の日 --not 不成就日,三隣亡 --choku 建,除,満,平,定,成,開 --shuku 角,…,壁
DayQuery EveryGroup(int firstDay, int lastDay) {
    DayQuery query;
    query.firstDay = firstDay;
    query.lastDay = lastDay;
    query.weekdays = 1u << 0 | 1u << 6 | kHolidayBit;
    query.rokuyo = 1u << 0 | 1u << 3;
    query.senjitsu = {
        SenjitsuBit(Senjitsu::Ichiryumanbai),
        static_cast<SenjitsuSet>(SenjitsuBit(Senjitsu::Tensha) | SenjitsuBit(Senjitsu::Torano))};
    query.notSenjitsu =
        static_cast<SenjitsuSet>(SenjitsuBit(Senjitsu::Fujoju) | SenjitsuBit(Senjitsu::Sanrinbo));
    query.choku = 1u << 0 | 1u << 1 | 1u << 2 | 1u << 3 | 1u << 4 | 1u << 8 | 1u << 10;
    query.shuku = (1u << 14) - 1;
    return query;
}

} // namespace

static void BM_FindDaysWholeRangeEveryGroup(benchmark::State& state) {
    const DayQuery query = EveryGroup(DayNumber(1970, 1, 1), DayNumber(2050, 12, 31));
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindDays(query));
    }
    state.SetItemsProcessed(state.iterations() *
                            (DayNumber(2050, 12, 31) - DayNumber(1970, 1, 1) + 1));
}
BENCHMARK(BM_FindDaysWholeRangeEveryGroup)->Unit(benchmark::kMillisecond);

// A year with nothing checked: every day found and written as a line.
static void BM_FindDaysOneYearWithLines(benchmark::State& state) {
    DayQuery query;
    query.firstDay = DayNumber(2027, 1, 1);
    query.lastDay = DayNumber(2027, 12, 31);
    for (auto _ : state) {
        for (const FoundDay& day : FindDays(query)) {
            benchmark::DoNotOptimize(FoundDayText(day, query));
        }
    }
}
BENCHMARK(BM_FindDaysOneYearWithLines)->Unit(benchmark::kMicrosecond);
