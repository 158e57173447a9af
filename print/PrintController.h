#pragma once
// The printer the main window keeps, and its three commands: print, page setup and preview.

#include "platform/Bounds.h"
#include "print/PdfDocument.h"
#include "print/PrinterMetrics.h"
#include "render/PageRenderer.h"

#include <QImage>
#include <QObject>
#include <QPrinter>

#include <functional>
#include <memory>

class QPainter;
class QWidget;

namespace tavrene {

struct MonthSpan;

class PrintController : public QObject {
    Q_OBJECT
  public:
    // Shows a dialog on the printer; true when the user confirmed it.
    using PrinterDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
    // A white-to-be sheet bitmap of the given size, or a null image when it cannot be had.
    using SheetAllocator = std::function<QImage(int width, int height)>;

    // window owns this object and parents its dialogs; state and previewBounds are the main
    // window's; currentPage says what the displayed month is at the time of a command.
    PrintController(QWidget* window, PrintState& state, Bounds& previewBounds,
                    std::function<PageSource()> currentPage);

    // Once, after the settings are loaded into the print state: reads the screen's pixels per
    // inch. The printer is prepared later (preparePrinter), off the way to the first window.
    void start();

    // Sets the printer up (a PDF file on A4 when no printer is installed) and reads its metrics
    // and the print origin, the first time only. Loading the print support and asking the
    // print system for its printers takes tens of milliseconds, so the main window has it done
    // after its first paint; every command and printer() do it first, so that none can see the
    // printer unprepared.
    void preparePrinter();
    bool printerPrepared() const { return printer_ != nullptr; }

    void PrintCommand();
    // Asks for the first month (the displayed one) and the number of months, then prints them.
    void RangePrintCommand();
    // The months of the span in one job, one a page, after the same print dialog.
    void PrintRangeCommand(const MonthSpan& span);
    void PageSetupCommand();
    void PreviewCommand();

    // Draws the sheet for the preview at printer resolution; false when it cannot be had.
    bool BuildSheetBitmap();
    const QImage& sheetBitmap() const { return SheetBitmap; }
    void releaseSheetBitmap() { SheetBitmap = QImage(); }

    QPrinter& printer();
    // Where and how large the page goes, for the printer as it stands.
    PrintPlacement placement() const;
    int screenPpiX() const { return screenPpiX_; }
    int screenPpiY() const { return screenPpiY_; }

    // Replaceable for tests; the defaults are the platform's print dialog, the same dialog as
    // a printer chooser, and a plain allocation.
    void setPrintDialog(PrinterDialog dialog) { printDialog_ = std::move(dialog); }
    void setPrinterChooser(PrinterDialog chooser) { printerChooser_ = std::move(chooser); }
    void setSheetAllocator(SheetAllocator allocator) { allocateSheet_ = std::move(allocator); }

  private:
    // The print dialog, with the file to print to named by title, then one job named by title
    // whose pages drawPages draws.
    void runPrintJob(const std::function<QString()>& title, const PageDrawer& drawPages);
    // A job to a PDF file: made in memory and written whole, every write checked.
    void printPdfFile(const PageDrawer& drawPages);
    bool choosePrinter(QWidget* parent);
    void refreshPrinter();
    void failPrint(QPainter& painter);

    QWidget* window_;
    PrintState& state_;
    Bounds& previewBounds_;
    std::function<PageSource()> currentPage_;
    std::unique_ptr<QPrinter> printer_; // none until prepared
    QImage SheetBitmap;
    int screenPpiX_ = 96;
    int screenPpiY_ = 96;
    PrinterDialog printDialog_;
    PrinterDialog printerChooser_;
    SheetAllocator allocateSheet_;
};

} // namespace tavrene
