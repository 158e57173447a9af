#pragma once
// The print preview: the sheet drawn at printer resolution, shown fitted whole into the window
// or at its physical size. It ends with print, page setup or close.

#include "print/PreviewLayout.h"
#include "print/PrinterMetrics.h"

#include <QDialog>
#include <QImage>

class QFrame;
class QPushButton;
class QScrollArea;

namespace tavrene {

class SheetView;

class TPreviewForm : public QDialog {
    Q_OBJECT
  public:
    // The results besides QDialog::Accepted (print) and QDialog::Rejected (the close box).
    static constexpr int mrPageSetup = 32785;
    static constexpr int mrClose = 11;

    // sheet and metrics are borrowed: the sheet at printer resolution and the printer it is for.
    TPreviewForm(QWidget* owner, const PrinterMetrics& metrics, const QImage& sheet);

    void ShowWholePage();
    void ShowFullSize();

    ZoomMode zoomMode() const { return ZoomMode_; }
    const PreviewLayout& layout() const { return layout_; }
    const QImage& viewBitmap() const { return ViewBitmap; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void createControls();
    void placeControls();
    void FormCreate();
    void LayoutView();
    void RenderView();
    void showZoom(ZoomMode mode);
    QColor workspaceColor() const;

    const PrinterMetrics& metrics_;
    const QImage& sheet_;
    QImage ViewBitmap;
    ZoomMode ZoomMode_ = ZoomMode::pzWhole;
    PreviewLayout layout_;
    int ScreenPixelsPerInchX = 96;
    int ScreenPixelsPerInchY = 96;

    QFrame* Pctrl = nullptr;
    QPushButton* BTNprint = nullptr;
    QPushButton* BTNclose = nullptr;
    QPushButton* BTNpagesetup = nullptr;
    QPushButton* BTNwhole = nullptr;
    QPushButton* BTNfull = nullptr;
    QScrollArea* SCBXpreview = nullptr;
    QWidget* Pview = nullptr;
    SheetView* PNTBview = nullptr;
};

} // namespace tavrene
