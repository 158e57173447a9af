#pragma once
// Whether the window can have a screen, decided before the application object: without one,
// Qt's platform plugin ends the program with an abort and a core dump. A platform named on the
// command line (-platform) or in QT_QPA_PLATFORM is Qt's to judge; otherwise a Wayland display
// (WAYLAND_DISPLAY) or an X display (DISPLAY, or -display on the command line) must be there.
// A local display must also answer on its socket; one reached over the network (as ssh's X
// forwarding gives) is taken as it is.

namespace tavrene {

bool WindowSystemAvailable(int argc, char** argv);

} // namespace tavrene
