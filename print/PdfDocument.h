#pragma once
// A PDF made in memory on a printer's sheet. Qt's PDF engine says nothing when a write of its
// own file fails, so the document is made here and handed to the file writer, which checks
// every write.

#include <QByteArray>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace tavrene {

// Draws the pages on a painter begun on the device, calling device.newPage() between them.
using PageDrawer = std::function<void(QPainter& painter, QPagedPaintDevice& device)>;

// The PDF that drawPages draws, with printer's page layout, resolution, title and creator;
// empty when no painter can begin on it.
QByteArray MakePdfDocument(const QPrinter& printer, const PageDrawer& drawPages);

} // namespace tavrene
