#include "print/SheetView.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace tavrene {

SheetView::SheetView(const QImage& buffer, QWidget* parent) : QWidget(parent), buffer_(buffer) {
    // The buffer covers the whole widget, so there is nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SheetView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), buffer_, area);
}

} // namespace tavrene
