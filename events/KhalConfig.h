#pragma once
// The calendars khal's configuration names: each subsection of [calendars] with its "path",
// expanded as khal expands it; with "type = discover" a glob pattern whose folders are
// calendars; with "type = birthdays" a folder of vCards, which holds no events.

#include "events/KhalPaths.h"
#include "settings/AppSettings.h"

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace tavrene {

enum class KhalCollection { Calendar, Discover, Birthdays };

struct KhalCalendarEntry {
    std::string path; // expanded: variables, then "~"
    KhalCollection type = KhalCollection::Calendar;
    bool readOnly = false; // "readonly = True": khal changes nothing there, nor do we
    friend bool operator==(const KhalCalendarEntry&, const KhalCalendarEntry&) = default;
};

// The entries of the configuration's text, in order. Subsections without a path are left out.
std::vector<KhalCalendarEntry> ParseKhalCalendars(std::string_view text,
                                                  const KhalEnvironment& environment);

// Where khal keeps its configuration: $XDG_CONFIG_HOME/khal/config, else ~/.config/khal/config.
QString KhalConfigPath();

struct KhalCalendars {
    QStringList calendars; // folders of events: a discover pattern's in its place, sorted
    QStringList birthdays; // folders of vCards, not added
    // The entries to keep in the list, in order: a discover pattern as itself, matched anew
    // at each read, so that a calendar the sync tool makes later is shown too.
    std::vector<CalendarSource> sources;
};

// The calendars of the configuration file; empty when it cannot be read.
KhalCalendars ReadKhalCalendars(const QString& configPath,
                                const KhalEnvironment& environment = ProcessKhalEnvironment());

} // namespace tavrene
