#pragma once

#include <QFont>

namespace tavrene {

inline constexpr int kDialogFontPixelSize = 11;

// The font of every window's controls: a Japanese sans face at kDialogFontPixelSize pixels.
QFont DialogFont();

} // namespace tavrene
