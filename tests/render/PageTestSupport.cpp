/*
 * Draws a page into an image and measures it by reading single pixels. The two counters and
 * InkBounds first clip their area to the image, so an area wholly outside it yields 0 or an empty
 * rectangle. IsRow and IsColumn do not clip, and stop at the first pixel of another colour.
 */
#include "PageTestSupport.h"

#include <cstdlib>

namespace tavrene::test {

QImage DrawScreenPage(const PageSource& source, int* gridTop) {
    QImage page = CreatePageBitmap(1.0);
    const int top = DrawMonthPage(page, source);
    if (gridTop != nullptr) {
        *gridTop = top;
    }
    return page;
}

int CountColor(const QImage& image, const QRect& area, QColor color) {
    const QRect clipped = area & image.rect();
    // The value includes a full alpha, so only opaque pixels can match.
    const QRgb wanted = color.rgb();
    int count = 0;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            count += image.pixel(x, y) == wanted ? 1 : 0;
        }
    }
    return count;
}

int CountTinted(const QImage& image, const QRect& area, QColor color) {
    const QRect clipped = area & image.rect();
    int count = 0;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limit is strict and holds for each channel by itself: against black, a grey of
            // 99 counts and one of 100 does not.
            const bool near = std::abs(c.red() - color.red()) < 100 &&
                              std::abs(c.green() - color.green()) < 100 &&
                              std::abs(c.blue() - color.blue()) < 100;
            count += near ? 1 : 0;
        }
    }
    return count;
}

QRect InkBounds(const QImage& image, const QRect& area) {
    const QRect clipped = area & image.rect();
    const QRgb white = qRgb(255, 255, 255);
    QRect bounds;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (image.pixel(x, y) != white) {
                // Uniting with the initial empty rectangle gives just the new pixel, so the first
                // hit needs no special case.
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// Both ends belong to the run, and a run with left beyond right passes without reading a pixel.
bool IsRow(const QImage& image, int y, int left, int right, QColor color) {
    for (int x = left; x <= right; ++x) {
        if (image.pixelColor(x, y) != color) {
            return false;
        }
    }
    return true;
}

bool IsColumn(const QImage& image, int x, int top, int bottom, QColor color) {
    for (int y = top; y <= bottom; ++y) {
        if (image.pixelColor(x, y) != color) {
            return false;
        }
    }
    return true;
}

} // namespace tavrene::test
