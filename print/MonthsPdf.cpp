/*
 * Writes a run of months to a PDF without showing a window or asking anything. A QPrinter supplies
 * the A4 sheet, and its metrics together with the requested margins go into a local PrintState,
 * from which the print origin and then the placement are derived. The months are drawn into memory
 * first, and the path is written only once that has given a non-empty document.
 */
#include "print/MonthsPdf.h"

#include "platform/WholeFile.h"
#include "print/PdfDocument.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>

#include <cmath>

namespace tavrene {

namespace {

constexpr int kPdfResolution = 600;

// The screen's logical pixels per inch, as the window's print takes them; 96 without a screen.
int ScreenPpi(bool horizontal) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return 96;
    }
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    // A reading below 1 counts as unknown, so the result cannot be zero; 95.6 rounds to 96.
    return dpi >= 1 ? static_cast<int>(std::lround(dpi)) : 96;
}

// The sheet the window's PDF print uses: A4 at 600 pixels per inch.
void SetUpSheet(QPrinter& printer, const PdfRequest& request) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(kPdfResolution);
    printer.setDocName(RangeDocumentTitle(request.span));
}

} // namespace

bool WriteMonthsPdf(const PdfRequest& request, QString& error) {
    QPrinter printer(QPrinter::HighResolution);
    SetUpSheet(printer, request);
    PrintState state;
    state.MarginLeft = request.marginLeft;
    state.MarginTop = request.marginTop;
    ReadPrinterMetrics(printer, state);
    ComputePrintOrigin(state);
    const PrintPlacement placement = MakePrintPlacement(state, ScreenPpi(true), ScreenPpi(false));
    const QByteArray pdf =
        MakePdfDocument(printer, [&](QPainter& painter, QPagedPaintDevice& device) {
            // The last argument reports no error at any time, since no print queue is involved
            // that could fail midway.
            PrintMonthRange(painter, device, request.span, request.options, placement,
                            state.Metrics.PixelsPerInchX, state.Metrics.PixelsPerInchY,
                            [] { return false; });
        });
    if (pdf.isEmpty()) {
        error = QStringLiteral("the PDF could not be drawn");
        return false;
    }
    return WriteWholeFile(request.path, pdf, error);
}

} // namespace tavrene
