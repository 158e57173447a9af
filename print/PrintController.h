#pragma once
// The printer the main window keeps, and its three commands: print, page setup and preview.

#include "platform/Bounds.h"
#include "print/PrinterMetrics.h"
#include "render/PageRenderer.h"

#include <QImage>
#include <QObject>
#include <QPrinter>

#include <functional>

class QWidget;

namespace tavrene {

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

    // Once, after the settings are loaded into the print state: sets the printer up (a PDF
    // file on A4 when no printer is installed), reads its metrics and the print origin, and
    // reads the screen's pixels per inch.
    void start();

    void PrintCommand();
    void PageSetupCommand();
    void PreviewCommand();

    // Draws the sheet for the preview at printer resolution; false when it cannot be had.
    bool BuildSheetBitmap();
    const QImage& sheetBitmap() const { return SheetBitmap; }
    void releaseSheetBitmap() { SheetBitmap = QImage(); }

    QPrinter& printer() { return printer_; }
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
    bool choosePrinter(QWidget* parent);
    void refreshPrinter();
    void failPrint(QPainter& painter, const QString& reason);

    QWidget* window_;
    PrintState& state_;
    Bounds& previewBounds_;
    std::function<PageSource()> currentPage_;
    QPrinter printer_{QPrinter::HighResolution};
    QImage SheetBitmap;
    int screenPpiX_ = 96;
    int screenPpiY_ = 96;
    PrinterDialog printDialog_;
    PrinterDialog printerChooser_;
    SheetAllocator allocateSheet_;
};

} // namespace tavrene
