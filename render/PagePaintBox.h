#pragma once

#include "render/PageLayout.h"

#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class QImage;

namespace tavrene {

// Shows the month page by copying its bitmap; never draws the page itself and never erases
// its background first. The page may be zoomed: the box then takes the zoomed size, and
// positions on it are turned back into page pixels, the layout's own coordinates.
class PagePaintBox : public QWidget {
    Q_OBJECT
  public:
    PagePaintBox(const QImage* page, QWidget* parent);

    // The one mapping from page pixels to this widget's coordinates: whatever reads or draws a
    // box of the page on the screen goes through it.
    QRect pageToWidget(const LayoutBox& box) const;

    // The keyboard's current day, framed over the page (never part of the page bitmap); none
    // until the keyboard moves it.
    void setFocusBox(std::optional<LayoutBox> box);
    std::optional<LayoutBox> focusBox() const { return focusBox_; }

    // The day an event being dragged would land on, framed over the page; none while no
    // event is dragged.
    void setDropBox(std::optional<LayoutBox> box);
    // The dragged event's line beside the pointer (this widget's coordinates); an empty text
    // shows none.
    void setCarried(const QString& text, QPoint pointer);

    // Takes the size of the page at the zoom (a percentage of the page's own size).
    void setZoom(int percent);
    int zoom() const { return zoom_; }

    // A rectangle of the page (page pixels, as the layout gives them) in this widget's
    // coordinates at the current zoom: where it is on the screen, zoom included.
    QRectF pageToWidget(const QRectF& pageRect) const;
    // The page pixel under a position of this widget: the pixel it is in, also at fractional
    // scale factors and zooms.
    QPoint widgetToPage(QPointF position) const;

  signals:
    // The pointer in whole page pixels, and where it is on this widget.
    void mouseMoved(QPoint pagePosition, QPoint widgetPosition);
    void pointerLeft();
    // A double click of the left button at this place of the page, in whole page pixels.
    void doubleClicked(QPoint pagePosition);
    // Before the rectangle (this widget's coordinates) is copied from the page: the owner draws
    // any part of the page there that it has not drawn yet.
    void aboutToPaint(const QRect& rect);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    const QImage* page_;
    void setFrameBox(std::optional<LayoutBox>& frame, std::optional<LayoutBox> box);

    std::optional<LayoutBox> focusBox_;
    std::optional<LayoutBox> dropBox_;
    QString carried_;
    QRect carriedRect_;
    int zoom_ = 100;
};

} // namespace tavrene
