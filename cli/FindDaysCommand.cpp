/*
 * Turns a --find-days command line into a day query, runs it and prints the matching days.
 * ParseFindDays settles the mode, then ParseSpan and ParseChoices fill the same request's days;
 * each returns a failure request that replaces it, or nothing to go on. Names travel as bit
 * numbers: a NameList maps a name to its bit, ParseNames gathers the bits into sets, and
 * ParseChoices folds the sets into the query's masks. RunFindDays takes the finished request,
 * calls FindDays and writes either tab-separated or readable lines.
 */
#include "cli/FindDaysCommand.h"

#include "calendar/Choku.h"
#include "calendar/DayNumber.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/Shuku.h"
#include "cli/CommandLineText.h"
#include "cli/StandardOutput.h"
#include "render/AlmanacTexts.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <bit>
#include <cerrno>
#include <cstring>
#include <span>

namespace tavrene {

namespace {

// A national holiday, a substitute or a citizens' holiday, beside the weekdays.
constexpr std::u16string_view kHolidayName[] = {u"祝"};

// The same objects serve to register the options with the parser and to ask it about them later.
// An option with a value name takes a value; one without is a plain flag.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
    QCommandLineOption findDays{QStringLiteral("find-days")};
    QCommandLineOption from{QStringLiteral("from"), QString(), QStringLiteral("YYYY-MM-DD")};
    QCommandLineOption to{QStringLiteral("to"), QString(), QStringLiteral("YYYY-MM-DD")};
    QCommandLineOption weekday{QStringLiteral("weekday"), QString(), QStringLiteral("LIST")};
    QCommandLineOption rokuyo{QStringLiteral("rokuyo"), QString(), QStringLiteral("LIST")};
    QCommandLineOption senjitsu{QStringLiteral("senjitsu"), QString(), QStringLiteral("LIST")};
    QCommandLineOption exclude{QStringLiteral("not"), QString(), QStringLiteral("LIST")};
    QCommandLineOption choku{QStringLiteral("choku"), QString(), QStringLiteral("LIST")};
    QCommandLineOption shuku{QStringLiteral("shuku"), QString(), QStringLiteral("LIST")};
    QCommandLineOption tsv{QStringLiteral("tsv")};
    // The other modes, so that a mix is told as such.
    QCommandLineOption exportIcs{QStringLiteral("export-ics"), QString(), QStringLiteral("FILE")};
    QCommandLineOption printPdf{QStringLiteral("print-pdf"), QString(), QStringLiteral("FILE")};
    QCommandLineOption agenda{QStringLiteral("agenda")};
    QCommandLineOption addEvent{QStringLiteral("add-event"), QString(), QStringLiteral("SUMMARY")};
};

// The names an option takes, and the bit each one sets; more than one name may set a bit (the
// page's short 選日 labels beside the full names).
struct NameList {
    // Aliases are left out here, so an error message offers each name of the tables without its
    // short forms.
    QStringList names;        // as the error message lists them
    // Runs parallel to bits: the name at index i sets the bit number at index i, so both must grow
    // together.
    std::vector<QString> all; // every name taken
    std::vector<unsigned> bits;

    // Gives the names consecutive bits from firstBit, in table order: with firstBit 16, the
    // table's third name gets bit 18. The table's order must therefore match the bit order the
    // query uses.
    void add(std::span<const std::u16string_view> table, unsigned firstBit = 0) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            const QString name = QString::fromUtf16(table[i].data(), qsizetype(table[i].size()));
            names << name;
            all.push_back(name);
            bits.push_back(firstBit + static_cast<unsigned>(i));
        }
    }
    // An alias equal to a full name is skipped, since that name is already in the list. Otherwise
    // it shares the bit of the full name and the two can be used interchangeably.
    void addAlias(std::u16string_view alias, unsigned bit) {
        const QString name = QString::fromUtf16(alias.data(), qsizetype(alias.size()));
        if (!names.contains(name)) {
            all.push_back(name);
            bits.push_back(bit);
        }
    }
    // Compares exactly, so case and inner spaces count; the caller trims the ends. The first match
    // wins if a name was entered twice.
    std::optional<unsigned> bitOf(const QString& name) const {
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] == name) {
                return bits[i];
            }
        }
        return std::nullopt;
    }
};

