/*
 * Steps a bounded 16-bit position and keeps it in agreement with the text of a bound line edit.
 * Arrow clicks, the edit's Up and Down keys and its wheel all end in step(), which starts from
 * position(), clamps and calls writeEdit(). A changed text comes back through textChanged to
 * followEdit(), which stores a number in range and tells assistive tools. Text that is no such
 * number leaves position_ alone, so the last good value survives while the user types.
 */
#include "platform/UpDown.h"

#include "platform/SpinEditAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace tavrene {

namespace {

// One notch of an ordinary mouse wheel; touchpads deliver it in smaller pieces.
constexpr int WheelNotch = 120;

QToolButton* MakeArrowButton(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // A held arrow keeps emitting clicked, so each repeat is a full step with its own signals.
    button->setAutoRepeat(true);
    // Keyboard focus stays in the edit while its arrows are clicked.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    createButtons();
}

void UpDown::createButtons() {
    upButton_ = MakeArrowButton(this, Qt::UpArrow);
    downButton_ = MakeArrowButton(this, Qt::DownArrow);
    connect(upButton_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(downButton_, &QToolButton::clicked, this, &UpDown::stepDown);
    upButton_->setAccessibleName(QStringLiteral("増やす"));
    downButton_->setAccessibleName(QStringLiteral("減らす"));
}

void UpDown::setAccessibleNames(const QString& what) {
    setAccessibleName(what);
    upButton_->setAccessibleName(what + QStringLiteral("を増やす"));
    downButton_->setAccessibleName(what + QStringLiteral("を減らす"));
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int upHeight = height() / 2;
    upButton_->setGeometry(0, 0, width(), upHeight);
    // The lower arrow takes the odd pixel: a height of 25 splits into 12 and 13.
    downButton_->setGeometry(0, upHeight, width(), height() - upHeight);
}

std::optional<int> UpDown::ParseInteger(const QString& text) {
    qsizetype i = 0;
    const bool negative = text.startsWith(u'-');
    if (negative) {
        i = 1;
    }
    // Empty text and a lone '-' have no digits.
    if (i == text.size()) {
        return std::nullopt;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c - u'0');
        // Checked after each digit, so value cannot overflow however long the text is. The limit
        // is on the magnitude, so -2147483648 is refused too.
        if (value > INT_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

void UpDown::setRange(qint16 minimum, qint16 maximum) {
    min_ = minimum;
    // Keeps min_ <= max_, which std::clamp requires: setRange(10, 5) gives 10 to 10.
    max_ = std::max(minimum, maximum);
    // Only a position that falls outside touches the edit; other text the user left stays.
    if (position_ < min_ || position_ > max_) {
        setPosition(position_);
    }
}

void UpDown::setMinimum(qint16 minimum) {
    // The other limit gives way: a minimum of 150 on 0 to 100 gives 150 to 150.
    setRange(minimum, std::max(minimum, max_));
}

void UpDown::setMaximum(qint16 maximum) {
    setRange(std::min(min_, maximum), maximum);
}

std::optional<qint16> UpDown::editValue() const {
    if (edit_ == nullptr) {
        return std::nullopt;
    }
    const std::optional<int> value = ParseInteger(edit_->text());
    // The range check also makes the narrowing to qint16 below lossless.
    if (!value || *value < min_ || *value > max_) {
        return std::nullopt;
    }
    return static_cast<qint16>(*value);
}

qint16 UpDown::position() const {
    // The edit may have changed before our own textChanged connection ran.
    return editValue().value_or(position_);
}

void UpDown::setPosition(qint16 position) {
    position_ = std::clamp(position, min_, max_);
    writeEdit();
}

void UpDown::setAssociate(QLineEdit* edit) {
    if (edit_ == edit) {
        return;
    }
    if (edit_ != nullptr) {
        edit_->removeEventFilter(this);
        // Drops the destroyed connection as well, since this is its context; otherwise the old
        // edit's deletion would clear edit_ after a new one was bound.
        disconnect(edit_, nullptr, this, nullptr);
    }
    edit_ = edit;
    if (edit_ == nullptr) {
        return;
    }
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, &UpDown::followEdit);
    connect(edit_, &QObject::destroyed, this, [this] { edit_ = nullptr; });
    exposeAsSpinButton();
    writeEdit();
}

UpDown* UpDown::BoundTo(const QLineEdit* edit) {
    for (UpDown* upDown : edit->window()->findChildren<UpDown*>()) {
        if (upDown->associate() == edit) {
            return upDown;
        }
    }
    return nullptr;
}

// The edit's interface may have been made as a plain line edit's already (an event about its
// text while assistive tools listened): it is made anew as a spin button's.
void UpDown::exposeAsSpinButton() {
    InstallSpinEditAccessible();
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(edit_)) {
        // Dropping the cached interface makes the next query build a new one, by then with the
        // spin button's in effect.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

void UpDown::stepUp() {
    step(+1);
}

void UpDown::stepDown() {
    step(-1);
}

void UpDown::step(int delta) {
    // Taken before the signal, so a position set by a slot of changing() is overwritten, while a
    // range set there does apply to the clamp.
    const qint16 before = position();
    emit changing(before);
    // In int, so that a step at 32767 or -32768 cannot wrap.
    position_ = static_cast<qint16>(std::clamp<int>(before + delta, min_, max_));
    writeEdit();
    emit clicked(delta > 0);
}

void UpDown::followEdit(const QString& text) {
    const std::optional<int> value = ParseInteger(text);
    if (value && *value >= min_ && *value <= max_) {
        position_ = static_cast<qint16>(*value);
    }
    QAccessibleValueChangeEvent changed(edit_, int{position()});
    QAccessible::updateAccessibility(&changed);
}

void UpDown::writeEdit() {
    if (edit_ == nullptr) {
        return;
    }
    const QString text = QString::number(position_);
    // setText moves the cursor to the end and clears the undo history, so equal text is left
    // alone. "007" at position 7 differs and becomes "7".
    if (edit_->text() != text) {
        edit_->setText(text);
    }
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_ || !isEnabled()) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            step(key->key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
    } else if (event->type() == QEvent::Wheel) {
        // Small deltas add up across events: three of 50 make 150, which is one step with 30 kept
        // for the next.
        wheelRemainder_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
        for (; wheelRemainder_ >= WheelNotch; wheelRemainder_ -= WheelNotch) {
            step(+1);
        }
        for (; wheelRemainder_ <= -WheelNotch; wheelRemainder_ += WheelNotch) {
            step(-1);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavrene
