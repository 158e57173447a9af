#pragma once
// Controls the small dialogs share.

#include <QString>

class QDialog;
class QDialogButtonBox;
class QSpinBox;
class QWidget;

namespace tavrene {

// A spin box over minimum..maximum at value (clamped), with a unit after the number and an
// accessible name.
QSpinBox* MakeNumberBox(QWidget* parent, int minimum, int maximum, int value,
                        const QString& accessibleName, const QString& suffix);

// "OK" and 「キャンセル」, named for assistive tools, connected to the dialog's accept and reject.
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog);

} // namespace tavrene
