/*
 * Turns an add-event command line into a request and carries it out by creating one new item in a
 * calendar folder. ParseAddEvent only reads the arguments and reports a mistake inside the
 * returned request, while RunAddEvent picks the folder, builds the event and writes it. Times
 * travel between the two as wall clocks without a zone, and EventToWrite is where they meet the
 * local zone, so tzset has to run before it. CheckWritableVdir decides whether a folder will do,
 * both for one named on the command line and for those in the settings.
 */
#include "cli/AddEventCommand.h"

#include "cli/CommandLineText.h"
#include "cli/LocalZoneName.h"
#include "cli/StandardOutput.h"
#include "ical/CalendarLocation.h"
#include "ical/NewEventItem.h"
#include "ical/VdirItem.h"
#include "settings/CalendarSection.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrene {

namespace {

constexpr std::int64_t kDefaultLengthSeconds = 3600;

// An option built with a value name, such as WHEN, takes a value; one without is a plain flag.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
    QCommandLineOption addEvent{QStringLiteral("add-event"), QString(), QStringLiteral("SUMMARY")};
    QCommandLineOption start{QStringLiteral("start"), QString(), QStringLiteral("WHEN")};
    QCommandLineOption end{QStringLiteral("end"), QString(), QStringLiteral("WHEN")};
    QCommandLineOption location{QStringLiteral("location"), QString(), QStringLiteral("TEXT")};
    QCommandLineOption calendar{QStringLiteral("calendar"), QString(), QStringLiteral("PATH")};
    // The other modes, so that a mix is told as such.
    QCommandLineOption exportIcs{QStringLiteral("export-ics"), QString(), QStringLiteral("FILE")};
    QCommandLineOption printPdf{QStringLiteral("print-pdf"), QString(), QStringLiteral("FILE")};
    QCommandLineOption agenda{QStringLiteral("agenda")};
    QCommandLineOption findDays{QStringLiteral("find-days")};
    QCommandLineOption reminders{QStringLiteral("reminders")};
};

// The subject is the option or value at fault, and stays empty for errors that concern the whole
// line, such as two modes.
CommandRequest Failure(UsageError error, const QString& subject = {}) {
    CommandRequest request;
    request.error = error;
    request.subject = subject;
    return request;
}

// When date is true the text held no time, and the clock stands at 00:00.
struct When {
    WallClock clock;
    bool date = false;
};

