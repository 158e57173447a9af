#pragma once
// What the program says on standard error when the window cannot start as usual: no display to
// show it on, or no runtime folder for the single-instance check. One line each, in the
// language of the command line's messages.

#include "platform/RuntimeFolder.h"

#include <QString>

namespace tavrene {

// Without the newline.
QString NoDisplayLine(bool japanese);
QString UnguardedStartLine(const RuntimeFolder& folder, bool japanese);

// Writes line and a newline to standard error.
void PrintErrorLine(const QString& line);

} // namespace tavrene
