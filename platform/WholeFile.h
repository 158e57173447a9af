#pragma once
// A file written whole or not at all.

#include <QByteArray>
#include <QString>

namespace tavrene {

// Writes data to path through a temporary file renamed over it at the end (QSaveFile), or to
// standard output for "-". False with the system's reason on failure; an existing file is
// then left as it was and no temporary file remains.
bool WriteWholeFile(const QString& path, const QByteArray& data, QString& error);

} // namespace tavrene
