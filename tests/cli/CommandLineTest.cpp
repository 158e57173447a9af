// The real program's command line, in a copy of its own with a settings file of its own, with
// no display: DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset.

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

using tavrene::test::PdfFonts;
using tavrene::test::PdfInfoField;
using tavrene::test::PdfPageText;

const QByteArray kSettings = "[Option]\r\nEto=0\r\nRokuyo=0\r\nSekki=0\r\n"
                             "[Print]\r\nMleft=200\r\nMtop=250\r\n";

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray outBytes;
};

class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        program_ = dir_.filePath(QStringLiteral("tavrene"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRENE_PROGRAM), program_));
        QFile ini(dir_.filePath(QStringLiteral("Tavrene.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(kSettings);
        ini.close();
        work_ = dir_.filePath(QStringLiteral("work"));
        ASSERT_TRUE(QDir().mkdir(work_));
    }

    // The program's process, not yet started, in the test's environment.
    void prepare(QProcess& process, const QString& lang = QStringLiteral("C.UTF-8"),
                 std::function<void()> childSetup = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL",
                                 "LC_MESSAGES", "LANGUAGE"}) {
            env.remove(QString::fromLatin1(name));
        }
        env.insert(QStringLiteral("LANG"), lang);
        for (auto variable = extraEnv_.cbegin(); variable != extraEnv_.cend(); ++variable) {
            env.insert(variable.key(), variable.value());
        }
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(work_);
        if (childSetup) {
            process.setChildProcessModifier(std::move(childSetup));
        }
        if (!stdoutFile_.isEmpty()) {
            process.setStandardOutputFile(stdoutFile_);
        }
    }

    Outcome run(const QStringList& arguments, const QString& lang = QStringLiteral("C.UTF-8"),
                std::function<void()> childSetup = {}) {
        QProcess process;
        prepare(process, lang, std::move(childSetup));
        process.start(program_, arguments);
        Outcome outcome;
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
            return outcome;
        }
        outcome.exitCode = process.exitCode();
        outcome.outBytes = process.readAllStandardOutput();
        outcome.out = QString::fromUtf8(outcome.outBytes);
        outcome.err = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    QStringList workFiles() const {
        return QDir(work_).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot |
                                     QDir::Hidden);
    }

    QString work(const QString& name) const { return QDir(work_).filePath(name); }

    QTemporaryDir dir_;
    QString program_;
    QString work_;
    QMap<QString, QString> extraEnv_; // added to the environment of run()
    QString stdoutFile_;              // where run()'s standard output goes, if not to a pipe
};

TEST_F(CommandLineTest, BadArgumentsGiveOneLineAndLeaveNothing) {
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
         "tavrene: only one of --export-ics, --print-pdf, --agenda and --find-days can be used "
         "(see tavrene --help)"},
        {{"--agenda", "--print-pdf", "a.pdf"},
         "ja_JP.UTF-8",
         2,
         "tavrene: --export-ics・--print-pdf・--agenda・--find-days は同時に指定できません"},
        {{"--tsv"},
         "C.UTF-8",
         2,
         "tavrene: --tsv needs --agenda or --find-days (see tavrene --help)"},
        {{"--export-ics", "a.ics", "--calendar", "x.ics"},
         "C.UTF-8",
         2,
         "tavrene: --calendar needs --print-pdf or --agenda (see tavrene --help)"},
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
         "tavrene: --moon needs --export-ics or --print-pdf (see tavrene --help)"},
        {{"--senjitsu"},
         "ja_JP.UTF-8",
         2,
         "tavrene: --senjitsu は --export-ics か --print-pdf と一緒に指定してください（tavrene "
         "--help を参照）"},
        {{"--zassetsu", "--choku"},
         "C.UTF-8",
         2,
         "tavrene: --zassetsu needs --export-ics or --print-pdf (see tavrene --help)"},
        {{"--agenda", "--moon"},
         "C.UTF-8",
         2,
         "tavrene: --moon needs --export-ics or --print-pdf (see tavrene --help)"},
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
        const Outcome outcome = run(c.arguments, QString::fromLatin1(c.lang));
        const QString args = c.arguments.join(u' ');
        EXPECT_EQ(outcome.exitCode, c.exitCode) << args.toStdString();
        EXPECT_TRUE(outcome.err.startsWith(QString::fromUtf8(c.line))) << args.toStdString() << "\n"
                                                                       << outcome.err.toStdString();
        EXPECT_EQ(outcome.err.count(u'\n'), 1) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.endsWith(u'\n'));
        EXPECT_TRUE(outcome.out.isEmpty()) << args.toStdString();
        EXPECT_EQ(workFiles(), QStringList()) << args.toStdString();
    }
}

