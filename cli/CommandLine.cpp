/*
 * Turns the program's arguments into one CommandRequest and carries it out. RunCommandLine passes
 * them to ParseCommandLine, which drops Qt's own options, lets --add-event and --find-days parse
 * themselves, and otherwise settles the mode before it checks the options against it. A mistake
 * travels in the request's error and subject, and is printed at one place, before any application
 * object is made here. CheckPlatform then looks at the full arguments again, as Qt will. Each mode
 * makes the kind of application object it needs, if any; no exit code means the caller should open
 * the window.
 */
#include "cli/CommandLine.h"

#include "cli/AddEventCommand.h"
#include "cli/AgendaCommand.h"
#include "cli/CalendarExport.h"
#include "cli/CommandLineText.h"
#include "cli/FindDaysCommand.h"
#include "cli/PlatformChoice.h"
#include "cli/ReminderCommand.h"
#include "cli/ShownPageOptions.h"
#include "print/MonthsPdf.h"
#include "render/PageFonts.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

#include <QCommandLineParser>
#include <QDate>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>

namespace tavrene {

namespace {

// An option declared with a value name, such as FILE, takes a value; the rest are flags. The first
// name of an option is what RepeatedOption and StrayOption put after "--" in their messages, so a
// long name has to come first in any option they check.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
    QCommandLineOption exportIcs{QStringLiteral("export-ics"), QString(), QStringLiteral("FILE")};
    QCommandLineOption years{QStringLiteral("years"), QString(), QStringLiteral("FIRST[-LAST]")};
    QCommandLineOption printPdf{QStringLiteral("print-pdf"), QString(), QStringLiteral("FILE")};
    QCommandLineOption months{QStringLiteral("months"), QString(),
                              QStringLiteral("YYYY-MM[..YYYY-MM]")};
    QCommandLineOption eto{QStringLiteral("eto")};
    QCommandLineOption rokuyo{QStringLiteral("rokuyo")};
    QCommandLineOption sekki{QStringLiteral("sekki")};
    // The almanac's layers: 雑節, the moon's phases, 選日, 十二直 and 二十八宿.
    QCommandLineOption zassetsu{QStringLiteral("zassetsu")};
    QCommandLineOption moon{QStringLiteral("moon")};
    QCommandLineOption senjitsu{QStringLiteral("senjitsu")};
    QCommandLineOption choku{QStringLiteral("choku")};
    QCommandLineOption agenda{QStringLiteral("agenda")};
    QCommandLineOption calendar{QStringLiteral("calendar"), QString(), QStringLiteral("PATH")};
    QCommandLineOption tsv{QStringLiteral("tsv")};
    QCommandLineOption reminders{QStringLiteral("reminders")};
    // --find-days has a parser of its own (FindDaysCommand.h); these are known here only to
    // tell that they need it.
    std::array<QCommandLineOption, 5> findDaysOnly{
        QCommandLineOption{QStringLiteral("from"), QString(), QStringLiteral("YYYY-MM-DD")},
        QCommandLineOption{QStringLiteral("to"), QString(), QStringLiteral("YYYY-MM-DD")},
        QCommandLineOption{QStringLiteral("weekday"), QString(), QStringLiteral("LIST")},
        QCommandLineOption{QStringLiteral("not"), QString(), QStringLiteral("LIST")},
        QCommandLineOption{QStringLiteral("shuku"), QString(), QStringLiteral("LIST")}};
    // --add-event has a parser of its own too (AddEventCommand.h).
    std::array<QCommandLineOption, 3> addEventOnly{
        QCommandLineOption{QStringLiteral("start"), QString(), QStringLiteral("WHEN")},
        QCommandLineOption{QStringLiteral("end"), QString(), QStringLiteral("WHEN")},
        QCommandLineOption{QStringLiteral("location"), QString(), QStringLiteral("TEXT")}};
};

// Starts from a fresh request, so nothing parsed before the mistake reaches the caller along with
// the error.
CommandRequest Failure(UsageError error, const QString& subject) {
    CommandRequest request;
    request.error = error;
    request.subject = subject;
    return request;
}

// A failed parse is an unknown option or a value-taking option at the end of the line.
CommandRequest ParseFailure(const QCommandLineParser& parser, const QStringList& arguments) {
    // Unknown names are looked at first, since they say exactly what is wrong.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        // Qt gives the name without its dashes: "x" is shown as "-x" and "foo" as "--foo".
        return Failure(UsageError::UnknownOption,
                       (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    }
    return Failure(UsageError::MissingValue, arguments.last());
}

// "2027" or "2027-2030". Years are exactly four ASCII digits, so a range's dash is never read
// as a sign; that is why neither the settings file's integer reader nor the margin scanner is
// used here.
CommandRequest ParseYears(CommandRequest request, const QString& text) {
    // Without Unicode properties switched on, \d stands for 0 to 9 alone, so the toInt calls below
    // cannot fail.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})(?:-(\\d{4}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return Failure(UsageError::BadYears, text);
    }
    const int first = match.captured(1).toInt();
    const int last = match.hasCaptured(2) ? match.captured(2).toInt() : first;
    // Both ends are checked against the limits before their order, so a backward range that also
    // leaves the limits is reported as BadYears.
    if (first < kFirstExportYear || first > kLastExportYear || last < kFirstExportYear ||
        last > kLastExportYear) {
        return Failure(UsageError::BadYears, text);
    }
    // "2030-2027" ends here; "2027-2027" is a range of one year.
    if (last < first) {
        return Failure(UsageError::BackwardRange, text);
    }
    // Only the years change: the layers the caller has already put into the request are kept.
    request.years.firstYear = first;
    request.years.lastYear = last;
    return request;
}

// "2027-01" or "2027-01..2027-12".
CommandRequest ParseMonths(CommandRequest request, const QString& text) {
    // The month may have one digit, so "2027-3" is taken. The pattern also lets "2027-13" through;
    // the month number is left to IsPrintableSpan.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{1,2})(?:\\.\\.(\\d{4})-(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return Failure(UsageError::BadMonths, text);
    }
    // Each end is made a span of one month so that it can be checked by itself; a single month is
    // its own end.
    const MonthSpan first{match.captured(1).toInt(), match.captured(2).toInt(), 1};
    const MonthSpan last = match.hasCaptured(3)
                               ? MonthSpan{match.captured(3).toInt(), match.captured(4).toInt(), 1}
                               : first;
    if (!IsPrintableSpan(first) || !IsPrintableSpan(last)) {
        return Failure(UsageError::BadMonths, text);
    }
    // Both ends count: 2027-11..2028-02 gives 12 + 2 - 11 + 1 = 4 months, and a month to itself
    // gives 1. An end one month before the start gives 0 and is refused as backward.
    const int count =
        (last.firstYear - first.firstYear) * 12 + last.firstMonth - first.firstMonth + 1;
    if (count < 1) {
        return Failure(UsageError::BackwardRange, text);
    }
    // Replaces the current month, which the caller put in as the default.
    request.months = MonthSpan{first.firstYear, first.firstMonth, count};
    return request;
}

