#pragma once

#include <functional>

class QString;
class QWidget;

namespace tavrene {

// An error message box: error icon, one OK button, modal to the application, title "Tavrene".
void ShowErrorMessage(QWidget* parent, const QString& text);

// Runs a command that may run out of memory (a dialog, a bitmap); when it does, shows that the
// command was abandoned and returns false.
bool RunReportingMemory(QWidget* parent, const std::function<void()>& command);

// Tests only: while a sink is set, ShowErrorMessage hands the text to it instead of opening the
// box, so that nothing blocks. An empty function restores the box.
void SetErrorMessageSinkForTesting(std::function<void(const QString&)> sink);

} // namespace tavrene
