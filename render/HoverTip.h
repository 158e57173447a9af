#pragma once
// The small tip that shows a sexagenary name's reading next to the pointer.

#include "render/HoverHitTest.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;

namespace tavrene {

class HoverTip : public QWidget {
    Q_OBJECT

  public:
    // A top-level tip window owned by parent; it starts hidden.
    explicit HoverTip(QWidget* parent);

    // Shows the tip with its top-left 15 pixels right of and below the pointer (screen
    // coordinates), with the given text.
    void ShowHoverTip(QPoint globalPointer, const QString& text);
    void HideHoverTip();

    // Carries out a hit test's decision for the pointer at globalPointer.
    void Apply(const TipDecision& decision, QPoint globalPointer);

    // Sizes the tip's text for the page's zoom (percent): as the page's own text grows, from
    // its size at 100 % up to twice that; never smaller.
    void setZoom(int percent);

    bool IsTipHidden() const { return hidden_; }
    QString TipText() const;

  private:
    void CreateLabel();

    QLabel* label_ = nullptr;
    bool hidden_ = true;
};

} // namespace tavrene