// The first option with a value that is given more than once: which one is meant cannot be
// told. A flag given twice asks for the same thing twice.
QString RepeatedOption(const QCommandLineParser& parser, const Options& o) {
    // --calendar takes a value too but is left out on purpose: it may be repeated, and all its
    // values are read.
    for (const QCommandLineOption* option : {&o.exportIcs, &o.years, &o.printPdf, &o.months}) {
        if (parser.values(*option).size() > 1) {
            return QStringLiteral("--") + option->names().constFirst();
        }
    }
    return {};
}

// An option that belongs to the other mode, or to none when no mode is given.
QString StrayOption(const QCommandLineParser& parser, const Options& o, CommandMode mode) {
    // The checks run in a fixed order, so with several stray options the one named is the first
    // checked, not the first typed.
    if (mode != CommandMode::ExportIcs && parser.isSet(o.years)) {
        return QStringLiteral("--years");
    }
    // The two modes that lay out whole months share their options; --eto, for one, is refused with
    // --export-ics.
    const bool pages = mode == CommandMode::PrintPdf || mode == CommandMode::Agenda;
    if (!pages && parser.isSet(o.months)) {
        return QStringLiteral("--months");
    }
    if (!pages && parser.isSet(o.eto)) {
        return QStringLiteral("--eto");
    }
    // Unlike --eto, the almanac's layers can go into an exported calendar file as well.
    for (const QCommandLineOption* almanac : {&o.zassetsu, &o.moon, &o.senjitsu, &o.choku}) {
        if (!pages && mode != CommandMode::ExportIcs && parser.isSet(*almanac)) {
            return QStringLiteral("--") + almanac->names().first();
        }
    }
    if (!pages && mode != CommandMode::Reminders && parser.isSet(o.calendar)) {
        return QStringLiteral("--calendar");
    }
    // These are refused in every mode that gets this far: a line that really asks for --find-days
    // or --add-event has been answered by its own parser before.
    for (const QCommandLineOption& option : o.findDaysOnly) {
        if (parser.isSet(option)) {
            return QStringLiteral("--") + option.names().constFirst();
        }
    }
    for (const QCommandLineOption& option : o.addEventOnly) {
        if (parser.isSet(option)) {
            return QStringLiteral("--") + option.names().constFirst();
        }
    }
    if (mode != CommandMode::Agenda && parser.isSet(o.tsv)) {
        return QStringLiteral("--tsv");
    }
    if (mode == CommandMode::Window && parser.isSet(o.rokuyo)) {
        return QStringLiteral("--rokuyo");
    }
    if (mode == CommandMode::Window && parser.isSet(o.sekki)) {
        return QStringLiteral("--sekki");
    }
    return {};
}

