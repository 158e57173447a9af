#pragma once
// The screen's page bitmap at a zoom: the page drawn at zoom × device pixel ratio, so that it
// stays sharp at every step (never a scaled copy of the page at 100 %).

#include "render/PageRenderer.h"

#include <QImage>

namespace tavrene {

// The bitmap for the page at zoomPercent on a screen of the given device pixel ratio: its
// logical size is ZoomedPageExtent, its ratio the screen's; its contents are undefined until
// drawn. Null when the memory cannot be had.
QImage CreateZoomedPageBitmap(double devicePixelRatio, int zoomPercent);

// DrawMonthPage at the zoom onto a bitmap of CreateZoomedPageBitmap; at other zooms than 100 %
// only the area (the bitmap's logical pixels, as the paint box's) when it is not null. Returns
// gridTop in page pixels (at 100 %), where the hover hit test looks.
int DrawZoomedMonthPage(QImage& page, const PageSource& source, int zoomPercent,
                        const QRect& area = {});

} // namespace tavrene
