#include "events/CalendarReading.h"

#include "events/CalendarOverlap.h"
#include "events/KhalPaths.h"
#include "ical/CalendarLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

namespace tavrene {
namespace {

// A folder's watch sees files come, go and be renamed into place, not a file rewritten where
// it is; the files of a small calendar are watched too, so that a program saving in place is
// followed as well. A large one (a synced account of thousands of events) is left to its
// folder's watch: a watch a file would cost the window time and the user's inotify watches.
constexpr int kMaxWatchedFilesPerFolder = 200;

void AddFilesOfSmallFolder(const QString& folder, QStringList& paths) {
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::Readable);
    if (files.size() > kMaxWatchedFilesPerFolder)
        return;
    for (const QString& name : files)
        paths << folder + QLatin1Char('/') + name;
}

// What a source's events follow: a file's folder (an atomic rename puts a new file in its
// place, which a watch on the file itself does not follow) and the file, a folder and, for a
// root of calendars, each calendar folder in it, with the files of small ones. For a pattern,
// the folders where a calendar made later would show.
QStringList WatchPathsOf(const CalendarSource& read, const std::vector<UserCalendar>& calendars) {
    const QString source =
        QString::fromStdString(read.discover != 0 ? PatternBase(read.path) : read.path);
    const QFileInfo info(source);
    QStringList paths;
    if (read.discover != 0) {
        for (const std::string& folder : PatternFolders(read.path))
            paths << QString::fromStdString(folder);
    }
    if (info.isDir()) {
        paths << source;
        for (const UserCalendar& calendar : calendars) {
            const QString folder = QString::fromStdString(calendar.path);
            if (folder != source && QFileInfo(folder).isDir())
                paths << folder;
        }
        for (const UserCalendar& calendar : calendars) {
            if (QFileInfo(QString::fromStdString(calendar.path)).isDir())
                AddFilesOfSmallFolder(QString::fromStdString(calendar.path), paths);
        }
    } else {
        paths << info.absolutePath();
        if (info.exists())
            paths << source;
    }
    return paths;
}

// The calendars an entry names: for a pattern, those of each folder it matches now.
std::vector<CalendarLocation> LocateSource(const CalendarSource& source) {
    if (source.discover == 0)
        return LocateCalendars(source.path);
    std::vector<CalendarLocation> locations;
    for (const std::string& folder : DiscoverFolders(source.path)) {
        for (CalendarLocation& location : LocateCalendars(folder))
            locations.push_back(std::move(location));
    }
    return locations;
}

std::vector<UserCalendar> ReadLocations(const std::vector<CalendarLocation>& locations,
                                        std::size_t firstPosition, const std::atomic<bool>* cancel,
                                        std::optional<std::int64_t> alarmsFromUtc = {}) {
    ReadOptions options;
    options.windowsZones = WindowsZoneToIana;
    options.cancel = cancel;
    options.alarmsFromUtc = alarmsFromUtc;
    std::vector<UserCalendar> calendars;
    for (const CalendarLocation& location : locations) {
        if (cancel != nullptr && cancel->load())
            break;
        calendars.push_back(ReadUserCalendar(location, firstPosition + calendars.size(), options));
    }
    return calendars;
}

// The user's name and colour for an entry: the colour for each of its calendars, the name for
// an entry of one calendar (an entry of several keeps theirs: the name is the list's).
void ApplyChosenLooks(const CalendarSource& source, std::vector<UserCalendar>& calendars) {
    for (UserCalendar& calendar : calendars) {
        if (source.color)
            calendar.color = *source.color;
        if (!source.name.empty() && calendars.size() == 1)
            calendar.name = source.name;
    }
}

} // namespace

std::string WindowsZoneToIana(const std::string& windowsName) {
    return QTimeZone::windowsIdToDefaultIanaId(QByteArray::fromStdString(windowsName))
        .toStdString();
}

std::vector<UserCalendar> ReadCalendarsAt(const std::string& path, std::size_t firstPosition,
                                          const std::atomic<bool>* cancel) {
    return ReadLocations(LocateCalendars(path), firstPosition, cancel);
}

SourceState ReadSource(const CalendarSource& source, std::size_t firstPosition,
                       std::set<std::string>& seen, const std::atomic<bool>* cancel,
                       std::optional<std::int64_t> alarmsFromUtc) {
    std::vector<CalendarLocation> locations = LocateSource(source);
    SourceState read{source, {}, KeepUnread(locations, seen)};
    read.calendars = ReadLocations(locations, firstPosition, cancel, alarmsFromUtc);
    ApplyChosenLooks(source, read.calendars);
    return read;
}

bool ReadCalendarPaths(const QStringList& paths, std::vector<UserCalendar>& calendars,
                       QString& missingPath) {
    for (const QString& path : paths) {
        std::vector<UserCalendar> read = ReadCalendarsAt(path.toStdString(), calendars.size());
        if (read.empty()) {
            missingPath = path;
            return false;
        }
        for (UserCalendar& calendar : read)
            calendars.push_back(std::move(calendar));
    }
    return true;
}

CalendarsState ReadCalendarSources(const std::vector<CalendarSource>& sources,
                                   const std::atomic<bool>* cancel,
                                   std::optional<std::int64_t> alarmsFromUtc) {
    CalendarsState state;
    auto shown = std::make_shared<ShownCalendars>();
    std::size_t position = 0;   // palette colours stay with a calendar when another is hidden
    std::set<std::string> seen; // each file once, however the entries overlap
    for (const CalendarSource& source : sources) {
        if (cancel != nullptr && cancel->load())
            break;
        SourceState read = ReadSource(source, position, seen, cancel, alarmsFromUtc);
        position += read.calendars.size();
        state.watchPaths << WatchPathsOf(source, read.calendars);
        if (source.shown != 0)
            shown->insert(shown->end(), read.calendars.begin(), read.calendars.end());
        state.sources.push_back(std::move(read));
    }
    state.watchPaths.removeDuplicates();
    if (!shown->empty())
        state.shown = std::move(shown);
    return state;
}

CalendarsState CopiedState(const CalendarsState& state) {
    CalendarsState copy;
    copy.watchPaths = state.watchPaths;
    auto shown = std::make_shared<ShownCalendars>();
    for (const SourceState& source : state.sources) {
        SourceState read{source.source, {}, source.alreadyRead};
        for (const UserCalendar& calendar : source.calendars)
            read.calendars.push_back(CopiedCalendar(calendar));
        if (read.source.shown != 0)
            shown->insert(shown->end(), read.calendars.begin(), read.calendars.end());
        copy.sources.push_back(std::move(read));
    }
    if (!shown->empty())
        copy.shown = std::move(shown);
    return copy;
}

std::optional<CalendarsState> WithShownFlags(const CalendarsState& state,
                                             const std::vector<CalendarSource>& sources) {
    if (state.sources.size() != sources.size())
        return std::nullopt;
    CalendarsState changed = state;
    auto shown = std::make_shared<ShownCalendars>();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SourceState& source = changed.sources[i];
        CalendarSource same = sources[i];
        same.shown = source.source.shown;
        if (source.source != same)
            return std::nullopt;
        source.source.shown = sources[i].shown;
        if (source.source.shown != 0)
            shown->insert(shown->end(), source.calendars.begin(), source.calendars.end());
    }
    changed.shown = shown->empty() ? nullptr : std::move(shown);
    return changed;
}

} // namespace tavrene
