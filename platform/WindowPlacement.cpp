#include "platform/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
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

// The band at the top of a frame where its title bar is, and how much of it the pointer must be
// able to take for the window to be moved back by hand.
constexpr int kTitleBarHeight = 24;
constexpr int kGripWidth = 64;
constexpr int kGripHeight = 8;

bool InNormalState(const QWidget* window) {
    return (window->windowState() &
            (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) == 0;
}

// Wayland gives programs no positions of their windows (what Qt reports there is made up).
bool PlatformGivesPositions() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

WindowPlacement::WindowPlacement(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
}

void WindowPlacement::apply(const Bounds& bounds, bool maximised) {
    bounds_ = Reachable(bounds);
    normalBounds_ = bounds_;
    const QMargins margins = frameMargins();
    placedWith_ = IsFrame(margins) ? margins : QMargins();
    settling_ = true;
    looksLeft_ = kLooks;
    place();
    if (maximised) {
        window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
    }
}

Bounds WindowPlacement::outerBounds() const {
    const QRect frame = window_->frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

Bounds WindowPlacement::boundsToStore(const Bounds& stored) const {
    Bounds bounds = InNormalState(window_) ? outerBounds() : normalBounds_;
    if (!PlatformGivesPositions()) {
        bounds.left = stored.left;
        bounds.top = stored.top;
    }
    return bounds;
}

Bounds WindowPlacement::StartBounds(const Bounds& stored, bool fitWhole) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) {
        return Reachable(stored);
    }
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.append(screen->availableGeometry());
    }
    if (fitWhole || !TitleBarReachable(stored, areas)) {
        return FitIntoArea(stored, primary->availableGeometry());
    }
    return Reachable(stored);
}

bool WindowPlacement::TitleBarReachable(const Bounds& stored, const QList<QRect>& areas) {
    const Bounds bounds = Reachable(stored);
    const QRect titleBar(bounds.left, bounds.top, bounds.width, kTitleBarHeight);
    for (const QRect& area : areas) {
        const QRect part = titleBar.intersected(area);
        if (part.width() >= std::min(kGripWidth, bounds.width) && part.height() >= kGripHeight) {
            return true;
        }
    }
    return false;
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
    if (watched == window_) {
        watchStartMaximised(event);
    }
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (watched == window_ && moved && !recordPending_) {
        // Looked at once the events of this turn are handled: a window manager that maximises
        // a window can resize it before it says that it is maximised.
        recordPending_ = true;
        QTimer::singleShot(0, this, &WindowPlacement::recordNormalBounds);
    }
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
    // A window that starts maximised is placed at its bounds once it is first restored.
    if (!settling_ || !InNormalState(window_)) {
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

// A window shown maximised at start was never framed at its bounds: at its first restore the
// window manager gives back the unframed size it was mapped with, so it is placed there anew.
void WindowPlacement::watchStartMaximised(QEvent* event) {
    if (event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        restorePending_ = !InNormalState(window_);
    } else if (event->type() == QEvent::WindowStateChange && restorePending_ &&
               InNormalState(window_)) {
        restorePending_ = false;
        QTimer::singleShot(0, this, [this] {
            const QMargins margins = frameMargins();
            placedWith_ = IsFrame(margins) ? margins : QMargins();
            place();
        });
    }
}

void WindowPlacement::recordNormalBounds() {
    recordPending_ = false;
    if (window_->isVisible() && InNormalState(window_)) {
        normalBounds_ = outerBounds();
    }
}

void WindowPlacement::place() {
    if (!InNormalState(window_)) {
        return; // the window manager's to place; it restores the bounds it was given
    }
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