// Full names take bits 0 and up, then the label of each kind is added for the same bit. Names go
// first because addAlias checks against them.
NameList SenjitsuList() {
    NameList list;
    list.add(SenjitsuNames);
    for (int kind = 0; kind < kSenjitsuCount; ++kind) {
        list.addAlias(SenjitsuLabel(kind), static_cast<unsigned>(kind));
    }
    return list;
}

// --not: the 選日 in bits 0..11, the 六曜 from bit 16.
constexpr unsigned kNotRokuyoShift = 16;
// One option covers two kinds of names, so they share a 32-bit set: the shift keeps the 六曜 clear
// of the 選日 bits, and ParseChoices splits them again with the same constant.
NameList ExcludeList() {
    NameList list = SenjitsuList();
    list.add(RokuyoNames, kNotRokuyoShift);
    return list;
}

CommandRequest Failure(UsageError error, const QString& subject) {
    CommandRequest request;
    request.error = error;
    request.subject = subject;
    return request;
}

// When failure is set, sets holds just what was read before the bad name and is not to be used.
struct Parsed {
    std::vector<std::uint32_t> sets; // one a comma-separated item; + joins names into one set
    std::optional<CommandRequest> failure;
};

// The option's lists, each item a set of names joined with + where joining is allowed; every
// use of the option adds its items.
Parsed ParseNames(const QCommandLineParser& parser, const QCommandLineOption& option,
                  const NameList& list, bool joined) {
    // With bits 0, 3 and 5 for A, B and C, the joined value "A+B,C" gives the sets 9 and 32. Where
    // joining is not allowed, "A+B" is looked up as one name and is reported as unknown.
    Parsed parsed;
    for (const QString& value : parser.values(option)) {
        // Empty items are dropped, so "A,,B" reads as "A,B", and a value of nothing but commas
        // adds no set.
        for (const QString& item : value.split(u',', Qt::SkipEmptyParts)) {
            const QStringList names =
                joined ? item.split(u'+', Qt::SkipEmptyParts) : QStringList{item};
            std::uint32_t set = 0;
            for (const QString& raw : names) {
                const QString name = raw.trimmed();
                const std::optional<unsigned> bit = list.bitOf(name);
                if (!bit) {
                    CommandRequest failure = Failure(UsageError::UnknownName, name);
                    // The message names the option as typed in its long form and lists the names
                    // it takes; reading stops at the first unknown name.
                    failure.nameOption = QStringLiteral("--") + option.names().constFirst();
                    failure.validNames = list.names;
                    parsed.failure = failure;
                    return parsed;
                }
                set |= 1u << *bit;
            }
            // A set is zero here when a joined item held nothing but plus signs; such an item
            // counts as absent.
            if (set != 0) {
                parsed.sets.push_back(set);
            }
        }
    }
    return parsed;
}

// An option that gave no sets yields none, which lets the caller choose its meaning: "any" for a
// choice, zero for an exclusion. Otherwise alternatives such as 1 and 4 combine to 5.
std::uint32_t Union(const std::vector<std::uint32_t>& sets, std::uint32_t none) {
    if (sets.empty()) {
        return none;
    }
    std::uint32_t all = 0;
    for (const std::uint32_t set : sets) {
        all |= set;
    }
    return all;
}

// YYYY-MM-DD within the calendar's days.
std::optional<int> ParseDate(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    // The pattern checks the shape alone; isValid refuses days such as 02-30. The bounds
    // themselves are accepted.
    if (!date.isValid() || date < QDate(1970, 1, 1) || date > QDate(2050, 12, 31)) {
        return std::nullopt;
    }
    // Day numbers count from 1899-12-30 as 0, so 1970-01-01 is 25569.
    return DayNumber(date.year(), date.month(), date.day());
}

