#pragma once
// Drawing the page's texts at a cell position, in its regular and its bold weight alike on the
// screen and on a vector device.

#include <QString>

class QPainter;

namespace tavrene {

// How the page's bold texts (the month and day numbers, the event lines) get their weight. The
// page face has no bold face: on the screen the font engine emboldens its glyphs as it
// rasterises them, while the PDF engine (a PDF file, the print system) embeds the regular face
// and only draws it twice, a little apart. There the text is drawn in the regular face, which
// stays text to search and copy, with its glyphs' outlines stroked as wide as the font engine's
// emboldening (FreeType's: an em / 24 in all): by the PDF's text render mode, which strokes the
// embedded glyphs; on any other vector device by stroking the text's outline drawn as a path
// over it.
enum class BoldText { FontEngine, Stroked };

// What a painter's device needs: a raster image the font engine, any other the stroke.
BoldText BoldTextFor(const QPainter& painter);

// A text whose cell's top-left corner is (left, top), in the painter's current font.
void DrawTextAt(QPainter& painter, int left, int top, const QString& text);

// The same in the painter's current font made bold, as bold asks.
void DrawBoldTextAt(QPainter& painter, int left, int top, const QString& text, BoldText bold);

} // namespace tavrene
