/*
 * Draws the almanac's share of a day cell from a finished layout. Each place is scaled to device
 * pixels and moved by the cell's origin; the moon becomes a vector disc, and the other parts are
 * turned into text. A place that yields no text is passed over, so the layout may also hold parts
 * that are not drawn here.
 */
#include "render/AlmanacPainter.h"

#include "render/AlmanacTexts.h"
#include "render/PageFonts.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QStringView>

#include <algorithm>
#include <string>

namespace tavrene {

namespace {

// A shaded dark rather than ink black, so that the outline still reads on the new moon.
const QColor kMoonDark(64, 64, 64);
const QColor kMoonLight(255, 255, 255);
const QColor kMoonOutline(0, 0, 0);

QString ToQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

std::u16string PlaceText(const CellPlace& place, const AlmanacDay& day) {
    switch (place.part) {
    case CellPart::Zassetsu:
        return std::u16string(ZassetsuName(place.kind));
    case CellPart::Senjitsu:
        return std::u16string(SenjitsuLabel(place.kind));
    case CellPart::ChokuShuku:
        return ChokuShukuText(day);
    case CellPart::MoonTime:
        return MoonPhaseText(day.moonPhase);
    default:
        return {};
    }
}

int PlaceHeight(CellPart part) {
    return part == CellPart::Zassetsu ? kZassetsuHeight : kAlmanacLabelHeight;
}

} // namespace

// The whole disc is filled first, the dark half is laid over it at the quarters, and the outline
// is stroked last so that no fill covers it. The painter's state is restored on return.
void DrawMoonPhase(QPainter& painter, const QRectF& disc, int phase, double penWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(disc);
    painter.fillPath(circle, phase == 0 ? kMoonDark : kMoonLight);
    if (phase == 1 || phase == 3) {
        // The dark half: the left one at 上弦, the right one at 下弦.
        QPainterPath half;
        half.moveTo(disc.center());
        // Qt counts angles counter-clockwise from three o'clock. From 90 the sweep of 180 runs
        // from the top over the left side to the bottom; from -90 it runs from the bottom over the
        // right side to the top.
        half.arcTo(disc, phase == 1 ? 90 : -90, 180);
        half.closeSubpath();
        painter.fillPath(half, kMoonDark);
    }
    painter.setPen(QPen(kMoonOutline, penWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(circle);
    painter.restore();
}

void DrawAlmanacParts(QPainter& painter, const PageGeometry& g, const DayCellLayout& layout,
                      const AlmanacDay& day, LayoutPoint origin) {
    const DeviceScale& s = g.scale;
    for (int i = 0; i < layout.count; ++i) {
        const CellPlace& place = layout.places[static_cast<std::size_t>(i)];
        const int left = origin.x + s.X(place.box.left);
        const int top = origin.y + s.Y(place.box.top);
        if (place.part == CellPart::Moon) {
            // Inside the box by half the outline and one pixel: the stroke stays in it.
            const double pen = std::max(1, s.X(1));
            // Where s.X(1) is 1, the pen is 1 and the inset 1.5, so a box 12 pixels wide holds a
            // disc of 9.
            const double inset = s.X(1) + pen / 2;
            const QRectF disc(left + inset, top + inset,
                              s.X(place.box.right - place.box.left) - 2 * inset,
                              s.Y(place.box.bottom - place.box.top) - 2 * inset);
            DrawMoonPhase(painter, disc, place.kind, pen);
            continue;
        }
        const std::u16string text = PlaceText(place, day);
        if (text.empty()) {
            continue;
        }
        painter.setFont(PageFont(s.Y(PlaceHeight(place.part)), false));
        painter.setPen(Qt::black);
        // drawText takes the baseline, so the ascent is added to bring the top of the text line to
        // the top of the box.
        painter.drawText(QPoint(left, top + painter.fontMetrics().ascent()), ToQString(text));
    }
}

} // namespace tavrene
