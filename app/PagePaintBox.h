#pragma once

#include "render/PageLayout.h"

#include <QRect>
#include <QWidget>

#include <optional>

class QImage;

namespace tavrene {

// Shows the month page by copying its bitmap; never draws the page itself and never erases
// its background first.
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

  signals:
    // The pointer in whole page pixels: the pixel it is in, also at fractional scale factors.
    void mouseMoved(QPoint position);
    void pointerLeft();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    const QImage* page_;
    std::optional<LayoutBox> focusBox_;
};

} // namespace tavrene