// YYYY-MM-DD or YYYY-MM-DDTHH:MM.
std::optional<When> ParseWhen(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:T(\\d{2}):(\\d{2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    When when;
    // The time groups are empty for a plain date, and toInt makes 0 of them.
    when.clock =
        WallClock{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                  match.captured(4).toInt(), match.captured(5).toInt()};
    // Only the missing group tells 2025-03-01 from 2025-03-01T00:00, as both give the same clock.
    when.date = !match.hasCaptured(4);
    const WallClock& c = when.clock;
    // The pattern checks the shape alone; 2025-02-30 and T24:00 pass it and are refused here.
    if (!QDate(c.year, c.month, c.day).isValid() || c.hour > 23 || c.minute > 59) {
        return std::nullopt;
    }
    return when;
}

// Fills request.event in place. An empty result means success; otherwise the failure returned
// replaces the half-filled request.
std::optional<CommandRequest> ParseTimes(CommandRequest& request, const QCommandLineParser& parser,
                                         const Options& o) {
    if (!parser.isSet(o.start)) {
        return Failure(UsageError::MissingOption, QStringLiteral("--start"));
    }
    const std::optional<When> start = ParseWhen(parser.value(o.start));
    if (!start) {
        return Failure(UsageError::BadDateTime, parser.value(o.start));
    }
    AddEventOptions& event = request.event;
    event.allDay = start->date;
    event.start = start->clock;
    // The end stays unset here, and EventToWrite supplies the default length.
    if (!parser.isSet(o.end)) {
        return std::nullopt;
    }
    const std::optional<When> end = ParseWhen(parser.value(o.end));
    if (!end) {
        return Failure(UsageError::BadDateTime, parser.value(o.end));
    }
    // One allDay flag covers both ends, so a date cannot be paired with a time.
    if (end->date != start->date) {
        return Failure(UsageError::MixedEventTimes);
    }
    // A date's end is the day after the last, so it too must be later than the start.
    if (end->clock <= start->clock) {
        return Failure(UsageError::EndNotAfterStart, parser.value(o.end));
    }
    event.end = end->clock;
    return std::nullopt;
}

// std::tm counts years from 1900 and months from 0.
WallClock ClockOf(const std::tm& t) {
    return WallClock{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min};
}

// Seconds since 1970 of a wall-clock time in the zone TZ names.
std::int64_t LocalSeconds(const WallClock& clock) {
    std::tm t{};
    t.tm_year = clock.year - 1900;
    t.tm_mon = clock.month - 1;
    t.tm_mday = clock.day;
    t.tm_hour = clock.hour;
    t.tm_min = clock.minute;
    // A negative value makes mktime work out whether summer time applies; 0 would shift summer
    // times by an hour in zones that have it.
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

WallClock LocalClock(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm t{};
    localtime_r(&time, &t);
    return ClockOf(t);
}

WallClock UtcClock(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm t{};
    gmtime_r(&time, &t);
    return ClockOf(t);
}

// Going through QDate carries over month and year ends: 2025-12-31 gives 2026-01-01.
WallClock NextDay(const WallClock& day) {
    const QDate next = QDate(day.year, day.month, day.day).addDays(1);
    return WallClock{next.year(), next.month(), next.day()};
}

// The event as written: an hour or a day when no end is given; in UTC when the local zone has
// no name a reader could look up.
NewEvent EventToWrite(const AddEventOptions& options, const std::string& zone) {
    NewEvent event;
    event.summary = options.summary.toStdString();
    event.location = options.location.toStdString();
    event.allDay = options.allDay;
    event.zone = zone;
    event.start = options.start;
    // Dates return before any conversion to UTC, which could change the day: midnight on 3 May in
    // Japan is 15:00 on 2 May in UTC. The end is exclusive, so the next day makes a one-day event.
    if (options.allDay) {
        event.end = options.end.value_or(NextDay(options.start));
        return event;
    }
    const std::int64_t start = LocalSeconds(options.start);
    // The default hour is added to the instant, not to the clock, so it lasts sixty real minutes
    // across a clock change. If clocks jump from 02:00 to 03:00, a start at 01:30 ends at 03:30.
    const std::int64_t end =
        options.end ? LocalSeconds(*options.end) : start + kDefaultLengthSeconds;
    if (!options.end) {
        event.end = LocalClock(end);
    } else {
        event.end = *options.end;
    }
    // Both ends must change together, as an empty zone leaves nothing to read a local clock by.
    if (zone.empty()) {
        event.start = UtcClock(start);
        event.end = UtcClock(end);
    }
    return event;
}

int Fail(const QString& line) {
    WriteError(line);
    return kExitWriteFailure;
}

} // namespace

// Returns nothing when --add-event is absent, else a request that either carries an error or is
// ready to run. Options the parser does not know are reported before that test, so they fail even
// without --add-event.
std::optional<CommandRequest> ParseAddEvent(const QStringList& arguments) {
    Options o;
    QCommandLineParser parser;
    parser.addOptions({o.help, o.version, o.addEvent, o.start, o.end, o.location, o.calendar,
                       o.exportIcs, o.printPdf, o.agenda, o.findDays, o.reminders});
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // An option that wants a value takes the argument after it, so one left without a value
        // stands last.
        if (unknown.isEmpty()) {
            return Failure(UsageError::MissingValue, arguments.last());
        }
        // Another mode's options: the modes cannot be mixed.
        for (const QCommandLineOption* mode :
             {&o.exportIcs, &o.printPdf, &o.agenda, &o.findDays, &o.reminders}) {
            // The raw arguments are searched, in both the --name and --name=value forms, before
            // the unknown option is judged. Thus --agenda beside --from is told as two modes,
            // while --from without another mode is an option without its mode.
            const QString name = QStringLiteral("--") + mode->names().constFirst();
            if (arguments.contains(name) ||
                std::any_of(arguments.begin(), arguments.end(), [&](const QString& argument) {
                    return argument.startsWith(name + u'=');
                })) {
                return Failure(UsageError::TwoModes);
            }
        }
        const QString& name = unknown.first();
        // The other modes' own options are known, only not here.
        static const QStringList otherModes = {
            QStringLiteral("years"),   QStringLiteral("months"),   QStringLiteral("eto"),
            QStringLiteral("rokuyo"),  QStringLiteral("sekki"),    QStringLiteral("zassetsu"),
            QStringLiteral("moon"),    QStringLiteral("senjitsu"), QStringLiteral("choku"),
            QStringLiteral("tsv"),     QStringLiteral("from"),     QStringLiteral("to"),
            QStringLiteral("weekday"), QStringLiteral("not"),      QStringLiteral("shuku")};
        return Failure(otherModes.contains(name) ? UsageError::OptionWithoutMode
                                                 : UsageError::UnknownOption,
                       (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    }
    if (!parser.isSet(o.addEvent)) {
        return std::nullopt;
    }
    CommandRequest request;
    // Help and version come before the remaining checks, so they work without --start; help wins
    // if both are given.
    if (parser.isSet(o.help) || parser.isSet(o.version)) {
        request.mode = parser.isSet(o.help) ? CommandMode::Help : CommandMode::Version;
        return request;
    }
    if (parser.isSet(o.exportIcs) || parser.isSet(o.printPdf) || parser.isSet(o.agenda) ||
        parser.isSet(o.findDays) || parser.isSet(o.reminders)) {
        return Failure(UsageError::TwoModes);
    }
    // value() returns the last of several values, so a repeat would silently drop the earlier
    // ones.
    for (const QCommandLineOption* option :
         {&o.addEvent, &o.start, &o.end, &o.location, &o.calendar}) {
        if (parser.values(*option).size() > 1) {
            return Failure(UsageError::RepeatedOption,
                           QStringLiteral("--") + option->names().constFirst());
        }
    }
    // An unquoted summary ends up here: --add-event Team lunch leaves lunch over.
    if (!parser.positionalArguments().isEmpty()) {
        return Failure(UsageError::UnexpectedArgument, parser.positionalArguments().first());
    }
    request.mode = CommandMode::AddEvent;
    request.event.summary = parser.value(o.addEvent);
    // Trimming serves the test only; the summary is kept as typed.
    if (request.event.summary.trimmed().isEmpty()) {
        return Failure(UsageError::MissingValue, QStringLiteral("--add-event"));
    }
    request.event.location = parser.value(o.location);
    request.calendars = parser.values(o.calendar);
    if (std::optional<CommandRequest> failure = ParseTimes(request, parser, o)) {
        return failure;
    }
    return request;
}

// Reports the first problem found, with errno only where a system call failed and 0 elsewhere.
VdirCheck CheckWritableVdir(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return VdirCheck{VdirProblem::Missing, errno};
    }
    if (!S_ISDIR(info.st_mode)) {
        return VdirCheck{VdirProblem::NotAFolder, 0};
    }
    // A folder of items, its own only calendar; an empty folder is a new calendar.
    const std::vector<CalendarLocation> calendars = LocateCalendars(path);
    // The path must match too, so a lone calendar found at another path is refused.
    if (calendars.size() != 1 || !calendars.front().folder || calendars.front().path != path) {
        return VdirCheck{VdirProblem::Collection, 0};
    }
    // Creating an entry in a folder takes both write and search permission.
    if (::access(path.c_str(), W_OK | X_OK) != 0) {
        return VdirCheck{VdirProblem::NotWritable, errno};
    }
    return {};
}

// The settings flags come first, so the disk is touched only for a source that passes them.
bool IsWritableCalendar(const CalendarSource& source) {
    return source.shown != 0 && source.discover == 0 && !CalendarIsReadOnly(source, false) &&
           CheckWritableVdir(source.path).problem == VdirProblem::None;
}

// The order in the settings decides: the first source that qualifies wins.
std::optional<std::string> DefaultWritableCalendar(const std::vector<CalendarSource>& sources) {
    for (const CalendarSource& source : sources) {
        if (IsWritableCalendar(source)) {
            return source.path;
        }
    }
    return std::nullopt;
}

int RunAddEvent(const CommandRequest& request) {
    const bool japanese = UsesJapaneseMessages();
    std::string folder;
    if (!request.calendars.isEmpty()) {
        // A folder named on the command line is checked on disk only; the shown and read-only
        // settings do not apply to it, and the settings file is not read for it. Repeats were
        // refused in parsing, so the first entry is the sole one.
        folder = request.calendars.first().toStdString();
        if (const VdirCheck check = CheckWritableVdir(folder); check.problem != VdirProblem::None) {
            return Fail(AddEventCalendarLine(request.calendars.first(), check, japanese));
        }
    } else {
        AppSettings settings;
        LoadSettings(SettingsReadPath(LocateProgramSettings()), settings);
        ValidateSettings(settings);
        const std::optional<std::string> configured = DefaultWritableCalendar(settings.calendars);
        if (!configured) {
            return Fail(NoWritableCalendarLine(japanese));
        }
        folder = *configured;
    }
    tzset();
    std::string zone = LocalZoneName();
    // An empty zone makes EventToWrite switch timed events to UTC.
    if (!IsSystemZone(zone)) {
        zone.clear();
    }
    NewEvent event = EventToWrite(request.event, zone);
    event.nowUtc = static_cast<std::int64_t>(std::time(nullptr));
    event.productVersion = TAVRENE_VERSION_FULL;
    const NewEventItem item = BuildNewEventItem(event);
    const QString folderText = QString::fromStdString(folder);
    if (!item.problem.empty()) {
        return Fail(WriteFailureLine(folderText, QString::fromStdString(item.problem), japanese));
    }
    // Made absolute so that the printed path holds from any working directory, even when
    // --calendar was relative.
    const QString path =
        QDir::cleanPath(QDir(folderText).absoluteFilePath(QString::fromStdString(item.fileName)));
    const ItemResult created = CreateItem(folder, item.fileName, item.text);
    if (!created.ok()) {
        return Fail(WriteFailureLine(path, QString::fromLocal8Bit(created.reason()), japanese));
    }
    if (!WriteOut(path + u'\n')) {
        // Whoever ran it cannot learn where the event went: it is taken back.
        const int error = errno;
        // errno was copied first because the deletion may overwrite it, and the message must give
        // the reason the output failed.
        DeleteItem(path.toStdString(), created.tag);
        return Fail(WriteFailureLine(QStringLiteral("-"),
                                     QString::fromLocal8Bit(std::strerror(error)), japanese));
    }
    return kExitSuccess;
}

} // namespace tavrene
