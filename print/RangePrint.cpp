/*
 * Prints a run of months, one a page, and checks and names such a run. Months are counted as one
 * running index, so a run across a year's end needs only addition, and division by 12 gives the
 * year and month back. PrintMonthRange rebuilds the same grid, holiday table and almanac for each
 * page; it does not test the span, which is the separate job of IsPrintableSpan.
 */
#include "print/RangePrint.h"

#include "calendar/HolidayTable.h"
#include "calendar/MonthGrid.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace tavrene {

namespace {

constexpr int kFirstMonthIndex = 1970 * 12;     // January 1970
constexpr int kLastMonthIndex = 2050 * 12 + 11; // December 2050

// January 2027 gives 24324 and December 2027 gives 24335; dividing by 12 gives the year, the
// remainder plus 1 the month.
int MonthIndex(int year, int month) {
    return year * 12 + month - 1;
}

} // namespace

bool IsPrintableSpan(const MonthSpan& span) {
    // The month is checked before the index is made, because month 13 would otherwise pass as
    // January of the next year.
    if (span.firstMonth < 1 || span.firstMonth > 12 || span.count < 1) {
        return false;
    }
    const int first = MonthIndex(span.firstYear, span.firstMonth);
    return first >= kFirstMonthIndex && first + span.count - 1 <= kLastMonthIndex;
}

// Four months from November 2027: 24334 + 3 = 24337, which is 2028 * 12 + 1, so February 2028.
MonthSpan LastMonthOf(const MonthSpan& span) {
    const int last = MonthIndex(span.firstYear, span.firstMonth) + span.count - 1;
    return MonthSpan{last / 12, last % 12 + 1, 1};
}

QString RangeDocumentTitle(const MonthSpan& span) {
    const QString first =
        QStringLiteral("Tavrene %1年%2月").arg(span.firstYear).arg(span.firstMonth);
    if (span.count <= 1) {
        return first;
    }
    const MonthSpan last = LastMonthOf(span);
    if (last.firstYear == span.firstYear) {
        return first + QStringLiteral("〜%1月").arg(last.firstMonth);
    }
    return first + QStringLiteral("〜%1年%2月").arg(last.firstYear).arg(last.firstMonth);
}

PrintPlacement MakePrintPlacement(const PrintState& state, int screenPpiX, int screenPpiY) {
    PrintPlacement placement;
    placement.printableWidth = state.Metrics.PrintableWidth;
    placement.printableHeight = state.Metrics.PrintableHeight;
    placement.originX = state.PrintOriginX;
    placement.originY = state.PrintOriginY;
    placement.scale = state.PrintScale;
    placement.screenPpiX = screenPpiX;
    placement.screenPpiY = screenPpiY;
    return placement;
}

void PrintMonthRange(QPainter& painter, QPagedPaintDevice& device, const MonthSpan& span,
                     const PageOptions& options, const PrintPlacement& placement, int ppiX,
                     int ppiY, const std::function<bool()>& failed) {
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    AlmanacMonth almanac;
    const int first = MonthIndex(span.firstYear, span.firstMonth);
    for (int i = 0; i < span.count; ++i) {
        // The painter already stands on the first page; a newPage before the first month would
        // leave that page blank.
        if (i > 0 && !device.newPage()) {
            return;
        }
        const int year = (first + i) / 12;
        const int month = (first + i) % 12 + 1;
        PatchEquinoxRows(table, year);
        BuildMonth(grid, table, year, month);
        BuildShownAlmanac(almanac, grid, year, month, options.almanac, options.almanacRules);
        // The page only points at grid, table and almanac, which the next turn overwrites, so it
        // must be drawn within this one.
        PageSource page;
        page.grid = &grid;
        page.table = &table;
        page.year = year;
        page.month = month;
        page.showEto = options.eto;
        page.showRokuyo = options.rokuyo;
        page.showSekki = options.sekki;
        page.almanacLayers = options.almanac;
        page.almanac = &almanac;
        page.almanacRules = options.almanacRules;
        page.events = std::make_shared<PageEvents>(EventsOfMonth(options.calendars, year, month));
        PrintMonthPage(painter, page, placement, ppiX, ppiY);
        if (failed()) {
            return;
        }
    }
}

} // namespace tavrene
