// The real program's command line: its arguments, its usage errors, its languages.

#include "CommandLineFixture.h"
#include "PdfProbe.h"
#include <QCryptographicHash>
#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <iostream>
#include <locale.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

namespace {

using tavrene::test::CommandLineTest;
using tavrene::test::Outcome;
using tavrene::test::PdfFonts;
using tavrene::test::PdfInfoField;
using tavrene::test::PdfPageText;

// Runs the program once for each row and holds it to one contract: the right exit code, a single
// line on standard error, nothing on standard output and no file. Code 2 stands for arguments that
// are wrong in themselves, code 1 for a well-formed request that fails on a missing calendar or an
// output that cannot be written.
TEST_F(CommandLineTest, BadArgumentsGiveOneLineAndLeaveNothing) {
    // Some rows pin down finer rules. "--print-pdf=" has an empty value, which counts as none;
    // "--chok" is not taken as short for --choku; "--years 2027 --years=2028" is a repetition
    // although the spellings differ; "--zassetsu --choku" names just the first flag; and
    // 1969-12..1970-01 is refused although its end is within the range.
    const struct {
        QStringList arguments;
        const char* lang;
        int exitCode;
        const char* line;
    } cases[] = {
        {{"--bogus"}, "C.UTF-8", 2, "tavrene: unknown option '--bogus' (see tavrene --help)"},
        {{"-x"}, "C.UTF-8", 2, "tavrene: unknown option '-x' (see tavrene --help)"},
        {{"--bogus"},
         "ja_JP.UTF-8",
         2,
         "tavrene: 不明なオプションです: --bogus（tavrene --help を参照）"},
        {{"--export-ics"},
         "C.UTF-8",
         2,
         "tavrene: option '--export-ics' needs a value (see tavrene --help)"},
        {{"--print-pdf="},
         "C.UTF-8",
         2,
         "tavrene: option '--print-pdf' needs a value (see tavrene --help)"},
        {{"--export-ics", "a.ics", "--years", "1969"},
         "C.UTF-8",
         2,
         "tavrene: invalid years '1969' (FIRST or FIRST-LAST within 1970-2050) (see tavrene "
         "--help)"},
        {{"--export-ics", "a.ics", "--years", "2027-2051"},
         "ja_JP.UTF-8",
         2,
         "tavrene: 年の指定が正しくありません: 2027-2051（1970〜2050 の FIRST か "
         "FIRST-LAST）（tavrene --help を参照）"},
        {{"--export-ics", "a.ics", "--years", "2028-2027"},
         "C.UTF-8",
         2,
         "tavrene: the range '2028-2027' ends before it starts (see tavrene --help)"},
        {{"--print-pdf", "a.pdf", "--months", "2027-13"},
         "C.UTF-8",
         2,
         "tavrene: invalid months '2027-13' (YYYY-MM or YYYY-MM..YYYY-MM within 1970-01 to "
         "2050-12) (see tavrene --help)"},
        {{"--print-pdf", "a.pdf", "--months", "2027-12..2027-01"},
         "ja_JP.UTF-8",
         2,
         "tavrene: 範囲の終わりが始まりより前です: 2027-12..2027-01（tavrene --help を参照）"},
        {{"--print-pdf", "a.pdf", "--months", "1969-12..1970-01"},
         "C.UTF-8",
         2,
         "tavrene: invalid months '1969-12..1970-01' (YYYY-MM or YYYY-MM..YYYY-MM within 1970-01 "
         "to 2050-12) (see tavrene --help)"},
        {{"--export-ics", "a.ics", "--print-pdf", "a.pdf"},
         "C.UTF-8",
         2,
         "tavrene: only one of --export-ics, --print-pdf, --agenda, --find-days, --reminders and "
         "--add-event can be used (see tavrene --help)"},
        {{"--agenda", "--print-pdf", "a.pdf"},
         "ja_JP.UTF-8",
         2,
         "tavrene: --export-ics・--print-pdf・--agenda・--find-days・--reminders・--add-event "
         "は同時に指定できません"},
        {{"--tsv"},
         "C.UTF-8",
         2,
         "tavrene: --tsv needs --agenda or --find-days (see tavrene --help)"},
        {{"--export-ics", "a.ics", "--calendar", "x.ics"},
         "C.UTF-8",
         2,
         "tavrene: --calendar needs --print-pdf, --agenda, --reminders or --add-event (see "
         "tavrene --help)"},
        {{"--print-pdf", "a.pdf", "--calendar", "missing"},
         "C.UTF-8",
         1,
         "tavrene: cannot find calendar 'missing'"},
        {{"--agenda", "--months", "2027-13"},
         "C.UTF-8",
         2,
         "tavrene: invalid months '2027-13' (YYYY-MM or YYYY-MM..YYYY-MM within 1970-01 to "
         "2050-12) (see tavrene --help)"},
        {{"--agenda", "--calendar", "missing"},
         "C.UTF-8",
         1,
         "tavrene: cannot find calendar 'missing'"},
        {{"--reminders", "--calendar", "missing"},
         "C.UTF-8",
         1,
         "tavrene: cannot find calendar 'missing'"},
        {{"--reminders", "--agenda"},
         "C.UTF-8",
         2,
         "tavrene: only one of --export-ics, --print-pdf, --agenda, --find-days, --reminders and "
         "--add-event can be used (see tavrene --help)"},
        {{"--reminders", "--months", "2027-01"},
         "C.UTF-8",
         2,
         "tavrene: --months needs --print-pdf or --agenda (see tavrene --help)"},
        {{"--years", "2027"},
         "C.UTF-8",
         2,
         "tavrene: --years needs --export-ics (see tavrene --help)"},
        {{"--export-ics", "a.ics", "--eto"},
         "C.UTF-8",
         2,
         "tavrene: --eto needs --print-pdf or --agenda (see tavrene --help)"},
        {{"--rokuyo"},
         "ja_JP.UTF-8",
         2,
         "tavrene: --rokuyo は --export-ics・--print-pdf・--agenda のいずれか "
         "と一緒に指定してください"
         "（tavrene --help を参照）"},
        {{"--moon"},
         "C.UTF-8",
         2,
         "tavrene: --moon needs --export-ics, --print-pdf or --agenda (see tavrene --help)"},
        {{"--senjitsu"},
         "ja_JP.UTF-8",
         2,
         "tavrene: --senjitsu は --export-ics・--print-pdf・--agenda のいずれか "
         "と一緒に指定してください"
         "（tavrene --help を参照）"},
        {{"--zassetsu", "--choku"},
         "C.UTF-8",
         2,
         "tavrene: --zassetsu needs --export-ics, --print-pdf or --agenda (see tavrene --help)"},
        {{"--export-ics", "a.ics", "--chok"},
         "C.UTF-8",
         2,
         "tavrene: unknown option '--chok' (see tavrene --help)"},
        {{"2027"}, "C.UTF-8", 2, "tavrene: unexpected argument '2027' (see tavrene --help)"},
        {{"--export-ics", "a.ics", "--export-ics", "b.ics"},
         "C.UTF-8",
         2,
         "tavrene: option '--export-ics' given more than once (see tavrene --help)"},
        {{"--export-ics", "a.ics", "--years", "2027", "--years=2028"},
         "C.UTF-8",
         2,
         "tavrene: option '--years' given more than once (see tavrene --help)"},
        {{"--print-pdf", "a.pdf", "--months", "2027-01", "--months", "2027-01"},
         "ja_JP.UTF-8",
         2,
         "tavrene: オプション --months が二度以上指定されています（tavrene --help を参照）"},
        {{"--export-ics", "missing/a.ics"},
         "C.UTF-8",
         1,
         "tavrene: cannot write 'missing/a.ics': "},
        {{"--print-pdf", "missing/a.pdf"},
         "ja_JP.UTF-8",
         1,
         "tavrene: missing/a.pdf に書き込めません: "},
        {{"--export-ics", "."}, "C.UTF-8", 1, "tavrene: cannot write '.': "},
    };
    for (const auto& c : cases) {
        // The locale names are plain ASCII, while the expected lines below hold Japanese and are
        // read as UTF-8.
        const Outcome outcome = run(c.arguments, QString::fromLatin1(c.lang));
        const QString args = c.arguments.join(u' ');
        EXPECT_EQ(outcome.exitCode, c.exitCode) << args.toStdString();
        // Compared as a beginning, because the "cannot write" rows stop before the system's own
        // reason. A row may also leave out the closing hint, as the Japanese one about options
        // that exclude each other does.
        EXPECT_TRUE(outcome.err.startsWith(QString::fromUtf8(c.line))) << args.toStdString() << "\n"
                                                                       << outcome.err.toStdString();
        // One line break in all, and the next check puts it at the very end: together they mean
        // exactly one complete line.
        EXPECT_EQ(outcome.err.count(u'\n'), 1) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.endsWith(u'\n'));
        EXPECT_TRUE(outcome.out.isEmpty()) << args.toStdString();
        // Many rows name an output, such as a.ics, that could be written. The arguments therefore
        // have to be refused before the file is created.
        EXPECT_EQ(workFiles(), QStringList()) << args.toStdString();
    }
}

