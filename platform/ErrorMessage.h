#pragma once

#include <functional>

class QString;
class QWidget;

namespace tavrene {

// An error message box: error icon, one OK button, modal to the application, title "Tavrene".
void ShowErrorMessage(QWidget* parent, const QString& text);

// Tests only: while a sink is set, ShowErrorMessage hands the text to it instead of opening the
// box, so that nothing blocks. An empty function restores the box.
void SetErrorMessageSinkForTesting(std::function<void(const QString&)> sink);

} // namespace tavrene
