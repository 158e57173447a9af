/*
 * Shows a page bitmap it does not own, with day frames and a text label painted over it. The frame
 * and label setters only store state and mark the touched rectangles for repaint; paintEvent later
 * draws from that state. Frames are held in page pixels and scaled by the current zoom, while
 * mouse positions are scaled back before they leave as signals.
 */
#include "render/PagePaintBox.h"

#include "render/PageRenderer.h"
#include "render/ZoomedPage.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

namespace tavrene {

PagePaintBox::PagePaintBox(const QImage* page, QWidget* parent) : QWidget(parent), page_(page) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt delivers moves only while a button is held, and mouseMoved would miss
    // plain hovering.
    setMouseTracking(true);
}

void PagePaintBox::setZoom(int percent) {
    zoom_ = percent;
    const PageExtent extent = ZoomedPageExtent(percent);
    resize(extent.width, extent.height);
}

QRectF PagePaintBox::pageToWidget(const QRectF& pageRect) const {
    const double scale = zoom_ / 100.0;
    return {pageRect.x() * scale, pageRect.y() * scale, pageRect.width() * scale,
            pageRect.height() * scale};
}

QPoint PagePaintBox::widgetToPage(QPointF position) const {
    // Rounding would move every box edge by up to half a pixel.
    if (zoom_ == kNormalZoom) {
        return {qFloor(position.x()), qFloor(position.y())};
    }
    // Floor rather than truncation keeps -0.5 out of pixel 0: it becomes -1. At 150 %, x = 100
    // gives 66.67, so page pixel 66.
    return {qFloor(position.x() * 100 / zoom_), qFloor(position.y() * 100 / zoom_)};
}

void PagePaintBox::paintEvent(QPaintEvent* event) {
    if (page_->isNull()) {
        return;
    }
    // Emitted before the copy, so that what a directly connected slot draws into the bitmap shows
    // in this same paint.
    emit aboutToPaint(event->rect());
    QPainter painter(this);
    CopyPageToPaintBox(painter, *page_);
    if (focusBox_) {
        DrawFocusFrame(painter, pageToWidget(*focusBox_), palette().color(QPalette::Highlight));
    }
    if (dropBox_) {
        // The same frame, in the link colour: it must not read as the keyboard's day.
        DrawFocusFrame(painter, pageToWidget(*dropBox_), palette().color(QPalette::Link));
    }
    if (!carried_.isEmpty()) {
        painter.fillRect(carriedRect_, palette().color(QPalette::ToolTipBase));
        painter.setPen(palette().color(QPalette::ToolTipText));
        // drawRect's outline reaches one pixel past the width and height; the smaller rectangle
        // keeps it inside the area that update() marks.
        painter.drawRect(carriedRect_.adjusted(0, 0, -1, -1));
        painter.setFont(font());
        painter.drawText(carriedRect_, Qt::AlignCenter, carried_);
    }
}

QRect PagePaintBox::pageToWidget(const LayoutBox& box) const {
    // The widget pixels the box covers at the zoom: at 100 % exactly the box's own pixels.
    const QRectF area =
        pageToWidget(QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top));
    // QRect's second corner is inclusive, hence the -1: at 150 %, edges 101 and 201 become 151.5
    // and 301.5, covering pixels 151 to 301.
    return QRect(QPoint(qFloor(area.left()), qFloor(area.top())),
                 QPoint(qCeil(area.right()) - 1, qCeil(area.bottom()) - 1));
}

void PagePaintBox::setFocusBox(std::optional<LayoutBox> box) {
    setFrameBox(focusBox_, box);
}

void PagePaintBox::setDropBox(std::optional<LayoutBox> box) {
    setFrameBox(dropBox_, box);
}

void PagePaintBox::setCarried(const QString& text, QPoint pointer) {
    // Marks the old place before carriedRect_ changes; otherwise the previous label would stay on
    // the screen.
    update(carriedRect_);
    carried_ = text;
    if (carried_.isEmpty()) {
        carriedRect_ = QRect();
        return;
    }
    // Below and right of the pointer, clear of the cursor's own picture.
    constexpr int kOffset = 14;
    constexpr int kPadding = 4;
    const QSize size = fontMetrics().size(Qt::TextSingleLine, carried_);
    carriedRect_ =
        QRect(pointer + QPoint(kOffset, kOffset), size + QSize(2 * kPadding, 2 * kPadding));
    update(carriedRect_);
}

void PagePaintBox::setFrameBox(std::optional<LayoutBox>& frame, std::optional<LayoutBox> box) {
    if (box.has_value() == frame.has_value() &&
        (!box || pageToWidget(*box) == pageToWidget(*frame))) {
        return;
    }
    // The old frame's pixels need repainting too, so they are marked before the box is
    // overwritten.
    if (frame) {
        update(pageToWidget(*frame));
    }
    frame = box;
    if (frame) {
        update(pageToWidget(*frame));
    }
}

void PagePaintBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    emit mouseMoved(widgetToPage(position), QPoint(qFloor(position.x()), qFloor(position.y())));
}

void PagePaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    emit doubleClicked(widgetToPage(event->position()));
}

void PagePaintBox::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit pointerLeft();
}

} // namespace tavrene
