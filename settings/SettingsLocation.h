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

// Whether a save to path can succeed for this process: a save writes a new file in the folder
// and renames it over the old one (through a link, beside the file it leads to), so the folder
// must let this user create and rename files, and an existing file must be a writable file.
bool SaveCanSucceedAt(const QString& path);

// The user's configuration folder: xdgConfigHome when it is an absolute path, else ".config"
// in home, or in passwordHome (the password database's) when home is not an absolute path
// either; empty when there is none.
QString UserConfigFolder(const QString& xdgConfigHome, const QString& home,
                         const QString& passwordHome);

// UserConfigFolder for this process: $XDG_CONFIG_HOME, $HOME and the user's entry.
QString ProgramUserConfigFolder();

// The user's state folder by the same rules: $XDG_STATE_HOME, else ".local/state" in the home.
QString ProgramUserStateFolder();

// An installed program always uses the per-user file. Otherwise the file beside the executable
// when a save there can succeed; else the per-user file, which starts from the values of a
// file beside the executable when there is one.
SettingsLocation LocateSettings(const QString& exeDir, const QString& userConfigDir);

// LocateSettings for this process: its executable's folder and ProgramUserConfigFolder.
SettingsLocation LocateProgramSettings();

// The file whose values the program starts from.
QString SettingsReadPath(const SettingsLocation& location);

// Creates the missing folders above path, readable by the user alone; false when one cannot
// be made.
bool PrepareSettingsFolder(const QString& path);

} // namespace tavrene