// Floating times and dates only, so that the zone of the test's environment does not matter.
TEST_F(CommandLineTest, AgendaPrintsTheDaysAndTsvTheOccurrences) {
    // The calendar lies outside the work folder, so that the last check can expect that folder to
    // be empty. Its base name, Work, is what the output shows as the calendar's name.
    const QString calendar = dir_.filePath(QStringLiteral("Work.ics"));
    QFile file(calendar);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Event a has a raw tab and an escaped line break in its summary, b covers two whole days, and
    // c runs past midnight into the next month. The three come back in both output forms below.
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
               "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20260101T000000Z\r\n"
               "DTSTART:20270310T090000\r\nDTEND:20270310T100000\r\n"
               "SUMMARY:Tab\tand\\nbreak\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20260101T000000Z\r\n"
               "DTSTART;VALUE=DATE:20270310\r\nDTEND;VALUE=DATE:20270312\r\n"
               "SUMMARY:Away\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:c\r\nDTSTAMP:20260101T000000Z\r\n"
               "DTSTART:20270331T230000\r\nDTEND:20270401T010000\r\n"
               "SUMMARY:Late\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Closing flushes the text to disk before the program reads it.
    file.close();
    const Outcome tsv =
        run({QStringLiteral("--agenda"), QStringLiteral("--tsv"), QStringLiteral("--months"),
             QStringLiteral("2027-03"), QStringLiteral("--calendar"), calendar});
    EXPECT_EQ(tsv.exitCode, 0) << tsv.err.toStdString();
    // One row for each occurrence, by start, with the all-day event ahead of the timed one on the
    // same day. Away ends on 2027-03-12 because the end is exclusive, as in DTEND. The tab and the
    // line break of the summary become spaces, since either would break the columns or the rows.
    EXPECT_EQ(tsv.out, QStringLiteral("2027-03-10\t2027-03-12\tAway\tWork\n"
                                      "2027-03-10T09:00\t2027-03-10T10:00\tTab and break\tWork\n"
                                      "2027-03-31T23:00\t2027-04-01T01:00\tLate\tWork\n"));
    // Two months this time, so that both halves of the event over the night of 31 March are in
    // range.
    const Outcome text =
        run({QStringLiteral("--agenda"), QStringLiteral("--months"),
             QStringLiteral("2027-03..2027-04"), QStringLiteral("--calendar"), calendar},
            QStringLiteral("ja_JP.UTF-8"));
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    // The pieces include their line breaks, which ties each event to its day. Away is listed on 10
    // and 11 March, and 12 March follows at once with its own heading, so the exclusive end is
    // kept. Late is cut at midnight: "23:00-..." on the first day and "...-01:00" on the next.
    for (const char* expected :
         {"2027年3月 (令和9年)\n",
          "2027-03-10 (水)\n    終日  Away  [Work]\n"
          "    09:00-10:00  Tab and break  [Work]\n",
          "2027-03-11 (木)\n    終日  Away  [Work]\n2027-03-12 (金)\n",
          "2027-03-21 (日)  春分の日\n", "2027-03-31 (水)\n    23:00-...  Late  [Work]\n",
          "2027-04-01 (木)\n    ...-01:00  Late  [Work]\n", "2027-04-29 (木)  昭和の日\n"}) {
        EXPECT_TRUE(text.out.contains(QString::fromUtf8(expected))) << expected;
    }
    // 31 days of March and 30 of April make 61. The month headings have a bracket too, as in
    // "2027年3月 (令和9年)", while calendar names stand in square brackets and do not count.
    EXPECT_EQ(text.out.count(QStringLiteral(" (")), 61 + 2); // each day and the two headings
    EXPECT_EQ(workFiles(), QStringList());
}

