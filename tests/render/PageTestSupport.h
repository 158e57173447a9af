#pragma once
// A month built the way the main window builds it, and pixel probes of drawn pages.

#include "BuiltMonth.h"
#include "render/PageRenderer.h"

#include <QColor>
#include <QImage>
#include <QRect>

namespace tavrene::test {

// The screen page at device pixel ratio 1.
QImage DrawScreenPage(const PageSource& source, int* gridTop = nullptr);

// Pixels of exactly this colour inside the rectangle.
int CountColor(const QImage& image, const QRect& area, QColor color);
// Pixels within 100 of the colour in every channel: text in it, solid core and dark edges.
int CountTinted(const QImage& image, const QRect& area, QColor color);
// The bounding box of the non-white pixels inside the area, empty when there are none.
QRect InkBounds(const QImage& image, const QRect& area);
// Every pixel of the horizontal or vertical run has the colour.
bool IsRow(const QImage& image, int y, int left, int right, QColor color);
bool IsColumn(const QImage& image, int x, int top, int bottom, QColor color);

inline const QColor kBlack(0, 0, 0);
inline const QColor kWhite(255, 255, 255);
inline const QColor kRed(255, 0, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kLime(0, 255, 0);

} // namespace tavrene::test
