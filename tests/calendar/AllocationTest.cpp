// A month build must not allocate, apart from the era text it returns; its almanac not at all.

#include "calendar/Almanac.h"
#include "calendar/EraText.h"
#include "calendar/MonthGrid.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Counts heap allocations by replacing the global operator new for the whole test program; the
// tests read the counter before and after a call and compare the difference. Only differences mean
// anything, since other code allocates too.
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    // malloc may return null for a size of 0, which would look like exhausted memory, so at least
    // one byte is requested.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace tavrene;

TEST(BuildMonthAllocation, OnlyTheEraTextAllocates) {
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    for (int year : {1989, 2013, 2019, 2050}) {
        PatchEquinoxRows(table, year);
        // Read after the table is patched, so only the era text is measured.
        long before = allocations;
        const std::u16string era = MakeEraText(year);
        const long eraAllocations = allocations - before;
        before = allocations;
        BuildMonth(grid, table, year, 5);
        EXPECT_EQ(allocations - before, eraAllocations) << year;
        EXPECT_EQ(grid.eraText, era);
    }
}

TEST(BuildMonthAllocation, TheAlmanacAllocatesNothing) {
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    AlmanacMonth almanac;
    for (int year : {1970, 2026, 2050}) {
        PatchEquinoxRows(table, year);
        BuildMonth(grid, table, year, 7);
        const long before = allocations;
        BuildAlmanacMonth(almanac, grid, year, 7, {});
        EXPECT_EQ(allocations - before, 0) << year;
        // Shows that the almanac was really filled in.
        EXPECT_NE(almanac.days[0].shuku, -1);
    }
}
