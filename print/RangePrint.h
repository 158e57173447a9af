#pragma once
// A run of months printed in one job, one month a page, each drawn as the single-month print
// draws it.

#include "print/PrinterMetrics.h"
#include "render/PageRenderer.h"

#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace tavrene {

inline constexpr int kMaxRangePrintMonths = 24; // what the window's dialog offers

struct MonthSpan {
    int firstYear = 0;
    int firstMonth = 0; // 1..12
    int count = 1;      // months, at least 1
};

// What the page shows besides the month, as the window's options say.
struct PageOptions {
    bool eto = false;
    bool rokuyo = false;
    bool sekki = false;
    AlmanacLayers almanac = {};
    AlmanacRules almanacRules = {};
    // The user's calendars whose events each month shows; null: none.
    std::shared_ptr<const ShownCalendars> calendars = {};
};

// Whether every month of the span lies in January 1970 .. December 2050.
bool IsPrintableSpan(const MonthSpan& span);

// The year and month of the span's last month.
MonthSpan LastMonthOf(const MonthSpan& span);

// The job's name in the print queue and the PDF's title: "Tavrene 2027年1月" for one month,
// "Tavrene 2027年1月〜12月" within a year, "Tavrene 2027年11月〜2028年2月" across years.
QString RangeDocumentTitle(const MonthSpan& span);

// Where and how large the page goes for a print state and the screen's pixels per inch.
PrintPlacement MakePrintPlacement(const PrintState& state, int screenPpiX, int screenPpiY);

// Draws the months of the span on a painter begun on device (a printer, a PDF), one a page.
// Stops at the first page the device cannot start or after which failed() holds (a printer's
// error state); the caller reads the device's state.
void PrintMonthRange(QPainter& painter, QPagedPaintDevice& device, const MonthSpan& span,
                     const PageOptions& options, const PrintPlacement& placement, int ppiX,
                     int ppiY, const std::function<bool()>& failed);

} // namespace tavrene
