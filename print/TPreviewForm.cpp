/*
 * Shows the drawn sheet on screen, either as a whole page or at 100%, and ends with a result that
 * tells the caller which button was pressed. A zoom change and a resize take the same path:
 * LayoutView works out the sizes and scroll bars, RenderView scales the sheet into ViewBitmap, and
 * PNTBview copies that bitmap when it repaints. The order matters, because RenderView reads the
 * layout_ that LayoutView has just stored.
 */
#include "print/TPreviewForm.h"
#include "platform/DialogFont.h"
#include "platform/DialogKeys.h"

#include "print/AreaScale.h"
#include "print/SheetView.h"

#include <QFont>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace tavrene {

namespace {

// Used both to place the controls and in the geometry given to LayoutPreview; the two must agree
// or the page is laid out for the wrong space.
constexpr int kPanelHeight = 29;
constexpr QSize kDesignClientSize{772, 866};

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

TPreviewForm::TPreviewForm(QWidget* owner, const PrinterMetrics& metrics, const QImage& sheet)
    : QDialog(owner), metrics_(metrics), sheet_(sheet) {
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    // The controls must exist before FormCreate, which sets button states, and before the first
    // resize event, which places them.
    createControls();
    UseDialogKeys(this);
    resize(kDesignClientSize);
    FormCreate();
}

void TPreviewForm::createControls() {
    Pctrl = new QFrame(this);
    Pctrl->setObjectName(QStringLiteral("Pctrl"));
    Pctrl->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    BTNprint = MakeButton(Pctrl, "BTNprint", QStringLiteral("印刷(&P)…"), {8, 3, 70, 23});
    BTNclose = MakeButton(Pctrl, "BTNclose", QStringLiteral("閉じる(&C)"), {330, 3, 65, 23});
    BTNpagesetup =
        MakeButton(Pctrl, "BTNpagesetup", QStringLiteral("ページ設定(&U)…"), {80, 3, 89, 23});
    BTNwhole = MakeButton(Pctrl, "BTNwhole", QStringLiteral("ページ全体"), {175, 3, 75, 23});
    BTNfull = MakeButton(Pctrl, "BTNfull", QStringLiteral("100%"), {252, 3, 75, 23});
    setTabOrder(BTNprint, BTNclose);
    setTabOrder(BTNclose, BTNpagesetup);
    setTabOrder(BTNpagesetup, BTNwhole);
    setTabOrder(BTNwhole, BTNfull);

    SCBXpreview = new QScrollArea(this);
    SCBXpreview->setObjectName(QStringLiteral("SCBXpreview"));
    SCBXpreview->setFrameShape(QFrame::NoFrame);
    // A resizable widget would be stretched to the viewport; Pview has to keep the size LayoutView
    // gives it.
    SCBXpreview->setWidgetResizable(false);
    SCBXpreview->setBackgroundRole(QPalette::Dark);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    Pview = new QWidget;
    Pview->setObjectName(QStringLiteral("Pview"));
    Pview->setAttribute(Qt::WA_OpaquePaintEvent);
    // The view keeps a reference to ViewBitmap, so RenderView may assign a new image to that
    // member and the view paints it without being told.
    PNTBview = new SheetView(ViewBitmap, Pview);
    PNTBview->setObjectName(QStringLiteral("PNTBview"));
    PNTBview->setAccessibleName(QStringLiteral("印刷イメージ"));
    SCBXpreview->setAccessibleName(QStringLiteral("印刷イメージ"));
    SCBXpreview->setWidget(Pview);

    connect(BTNprint, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNpagesetup, &QPushButton::clicked, this, [this] { done(mrPageSetup); });
    connect(BTNclose, &QPushButton::clicked, this, [this] { done(mrClose); });
    connect(BTNwhole, &QPushButton::clicked, this, &TPreviewForm::ShowWholePage);
    connect(BTNfull, &QPushButton::clicked, this, &TPreviewForm::ShowFullSize);
}

void TPreviewForm::FormCreate() {
    ScreenPixelsPerInchX = logicalDpiX();
    ScreenPixelsPerInchY = logicalDpiY();
    // The whole page is laid out and scaled when the window first gets its size (the resize
    // event that precedes its showing), not for the design size first and again for the
    // bounds the owner sets.
    ZoomMode_ = ZoomMode::pzWhole;
    // The same button states as showZoom sets for the whole page, but without its layout and
    // scaling.
    BTNwhole->setEnabled(false);
    BTNfull->setEnabled(true);
}

void TPreviewForm::ShowWholePage() {
    showZoom(ZoomMode::pzWhole);
}

void TPreviewForm::ShowFullSize() {
    showZoom(ZoomMode::pzFull);
}

// The mode is stored first because LayoutView reads it. The button of the current mode is
// disabled, so it cannot be chosen twice.
void TPreviewForm::showZoom(ZoomMode mode) {
    ZoomMode_ = mode;
    BTNwhole->setEnabled(mode != ZoomMode::pzWhole);
    BTNfull->setEnabled(mode != ZoomMode::pzFull);
    // The button that was pressed is now disabled; keep the keyboard on its partner.
    if (BTNwhole->hasFocus() || BTNfull->hasFocus()) {
        (mode == ZoomMode::pzWhole ? BTNfull : BTNwhole)->setFocus();
    }
    LayoutView();
    RenderView();
    PNTBview->update();
}

// Runs in both modes: the whole page is fitted to the new size, and at 100% the scroll bars are
// decided anew.
void TPreviewForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeControls();
    LayoutView();
    RenderView();
    PNTBview->update();
}