// Floating times and dates only, so that the zone of the test's environment does not matter.
TEST_F(CommandLineTest, AgendaPrintsTheDaysAndTsvTheOccurrences) {
    const QString calendar = dir_.filePath(QStringLiteral("Work.ics"));
    QFile file(calendar);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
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
    file.close();
    const Outcome tsv =
        run({QStringLiteral("--agenda"), QStringLiteral("--tsv"), QStringLiteral("--months"),
             QStringLiteral("2027-03"), QStringLiteral("--calendar"), calendar});
    EXPECT_EQ(tsv.exitCode, 0) << tsv.err.toStdString();
    EXPECT_EQ(tsv.out, QStringLiteral("2027-03-10\t2027-03-12\tAway\tWork\n"
                                      "2027-03-10T09:00\t2027-03-10T10:00\tTab and break\tWork\n"
                                      "2027-03-31T23:00\t2027-04-01T01:00\tLate\tWork\n"));
    const Outcome text =
        run({QStringLiteral("--agenda"), QStringLiteral("--months"),
             QStringLiteral("2027-03..2027-04"), QStringLiteral("--calendar"), calendar},
            QStringLiteral("ja_JP.UTF-8"));
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    for (const char* expected :
         {"2027年3月 (令和9年)\n",
          "2027-03-10 (水)\n    終日  Away  [Work]\n"
          "    09:00-10:00  Tab and break  [Work]\n",
          "2027-03-11 (木)\n    終日  Away  [Work]\n2027-03-12 (金)\n",
          "2027-03-21 (日)  春分の日\n", "2027-03-31 (水)\n    23:00-...  Late  [Work]\n",
          "2027-04-01 (木)\n    ...-01:00  Late  [Work]\n", "2027-04-29 (木)  昭和の日\n"}) {
        EXPECT_TRUE(text.out.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_EQ(text.out.count(QStringLiteral(" (")), 61 + 2); // each day and the two headings
    EXPECT_EQ(workFiles(), QStringList());
}

TEST_F(CommandLineTest, HelpAndVersionInTheLocaleLanguage) {
    for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        const Outcome outcome = run({option});
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.out, QStringLiteral("Tavrene 1.1.0\n"));
        EXPECT_TRUE(outcome.err.isEmpty());
    }
    const Outcome english = run({QStringLiteral("--help")});
    EXPECT_EQ(english.exitCode, 0);
    EXPECT_TRUE(english.out.startsWith(QStringLiteral("Usage: tavrene [OPTION]...\n")));
    for (const char* option : {"--export-ics FILE", "--years FIRST[-LAST]", "--print-pdf FILE",
                               "--months YYYY-MM[..YYYY-MM]", "--eto", "--rokuyo", "--sekki",
                               "--zassetsu", "--moon", "--senjitsu", "--choku"}) {
        EXPECT_TRUE(english.out.contains(QString::fromLatin1(option))) << option;
    }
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
    const QStringList lines[] = {
        {"-platform", "offscreen", "--version"},
        {"-session", "10d2f8e1a4b6c3", "--style=Fusion", "-reverse", "--version"},
        {"--platform", "offscreen", "-qwindowtitle", "Tavrene", "-v"},
    };
    for (const QStringList& arguments : lines) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.out, QStringLiteral("Tavrene 1.1.0\n"));
        EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
    }
}

