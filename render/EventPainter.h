#pragma once
// Draws a day cell's event lines (EventLines.h) for the screen and the printer alike.

#include "render/BoldText.h"
#include "render/EventLines.h"
#include "render/PageLayout.h"

#include <vector>

class QPainter;

namespace tavrene {

// The lines at the cell whose top-left corner is origin, each distance converted by g.scale:
// the calendar's square in its colour with a dark edge (it stays visible in grey print), the
// text bold (as bold asks) in the colour darkened to read on white, each line clipped to its row.
void DrawEventLines(QPainter& painter, const PageGeometry& g, const std::vector<EventLine>& lines,
                    LayoutPoint origin, const EventMetrics& metrics, BoldText bold);

} // namespace tavrene
