/*
 * Times building every month of the calendar's range, once as bare grids and once with the almanac
 * added, so the difference between the two shows what the almanac costs. One table and one grid
 * are reused throughout.
 */
#include "calendar/Almanac.h"
#include "calendar/MonthGrid.h"

#include <benchmark/benchmark.h>

using namespace tavrene;

// Builds all 972 months of 1970..2050, patching the equinox rows once per year.
static void BM_BuildAllMonths(benchmark::State& state) {
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    for (auto _ : state) {
        for (int year = 1970; year <= 2050; ++year) {
            // The table is changed in place, so this must run before the year's months are built,
            // and again for 1970 when the next pass follows 2050.
            PatchEquinoxRows(table, year);
            for (int month = 1; month <= 12; ++month) {
                BuildMonth(grid, table, year, month);
                benchmark::DoNotOptimize(grid);
            }
        }
    }
    // 81 years of 12 months, so the reported rate is months per second; it must follow the loops'
    // bounds.
    state.SetItemsProcessed(state.iterations() * 972);
}
BENCHMARK(BM_BuildAllMonths);

// The same with every almanac layer: each month's grid, then its almanac.
static void BM_BuildAllMonthsWithAlmanac(benchmark::State& state) {
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    AlmanacMonth almanac;
    for (auto _ : state) {
        for (int year = 1970; year <= 2050; ++year) {
            PatchEquinoxRows(table, year);
            for (int month = 1; month <= 12; ++month) {
                BuildMonth(grid, table, year, month);
                BuildAlmanacMonth(almanac, grid, year, month, {});
                benchmark::DoNotOptimize(almanac);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 972);
}
BENCHMARK(BM_BuildAllMonthsWithAlmanac);