// Qt's notes about the session it runs in (no runtime folder under cron, and the like) are not
// this command's output; its errors still are.
void DropQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Debug, info and warning messages are dropped. After a fatal one Qt still ends the program
    // once this handler returns.
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        const QByteArray bytes = message.toLocal8Bit() + '\n';
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    }
}

// Adds no newline: the caller does, unless its text has one. The bytes are written by count and
// not as a format, so a "%" in a path comes out as it is.
void PrintLine(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// Gives the exit code back so that a mode can report and return in one step.
int FailWriting(const QString& path, const QString& reason) {
    PrintLine(stderr, WriteFailureLine(path, reason, UsesJapaneseMessages()) + u'\n');
    return kExitWriteFailure;
}

// Needs no application object and no settings; what to export is all in request.years.
int ExportIcs(const CommandRequest& request) {
    QString error;
    if (!ExportCalendarFile(request.file, request.years, error)) {
        return FailWriting(request.file, error);
    }
    return kExitSuccess;
}

// Needs the application object: the settings file is found beside the executable, and the
// page's fonts are the platform's.
int PrintPdf(const CommandRequest& request) {
    AppSettings settings;
    // A file that cannot be used leaves the reset values, as the window would start with.
    LoadSettings(SettingsReadPath(LocateProgramSettings()), settings);
    // Comes after loading, so that the margins, calendars and page options below are taken from
    // checked values.
    ValidateSettings(settings);
    PdfRequest pdf;
    pdf.path = request.file;
    pdf.span = request.months;
    // Has to come before the calendars are read: they are stored inside these options, and
    // assigning the options afterwards would throw them away.
    pdf.options = ShownPageOptions(request.pageOptions, settings);
    if (!ReadCommandCalendars(CommandCalendarSources(request.calendars, settings.calendars),
                              !request.calendars.isEmpty(), pdf.options.calendars)) {
        return kExitWriteFailure;
    }
    // The margins come from the settings alone; no option on the command line changes them.
    pdf.marginLeft = settings.MarginLeft;
    pdf.marginTop = settings.MarginTop;
    QString error;
    if (!WriteMonthsPdf(pdf, error)) {
        return FailWriting(request.file, error);
    }
    return kExitSuccess;
}

// Qt's own options (-platform, -style, and -session with which a session manager restarts a
// program) belong to the application object: they are left to it, not taken for ours.
QStringList WithoutQtOptions(const QStringList& arguments) {
    // These come with a value, either as the next argument or after "=".
    static const QStringList withValue = {
        QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
        QStringLiteral("style"),           QStringLiteral("stylesheet"),
        QStringLiteral("display"),         QStringLiteral("geometry"),
        QStringLiteral("title"),           QStringLiteral("name"),
        QStringLiteral("qmljsdebugger")};
    static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"), QStringLiteral("dograb"),
                                      QStringLiteral("sync")};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The program name stays because the parser skips the first argument. What has no dash in
        // front, and a bare "--", is left for the parser to judge.
        if (i == 0 || !argument.startsWith(u'-') || argument == QStringLiteral("--")) {
            kept.append(argument);
            continue;
        }
        // One dash or two make no difference: "-platform" and "--platform" are both taken as Qt's.
        const QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        // For "platform=offscreen" this is "platform", and the whole argument is dropped in one
        // go.
        const QString bare = name.section(u'=', 0, 0);
        if (flags.contains(name) || (withValue.contains(bare) && name.contains(u'='))) {
            continue;
        }
        // The value is dropped along with its option: "-platform offscreen --agenda" leaves
        // "--agenda". Otherwise "offscreen" would be refused as an unexpected argument. An option
        // at the end of the line has no value to drop and is kept, so the parser refuses it.
        if (withValue.contains(name) && i + 1 < arguments.size()) {
            ++i; // its value
            continue;
        }
        kept.append(argument);
    }
    return kept;
}

