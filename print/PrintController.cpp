/*
 * Carries out the print, range print, page setup and preview commands on one QPrinter, made on
 * first use and kept between commands. Its metrics and the print origin live in the print state,
 * which must be refreshed after a dialog may have changed the printer, because the drawing code
 * reads them from there. Both print commands pass a title and a drawing callback to runPrintJob,
 * which shows the dialog and then paints on the printer or makes a PDF file. The preview draws the
 * page on a bitmap of the whole sheet, shows it, and may lead on to printing or page setup.
 */
#include "print/PrintController.h"

#include "platform/ErrorMessage.h"
#include "platform/Messages.h"
#include "platform/WholeFile.h"
#include "platform/WindowPlacement.h"
#include "print/PrintMessages.h"
#include "print/RangePrint.h"
#include "print/TPageSetupForm.h"
#include "print/TPreviewForm.h"
#include "print/TRangePrintForm.h"
#include "render/LargeImage.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QWidget>

#include <memory>
#include <new>

namespace tavrene {

namespace {

constexpr int kPdfResolution = 600;
// Beyond this a sheet cannot be painted on; Linux would also hand out far more memory than it
// has and end the program when the sheet is filled, instead of failing the allocation.
constexpr int kMaxSheetSide = 32767;

bool IsPdf(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat;
}

// A dialog can switch the printer to PDF output, so this is repeated before the metrics are read
// again. A real printer keeps its own resolution.
void UsePdfResolution(QPrinter& printer) {
    if (IsPdf(printer) && printer.resolution() != kPdfResolution) {
        printer.setResolution(kPdfResolution);
    }
}

QString DefaultPdfPath() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QDir(documents).exists() ? documents : QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Tavrene.pdf"));
}

// A file printed to is named after the job, in the folder of the file named before (the
// Documents folder at first). A printer that is no file keeps no file name: Qt's dialog under
// X11 proposes the job's name in its own folder, and ProposeFileName does elsewhere.
void NameOutputFile(QPrinter& printer, const QString& title) {
    printer.setDocName(title);
    if (!printer.outputFileName().isEmpty()) {
        // Only the folder of the earlier path survives: /home/u/old.pdf with the title T becomes
        // /home/u/T.pdf.
        const QDir folder = QFileInfo(printer.outputFileName()).absoluteDir();
        printer.setOutputFileName(folder.filePath(title + QStringLiteral(".pdf")));
    }
}

// Qt's dialog proposes only a folder for "print to file" on platforms other than X11; the
// job's name completes it, as the dialog does under X11.
void ProposeFileName(QPrintDialog& dialog, const QPrinter& printer) {
    // The field is found by its object name inside Qt's dialog, and nothing happens if it is
    // absent. A trailing slash marks a bare folder, so a complete file name is left as it is.
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (field != nullptr && field->text().endsWith(QLatin1Char('/')) &&
        !printer.docName().isEmpty()) {
        field->setText(field->text() + printer.docName() + QStringLiteral(".pdf"));
    }
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    // The program prints one page: no range, no collation.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    ProposeFileName(dialog, printer);
    return dialog.exec() == QDialog::Accepted;
}

bool RunPrinterChooser(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("プリンタ設定"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // It only chooses; nothing is printed when it closes.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->setText(QStringLiteral("OK"));
        }
    }
    return dialog.exec() == QDialog::Accepted;
}

// A single month is a span of length 1, so both kinds of job take their titles from the same
// function.
QString PrintDocumentTitle(int year, int month) {
    return RangeDocumentTitle(MonthSpan{year, month, 1});
}

// A refused size gives a null image, which BuildSheetBitmap treats like a failed allocation. At
// the largest size allowed, 32767 by 32767, two bytes a pixel come to about 2 GB.
QImage AllocateSheet(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSheetSide || height > kMaxSheetSide) {
        return {};
    }
    // Two bytes a pixel hold the page's colours exactly, at half the memory of 32-bit pixels.
    return AllocateLargeImage(width, height, QImage::Format_RGB16);
}

} // namespace

// The printer is not created here but by preparePrinter. Both dialogs and the sheet allocator are
// stored as callables, and the commands reach them only through these members.
PrintController::PrintController(QWidget* window, PrintState& state, Bounds& previewBounds,
                                 std::function<PageSource()> currentPage)
    : QObject(window), window_(window), state_(state), previewBounds_(previewBounds),
      currentPage_(std::move(currentPage)), printDialog_(RunPrintDialog),
      printerChooser_(RunPrinterChooser), allocateSheet_(AllocateSheet) {}

void PrintController::start() {
    if (window_ != nullptr) {
        screenPpiX_ = window_->logicalDpiX();
        screenPpiY_ = window_->logicalDpiY();
    }
}