TEST_F(CommandLineTest, ExportsToAFileAndToStandardOutput) {
    const Outcome file = run({"--export-ics", "h.ics", "--years", "2027", "--rokuyo"});
    EXPECT_EQ(file.exitCode, 0) << file.err.toStdString();
    EXPECT_TRUE(file.err.isEmpty()) << file.err.toStdString();
    EXPECT_EQ(workFiles(), QStringList{QStringLiteral("h.ics")});
    QFile ics(work(QStringLiteral("h.ics")));
    ASSERT_TRUE(ics.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ics.readAll());
    EXPECT_EQ(text.count(QStringLiteral("BEGIN:VEVENT\r\n")), 17 + 365);
    EXPECT_EQ(text.count(QStringLiteral("CATEGORIES:二十四節気")), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("PRODID:-//Tavrene//Tavrene 1.1.0//JA\r\n")));

    const Outcome out = run({"--export-ics", "-", "--years", "2026-2027", "--sekki"});
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.out.startsWith(QStringLiteral("BEGIN:VCALENDAR\r\n")));
    EXPECT_TRUE(out.out.endsWith(QStringLiteral("END:VCALENDAR\r\n")));
    EXPECT_EQ(out.out.count(QStringLiteral("CATEGORIES:二十四節気")), 48);
    EXPECT_TRUE(out.out.contains(QStringLiteral("SUMMARY:元日\r\n")));
    EXPECT_EQ(workFiles(), QStringList{QStringLiteral("h.ics")});
}

// Each of the almanac's flags adds its own kind of event and names the calendar after it.
TEST_F(CommandLineTest, TheAlmanacFlagsAddTheirKinds) {
    const struct {
        QStringList flags;
        const char* name;
        std::map<QString, int> counts; // CATEGORIES lines for 2027
    } cases[] = {
        {{}, "日本の祝日", {{"祝日", 17}, {"雑節", 0}, {"月相", 0}, {"選日", 0}, {"十二直", 0}}},
        {{"--zassetsu"}, "日本の祝日・雑節", {{"祝日", 17}, {"月相", 0}, {"選日", 0}}},
        {{"--moon"}, "日本の祝日・月相", {{"雑節", 0}, {"月相", 49}, {"選日", 0}}},
        {{"--senjitsu"}, "日本の祝日・選日", {{"月相", 0}, {"十二直", 0}}},
        {{"--choku"},
         "日本の祝日・十二直・二十八宿",
         {{"十二直", 365}, {"二十八宿", 365}, {"選日", 0}, {"六曜", 0}}},
        {{"--moon", "--rokuyo", "--choku"},
         "日本の祝日・六曜・月相・十二直・二十八宿",
         {{"六曜", 365}, {"月相", 49}, {"十二直", 365}, {"雑節", 0}}},
    };
    for (const auto& c : cases) {
        const QString args = c.flags.join(u' ');
        const Outcome out = run(QStringList{"--export-ics", "-", "--years", "2027"} + c.flags);
        ASSERT_EQ(out.exitCode, 0) << args.toStdString() << out.err.toStdString();
        EXPECT_TRUE(out.err.isEmpty()) << out.err.toStdString();
        // libical folds the longer names onto a second line.
        const QString unfolded = QString(out.out).remove(QStringLiteral("\r\n "));
        EXPECT_TRUE(
            unfolded.contains(QStringLiteral("X-WR-CALNAME:%1\r\n").arg(QString::fromUtf8(c.name))))
            << args.toStdString();
        EXPECT_EQ(out.out.contains(QStringLiteral("\r\nNAME:")), !c.flags.isEmpty())
            << args.toStdString();
        for (const auto& [category, count] : c.counts) {
            EXPECT_EQ(out.out.count(QStringLiteral("CATEGORIES:%1\r\n").arg(category)), count)
                << args.toStdString() << ' ' << category.toStdString();
        }
    }
    const Outcome senjitsu = run({"--export-ics", "-", "--years", "2026", "--senjitsu"});
    EXPECT_EQ(senjitsu.out.count(QStringLiteral("SUMMARY:天赦日\r\n")), 6);
    EXPECT_TRUE(senjitsu.out.contains(QStringLiteral("UID:20260305-senjitsu-1@tavrene\r\n")));
    const Outcome moon = run({"--export-ics", "-", "--years", "2027", "--moon"});
    EXPECT_TRUE(moon.out.contains(QStringLiteral("DTSTART;VALUE=DATE:20270122\r\nDTEND;VALUE=DATE:"
                                                 "20270123\r\nSUMMARY:満月 21:17\r\n")))
        << moon.out.left(2000).toStdString();
}

