#pragma once
// Puts a top-level window at stored outer bounds and reads them back: (left, top) is where the
// frame's top-left corner goes, width x height the size of the frame with its title bar and
// borders. A window manager frames a window only after it has been mapped, so the window is
// placed once more when the frame becomes known (a frame reported while it is still being made
// is looked at again shortly, not placed by); without a frame (no window manager, or none around
// this window) the outer bounds are the window's own. A maximised window is left to the window
// manager; its normal bounds are kept for the settings.

#include "platform/Bounds.h"

#include <QList>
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

    // Places the window now, and again once its frame is known; a maximised one is shown
    // maximised, at bounds when it is restored.
    void apply(const Bounds& bounds, bool maximised = false);

    // The frame's left, top, width and height as they are now.
    Bounds outerBounds() const;

    // What the settings keep of the window: its bounds as they are, or while it is maximised,
    // full-screen or minimised the last ones it had otherwise (those it was placed at, if none).
    // Where the window system gives programs no positions (Wayland), stored's position is kept.
    Bounds boundsToStore(const Bounds& stored) const;

    // Where a window starts: stored, fitted into the primary screen's available area when
    // fitWhole is set or when its title bar would be off every screen.
    static Bounds StartBounds(const Bounds& stored, bool fitWhole);

    // Whether a part of the frame's title bar that the pointer can take lies in one of areas.
    static bool TitleBarReachable(const Bounds& bounds, const QList<QRect>& areas);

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
    void recordNormalBounds();
    void watchStartMaximised(QEvent* event);
    QMargins frameMargins() const;

    QWidget* window_;
    Bounds bounds_;
    QMargins placedWith_; // the frame that the last placement counted on
    bool settling_ = false;
    bool settlePending_ = false;
    Bounds normalBounds_;
    bool recordPending_ = false;
    bool shown_ = false;
    bool restorePending_ = false; // shown maximised, not restored since
    int looksLeft_ = 0;           // looks again at a frame that is not one yet
};

} // namespace tavrene