// Without --calendar the settings' entries are read as the window reads them: each file once
// however the entries overlap, a khal discover pattern matched now, the user's own name.
TEST_F(CommandLineTest, TheSettingsCalendarsAreReadAsTheWindowReadsThem) {
    // The three folders below are reached by overlapping entries, and the expected table tells
    // which entry named each of them.
    const QString root = dir_.filePath(QStringLiteral("calendars"));
    // Writes one all-day event on 10 March 2027, with the uid serving as file name, UID and
    // summary alike, so a row of the output can be traced to its file.
    const auto item = [&root](const QString& folder, const char* uid) {
        ASSERT_TRUE(QDir().mkpath(root + u'/' + folder));
        QFile file(root + u'/' + folder + u'/' + QLatin1String(uid) + QStringLiteral(".ics"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text starts as a QByteArray because uid is a plain char pointer, and two of those
        // cannot be joined with +.
        file.write(QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
                              "BEGIN:VEVENT\r\nDTSTAMP:20260101T000000Z\r\nUID:") +
                   uid + "\r\nSUMMARY:" + uid +
                   "\r\nDTSTART;VALUE=DATE:20270310\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    };
    item(QStringLiteral("work"), "meeting");
    item(QStringLiteral("home"), "dinner");
    item(QStringLiteral("club/running"), "race");
    QFile ini(dir_.filePath(QStringLiteral("Tavrene.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Entry 1 is the work folder under a name of the user's, entry 2 the root above all three
    // folders, entry 3 a pattern. The work folder is thus covered by entries 1 and 2, running by 2
    // and 3, and home by 2 alone.
    ini.write(tavrene::test::kSettings + "[Calendars]\r\nCount=3\r\nPath1=" + root.toUtf8() +
              "/work\r\nName1=仕事用\r\nPath2=" + root.toUtf8() + "\r\nPath3=" + root.toUtf8() +
              "/club/*\r\nDiscover3=1\r\n");
    ini.close();
    const Outcome tsv = run({"--agenda", "--tsv", "--months", "2027-03"});
    EXPECT_EQ(tsv.exitCode, 0) << tsv.err.toStdString();
    // Overlapping entries are no mistake of the user's, so they give no warning.
    EXPECT_EQ(tsv.err, QString());
    // Three rows for three files, despite the overlaps. Meeting carries the name from entry 1,
    // while dinner and race are named after the folders they lie in. There is no DTEND in the
    // files: an all-day event without one lasts a day, hence the end on 11 March.
    EXPECT_EQ(tsv.out, QStringLiteral("2027-03-10\t2027-03-11\tdinner\thome\n"
                                      "2027-03-10\t2027-03-11\tmeeting\t仕事用\n"
                                      "2027-03-10\t2027-03-11\trace\trunning\n"));
}

// Covers the long and short spelling of both options, and takes the help once in each language.
TEST_F(CommandLineTest, HelpAndVersionInTheLocaleLanguage) {
    for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        const Outcome outcome = run({option});
        EXPECT_EQ(outcome.exitCode, 0);
        // Compared in full, so this text has to follow the program's version number, as does the
        // PRODID expected in the export test.
        EXPECT_EQ(outcome.out, QStringLiteral("Tavrene 1.1.0\n"));
        EXPECT_TRUE(outcome.err.isEmpty());
    }
    const Outcome english = run({QStringLiteral("--help")});
    EXPECT_EQ(english.exitCode, 0);
    EXPECT_TRUE(english.out.startsWith(QStringLiteral("Usage: tavrene [OPTION]...\n")));
    // Just the options with the form of their values are looked for, which leaves the wording
    // around them free to change.
    for (const char* option : {"--export-ics FILE", "--years FIRST[-LAST]", "--print-pdf FILE",
                               "--months YYYY-MM[..YYYY-MM]", "--eto", "--rokuyo", "--sekki",
                               "--zassetsu", "--moon", "--senjitsu", "--choku"}) {
        EXPECT_TRUE(english.out.contains(QString::fromLatin1(option))) << option;
    }
    // The short option is tried together with the Japanese locale, so one run covers both.
    const Outcome japanese = run({QStringLiteral("-h")}, QStringLiteral("ja_JP.UTF-8"));
    EXPECT_EQ(japanese.exitCode, 0);
    EXPECT_TRUE(japanese.out.startsWith(QStringLiteral("使い方: tavrene [オプション]...\n")));
    EXPECT_TRUE(japanese.out.contains(QStringLiteral("二十四節気")));
    EXPECT_TRUE(japanese.out.contains(QStringLiteral("十二直と二十八宿")));
    EXPECT_EQ(workFiles(), QStringList());
}

// Qt's own options stay Qt's: a session manager restarts a program with -session, and -platform
// or -style may be given by hand; they are no unknown options of ours.
TEST_F(CommandLineTest, QtsOwnOptionsAreLeftToQt) {
    // Each row ends with the version option, so the program answers and quits without a window.
    // The rows take a value as a separate word, a value after "=", a switch without a value, and
    // Qt's options with one dash or two.
    const QStringList lines[] = {
        {"-platform", "offscreen", "--version"},
        {"-session", "10d2f8e1a4b6c3", "--style=Fusion", "-reverse", "--version"},
        {"--platform", "offscreen", "-qwindowtitle", "Tavrene", "-v"},
    };
    for (const QStringList& arguments : lines) {
        // Names the row in the message of a failure inside the loop.
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.exitCode, 0);
        // The exact version line shows that values such as "offscreen" were taken along with their
        // options. Left over, they would be reported as unexpected arguments.
        EXPECT_EQ(outcome.out, QStringLiteral("Tavrene 1.1.0\n"));
        EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
    }
}

// A flag given twice is the flag; the option to give the years twice is an error (above).
TEST_F(CommandLineTest, AFlagGivenTwiceIsTheFlag) {
    // "-" sends the calendar to standard output, where its events can be counted without a file.
    const Outcome out =
        run({"--export-ics", "-", "--years", "2027", "--rokuyo", "--rokuyo", "--sekki", "--sekki"});
    EXPECT_EQ(out.exitCode, 0) << out.err.toStdString();
    // A year has 24 solar terms. If the second --sekki added the layer again, there would be 48.
    EXPECT_EQ(out.out.count(QStringLiteral("CATEGORIES:二十四節気")), 24);
}

// LANGUAGE comes before LC_ALL, LC_MESSAGES and LANG, as for the C library's messages, except
// in the C locale.
TEST_F(CommandLineTest, LanguageComesFirstOutsideTheCLocale) {
    // Both lines are complete, line break included, because they are compared for equality below.
    const QString japanese =
        QStringLiteral("tavrene: 不明なオプションです: --bogus（tavrene --help を参照）\n");
    const QString english =
        QStringLiteral("tavrene: unknown option '--bogus' (see tavrene --help)\n");
    // An empty value counts as not set. "fr:ja" passes over French, which the program does not
    // speak, and lands on Japanese; "fr" alone ends in English and does not go back to LANG.
    // C.UTF-8 still lets LANGUAGE decide, C and POSIX do not. In the last three rows LC_ALL
    // overrides LANG: it brings in the C locale once and lifts it twice.
    const struct {
        const char* lang;
        const char* lcAll;
        const char* language;
        bool inJapanese;
    } cases[] = {
        {"C.UTF-8", "", "ja", true},
        {"en_US.UTF-8", "", "ja_JP:en", true},
        {"en_US.UTF-8", "", "fr:ja", true},
        {"ja_JP.UTF-8", "", "en", false},
        {"ja_JP.UTF-8", "", "fr", false},
        {"ja_JP.UTF-8", "", "", true},
        {"C", "", "ja", false},
        {"POSIX", "", "ja", false},
        {"ja_JP.UTF-8", "C", "ja", false},
        {"C", "ja_JP.UTF-8", "en", false},
        {"C", "ja_JP.UTF-8", "ja", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("LANG=") + c.lang + " LC_ALL=" + c.lcAll +
                     " LANGUAGE=" + c.language);
        // Starts each row from nothing, so that no variable of the row before is carried along.
        extraEnv_.clear();
        extraEnv_.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.lcAll));
        extraEnv_.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.language));
        // An unknown option is a quick probe: it fails before any work is done, with a line that
        // exists in both languages.
        const Outcome outcome = run({"--bogus"}, QString::fromLatin1(c.lang));
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.err, c.inJapanese ? japanese : english);
    }
}

