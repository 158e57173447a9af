// The real program's command line, in a copy of its own with a settings file of its own, with
// no display: DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset.

#include "PdfProbe.h"
#include <QCryptographicHash>
#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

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

    Outcome run(const QStringList& arguments, const QString& lang = QStringLiteral("C.UTF-8"),
                std::function<void()> childSetup = {}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL",
                                 "LC_MESSAGES", "LANGUAGE"}) {
            env.remove(QString::fromLatin1(name));
        }
        env.insert(QStringLiteral("LANG"), lang);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(work_);
        if (childSetup) {
            process.setChildProcessModifier(std::move(childSetup));
        }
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
        return QDir(work_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QString work(const QString& name) const { return QDir(work_).filePath(name); }

    QTemporaryDir dir_;
    QString program_;
    QString work_;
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
         "tavrene: --export-ics and --print-pdf cannot be used together (see tavrene --help)"},
        {{"--years", "2027"},
         "C.UTF-8",
         2,
         "tavrene: --years needs --export-ics (see tavrene --help)"},
        {{"--export-ics", "a.ics", "--eto"},
         "C.UTF-8",
         2,
         "tavrene: --eto needs --print-pdf (see tavrene --help)"},
        {{"--moon"}, "C.UTF-8", 2, "tavrene: --moon needs --print-pdf (see tavrene --help)"},
        {{"--rokuyo"},
         "ja_JP.UTF-8",
         2,
         "tavrene: --rokuyo は --export-ics か --print-pdf と一緒に指定してください（tavrene "
         "--help を参照）"},
        {{"2027"}, "C.UTF-8", 2, "tavrene: unexpected argument '2027' (see tavrene --help)"},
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

// A write that fails half-way (a file size limit) keeps the old file and leaves no part.
TEST_F(CommandLineTest, AFailedWriteKeepsTheOldFile) {
    QFile old(work(QStringLiteral("h.ics")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents\n");
    old.close();
    const Outcome outcome = run({"--export-ics", "h.ics", "--years", "1970-2050", "--rokuyo"},
                                QStringLiteral("C.UTF-8"), [] {
                                    std::signal(SIGXFSZ, SIG_IGN);
                                    const rlimit size{100000, 100000};
                                    ::setrlimit(RLIMIT_FSIZE, &size);
                                });
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("tavrene: cannot write 'h.ics': ")))
        << outcome.err.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents\n"));
    EXPECT_EQ(workFiles(), QStringList{QStringLiteral("h.ics")});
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
