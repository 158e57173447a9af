#pragma once
// The almanac's parts of a day cell drawn at their layout places: the moon's phase as a small
// disc of vector shapes, the 雑節, 選日 labels and 十二直・二十八宿 as text.

#include "render/DayCellLayout.h"
#include "render/PageLayout.h"

class QPainter;
class QRectF;

namespace tavrene {

// Draws the almanac's places of layout for day, in the cell whose top-left corner is origin;
// every distance converted by g.scale, as the other texts of the cell.
void DrawAlmanacParts(QPainter& painter, const PageGeometry& g, const DayCellLayout& layout,
                      const AlmanacDay& day, LayoutPoint origin);

// A phase (0 新月 .. 3 下弦) in the disc: the new moon dark, the full moon light, the quarters
// lit on the side the sun lights them from (上弦 on the right), all outlined with penWidth.
void DrawMoonPhase(QPainter& painter, const QRectF& disc, int phase, double penWidth);

} // namespace tavrene
