#pragma once
// A dialog control's object name (for tests and the control-name checks) and its accessible
// name in one step.

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QString>

namespace tavrene {

template <class Control> Control* Named(Control* control, const char* name, const QString& label) {
    control->setObjectName(QLatin1String(name));
    control->setAccessibleName(label);
    // A spin box's own edit is read on its own too.
    if (QAbstractSpinBox* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        if (auto* edit = spin->findChild<QLineEdit*>()) {
            edit->setAccessibleName(label);
        }
    }
    return control;
}

} // namespace tavrene
