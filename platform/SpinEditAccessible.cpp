/*
 * Presents a line edit bound to an up-down to assistive tools as a single spin box. Once the
 * factory is installed, Qt asks it for an object's interface, and it answers only for bound edits.
 * Values and step actions go to the up-down, text, selection and cursor calls to the edit. The
 * up-down is tested for null before each use, so without one the text side still works while the
 * values come back invalid.
 */
#include "platform/SpinEditAccessible.h"

#include "platform/UpDown.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace tavrene {

namespace {

// The object's type and binding decide, not the class name. Null lets Qt look further for an
// interface. Qt caches the one it finds, so an edit has to be bound before it is first asked
// about.
QAccessibleInterface* SpinEditAccessibleFactory(const QString&, QObject* object) {
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        if (UpDown* upDown = UpDown::BoundTo(edit)) {
            return new SpinEditAccessible(edit, upDown);
        }
    }
    return nullptr;
}

} // namespace

void InstallSpinEditAccessible() {
    QAccessible::installFactory(&SpinEditAccessibleFactory);
}

SpinEditAccessible::SpinEditAccessible(QLineEdit* edit, UpDown* upDown)
    : QAccessibleWidget(edit, QAccessible::SpinBox), upDown_(upDown) {}

QLineEdit* SpinEditAccessible::edit() const {
    // The constructor takes nothing but a QLineEdit, so the cast needs no check.
    return static_cast<QLineEdit*>(widget());
}

QString SpinEditAccessible::text(QAccessible::Text t) const {
    // The text as it stands, even when empty or out of range, where currentValue gives the
    // up-down's position.
    if (t == QAccessible::Value) {
        return edit()->text();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State SpinEditAccessible::state() const {
    // The base class knows only what holds for any widget, so the edit's own states are added
    // here.
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !edit()->isReadOnly();
    state.readOnly = edit()->isReadOnly();
    state.selectableText = true;
    return state;
}

void* SpinEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    switch (type) {
    case QAccessible::ValueInterface:
        // The cast matters: each base class has its own address within the object, and the caller
        // turns the void pointer straight back into the interface it asked for.
        return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

// The value is the up-down's position: the edit's number while it holds one in range.
QVariant SpinEditAccessible::currentValue() const {
    return upDown_ != nullptr ? QVariant(int{upDown_->position()}) : QVariant();
}

// As a number typed into the edit: clamped to the range, the edit's handlers run.
void SpinEditAccessible::setCurrentValue(const QVariant& value) {
    bool ok = false;
    const int number = value.toInt(&ok);
    if (upDown_ != nullptr && ok && upDown_->isEnabled()) {
        // Clamped as an int before narrowing: with a maximum of 999, 70000 becomes 999, while a
        // direct cast to qint16 would wrap it to 4464.
        upDown_->setPosition(static_cast<qint16>(
            std::clamp(number, int{upDown_->minimum()}, int{upDown_->maximum()})));
    }
}

QVariant SpinEditAccessible::maximumValue() const {
    return upDown_ != nullptr ? QVariant(int{upDown_->maximum()}) : QVariant();
}

QVariant SpinEditAccessible::minimumValue() const {
    return upDown_ != nullptr ? QVariant(int{upDown_->minimum()}) : QVariant();
}

QVariant SpinEditAccessible::minimumStepSize() const {
    return 1;
}

QStringList SpinEditAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    // doAction makes the same test, so the steps are offered just while they can be carried out.
    if (upDown_ != nullptr && upDown_->isEnabled()) {
        names << increaseAction() << decreaseAction();
    }
    return names;
}

// An action clicks the arrow, with what a click does in the window.
void SpinEditAccessible::doAction(const QString& actionName) {
    if (upDown_ != nullptr && upDown_->isEnabled() && actionName == increaseAction()) {
        upDown_->stepUp();
    } else if (upDown_ != nullptr && upDown_->isEnabled() && actionName == decreaseAction()) {
        upDown_->stepDown();
    } else {
        // Also reached by the two step actions while the up-down is disabled or gone.
        QAccessibleWidget::doAction(actionName);
    }
}

QStringList SpinEditAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == increaseAction()) {
        return {QStringLiteral("Up")};
    }
    if (actionName == decreaseAction()) {
        return {QStringLiteral("Down")};
    }
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

void SpinEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    // Without a selection selectionStart() is -1, so both offsets stay 0. The end is exclusive:
    // "34" selected in "12345" gives 2 and 4.
    if (selectionIndex == 0 && edit()->hasSelectedText()) {
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(edit()->selectedText().size());
    }
}

