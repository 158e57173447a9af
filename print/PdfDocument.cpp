/*
 * Draws pages through a QPdfWriter into a byte buffer, borrowing only the settings of the printer
 * it is given.
 */
#include "print/PdfDocument.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace tavrene {

QByteArray MakePdfDocument(const QPrinter& printer, const PageDrawer& drawPages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(printer.pageLayout());
        writer.setResolution(printer.resolution());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        QPainter painter;
        if (!painter.begin(&writer)) {
            return {};
        }
        drawPages(painter, writer);
        if (!painter.end()) {
            return {};
        }
    }
    // Read after the inner scope has destroyed painter and writer, so the buffer holds the
    // finished document.
    return buffer.data();
}

} // namespace tavrene
