#pragma once

#include <QWidget>

class QImage;

namespace tavrene {

// Shows the month page by copying its bitmap; never draws the page itself and never erases
// its background first.
class PagePaintBox : public QWidget {
    Q_OBJECT
  public:
    PagePaintBox(const QImage* page, QWidget* parent);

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
};

} // namespace tavrene
