#pragma once
// A file written whole or not at all: the one writer of every file the program saves.

#include <QByteArray>
#include <QString>

namespace tavrene {

// Writes data to path, or to standard output for "-", "/dev/stdout" and "/dev/fd/1" (and to
// the descriptor N of "/dev/fd/N"). A regular file, or a new one, is replaced at the end by a
// complete file written beside it (a link is written through to its target); until then no
// scratch file has a name, so one left by a killed process cannot be. A FIFO, a device or any
// other special file is written directly, and stays what it is. Every write, the sync and the
// replacement are checked: false with the system's reason ("No space left on device") on
// failure, and an existing file is then left as it was.
bool WriteWholeFile(const QString& path, const QByteArray& data, QString& error);

} // namespace tavrene
