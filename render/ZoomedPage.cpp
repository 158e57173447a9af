#include "render/ZoomedPage.h"

#include "render/LargeImage.h"

#include <QtMath>

namespace tavrene {

QImage CreateZoomedPageBitmap(double devicePixelRatio, int zoomPercent) {
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const PageExtent extent = ZoomedPageExtent(zoomPercent);
    // Filled by the drawing that follows at once: at 300 % on a ratio 2 screen a first fill
    // would cost as much again as the whole drawing, and at 100 % the first touch of the page's
    // memory is a good part of the time before the window first shows (huge pages make it
    // cheap).
    QImage page = AllocateLargeImage(qRound(extent.width * ratio), qRound(extent.height * ratio),
                                     QImage::Format_RGB32);
    if (!page.isNull()) {
        page.setDevicePixelRatio(ratio);
    }
    return page;
}

int DrawZoomedMonthPage(QImage& page, const PageSource& source, int zoomPercent,
                        const QRect& area) {
    if (zoomPercent == kNormalZoom) {
        return DrawMonthPage(page, source);
    }
    // The painter's conversion is the zoom on top of the bitmap's ratio: lines, text and boxes
    // are laid out at zoom × ratio device pixels, and the paint box copies the bitmap one to one.
    return DrawMonthPage(page, source, zoomPercent / 100.0, area);
}

} // namespace tavrene
