#pragma once
// Area-averaging scaling of a large bitmap into a rectangle of a smaller one, without a scaled
// or converted copy of the source: each target pixel is the average of the source area it
// covers, each source pixel weighted by how much of it lies inside.

class QImage;

namespace tavrene {

// Scales the whole of source into (x, y, width, height) of target, which must be
// QImage::Format_RGB32; the parts of the rectangle outside target are skipped. Source pixels
// are taken as opaque. White stays exactly white and black exactly black.
void ScaleAreaAverage(const QImage& source, QImage& target, int x, int y, int width, int height);

} // namespace tavrene