// A write that fails (a file size limit, at the last flush of a small file or half-way through
// a large one) keeps the old file, leaves no part, and says why.
TEST_F(CommandLineTest, AFailedWriteKeepsTheOldFile) {
    const QString scratch = dir_.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(scratch));
    extraEnv_.insert(QStringLiteral("TMPDIR"), scratch);
    const struct {
        QStringList arguments;
        rlim_t limit;
    } cases[] = {
        {{"--export-ics", "out", "--years", "2027"}, 1024},
        {{"--export-ics", "out", "--years", "1970-2050", "--rokuyo"}, 100000},
        {{"--print-pdf", "out", "--months", "2027-01"}, 1024},
        {{"--print-pdf", "out", "--months", "2027-01..2027-12"}, 20000},
    };
    for (const auto& c : cases) {
        const QString args = c.arguments.join(u' ');
        SCOPED_TRACE(args.toStdString());
        QFile old(work(QStringLiteral("out")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents\n");
        old.close();
        const rlim_t limit = c.limit;
        const Outcome outcome = run(c.arguments, QStringLiteral("C.UTF-8"), [limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
        });
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, QStringLiteral("tavrene: cannot write 'out': File too large\n"));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old contents\n"));
        old.close();
        EXPECT_EQ(workFiles(), QStringList{QStringLiteral("out")});
        EXPECT_EQ(QDir(scratch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

// A device that is always full: the file and standard output alike report the system's reason,
// and the device stays a device. As root the device is made anew in the work folder, so that a
// program that replaced it could not harm the system's /dev/full; others cannot replace that.
TEST_F(CommandLineTest, AFullDeviceIsReported) {
    const auto isCharacterDevice = [](const QString& path) {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 &&
               S_ISCHR(status.st_mode);
    };
    QString full = work(QStringLiteral("full"));
    if (::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        full = QStringLiteral("/dev/full");
    }
    if (!isCharacterDevice(full)) {
        GTEST_SKIP() << "no full device here";
    }
    const QStringList lines[] = {
        {"--export-ics", full, "--years", "2027"},
        {"--print-pdf", full, "--months", "2027-01"},
    };
    for (const QStringList& arguments : lines) {
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(
            outcome.err,
            QStringLiteral("tavrene: cannot write '%1': No space left on device\n").arg(full));
        EXPECT_TRUE(isCharacterDevice(full));
    }
    stdoutFile_ = full;
    const Outcome out = run({"--export-ics", "-", "--years", "2027"});
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_EQ(out.err, QStringLiteral("tavrene: cannot write '-': No space left on device\n"));
    EXPECT_TRUE(isCharacterDevice(full));
    ::unlink(QFile::encodeName(work(QStringLiteral("full"))).constData());
    EXPECT_EQ(workFiles(), QStringList());
}

// Ctrl+C or a kill at any moment of a run leaves the old file or the complete new one, and no
// scratch file beside it or in the temporary folder.
TEST_F(CommandLineTest, AnInterruptedRunLeavesNoScratchFile) {
    const QString scratch = dir_.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(scratch));
    extraEnv_.insert(QStringLiteral("TMPDIR"), scratch);
    const QStringList lines[] = {
        {"--print-pdf", "out", "--months", "2027-01..2028-12"},
        {"--export-ics", "out", "--years", "1970-2050", "--rokuyo", "--sekki"},
    };
    for (const QStringList& arguments : lines) {
        for (const int signal : {SIGINT, SIGTERM}) {
            for (const int delayMs : {20, 100, 400, 1500}) {
                SCOPED_TRACE(arguments.join(u' ').toStdString() + " signal " +
                             std::to_string(signal) + " after " + std::to_string(delayMs) + " ms");
                QFile old(work(QStringLiteral("out")));
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("old contents\n");
                old.close();
                QProcess process;
                prepare(process);
                process.start(program_, arguments);
                ASSERT_TRUE(process.waitForStarted());
                process.waitForFinished(delayMs);
                if (process.state() != QProcess::NotRunning) {
                    ::kill(static_cast<pid_t>(process.processId()), signal);
                    ASSERT_TRUE(process.waitForFinished(120000));
                }
                EXPECT_EQ(workFiles(), QStringList{QStringLiteral("out")});
                EXPECT_EQ(QDir(scratch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                          QStringList());
                ASSERT_TRUE(old.open(QIODevice::ReadOnly));
                const QByteArray kept = old.readAll();
                old.close();
                const bool complete =
                    kept.endsWith("%%EOF\n") || kept.endsWith("END:VCALENDAR\r\n");
                EXPECT_TRUE(kept == "old contents\n" || complete) << kept.right(40).toStdString();
            }
        }
    }
}

// A FIFO, a device or standard output named as FILE is written as it is: a reader of the FIFO
// gets the calendar and the FIFO stays, a device stays a device.
TEST_F(CommandLineTest, SpecialFilesAreWrittenAsTheyAre) {
    const QString fifo = work(QStringLiteral("fifo.ics"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    reader.start(QStringLiteral("cat"), {fifo});
    ASSERT_TRUE(reader.waitForStarted());
    const Outcome toFifo = run({"--export-ics", "fifo.ics", "--years", "2027"});
    EXPECT_EQ(toFifo.exitCode, 0) << toFifo.err.toStdString();
    if (!reader.waitForFinished(30000)) {
        reader.kill();
        reader.waitForFinished();
        ADD_FAILURE() << "the FIFO's reader got no end of file";
    }
    const QByteArray read = reader.readAllStandardOutput();
    EXPECT_TRUE(read.startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(read.endsWith("END:VCALENDAR\r\n"));
    const auto mode = [](const QString& path) {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT
                                                                          : mode_t(0);
    };
    EXPECT_EQ(mode(fifo), mode_t(S_IFIFO));

    // The null device made anew in the work folder (making one needs root); a link to it is
    // written through.
    const QString null = work(QStringLiteral("null"));
    if (::mknod(QFile::encodeName(null).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        ASSERT_TRUE(QFile::link(null, work(QStringLiteral("null.ics"))));
        for (const char* name : {"null", "null.ics"}) {
            const Outcome toNull = run({"--export-ics", name, "--years", "2027"});
            EXPECT_EQ(toNull.exitCode, 0) << name << ": " << toNull.err.toStdString();
        }
        EXPECT_EQ(mode(null), mode_t(S_IFCHR));
        EXPECT_EQ(mode(work(QStringLiteral("null.ics"))), mode_t(S_IFLNK));
    } else {
        std::cout << "not root: no device of our own to write to\n";
    }

    for (const char* path : {"-", "/dev/stdout", "/dev/fd/1"}) {
        const Outcome out = run({"--export-ics", path, "--years", "2027"});
        EXPECT_EQ(out.exitCode, 0) << path << ": " << out.err.toStdString();
        EXPECT_TRUE(out.out.startsWith(QStringLiteral("BEGIN:VCALENDAR\r\n"))) << path;
        EXPECT_TRUE(out.out.endsWith(QStringLiteral("END:VCALENDAR\r\n"))) << path;
        EXPECT_TRUE(out.err.isEmpty()) << path;
    }
    QStringList expected{QStringLiteral("fifo.ics")};
    if (QFileInfo::exists(null)) {
        expected = QStringList{QStringLiteral("fifo.ics"), QStringLiteral("null"),
                               QStringLiteral("null.ics")};
    }
    EXPECT_EQ(workFiles(), expected);
}

// A flag given twice is the flag; the option to give the years twice is an error (above).
TEST_F(CommandLineTest, AFlagGivenTwiceIsTheFlag) {
    const Outcome out =
        run({"--export-ics", "-", "--years", "2027", "--rokuyo", "--rokuyo", "--sekki", "--sekki"});
    EXPECT_EQ(out.exitCode, 0) << out.err.toStdString();
    EXPECT_EQ(out.out.count(QStringLiteral("CATEGORIES:二十四節気")), 24);
}

// LANGUAGE comes before LC_ALL, LC_MESSAGES and LANG, as for the C library's messages, except
// in the C locale.
TEST_F(CommandLineTest, LanguageComesFirstOutsideTheCLocale) {
    const QString japanese =
        QStringLiteral("tavrene: 不明なオプションです: --bogus（tavrene --help を参照）\n");
    const QString english =
        QStringLiteral("tavrene: unknown option '--bogus' (see tavrene --help)\n");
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
        extraEnv_.clear();
        extraEnv_.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.lcAll));
        extraEnv_.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.language));
        const Outcome outcome = run({"--bogus"}, QString::fromLatin1(c.lang));
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.err, c.inJapanese ? japanese : english);
    }
}

// The system's reason for a failed write is in the language of the rest of the line: the C
// library's own words, Japanese where the line is Japanese.
TEST_F(CommandLineTest, TheSystemsReasonIsInTheLinesLanguage) {
    const locale_t japaneseLocale = ::newlocale(LC_ALL_MASK, "ja_JP.UTF-8", locale_t{});
    ASSERT_NE(japaneseLocale, locale_t{}) << "the ja_JP.UTF-8 locale (scripts/setup makes it)";
    const QString japaneseReason = QString::fromUtf8(::strerror_l(ENOENT, japaneseLocale));
    ::freelocale(japaneseLocale);
    ASSERT_NE(japaneseReason, QStringLiteral("No such file or directory"));
    const QString japanese =
        QStringLiteral("tavrene: nodir/a.ics に書き込めません: %1\n").arg(japaneseReason);
    const QString english =
        QStringLiteral("tavrene: cannot write 'nodir/a.ics': No such file or directory\n");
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
        const Outcome outcome =
            run({"--export-ics", "nodir/a.ics", "--years", "2027"}, QString::fromLatin1(c.lang));
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, c.inJapanese ? japanese : english);
    }
}

