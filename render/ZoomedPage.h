#pragma once
// The screen's page bitmap at a zoom: the page drawn at zoom × device pixel ratio, so that it
// stays sharp at every step (never a scaled copy of the page at 100 %).

#include "render/PageLayout.h"
#include "render/PageRenderer.h"
#include "settings/ZoomSteps.h"

#include <QImage>

namespace tavrene {

struct PageExtent {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const PageExtent&, const PageExtent&) = default;
};

// The page on the screen at a zoom, in logical pixels, rounded to the nearest pixel.
constexpr PageExtent ZoomedPageExtent(int percent) {
    return {(kPageWidth * percent + 50) / 100, (kPageHeight * percent + 50) / 100};
}

static_assert(ZoomedPageExtent(kNormalZoom) == PageExtent{kPageWidth, kPageHeight});

// The largest whole percentage within the steps' range at which the whole page fits an area of
// width x height logical pixels; the smallest step when even that does not fit.
constexpr int FitZoom(int width, int height) {
    for (int percent = kZoomSteps.back(); percent > kZoomSteps.front(); --percent) {
        const PageExtent extent = ZoomedPageExtent(percent);
        if (extent.width <= width && extent.height <= height) {
            return percent;
        }
    }
    return kZoomSteps.front();
}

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
