/*
 * Places text by its top-left corner, adding the font's ascent to reach the baseline that QPainter
 * draws from. Bold text goes straight to the font engine on a raster device; elsewhere it is drawn
 * regular and thickened by a stroke, through DrawStrokedPdfText or, when that returns false, as an
 * outline over the text.
 */
#include "render/BoldText.h"

#include "render/PdfStrokedText.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace tavrene {

BoldText BoldTextFor(const QPainter& painter) {
    return painter.paintEngine()->type() != QPaintEngine::Raster ? BoldText::Stroked
                                                                 : BoldText::FontEngine;
}

void DrawTextAt(QPainter& painter, int left, int top, const QString& text) {
    painter.drawText(QPoint(left, top + painter.fontMetrics().ascent()), text);
}

void DrawBoldTextAt(QPainter& painter, int left, int top, const QString& text, BoldText bold) {
    if (bold == BoldText::FontEngine) {
        DrawTextAt(painter, left, top, text);
        return;
    }
    QFont font = painter.font();
    font.setBold(false);
    painter.setFont(font);
    const QPoint baseline(left, top + painter.fontMetrics().ascent());
    // The font must be sized in pixels, since pixelSize() is -1 for one sized in points; 48 pixels
    // give a stroke 2 wide.
    const double lineWidth = font.pixelSize() / 24.0;
    if (DrawStrokedPdfText(painter, baseline, text, lineWidth)) {
        return;
    }
    painter.drawText(baseline, text);
    QPainterPath outline;
    outline.addText(baseline, font, text);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(painter.pen().color(), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(outline);
    painter.restore();
}

} // namespace tavrene
