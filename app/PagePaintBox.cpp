#include "app/PagePaintBox.h"

#include "render/PageRenderer.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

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
}

void PagePaintBox::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->position().toPoint());
}

} // namespace tavrene
