#pragma once

class QLineEdit;
class QWidget;

namespace tavrene {

// An edit that takes only the digits 0-9 and at most maxLength characters.
QLineEdit* MakeDigitEdit(QWidget* parent, int maxLength);

} // namespace tavrene