// A platform Qt has no plugin for would end the program inside Qt: a start that makes a
// QGuiApplication takes -platform, and the window QT_QPA_PLATFORM when no -platform is given
// (the PDF mode sets its own). Checked for every mode, as any other argument is.
void CheckPlatform(const QStringList& arguments, CommandRequest& request) {
    // Takes the arguments as typed, since WithoutQtOptions would have removed the very option
    // looked for.
    const PlatformChoice choice = PlatformOnCommandLine(arguments);
    const QString variable = qEnvironmentVariable("QT_QPA_PLATFORM");
    // A -platform on the command line wins over the variable, and an empty variable counts as
    // none.
    const bool fromVariable =
        !choice.given && request.mode == CommandMode::Window && !variable.isEmpty();
    if (!choice.given && !fromVariable) {
        return;
    }
    const QString names = fromVariable ? variable : choice.names;
    // The folder of plugins can be chosen on the command line too, so the list is made for the one
    // in force.
    QStringList available = AvailablePlatforms(choice.pluginPath);
    if (PlatformAvailable(names, available)) {
        return;
    }
    // The error tells which of the two places the bad name came from; the available names go along
    // for the message.
    request.error = fromVariable ? UsageError::UnknownEnvPlatform : UsageError::UnknownPlatform;
    request.subject = names;
    request.platforms = std::move(available);
}

} // namespace

