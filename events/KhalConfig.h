#pragma once
// The calendars khal's configuration names: each subsection of [calendars] with its "path", and
// with "type = discover" a glob pattern whose matches are calendars.

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace tavrene {

struct KhalCalendarEntry {
    std::string path; // as written, "~" expanded
    bool discover = false;
    friend bool operator==(const KhalCalendarEntry&, const KhalCalendarEntry&) = default;
};

// The entries of the configuration's text, in order; home replaces a leading "~". Subsections
// without a path are left out.
std::vector<KhalCalendarEntry> ParseKhalCalendars(std::string_view text, std::string_view home);

// Where khal keeps its configuration: $XDG_CONFIG_HOME/khal/config, else ~/.config/khal/config.
QString KhalConfigPath();

// The calendar paths of the configuration file: a discover pattern's matches, sorted, in place
// of the pattern; empty when the file cannot be read.
QStringList KhalCalendarPaths(const QString& configPath);

} // namespace tavrene
