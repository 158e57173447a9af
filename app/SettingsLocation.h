#pragma once
// Where "Tavrene.ini" lives: beside the executable for a portable copy in a folder the user may
// write to, else in the user's own configuration folder. Decided once at start.

#include <QString>

namespace tavrene {

struct SettingsLocation {
    QString path;         // the file read at start and written at close
    QString startingPath; // read instead while path does not exist yet; empty when none
};

// Whether exeDir is the bin folder of an installed tree: the help file in ../share/tavrene/.
bool IsInstalledLayout(const QString& exeDir);

// "Tavrene/Tavrene.ini" in the user's configuration folder; empty when there is none.
QString UserSettingsFilePath(const QString& userConfigDir);

// An installed program always uses the per-user file. Otherwise the file beside the executable
// when it is writable, or when there is none and the folder is writable; else the per-user
// file, which starts from the values of a file beside the executable when there is one.
SettingsLocation LocateSettings(const QString& exeDir, const QString& userConfigDir);

// LocateSettings for this process: its executable's folder and $XDG_CONFIG_HOME.
SettingsLocation LocateProgramSettings();

// The file whose values the program starts from.
QString SettingsReadPath(const SettingsLocation& location);

// Creates the missing folders above path, readable by the user alone; false when one cannot
// be made.
bool PrepareSettingsFolder(const QString& path);

} // namespace tavrene