// The system's reason for a failed write is in the language of the rest of the line: the C
// library's own words, Japanese where the line is Japanese.
TEST_F(CommandLineTest, TheSystemsReasonIsInTheLinesLanguage) {
    // A locale object of its own leaves the locale of the test process as it is. newlocale returns
    // a null object if the system has no such locale, and the test stops there with a hint.
    const locale_t japaneseLocale = ::newlocale(LC_ALL_MASK, "ja_JP.UTF-8", locale_t{});
    ASSERT_NE(japaneseLocale, locale_t{}) << "the ja_JP.UTF-8 locale (scripts/setup makes it)";
    // fromUtf8 copies the text, so the locale can be freed right after this line.
    const QString japaneseReason = QString::fromUtf8(::strerror_l(ENOENT, japaneseLocale));
    ::freelocale(japaneseLocale);
    // A system can have the locale but not the C library's translations, and would then answer in
    // English. The Japanese rows could not tell the languages apart in that case, so the test
    // stops.
    ASSERT_NE(japaneseReason, QStringLiteral("No such file or directory"));
    const QString japanese =
        QStringLiteral("tavrene: nodir/a.ics に書き込めません: %1\n").arg(japaneseReason);
    const QString english =
        QStringLiteral("tavrene: cannot write 'nodir/a.ics': No such file or directory\n");
    // The second row is the telling one: LANG names C.UTF-8 and just LANGUAGE asks for Japanese,
    // yet the system's reason has to be Japanese too. The third is its mirror image.
    const struct {
        const char* lang;
        const char* language;
        bool inJapanese;
    } cases[] = {
        {"ja_JP.UTF-8", "", true},
        {"C.UTF-8", "ja", true},
        {"ja_JP.UTF-8", "en", false},
        {"C.UTF-8", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("LANG=") + c.lang + " LANGUAGE=" + c.language);
        extraEnv_.clear();
        extraEnv_.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.language));
        // The arguments are valid. The missing folder nodir makes the write fail with ENOENT, the
        // error whose text was fetched above.
        const Outcome outcome =
            run({"--export-ics", "nodir/a.ics", "--years", "2027"}, QString::fromLatin1(c.lang));
        EXPECT_EQ(outcome.exitCode, 1);
        // The whole line is compared, so a Japanese sentence with an English reason fails, and so
        // does the reverse.
        EXPECT_EQ(outcome.err, c.inJapanese ? japanese : english);
    }
}

} // namespace
