#pragma once
// The preview's paint box: it only copies its back buffer, unscaled, and erases nothing.

#include <QWidget>

class QImage;

namespace tavrene {

class SheetView : public QWidget {
    Q_OBJECT
  public:
    // buffer is borrowed; it belongs to the preview window and outlives this widget's paints.
    SheetView(const QImage& buffer, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const QImage& buffer_;
};

} // namespace tavrene
