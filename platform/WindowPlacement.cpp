#include "app/WindowPlacement.h"

#include <QWidget>

#include <algorithm>

namespace tavrene {

void ApplyOuterBounds(QWidget* window, const Bounds& bounds) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const int frameWidth = frame.width() - client.width();
    const int frameHeight = frame.height() - client.height();
    window->move(bounds.left, bounds.top);
    window->resize(std::max(1, bounds.width - frameWidth),
                   std::max(1, bounds.height - frameHeight));
}

Bounds OuterBounds(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

} // namespace tavrene