// Today's date is passed in rather than read here, so the result for the defaults depends on the
// arguments of the call alone.
CommandRequest ParseCommandLine(const QStringList& arguments, int currentYear, int currentMonth,
                                int currentDay) {
    Options o;
    QCommandLineParser parser;
    parser.addOptions({o.help, o.version, o.exportIcs, o.years, o.printPdf, o.months, o.eto,
                       o.rokuyo, o.sekki, o.zassetsu, o.moon, o.senjitsu, o.choku, o.agenda,
                       o.calendar, o.tsv, o.reminders});
    // Known to this parser so that StrayOption can say they need their mode; left out, they would
    // be reported as unknown options.
    parser.addOptions({o.findDaysOnly.begin(), o.findDaysOnly.end()});
    parser.addOptions({o.addEventOnly.begin(), o.addEventOnly.end()});
    const QStringList ours = WithoutQtOptions(arguments);
    // Finds the word only; whether the line really asks for it is up to ParseAddEvent. When that
    // gives nothing, parsing goes on below. It is asked before --find-days, so it has the first
    // say on a line with both.
    const bool addEvent = std::any_of(ours.begin(), ours.end(), [](const QString& argument) {
        return argument == QStringLiteral("--add-event") ||
               argument.startsWith(QStringLiteral("--add-event="));
    });
    if (addEvent) {
        if (std::optional<CommandRequest> request = ParseAddEvent(ours)) {
            return *request;
        }
    }
    // ParseFindDays may give nothing as well, and the line then goes to the general parser.
    if (ours.contains(QStringLiteral("--find-days"))) {
        if (std::optional<CommandRequest> request =
                ParseFindDays(ours, QDate(currentYear, currentMonth, currentDay))) {
            return *request;
        }
    }
    // parse reports a mistake to its caller, where process would end the program by itself and
    // needs an application object.
    if (!parser.parse(ours)) {
        return ParseFailure(parser, ours);
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Failure(UsageError::UnexpectedArgument, parser.positionalArguments().first());
    }
    CommandRequest request;
    // Help, then version, come before the checks on modes, so "--help --years 2027" shows the
    // help. A line with an unknown option or a loose argument has already failed.
    if (parser.isSet(o.help)) {
        request.mode = CommandMode::Help;
        return request;
    }
    if (parser.isSet(o.version)) {
        request.mode = CommandMode::Version;
        return request;
    }
    if (const QString repeated = RepeatedOption(parser, o); !repeated.isEmpty()) {
        return Failure(UsageError::RepeatedOption, repeated);
    }
    // Counts the modes asked for. A mode given twice still counts once here; for the two that take
    // a file, RepeatedOption has refused that above.
    if (int(parser.isSet(o.exportIcs)) + int(parser.isSet(o.printPdf)) +
            int(parser.isSet(o.agenda)) + int(parser.isSet(o.reminders)) >
        1) {
        return Failure(UsageError::TwoModes, QString());
    }
    request.mode = parser.isSet(o.exportIcs)   ? CommandMode::ExportIcs
                   : parser.isSet(o.printPdf)  ? CommandMode::PrintPdf
                   : parser.isSet(o.agenda)    ? CommandMode::Agenda
                   : parser.isSet(o.reminders) ? CommandMode::Reminders
                                               : CommandMode::Window;
    // Has to wait for the mode, as the same option can belong to one mode and be stray in another.
    if (const QString stray = StrayOption(parser, o, request.mode); !stray.isEmpty()) {
        return Failure(UsageError::OptionWithoutMode, stray);
    }
    const bool rokuyo = parser.isSet(o.rokuyo);
    const bool sekki = parser.isSet(o.sekki);
    if (request.mode == CommandMode::ExportIcs) {
        request.file = parser.value(o.exportIcs);
        // "--export-ics=" passes the parser with an empty value, so it is caught here.
        if (request.file.isEmpty()) {
            return Failure(UsageError::MissingValue, QStringLiteral("--export-ics"));
        }
        // The current year is the default for both ends; the layers are filled in before
        // ParseYears, which hands them on.
        request.years = ExportSelection{currentYear, currentYear, rokuyo, sekki};
        request.years.zassetsu = parser.isSet(o.zassetsu);
        request.years.moon = parser.isSet(o.moon);
        request.years.senjitsu = parser.isSet(o.senjitsu);
        request.years.choku = parser.isSet(o.choku);
        if (parser.isSet(o.years)) {
            return ParseYears(request, parser.value(o.years));
        }
        // Reached only without --years: a clock outside the years that can be exported gives no
        // usable default.
        if (currentYear < kFirstExportYear || currentYear > kLastExportYear) {
            return Failure(UsageError::NoDefaultYear, QString::number(currentYear));
        }
    } else if (request.mode == CommandMode::Reminders) {
        // Empty without --calendar, which here is no mistake.
        request.calendars = parser.values(o.calendar);
    } else if (request.mode == CommandMode::PrintPdf || request.mode == CommandMode::Agenda) {
        if (request.mode == CommandMode::PrintPdf) {
            request.file = parser.value(o.printPdf);
            if (request.file.isEmpty()) {
                return Failure(UsageError::MissingValue, QStringLiteral("--print-pdf"));
            }
        }
        request.calendars = parser.values(o.calendar);
        // False for a PDF: StrayOption has refused --tsv there.
        request.tsv = parser.isSet(o.tsv);
        request.pageOptions = PageOptions{parser.isSet(o.eto), rokuyo, sekki};
        // One flag stands for all kinds of 選日 or none; a finer choice cannot be made on the
        // command line.
        request.pageOptions.almanac = {
            parser.isSet(o.zassetsu), parser.isSet(o.moon),
            parser.isSet(o.senjitsu) ? kAllSenjitsuKinds : SenjitsuSet{0}, parser.isSet(o.choku)};
        // The current month is the default, replaced by ParseMonths when --months is given.
        request.months = MonthSpan{currentYear, currentMonth, 1};
        if (parser.isSet(o.months)) {
            return ParseMonths(request, parser.value(o.months));
        }
        // Checks the default only; ParseMonths checks what it is given.
        if (!IsPrintableSpan(request.months)) {
            return Failure(UsageError::NoDefaultMonth,
                           QStringLiteral("%1-%2")
                               .arg(currentYear)
                               .arg(currentMonth, 2, 10, QLatin1Char('0')));
        }
    }
    return request;
}