TEST_F(CommandLineTest, PrintsTwelveMonthsAsOnePdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup installs it)";
    }
    const QByteArray settingsBefore = [&] {
        QFile f(dir_.filePath(QStringLiteral("Tavrene.ini")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const Outcome outcome =
        run({"--print-pdf", "year.pdf", "--months", "2027-01..2027-12", "--rokuyo"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
    EXPECT_EQ(workFiles(), QStringList{QStringLiteral("year.pdf")});
    const QString pdf = work(QStringLiteral("year.pdf"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Title")),
              QStringLiteral("Tavrene 2027年1月〜12月"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")), QStringLiteral("12"));
    EXPECT_TRUE(PdfInfoField(pdf, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")));
    for (int month = 1; month <= 12; ++month) {
        const QString page = QString::number(month);
        const QString text = PdfPageText(pdf, month);
        // The page's heading: the month's number in large type, then the year.
        EXPECT_TRUE(text.startsWith(page + QStringLiteral("\n\n2027年\n")))
            << month << text.toStdString();
        // --rokuyo is drawn although the settings file has it off; 干支 stays off as it says.
        EXPECT_TRUE(text.contains(QStringLiteral("大安"))) << month;
        EXPECT_FALSE(text.contains(QStringLiteral("丁未"))) << month;
    }
    const QStringList fonts = PdfFonts(pdf);
    ASSERT_EQ(fonts.size(), 1) << fonts.join(u'\n').toStdString();
    EXPECT_TRUE(fonts.first().contains(QRegularExpression(QStringLiteral(" yes +(yes|no) +yes "))))
        << fonts.first().toStdString();
    QFile settings(dir_.filePath(QStringLiteral("Tavrene.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), settingsBefore);
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("config"))));
}

TEST_F(CommandLineTest, PrintsTheEventsOfTheCalendarsGiven) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup installs it)";
    }
    const QString folder = dir_.filePath(QStringLiteral("calendars/仕事"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto write = [&](const QString& name, const QByteArray& event) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\n"
                   "DTSTAMP:20260101T000000Z\r\n" +
                   event + "END:VEVENT\r\nEND:VCALENDAR\r\n");
    };
    write(QStringLiteral("a.ics"), "UID:a\r\nDTSTART:20270115T093000\r\nSUMMARY:歯医者\r\n");
    // Monthly: each page expands its own month.
    write(QStringLiteral("b.ics"), "UID:b\r\nDTSTART;VALUE=DATE:20270105\r\n"
                                   "RRULE:FREQ=MONTHLY\r\nSUMMARY:締め日\r\n");
    // Over the months' seam: on both pages.
    write(QStringLiteral("c.ics"), "UID:c\r\nDTSTART;VALUE=DATE:20270131\r\n"
                                   "DTEND;VALUE=DATE:20270202\r\nSUMMARY:出張\r\n");
    const Outcome outcome = run({"--print-pdf", "events.pdf", "--months", "2027-01..2027-02",
                                 "--calendar", dir_.filePath(QStringLiteral("calendars"))});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
    const QString pdf = work(QStringLiteral("events.pdf"));
    const QString january = PdfPageText(pdf, 1);
    const QString february = PdfPageText(pdf, 2);
    EXPECT_TRUE(january.contains(QStringLiteral("9:30 歯医者"))) << january.toStdString();
    EXPECT_FALSE(february.contains(QStringLiteral("歯医者"))) << february.toStdString();
    for (const QString& page : {january, february}) {
        EXPECT_EQ(page.count(QStringLiteral("締め日")), 1) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("出張"))) << page.toStdString();
    }
    // Without --calendar, and none in the settings, the same months show none.
    const Outcome plain = run({"--print-pdf", "plain.pdf", "--months", "2027-01..2027-02"});
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_FALSE(
        PdfPageText(work(QStringLiteral("plain.pdf")), 1).contains(QStringLiteral("歯医者")));
}

TEST_F(CommandLineTest, PrintsTheCurrentMonthByDefault) {
    const Outcome outcome = run({"--print-pdf", "month.pdf", "--eto"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    const QString pdf = work(QStringLiteral("month.pdf"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    const QDate today = QDate::currentDate();
    const QString text = PdfPageText(pdf, 1);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("%1\n\n%2年\n").arg(today.month()).arg(today.year())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" 年"))) << text.toStdString(); // the 干支 of the year
}

// The almanac's flags draw their layers for this run; the kinds of 選日 stay the settings file's.
TEST_F(CommandLineTest, AlmanacFlagsDrawTheirLayers) {
    QFile ini(dir_.filePath(QStringLiteral("Tavrene.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Option]\nSenjitsuKinds=1024\n"); // 寅の日 only
    ini.close();
    const auto page = [this](const QStringList& flags) {
        EXPECT_EQ(run(QStringList{"--print-pdf", "a.pdf", "--months", "2027-01"} + flags).exitCode,
                  0);
        return PdfPageText(work(QStringLiteral("a.pdf")), 1);
    };
    const QString plain = page({});
    const QString almanac = page({"--zassetsu", "--moon", "--senjitsu", "--choku"});
    // 土用入り on 17 January, 寅の日 every twelve days, 十二直・二十八宿 in every cell.
    for (const char* text : {"土用入り", "寅の日", "建"}) {
        EXPECT_FALSE(plain.contains(QString::fromUtf8(text))) << text;
        EXPECT_TRUE(almanac.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_FALSE(almanac.contains(QStringLiteral("万倍")));
    EXPECT_EQ(page({"--zassetsu"}).count(QStringLiteral("土用")),
              almanac.count(QStringLiteral("土用")));
}

// The page sits at the margins of the settings file: 150 and 250 tenths of a millimetre from
// the sheet's edges here, and 400 and 500 after the file changes: 70.9 points further each way.
TEST_F(CommandLineTest, PrintsAtTheMarginsOfTheSettingsFile) {
    const auto yearWordCorner = [this](const QByteArray& settings) {
        QFile ini(dir_.filePath(QStringLiteral("Tavrene.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
        ini.close();
        EXPECT_EQ(run({"--print-pdf", "m.pdf", "--months", "2027-01"}).exitCode, 0);
        const QString words = tavrene::test::ToolOutput(
            QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), work(QStringLiteral("m.pdf")), QStringLiteral("-")});
        static const QRegularExpression word(
            QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>2027年<"));
        const QRegularExpressionMatch match = word.match(words);
        EXPECT_TRUE(match.hasMatch()) << words.toStdString();
        return QPointF(match.captured(1).toDouble(), match.captured(2).toDouble());
    };
    const QPointF near = yearWordCorner("[Option]\nEto=0\n[Print]\nMleft=150\nMtop=250\n");
    const QPointF far = yearWordCorner("[Option]\nEto=0\n[Print]\nMleft=400\nMtop=500\n");
    const double shift = 250 / 254.0 * 72; // 25 mm in points
    EXPECT_NEAR(far.x() - near.x(), shift, 0.5);
    EXPECT_NEAR(far.y() - near.y(), shift, 0.5);
}

// The file modes neither take nor ask the single-instance guard: they work beside a window.
TEST_F(CommandLineTest, WorksWhileTheWindowIsOpen) {
    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
    QDir().mkdir(dir_.filePath(QStringLiteral("runtime")));
    window.setProcessEnvironment(env);
    window.start(program_, {});
    ASSERT_TRUE(window.waitForStarted());
    ASSERT_FALSE(window.waitForFinished(2000)) << "the window did not stay open";
    const Outcome outcome = run({"--export-ics", "h.ics"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(work(QStringLiteral("h.ics"))));
    EXPECT_EQ(window.state(), QProcess::Running);
    window.kill();
    window.waitForFinished();
}

} // namespace
