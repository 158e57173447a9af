#pragma once
// Which day, and which of its event lines, a point of the page falls on: for opening a new
// event there, an event's dialog, or dragging an event away.

#include "render/EventLines.h"
#include "render/PageRenderer.h"

namespace tavrene {

struct DayPoint {
    int day = 0;         // 1..31 of source's month; 0 off the month's days
    int line = -1;       // the event line under the point, in the day's list order; -1: none
    bool more = false;   // the line is 「ほか N 件」, which stands for no one event
    std::u16string text; // the line as drawn
};

// What of the page's days (x, y), in page pixels with gridTop as last drawn, falls on.
DayPoint DayPointAt(const PageSource& source, int gridTop, int x, int y,
                    const EventMetrics& metrics = {});

// The day whose cell holds (x, y), off its event lines (and 「ほか N 件」); 0 on a line or off
// the month's days.
int EmptyDayPartAt(const PageSource& source, int gridTop, int x, int y,
                   const EventMetrics& metrics = {});

} // namespace tavrene
