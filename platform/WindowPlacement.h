#pragma once
// Puts a top-level window at stored outer bounds and reads them back: (left, top) is where the
// frame's top-left corner goes, width x height the size of the frame with its title bar and
// borders. A window manager frames a window only after it has been mapped, so the window is
// placed once more when the frame becomes known (a frame reported while it is still being made
// is looked at again shortly, not placed by); without a frame (no window manager, or none around
// this window) the outer bounds are the window's own.

#include "platform/Bounds.h"

#include <QMargins>
#include <QObject>

class QRect;
class QWidget;

namespace tavrene {

class WindowPlacement : public QObject {
    Q_OBJECT
  public:
    // Watches window for its frame; a child of it.
    explicit WindowPlacement(QWidget* window);

    // Places the window now, and again once its frame is known.
    void apply(const Bounds& bounds);

    // The frame's left, top, width and height as they are now.
    Bounds outerBounds() const;

    // bounds made to fit area: no wider or taller than it, moved inside it.
    static Bounds FitIntoArea(const Bounds& bounds, const QRect& area);

    // bounds brought into what a window can have: a position and a size no further from zero
    // than QWIDGETSIZE_MAX, so that no sum of them overflows, whatever the settings file held.
    static Bounds Reachable(const Bounds& bounds);

    // Whether margins read from the window system are a frame: one that lies around the window
    // on every side. While a window manager is still framing a window, it can be reported inside
    // out.
    static bool IsFrame(const QMargins& margins);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void settle();
    void lookAgain();
    void place();
    QMargins frameMargins() const;

    QWidget* window_;
    Bounds bounds_;
    QMargins placedWith_; // the frame that the last placement counted on
    bool settling_ = false;
    bool settlePending_ = false;
    int looksLeft_ = 0; // looks again at a frame that is not one yet
};

} // namespace tavrene