// Later calls return at once, so what the user chose in a dialog lasts from one command to the
// next.
void PrintController::preparePrinter() {
    if (printer_ != nullptr) {
        return;
    }
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (IsPdf(*printer_) || QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer installed: print to a PDF file on A4, named in the print dialog.
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
        // A name already present is kept. The default also gives NameOutputFile a folder to put
        // later jobs in.
        if (printer_->outputFileName().isEmpty()) {
            printer_->setOutputFileName(DefaultPdfPath());
        }
    }
    refreshPrinter();
}

QPrinter& PrintController::printer() {
    preparePrinter();
    return *printer_;
}

// The order matters: the resolution has to be settled before the metrics are read, and the origin
// is computed from the state they were read into. The printer must already exist.
void PrintController::refreshPrinter() {
    UsePdfResolution(*printer_);
    ReadPrinterMetrics(*printer_, state_);
    ComputePrintOrigin(state_);
}

PrintPlacement PrintController::placement() const {
    return MakePrintPlacement(state_, screenPpiX_, screenPpiY_);
}

void PrintController::PrintCommand() {
    PageSource page;
    // The title callback fills page and the drawing callback reuses it. This relies on runPrintJob
    // asking for the title first, and it keeps the printed month the same as the one in the title.
    runPrintJob(
        [this, &page] {
            page = currentPage_();
            return PrintDocumentTitle(page.year, page.month);
        },
        [this, &page](QPainter& painter, QPagedPaintDevice&) {
            // Read inside the callback, after the dialog and the refresh, so the figures belong to
            // the printer finally chosen.
            const PrinterMetrics& m = state_.Metrics;
            PrintMonthPage(painter, page, placement(), m.PixelsPerInchX, m.PixelsPerInchY);
        });
}

void PrintController::RangePrintCommand() {
    const PageSource page = currentPage_();
    // The dialog starts from twelve months beginning with the current page's month. An accepted
    // span that is not printable ends the command silently.
    MonthSpan span{page.year, page.month, 12};
    TRangePrintForm form(window_, span);
    if (form.exec() == QDialog::Accepted && IsPrintableSpan(span)) {
        PrintRangeCommand(span);
    }
}

void PrintController::PrintRangeCommand(const MonthSpan& span) {
    runPrintJob([&span] { return RangeDocumentTitle(span); },
                [this, &span](QPainter& painter, QPagedPaintDevice& device) {
                    // The current page supplies only the display options and calendars here; the
                    // months come from span. Without events, the calendars keep their default.
                    const PageSource page = currentPage_();
                    PageOptions options{page.showEto, page.showRokuyo, page.showSekki,
                                        page.almanacLayers, page.almanacRules};
                    if (page.events != nullptr) {
                        options.calendars = page.events->calendars;
                    }
                    const PrinterMetrics& m = state_.Metrics;
                    // The last argument reports a printer error while the months are being drawn;
                    // runPrintJob looks at the same state again afterwards.
                    PrintMonthRange(painter, device, span, options, placement(), m.PixelsPerInchX,
                                    m.PixelsPerInchY,
                                    [this] { return printer_->printerState() == QPrinter::Error; });
                });
}

void PrintController::runPrintJob(const std::function<QString()>& title,
                                  const PageDrawer& drawPages) {
    preparePrinter();
    QPrinter& printer = *printer_;
    // Names the job in the print queue, the title of a PDF and a file printed to.
    NameOutputFile(printer, title());
    // Cancelling prints nothing, but the job's name stays set on the printer until the next job
    // renames it.
    if (!printDialog_(printer, window_)) {
        return;
    }
    // The dialog may have changed the printer, paper or output format, so the earlier metrics and
    // origin no longer hold.
    refreshPrinter();
    const PrinterMetrics& m = state_.Metrics;
    if (m.PixelsPerInchX <= 0 || m.PixelsPerInchY <= 0) {
        ShowErrorMessage(window_, PrintFailedMessage(NoResolutionReason()));
        return;
    }
    // For a PDF the printer itself is not painted on; it only provides the page settings and the
    // file name.
    if (IsPdf(printer)) {
        printPdfFile(drawPages);
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        printer.abort();
        ShowErrorMessage(window_, PrintFailedMessage(CannotOpenPrinterReason()));
        return;
    }
    drawPages(painter, printer);
    if (printer.printerState() == QPrinter::Error) {
        failPrint(painter);
        return;
    }
    // Ending the painter finishes the job, so an error may appear only now, after the check above
    // has passed.
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        ShowErrorMessage(window_, PrintFailedMessage(PrinterErrorReason()));
    }
}