void TPreviewForm::placeControls() {
    Pctrl->setGeometry(0, 0, width(), kPanelHeight);
    // A window lower than the panel gives the scroll area a height of 0 instead of a negative one.
    SCBXpreview->setGeometry(0, kPanelHeight, width(), std::max(0, height() - kPanelHeight));
}

void TPreviewForm::LayoutView() {
    PreviewGeometry geometry;
    geometry.sheetWidth = sheet_.width();
    geometry.sheetHeight = sheet_.height();
    geometry.printerPpiX = metrics_.PixelsPerInchX;
    geometry.printerPpiY = metrics_.PixelsPerInchY;
    geometry.screenPpiX = ScreenPixelsPerInchX;
    geometry.screenPpiY = ScreenPixelsPerInchY;
    geometry.clientWidth = width();
    geometry.clientHeight = height();
    geometry.panelHeight = kPanelHeight;
    geometry.scrollBarExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    layout_ = LayoutPreview(ZoomMode_, geometry);

    // The bars are the ones the layout counted on, not left to the scroll area to guess.
    SCBXpreview->setHorizontalScrollBarPolicy(layout_.overflowX ? Qt::ScrollBarAlwaysOn
                                                                : Qt::ScrollBarAlwaysOff);
    SCBXpreview->setVerticalScrollBarPolicy(layout_.overflowY ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
    // Pview and PNTBview get the same size, so no part of Pview, which is marked opaque and paints
    // nothing itself, is left uncovered.
    Pview->resize(layout_.viewWidth, layout_.viewHeight);
    PNTBview->setGeometry(0, 0, layout_.viewWidth, layout_.viewHeight);
    // Every new layout starts at the top left, so a resize at 100% also loses the place scrolled
    // to.
    SCBXpreview->verticalScrollBar()->setValue(0);
    SCBXpreview->horizontalScrollBar()->setValue(0);
}

void TPreviewForm::RenderView() {
    const QSize size(layout_.bufferWidth, layout_.bufferHeight);
    // The buffer is allocated again only when its size changes.
    if (ViewBitmap.size() != size) {
        ViewBitmap = QImage(size, QImage::Format_RGB32);
    }
    // An empty size or a failed allocation gives a null image; there is then nothing to scale
    // into.
    if (ViewBitmap.isNull()) {
        return;
    }
    // The whole buffer is filled first, because the sheet covers only its own rectangle and a
    // reused buffer still holds the last picture. When the sheet is not shown, this colour is all
    // that remains.
    ViewBitmap.fill(workspaceColor());
    if (layout_.sheetShown) {
        const ViewRect& r = layout_.sheetRect;
        ScaleAreaAverage(sheet_, ViewBitmap, r.left, r.top, r.width(), r.height());
    }
}

// The same palette role as the scroll area's background, so the surround looks continuous where
// the view ends.
QColor TPreviewForm::workspaceColor() const {
    return palette().color(QPalette::Dark);
}

} // namespace tavrene