// Writes the span into the request only once both ends are known and in order; on a failure
// request.days keeps its former value.
std::optional<CommandRequest> ParseSpan(CommandRequest& request, const QCommandLineParser& parser,
                                        const Options& o, QDate today) {
    // The parser would quietly take the last of several values, so a repeated --from or --to is
    // refused before either is read.
    for (const QCommandLineOption* option : {&o.from, &o.to}) {
        if (parser.values(*option).size() > 1) {
            return Failure(UsageError::RepeatedOption,
                           QStringLiteral("--") + option->names().constFirst());
        }
    }
    // Today passes through the same range check as a typed date. Outside the calendar it leaves
    // first empty, which matters only if --from does not supply a start.
    std::optional<int> first = ParseDate(today.toString(Qt::ISODate));
    if (parser.isSet(o.from)) {
        first = ParseDate(parser.value(o.from));
        if (!first) {
            return Failure(UsageError::BadDate, parser.value(o.from));
        }
    }
    std::optional<int> last;
    if (parser.isSet(o.to)) {
        last = ParseDate(parser.value(o.to));
        if (!last) {
            return Failure(UsageError::BadDate, parser.value(o.to));
        }
    }
    if (!first) {
        return Failure(UsageError::NoDefaultDate, today.toString(Qt::ISODate));
    }
    if (!last) {
        // A year after the start, as far as the calendar goes.
        const QDate start = QDate(1899, 12, 30).addDays(*first); // day number 0
        // From 2024-03-01 the default end is 2025-03-01; from 2050-06-01 it is cut to 2050-12-31.
        // A start on 29 February ends on 28 February of the next year.
        const QDate end = std::min(start.addYears(1), QDate(2050, 12, 31));
        last = DayNumber(end.year(), end.month(), end.day());
    }
    // Equal ends pass and give a span of one day. A default end never falls before the start, so
    // this concerns a given --to.
    if (*last < *first) {
        const QDate epoch(1899, 12, 30); // day number 0
        return Failure(UsageError::BackwardRange, epoch.addDays(*first).toString(Qt::ISODate) +
                                                      QStringLiteral("..") +
                                                      epoch.addDays(*last).toString(Qt::ISODate));
    }
    request.days.firstDay = *first;
    request.days.lastDay = *last;
    return std::nullopt;
}

std::optional<CommandRequest> ParseChoices(CommandRequest& request,
                                           const QCommandLineParser& parser, const Options& o) {
    NameList weekdays;
    weekdays.add(WeekdayNames);
    // kHolidayBit is a mask while add wants a bit number, and countr_zero turns one into the
    // other: a mask of 128 would give 7.
    weekdays.add(kHolidayName, static_cast<unsigned>(std::countr_zero(unsigned{kHolidayBit})));
    NameList rokuyo;
    rokuyo.add(RokuyoNames);
    NameList choku;
    choku.add(ChokuNames);
    NameList shuku;
    shuku.add(ShukuNames);
    // The order of this array is relied on twice: the indexes below pick the options by position,
    // and with several bad names the first failure in this order is the one reported.
    const Parsed parsed[] = {
        ParseNames(parser, o.weekday, weekdays, false),
        ParseNames(parser, o.rokuyo, rokuyo, false),
        ParseNames(parser, o.senjitsu, SenjitsuList(), true),
        ParseNames(parser, o.exclude, ExcludeList(), false),
        ParseNames(parser, o.choku, choku, false),
        ParseNames(parser, o.shuku, shuku, false),
    };
    for (const Parsed& p : parsed) {
        if (p.failure) {
            return p.failure;
        }
    }
    DayQuery& q = request.days;
    q.weekdays = static_cast<WeekdaySet>(Union(parsed[0].sets, kAnyWeekday));
    const std::uint32_t excluded = Union(parsed[3].sets, 0);
    // Excluded 六曜 are taken out of the wanted ones rather than kept apart. Wanting bits 0 and 1
    // (3) while excluding bit 1 (1 << 17, shifted down to 2) leaves 1.
    q.rokuyo =
        static_cast<RokuyoSet>(Union(parsed[1].sets, kAnyRokuyo) & ~(excluded >> kNotRokuyoShift));
    // These sets stay separate, unlike the other options, because uniting them would lose which
    // names were joined with +.
    for (const std::uint32_t set : parsed[2].sets) {
        q.senjitsu.push_back(static_cast<SenjitsuSet>(set));
    }
    // The mask keeps the low kSenjitsuCount bits and so drops the 六曜 bits that ExcludeList placed
    // above them.
    q.notSenjitsu = static_cast<SenjitsuSet>(excluded & ((1u << kSenjitsuCount) - 1));
    q.choku = static_cast<ChokuSet>(Union(parsed[4].sets, kAnyChoku));
    q.shuku = Union(parsed[5].sets, kAnyShuku);
    return std::nullopt;
}