// An exit code when the command line was dealt with here, nothing when the window is to open.
std::optional<int> RunCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const QDate today = QDate::currentDate();
    CommandRequest request = ParseCommandLine(arguments, today.year(), today.month(), today.day());
    const bool japanese = UsesJapaneseMessages();
    // Help and version are shown even when the platform named is not there, and a mistake already
    // found is not overwritten by one about the platform.
    if (request.error == UsageError::None && request.mode != CommandMode::Help &&
        request.mode != CommandMode::Version) {
        CheckPlatform(arguments, request);
    }
    // Covers both the parser's mistakes and those of CheckPlatform, so no mode starts with a bad
    // request.
    if (request.error != UsageError::None) {
        PrintLine(stderr, UsageErrorLine(request, japanese) + u'\n');
        return kExitUsage;
    }
    switch (request.mode) {
    case CommandMode::Help:
        PrintLine(stdout, UsageText(japanese));
        return kExitSuccess;
    case CommandMode::Version:
        PrintLine(stdout, ProgramVersionLine() + u'\n');
        return kExitSuccess;
    case CommandMode::ExportIcs:
        return ExportIcs(request);
    case CommandMode::PrintPdf: {
        // No display and no window manager needed: over ssh, from cron.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The variable and the handler are set before the application object: Qt picks its
        // platform and may write notes while that is being built.
        qInstallMessageHandler(DropQtNotes);
        QGuiApplication application(argc, argv);
        QGuiApplication::setApplicationName(QStringLiteral("Tavrene"));
        // Done before any page is drawn, so that the fonts are looked up with the substitution in
        // place.
        RegisterPageFontSubstitution();
        return PrintPdf(request);
    }
    case CommandMode::Agenda: {
        // Settings beside the program or per user; no display.
        qInstallMessageHandler(DropQtNotes);
        // The core object is enough here and loads no platform plugin. It has to exist before
        // RunAgenda looks for the settings beside the executable.
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Tavrene"));
        return RunAgenda(request);
    }
    case CommandMode::Reminders:
        // No display: notifications go over the session bus.
        return RunReminders(request, argc, argv);
    case CommandMode::AddEvent: {
        // Settings beside the program or per user; no display.
        qInstallMessageHandler(DropQtNotes);
        // As for the agenda, RunAddEvent finds the settings through this object.
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Tavrene"));
        return RunAddEvent(request);
    }
    case CommandMode::FindDays:
        // Only the model and standard output: no application object, no settings.
        return RunFindDays(request);
    case CommandMode::Window:
        break;
    }
    // Only the window mode gets here; its application object is left to the caller.
    return std::nullopt;
}

} // namespace tavrene
