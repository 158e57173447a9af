#include "print/MonthsPdf.h"

#include "platform/WholeFile.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryFile>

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
    return dpi >= 1 ? static_cast<int>(std::lround(dpi)) : 96;
}

bool PrintInto(QPrinter& printer, const PdfRequest& request) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(kPdfResolution);
    printer.setDocName(RangeDocumentTitle(request.span));
    PrintState state;
    state.MarginLeft = request.marginLeft;
    state.MarginTop = request.marginTop;
    ReadPrinterMetrics(printer, state);
    ComputePrintOrigin(state);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    PrintMonthRange(painter, printer, request.span, request.options,
                    MakePrintPlacement(state, ScreenPpi(true), ScreenPpi(false)),
                    state.Metrics.PixelsPerInchX, state.Metrics.PixelsPerInchY);
    const bool drawn = printer.printerState() != QPrinter::Error;
    return painter.end() && drawn && printer.printerState() != QPrinter::Error;
}

} // namespace

bool WriteMonthsPdf(const PdfRequest& request, QString& error) {
    // The print engine writes to a path of its own; the result goes to the target whole.
    QTemporaryFile scratch(QDir(QDir::tempPath()).filePath(QStringLiteral("tavrene-XXXXXX.pdf")));
    if (!scratch.open()) {
        error = scratch.errorString();
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(scratch.fileName());
    if (!PrintInto(printer, request)) {
        error = QStringLiteral("the PDF could not be drawn");
        return false;
    }
    scratch.seek(0);
    return WriteWholeFile(request.path, scratch.readAll(), error);
}

} // namespace tavrene
