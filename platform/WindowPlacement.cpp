#include "platform/WindowPlacement.h"

#include <QEvent>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tavrene {

namespace {

// While the window manager is still framing the window, the frame it reports may not lie around
// the window yet; it is looked at again this often, this many times, before it is given up on.
constexpr int kLookAgainMs = 100;
constexpr int kLooks = 10;

} // namespace

WindowPlacement::WindowPlacement(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
}

void WindowPlacement::apply(const Bounds& bounds) {
    bounds_ = Reachable(bounds);
    const QMargins margins = frameMargins();
    placedWith_ = IsFrame(margins) ? margins : QMargins();
    settling_ = true;
    looksLeft_ = kLooks;
    place();
}

Bounds WindowPlacement::outerBounds() const {
    const QRect frame = window_->frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

bool WindowPlacement::IsFrame(const QMargins& margins) {
    return margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
           margins.bottom() >= 0;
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
    if (!settling_) {
        return;
    }
    const QMargins margins = frameMargins();
    if (!IsFrame(margins)) {
        // Sized by such a "frame", the window would grow by it; no later event may come to
        // mend that, so the frame is looked at again shortly.
        lookAgain();
        return;
    }
    if (margins == placedWith_) {
        return;
    }
    placedWith_ = margins;
    place();
    // Once framed, the window is the user's to move and size.
    settling_ = margins.isNull();
}

void WindowPlacement::lookAgain() {
    if (settlePending_ || looksLeft_ == 0) {
        return;
    }
    --looksLeft_;
    settlePending_ = true;
    QTimer::singleShot(kLookAgainMs, this, &WindowPlacement::settle);
}

void WindowPlacement::place() {
    // The window inside the frame, so that the frame's corner goes where it is to be: a move
    // of the frame itself would count on the widget's idea of the frame, which can lag.
    window_->setGeometry(bounds_.left + placedWith_.left(), bounds_.top + placedWith_.top(),
                         std::max(1, bounds_.width - placedWith_.left() - placedWith_.right()),
                         std::max(1, bounds_.height - placedWith_.top() - placedWith_.bottom()));
}

QMargins WindowPlacement::frameMargins() const {
    // From the window system's own window: the widget's frame geometry can lag behind it while
    // the window manager frames the window (a 1x1 frame around the whole window, or one shifted
    // by the title bar), and that is not what the window manager published.
    const QWindow* handle = window_->windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

} // namespace tavrene
