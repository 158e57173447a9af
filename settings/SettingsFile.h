#pragma once
// Reading and writing "Tavrene.ini": twenty-seven keys in the sections Form, Option, Preview and
// Print, and the user's calendars in the section Calendars (settings/CalendarSection.h).
// Everything else in the file (comments, other sections and keys, their order and their
// bytes) is kept.

#include "settings/AppSettings.h"

#include <QString>

namespace tavrene {

// The settings file beside the executable; exeDir may or may not end with a separator.
QString SettingsFilePath(const QString& exeDir);

// Reads the twenty-seven keys into settings; a missing key or one whose text is not a 32-bit
// integer takes its default, and a missing file leaves every key at its default. When a key
// appears more than once, its first entry counts. The keys are ASCII; the rest of the file may
// be in any encoding. Returns false when the file is there but cannot be used (not a regular
// file, unreadable, larger than MaxSettingsFileSize, binary, a section never closed):
// settings then hold the reset values.
bool LoadSettings(const QString& path, AppSettings& settings);

// Replaces a year, month or margin outside its accepted range by its reset value.
void ValidateSettings(AppSettings& settings);

// Puts every reset value in place.
void ResetSettings(AppSettings& settings);

// Writes the twenty-seven keys into the file, changing only their lines and adding the missing
// ones; every other byte stays as it was. The file is replaced through a temporary file only
// when that is complete. A file that cannot be used is kept whole as "Tavrene.ini.bak" (in
// place of an older one) and a fresh file is written, with a file at path all along. Returns
// whether the file was written; on failure the old file is left where it was.
bool SaveSettings(const QString& path, const AppSettings& settings);

inline constexpr qint64 MaxSettingsFileSize = 1024 * 1024;

} // namespace tavrene