int SpinEditAccessible::selectionCount() const {
    return edit()->hasSelectedText() ? 1 : 0;
}

void SpinEditAccessible::addSelection(int startOffset, int endOffset) {
    // A line edit has one selection, number 0, so adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

void SpinEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        edit()->deselect();
    }
}

void SpinEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        // The edit wants a length, not an end: offsets 2 and 5 become start 2, length 3.
        edit()->setSelection(startOffset, endOffset - startOffset);
    }
}

int SpinEditAccessible::cursorPosition() const {
    return edit()->cursorPosition();
}

void SpinEditAccessible::setCursorPosition(int position) {
    edit()->setCursorPosition(position);
}

QString SpinEditAccessible::text(int startOffset, int endOffset) const {
    // mid() takes a length of -1 as "to the end", so offsets 4 and 3 would return the rest of the
    // text instead of nothing.
    if (startOffset > endOffset) {
        return {};
    }
    return edit()->text().mid(startOffset, endOffset - startOffset);
}

int SpinEditAccessible::characterCount() const {
    return static_cast<int>(edit()->text().size());
}

// The character's box on the screen, from the edit's font; the text is digits on one line.
QRect SpinEditAccessible::characterRect(int offset) const {
    const QString text = edit()->text();
    if (offset < 0 || offset >= text.size()) {
        return {};
    }
    const QFontMetrics metrics(edit()->font());
    const QRect contents = edit()->contentsRect();
    // The character starts after the width of those before it: offset 2 in "123" begins where "12"
    // ends.
    const int left = contents.left() + metrics.horizontalAdvance(text.left(offset));
    // Centred vertically: a font 14 pixels high in contents of 20 starts 3 pixels down.
    const int top = contents.top() + (contents.height() - metrics.height()) / 2;
    const QRect box(left, top, metrics.horizontalAdvance(text.at(offset)), metrics.height());
    return QRect(edit()->mapToGlobal(box.topLeft()), box.size());
}

int SpinEditAccessible::offsetAtPoint(const QPoint& point) const {
    // The point is in screen coordinates, while the edit expects its own.
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void SpinEditAccessible::scrollToSubstring(int startIndex, int) {
    // The edit scrolls to keep its cursor in view, so moving the cursor there shows the start of
    // the substring.
    edit()->setCursorPosition(startIndex);
}

QString SpinEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

// Edits go through the edit as typing does: its validator and length limit apply.
void SpinEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void SpinEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// Deleting and inserting come here too, as a replacement by nothing and a replacement of an empty
// range. The result is built on a copy, so a refused change leaves the edit untouched.
void SpinEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    QString changed = edit()->text();
    // With "1234", offsets 1 and 3 and the text "9", this gives "194".
    changed.replace(startOffset, endOffset - startOffset, text);
    // Tested here because setText() works on a read-only edit as well and cuts off what exceeds
    // the length limit.
    if (edit()->isReadOnly() || changed.size() > edit()->maxLength()) {
        return;
    }
    if (const QValidator* validator = edit()->validator()) {
        int position = 0;
        // Intermediate text passes, as it does while typing. The validator may alter its
        // arguments, and the altered text is then what gets set.
        if (validator->validate(changed, position) == QValidator::Invalid) {
            return;
        }
    }
    // Puts the cursor at the end of the new text.
    edit()->setText(changed);
}

} // namespace tavrene
