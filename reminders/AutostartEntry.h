#pragma once
// The XDG autostart entry that starts the reminder service with the session:
// "autostart/tavrene-reminders.desktop" in the user's configuration folder.

#include <QByteArray>
#include <QString>

namespace tavrene {

// The entry's path in configFolder; empty when configFolder is.
QString AutostartEntryPath(const QString& configFolder);

// The entry's text: the program at programPath with --reminders, its path quoted as the
// desktop entry rules ask, so that no character in it changes what is run.
QByteArray AutostartEntryText(const QString& programPath);

// Writes the entry whole, its folders made where missing; false with the reason.
bool WriteAutostartEntry(const QString& path, const QString& programPath, QString& error);

// Removes the entry; true when it is gone (or was never there).
bool RemoveAutostartEntry(const QString& path, QString& error);

} // namespace tavrene
