#pragma once

#include <QFont>

namespace tavrene {

// The font of every window's controls: a Japanese sans face at 11 pixels.
QFont DialogFont();

} // namespace tavrene
