#include "platform/WindowPlacement.h"

#include <QEvent>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace tavrene {

WindowPlacement::WindowPlacement(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
}

void WindowPlacement::apply(const Bounds& bounds) {
    bounds_ = Reachable(bounds);
    placedWith_ = frameMargins();
    settling_ = true;
    place();
}

Bounds WindowPlacement::outerBounds() const {
    const QRect frame = window_->frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

Bounds WindowPlacement::Reachable(const Bounds& bounds) {
    constexpr int limit = QWIDGETSIZE_MAX;
    return {std::clamp(bounds.left, -limit, limit), std::clamp(bounds.top, -limit, limit),
            std::clamp(bounds.width, 0, limit), std::clamp(bounds.height, 0, limit)};
}

Bounds WindowPlacement::FitIntoArea(const Bounds& stored, const QRect& area) {
    const Bounds bounds = Reachable(stored);
    if (area.isEmpty()) {
        return bounds;
    }
    Bounds fitted = bounds;
    fitted.width = std::min(bounds.width, area.width());
    fitted.height = std::min(bounds.height, area.height());
    fitted.left = std::clamp(bounds.left, area.left(), area.left() + area.width() - fitted.width);
    fitted.top = std::clamp(bounds.top, area.top(), area.top() + area.height() - fitted.height);
    return fitted;
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && settling_ && !settlePending_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            // Not from inside the window's own event: the frame is looked at once it is done.
            settlePending_ = true;
            QTimer::singleShot(0, this, &WindowPlacement::settle);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlacement::settle() {
    settlePending_ = false;
    const QMargins margins = frameMargins();
    if (!settling_ || margins == placedWith_) {
        return;
    }
    placedWith_ = margins;
    place();
    // Once framed, the window is the user's to move and size.
    settling_ = margins.isNull();
}

void WindowPlacement::place() {
    // A top-level window's position is that of its frame.
    window_->move(bounds_.left, bounds_.top);
    window_->resize(std::max(1, bounds_.width - placedWith_.left() - placedWith_.right()),
                    std::max(1, bounds_.height - placedWith_.top() - placedWith_.bottom()));
}

QMargins WindowPlacement::frameMargins() const {
    const QRect frame = window_->frameGeometry();
    const QRect client = window_->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

} // namespace tavrene
