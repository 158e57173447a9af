/*
 * Paints one cell's event lines, already laid out in cell pixels, by scaling each box to the
 * device and shifting it to the cell's origin. Each line is clipped to its own row and drawn as a
 * calendar square and bold text, or as black text alone for the count of unlisted events.
 */
#include "render/EventPainter.h"

#include "render/EventTexts.h"
#include "render/PageFonts.h"

#include <QColor>
#include <QPainter>
#include <QStringView>

#include <algorithm>

namespace tavrene {

namespace {

QRect DeviceBox(const DeviceScale& s, const LayoutBox& box, LayoutPoint origin) {
    const int left = origin.x + s.X(box.left);
    const int top = origin.y + s.Y(box.top);
    // The size is the difference of the scaled edges, not a scaled size, so boxes that share an
    // edge still meet after rounding.
    return QRect(left, top, origin.x + s.X(box.right) - left, origin.y + s.Y(box.bottom) - top);
}

} // namespace

void DrawEventLines(QPainter& painter, const PageGeometry& g, const std::vector<EventLine>& lines,
                    LayoutPoint origin, const EventMetrics& metrics, BoldText bold) {
    const DeviceScale& s = g.scale;
    const QFont font = PageFont(s.Y(metrics.textHeight), true);
    for (const EventLine& line : lines) {
        const QRect row = DeviceBox(s, line.row, origin);
        // Saved for each line, because the clips would otherwise intersect down to nothing from
        // row to row, and DrawBoldTextAt can leave the font regular.
        painter.save();
        painter.setClipRect(row, Qt::IntersectClip);
        painter.setFont(font);
        QColor ink = Qt::black;
        if (!line.more) {
            // The colour at text darkness edges the square, so a pale colour keeps it in print.
            ink = QColor::fromRgb(ReadableTextColor(line.color));
            const QRect mark = DeviceBox(s, line.mark, origin);
            // At least one device pixel, so the edge remains at small scales.
            const int edge = std::max(1, s.X(1));
            painter.fillRect(mark, ink);
            painter.fillRect(mark.adjusted(edge, edge, -edge, -edge), QColor::fromRgb(line.color));
        }
        painter.setPen(ink);
        const QString text =
            QStringView(line.text.data(), static_cast<qsizetype>(line.text.size())).toString();
        DrawBoldTextAt(painter, origin.x + s.X(line.textLeft), row.top(), text, bold);
        painter.restore();
    }
}

} // namespace tavrene
