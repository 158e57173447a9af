#pragma once
// What the commands that print write to standard output and standard error.

#include <QString>

namespace tavrene {

// Standard output as a whole, in UTF-8; false when it cannot take it (a full disk, a closed
// pipe).
bool WriteOut(const QString& text);

// One line on standard error, in the locale's encoding, with its newline.
void WriteError(const QString& line);

} // namespace tavrene