void PrintController::printPdfFile(const PageDrawer& drawPages) {
    const QString path = printer_->outputFileName();
    const QByteArray pdf = MakePdfDocument(*printer_, drawPages);
    QString reason;
    // An empty document carries no reason of its own, so only the path is reported; a failed write
    // adds its reason on a second line.
    if (pdf.isEmpty()) {
        ShowErrorMessage(window_, PrintFailedMessage(CannotWriteFileReason(path)));
    } else if (!WriteWholeFile(path, pdf, reason)) {
        ShowErrorMessage(window_, PrintFailedMessage(CannotWriteFileReason(path) + u'\n' + reason));
    }
}

void PrintController::failPrint(QPainter& painter) {
    // Aborting comes before ending the painter, so that end() does not complete the job as if it
    // had succeeded.
    printer_->abort();
    painter.end();
    ShowErrorMessage(window_, PrintFailedMessage(PrinterErrorReason()));
}

// printer_ is used unchecked, so it must exist by now; PageSetupCommand prepares it before
// building the form that calls this.
bool PrintController::choosePrinter(QWidget* parent) {
    if (!printerChooser_(*printer_, parent)) {
        return false;
    }
    UsePdfResolution(*printer_);
    ReadPrinterMetrics(*printer_, state_);
    return true;
}

void PrintController::PageSetupCommand() {
    preparePrinter();
    std::unique_ptr<TPageSetupForm> form;
    try {
        form = std::make_unique<TPageSetupForm>(
            window_, state_.PrintScale, state_.MinMarginLeft, state_.MinMarginTop,
            state_.MarginLeft, state_.MarginTop,
            [this](QWidget* parent) { return choosePrinter(parent); });
    } catch (const std::bad_alloc&) {
        ShowErrorMessage(window_, MemoryAbortMessage());
        return;
    }
    const int result = form->exec();
    form.reset();
    if (result == QDialog::Accepted) {
        // New margins or another printer move the print origin, so it is computed again.
        refreshPrinter();
    }
}

bool PrintController::BuildSheetBitmap() {
    const PrinterMetrics& m = state_.Metrics;
    // This is the whole sheet at printer resolution: A4 at 600 pixels per inch, about 4960 by
    // 7016, takes some 70 MB.
    SheetBitmap = allocateSheet_(m.PhysicalWidth, m.PhysicalHeight);
    if (SheetBitmap.isNull()) {
        return false;
    }
    SheetBitmap.fill(Qt::white);
    // The sheet's corner is the paper's; the printer's origin is the printable area's corner.
    const QPoint areaOffset(m.PhysicalOffsetX, m.PhysicalOffsetY);
    const bool drawn = PrintMonthPageOnSheet(SheetBitmap, areaOffset, currentPage_(), placement(),
                                             m.PixelsPerInchX, m.PixelsPerInchY);
    if (!drawn) {
        // A partly drawn sheet is dropped, so after a failure SheetBitmap is null in either case.
        SheetBitmap = QImage();
    }
    return drawn;
}

void PrintController::PreviewCommand() {
    preparePrinter();
    const PrinterMetrics& m = state_.Metrics;
    if (m.PixelsPerInchX <= 0 || m.PixelsPerInchY <= 0) {
        ShowErrorMessage(window_, PreviewFailedMessage(NoResolutionReason()));
        return;
    }
    // Checked before allocating, because AllocateSheet also refuses such sizes and the user would
    // then be told of a memory shortage instead of missing paper.
    if (m.PhysicalWidth <= 0 || m.PhysicalHeight <= 0) {
        ShowErrorMessage(window_, PreviewFailedMessage(NoPaperReason()));
        return;
    }
    if (!BuildSheetBitmap()) {
        releaseSheetBitmap();
        ShowErrorMessage(window_, MemoryAbortMessage());
        return;
    }
    std::unique_ptr<TPreviewForm> form;
    try {
        form = std::make_unique<TPreviewForm>(window_, state_.Metrics, SheetBitmap);
    } catch (const std::bad_alloc&) {
        form.reset();
        releaseSheetBitmap();
        ShowErrorMessage(window_, MemoryAbortMessage());
        return;
    }
    auto* placement = new WindowPlacement(form.get());
    placement->apply(previewBounds_);
    const int result = form->exec();
    // The bounds are taken while the form still exists, so that the next preview opens where this
    // one was closed.
    previewBounds_ = placement->outerBounds();
    form.reset();
    releaseSheetBitmap();
    // The next command starts only after form and bitmap are gone, so the large sheet is not held
    // in memory while printing or page setup runs. Other results just end the preview.
    if (result == QDialog::Accepted) {
        PrintCommand();
    } else if (result == TPreviewForm::mrPageSetup) {
        PageSetupCommand();
    }
}

} // namespace tavrene