QString Text(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// A view need not end in a null character, so its length is passed along.
QString Text(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

} // namespace

std::optional<CommandRequest> ParseFindDays(const QStringList& arguments, QDate today) {
    Options o;
    QCommandLineParser parser;
    parser.addOptions({o.help, o.version, o.findDays, o.from, o.to, o.weekday, o.rokuyo, o.senjitsu,
                       o.exclude, o.choku, o.shuku, o.tsv, o.exportIcs, o.printPdf, o.agenda,
                       o.addEvent});
    // parse reports errors through its result, whereas process would print its own message and end
    // the program.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.first();
            // The other modes' own options are known, only not here.
            static const QStringList otherModes = {
                QStringLiteral("years"),   QStringLiteral("months"),   QStringLiteral("eto"),
                QStringLiteral("sekki"),   QStringLiteral("zassetsu"), QStringLiteral("moon"),
                QStringLiteral("calendar")};
            // Gives back the dashes the parser strips: one for a single letter, two for a longer
            // name. "--years" thus becomes OptionWithoutMode with its name intact.
            return Failure(otherModes.contains(name) ? UsageError::OptionWithoutMode
                                                     : UsageError::UnknownOption,
                           (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        }
        // An option that needs a value and stands last has none to take, so the last argument is
        // the one to name.
        return Failure(UsageError::MissingValue, arguments.last());
    }
    if (!parser.isSet(o.findDays)) {
        return std::nullopt;
    }
    CommandRequest request;
    // Help and version come before the checks for mixed modes and stray arguments, so they are
    // answered even beside those; help wins when both are given.
    if (parser.isSet(o.help) || parser.isSet(o.version)) {
        request.mode = parser.isSet(o.help) ? CommandMode::Help : CommandMode::Version;
        return request;
    }
    if (parser.isSet(o.exportIcs) || parser.isSet(o.printPdf) || parser.isSet(o.agenda) ||
        parser.isSet(o.addEvent)) {
        return Failure(UsageError::TwoModes, QString());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Failure(UsageError::UnexpectedArgument, parser.positionalArguments().first());
    }
    request.mode = CommandMode::FindDays;
    request.tsv = parser.isSet(o.tsv);
    // The span is checked before the names, so a bad date is reported ahead of an unknown name.
    if (std::optional<CommandRequest> failure = ParseSpan(request, parser, o, today)) {
        return failure;
    }
    if (std::optional<CommandRequest> failure = ParseChoices(request, parser, o)) {
        return failure;
    }
    return request;
}

QString FoundDaysTsv(const std::vector<FoundDay>& days) {
    QString text;
    for (const FoundDay& day : days) {
        QStringList senjitsu;
        for (int kind = 0; kind < kSenjitsuCount; ++kind) {
            // The shift binds tighter than &, so this tests bit number kind. Names come out in bit
            // order, in their full form.
            if ((day.senjitsu >> kind & 1) != 0) {
                senjitsu << Text(SenjitsuNames[static_cast<std::size_t>(kind)]);
            }
        }
        text += QStringLiteral("%1-%2-%3")
                    .arg(day.year, 4, 10, QLatin1Char('0'))
                    .arg(day.month, 2, 10, QLatin1Char('0'))
                    .arg(day.day, 2, 10, QLatin1Char('0'));
        // A negative rokuyo means the day has none. Its field is left empty but the tabs stay, so
        // later columns keep their places.
        text += u'\t' + Text(WeekdayName(day.weekday)) + u'\t' +
                (day.rokuyo >= 0 ? Text(RokuyoNames[static_cast<std::size_t>(day.rokuyo)])
                                 : QString()) +
                u'\t' + senjitsu.join(u' ') + u'\t' + Text(day.holiday) + u'\n';
    }
    return text;
}

// Finding no days is no failure: the text is then empty and the exit code is still success once it
// is written.
int RunFindDays(const CommandRequest& request) {
    const std::vector<FoundDay> days = FindDays(request.days);
    QString text;
    if (request.tsv) {
        text = FoundDaysTsv(days);
    } else {
        // About 40 characters a line is an estimate to spare reallocations; longer lines still
        // fit, as the string grows.
        text.reserve(static_cast<qsizetype>(days.size()) * 40);
        for (const FoundDay& day : days) {
            text += Text(FoundDayText(day, request.days)) + u'\n';
        }
    }
    if (!WriteOut(text)) {
        // There is no file path to report, so "-" stands for standard output.
        WriteError(WriteFailureLine(QStringLiteral("-"),
                                    QString::fromLocal8Bit(std::strerror(errno)),
                                    UsesJapaneseMessages()));
        return kExitWriteFailure;
    }
    return kExitSuccess;
}

} // namespace tavrene
