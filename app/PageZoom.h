#pragma once
// The page's zoom in the window: a step the user chooses, taken around a point of the view that
// stays where it is, or the zoom that fits the whole page into the window, followed as the
// window is resized. A page smaller than the view lies in its middle. The page bitmap follows
// the window's pixel ratio when the window moves to another screen.

#include <QObject>
#include <QPoint>

#include <cstdint>
#include <functional>

class QScrollArea;
class QWidget;

namespace tavrene {

class PageZoom : public QObject {
    Q_OBJECT
  public:
    // What the zoom works on; owned by the window.
    struct Page {
        QWidget* window = nullptr;     // its screen and pixel ratio are watched
        QScrollArea* scroll = nullptr; // shows the page as its widget
        std::function<int()> current;  // the zoom the page is drawn at
        // Draws the page at a percentage (within the steps' range) and the window's pixel
        // ratio; the zoom stays as it was when that cannot be done.
        std::function<void(int)> redraw;
    };

    // fitted is the settings' mode flag (1: fit the window); this keeps it.
    PageZoom(const Page& page, std::uint8_t& fitted, QObject* parent);

    // A zoom the user chose (a step): the page point under anchor (the scroll box's viewport
    // coordinates) stays under it, as far as the page's edges allow. Ends fitting.
    void zoomAround(int percent, QPoint anchor);
    // The same around the middle of the view, as the keys and the menu zoom.
    void zoomAroundCentre(int percent);
    // Fits the page to the window, now and whenever the window's size changes.
    void fitToWindow();
    bool fitted() const { return fitted_ != 0; }
    int percent() const { return page_.current(); }

    // The scroll value along one axis that keeps the page point under anchor there: the page
    // lay at pageOffset in the view (negative when scrolled) at oldZoom, and is newLength long at
    // newZoom in a view viewLength long. Held within the scroll range.
    static int AnchoredScroll(int anchor, int pageOffset, int oldZoom, int newZoom, int newLength,
                              int viewLength);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void redrawAround(int percent, QPoint anchor);
    void refit();
    QPoint viewCentre() const;

    Page page_;
    std::uint8_t& fitted_;
};

} // namespace tavrene
