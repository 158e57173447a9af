#pragma once
// A pair of arrow buttons that step a signed 16-bit position within a range, optionally bound
// to an edit ("associated"): moving writes the position into the edit as plain digits, and a
// number in range typed into the edit becomes the position. Up/Down keys and the mouse wheel
// on the associated edit step it as the buttons do. Assistive tools read an associated edit
// and its arrows as one spin button (SpinEditAccessible).

#include <QWidget>
#include <QtGlobal>

#include <optional>

class QLineEdit;
class QToolButton;

namespace tavrene {

class UpDown : public QWidget {
    Q_OBJECT
  public:
    explicit UpDown(QWidget* parent);

    void setRange(qint16 minimum, qint16 maximum);
    void setMinimum(qint16 minimum);
    void setMaximum(qint16 maximum);
    qint16 minimum() const { return min_; }
    qint16 maximum() const { return max_; }

    // While an associated edit holds a number in range, that number; otherwise the last one.
    qint16 position() const;
    // Clamps to the range; an associated edit is rewritten when its text differs.
    void setPosition(qint16 position);

    // Binds to edit (or to nothing); the edit is rewritten with the position when it differs.
    void setAssociate(QLineEdit* edit);
    QLineEdit* associate() const { return edit_; }
    // The up-down in edit's window bound to edit, if any.
    static UpDown* BoundTo(const QLineEdit* edit);

    // Names the control and its arrows for assistive tools after what they change: for 「年」
    // the arrows are 「年を増やす」 and 「年を減らす」. Until then they are 「増やす」 and
    // 「減らす」.
    void setAccessibleNames(const QString& what);

    // What a click on an arrow does: changing(before), the step, the edit rewritten, clicked().
    void stepUp();
    void stepDown();

    // The whole text as a decimal integer (an optional '-' and ASCII digits), if it is one.
    static std::optional<int> ParseInteger(const QString& text);

  signals:
    // Before a step; the position is still the old one.
    void changing(qint16 positionBefore);
    // After a step (even when the position stood at a limit and did not move).
    void clicked(bool up);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void createButtons();
    void step(int delta);
    void followEdit(const QString& text);
    void exposeAsSpinButton();
    void writeEdit();
    std::optional<qint16> editValue() const;

    qint16 min_ = 0;
    qint16 max_ = 100;
    qint16 position_ = 0;
    QLineEdit* edit_ = nullptr;
    QToolButton* upButton_ = nullptr;
    QToolButton* downButton_ = nullptr;
    int wheelRemainder_ = 0;
};

} // namespace tavrene
