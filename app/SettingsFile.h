#pragma once
// Reading and writing "Tavrene.ini": eighteen keys in the sections Form, Option, Preview and
// Print. Everything else in the file (comments, other sections and keys, their order) is kept.

#include "app/AppSettings.h"

#include <QString>

namespace tavrene {

// The settings file beside the executable; exeDir may or may not end with a separator.
QString SettingsFilePath(const QString& exeDir);

// Reads the eighteen keys into settings; a missing key or one whose text is not a 32-bit
// integer takes its default, and a missing file leaves every key at its default. Returns false
// when the file is there but cannot be read (not a regular file, unreadable, larger than
// MaxSettingsFileSize, not UTF-8 text): settings then hold the reset values.
bool LoadSettings(const QString& path, AppSettings& settings);

// Replaces a year, month or margin outside its accepted range by its reset value.
void ValidateSettings(AppSettings& settings);

// Puts every reset value in place.
void ResetSettings(AppSettings& settings);

// Writes the eighteen keys into the file, keeping the rest of it, through a temporary file that
// replaces the old one only when complete. Returns whether the file was written; on failure
// the old file is left as it was. A file that exists but cannot be read is not overwritten.
bool SaveSettings(const QString& path, const AppSettings& settings);

inline constexpr qint64 MaxSettingsFileSize = 1024 * 1024;

} // namespace tavrene
