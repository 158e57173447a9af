#pragma once
// The application object, the main window and the message loop, inside the one exception guard.

#include <functional>
#include <memory>

class QWidget;

namespace tavrene {

// Creates the application object, then has createWindow make and show the main window (null:
// the program ends at once, its reason already shown) and runs the message loop until that
// window closes. An exception from createWindow or from the loop is shown once in an error
// message box while the application object still exists. The window is destroyed before the
// application object. The result is the exit code: 0, also after an exception.
int RunApplication(int& argc, char** argv,
                   const std::function<std::unique_ptr<QWidget>()>& createWindow);

} // namespace tavrene
