/*
 * Paints by copying the page bitmap and then drawing the focus frame over it, so moving the frame
 * leaves the bitmap untouched. The bitmap is borrowed and must outlive the widget. Pointer moves
 * go out as signals in whole pixels.
 */
#include "app/PagePaintBox.h"

#include "render/PageRenderer.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace tavrene {

PagePaintBox::PagePaintBox(const QImage* page, QWidget* parent) : QWidget(parent), page_(page) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PagePaintBox::paintEvent(QPaintEvent*) {
    if (page_->isNull()) {
        return;
    }
    QPainter painter(this);
    CopyPageToPaintBox(painter, *page_);
    if (focusBox_) {
        DrawFocusFrame(painter, pageToWidget(*focusBox_), palette().color(QPalette::Highlight));
    }
}

QRect PagePaintBox::pageToWidget(const LayoutBox& box) const {
    // A box's right and bottom are exclusive, while QRect's corners are inclusive: left 10 and
    // right 20 cover pixels 10 to 19.
    return QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
}

void PagePaintBox::setFocusBox(std::optional<LayoutBox> box) {
    if (box.has_value() == focusBox_.has_value() &&
        (!box || pageToWidget(*box) == pageToWidget(*focusBox_))) {
        return;
    }
    // Both places are repainted, the old one to remove its frame and the new one to show it.
    if (focusBox_) {
        update(pageToWidget(*focusBox_));
    }
    focusBox_ = box;
    if (focusBox_) {
        update(pageToWidget(*focusBox_));
    }
}

void PagePaintBox::mouseMoveEvent(QMouseEvent* event) {
    // Rounding would move every box edge by up to half a pixel.
    const QPointF position = event->position();
    emit mouseMoved(QPoint(qFloor(position.x()), qFloor(position.y())));
}

void PagePaintBox::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit pointerLeft();
}

} // namespace tavrene
