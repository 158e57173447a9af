#pragma once

class QString;
class QWidget;

namespace tavrene {

// An error message box: error icon, one OK button, modal to the application.
void ShowErrorMessage(QWidget* parent, const QString& text);

} // namespace tavrene
