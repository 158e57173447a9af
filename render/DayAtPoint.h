#pragma once
// Which day a point of the page falls on, for opening a new event there.

#include "render/EventLines.h"
#include "render/PageRenderer.h"

namespace tavrene {

// The day (1..31) of source's month whose cell holds (x, y), in page pixels with gridTop as
// last drawn, off its event lines (and 「ほか N 件」); 0 on a line or off the month's days.
int EmptyDayPartAt(const PageSource& source, int gridTop, int x, int y,
                   const EventMetrics& metrics = {});

} // namespace tavrene
