#pragma once
// Text that a PDF fills and strokes in one go (text render mode 2), for the page's bold texts:
// the page face has no bold face, and a PDF gives a regular face its weight by stroking the
// glyphs' outlines as it fills them, from the one copy of each glyph its embedded font holds.
// Qt's PDF engine has no call for a text render mode (its own synthesised bold draws the text a
// second time, half a line's thickness to the right), so the mode is written into the page's
// content around the text that Qt writes.

#include <QPointF>

class QPainter;
class QString;

namespace tavrene {

// Draws text with its baseline's left end at baseline, in the painter's font and (opaque) pen
// colour, filled and stroked with lines lineWidth wide with mitred joins, in the painter's
// coordinates; the painter's state is as it was afterwards. False, and nothing drawn, unless
// the painter draws on Qt's PDF engine (a PDF file, the print system) of the Qt this program
// was built with, the one whose page content this writes into.
bool DrawStrokedPdfText(QPainter& painter, QPointF baseline, const QString& text, double lineWidth);

} // namespace tavrene
