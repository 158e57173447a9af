// The command line printing months into a PDF: pages, events, the almanac and the margins.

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

// Prints a whole year in one run and reads the result back through poppler's tools: title, page
// count, paper, each page's text, file size and fonts. The settings file is compared before and
// after, since a print run must leave it byte for byte as it was.
TEST_F(CommandLineTest, PrintsTwelveMonthsAsOnePdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup installs it)";
    }
    // The QFile lives inside the lambda, so it is closed again before the program opens the same
    // settings.
    const QByteArray settingsBefore = [&] {
        QFile f(dir_.filePath(QStringLiteral("Tavrene.ini")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const Outcome outcome =
        run({"--print-pdf", "year.pdf", "--months", "2027-01..2027-12", "--rokuyo"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
    // The exact list also rules out a scratch file left beside the PDF.
    EXPECT_EQ(workFiles(), QStringList{QStringLiteral("year.pdf")});
    const QString pdf = work(QStringLiteral("year.pdf"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Title")),
              QStringLiteral("Tavrene 2027年1月〜12月"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")), QStringLiteral("12"));
    EXPECT_TRUE(PdfInfoField(pdf, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")));
    // PDF pages count from 1 and the range starts in January, so the month's number is also its
    // page.
    for (int month = 1; month <= 12; ++month) {
        const QString page = QString::number(month);
        const QString text = PdfPageText(pdf, month);
        // The page's heading: the month's number in large type, then the year.
        EXPECT_TRUE(text.startsWith(page + QStringLiteral("\n\n2027年\n")))
            << month << text.toStdString();
        // --rokuyo is drawn although the settings file has it off; 干支 stays off as it says.
        EXPECT_TRUE(text.contains(QStringLiteral("大安"))) << month;
        // 丁未 is the 干支 of 2027 itself, so the word would show up on these pages if that layer were
        // drawn.
        EXPECT_FALSE(text.contains(QStringLiteral("丁未"))) << month;
    }
    // The bold numbers are the embedded font's glyphs, not their outlines again on every page
    // (which made this year 200 KB).
    EXPECT_LE(QFileInfo(pdf).size(), 80 * 1024);
    const QStringList fonts = PdfFonts(pdf);
    // An ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(fonts.size(), 1) << fonts.join(u'\n').toStdString();
    // These are the emb, sub and uni columns of pdffonts: the font has to be embedded and to carry
    // a Unicode map, while subsetting may be either.
    EXPECT_TRUE(fonts.first().contains(QRegularExpression(QStringLiteral(" yes +(yes|no) +yes "))))
        << fonts.first().toStdString();
    QFile settings(dir_.filePath(QStringLiteral("Tavrene.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), settingsBefore);
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("config"))));
}

// Three calendar files stand for the three ways an event can meet a two-page range: on one page,
// repeated on each, and across the seam. The same months are then printed without the option, as
// the counter-check.
TEST_F(CommandLineTest, PrintsTheEventsOfTheCalendarsGiven) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup installs it)";
    }
    // The files lie one level below the folder that is given to --calendar, so the program has to
    // look into subfolders, here one with a name outside ASCII.
    const QString folder = dir_.filePath(QStringLiteral("calendars/仕事"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Each call makes a complete one-event calendar and closes it on return, before the program
    // runs. An ASSERT in here leaves the lambda alone and needs it to return void.
    const auto write = [&](const QString& name, const QByteArray& event) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\n"
                   "DTSTAMP:20260101T000000Z\r\n" +
                   event + "END:VEVENT\r\nEND:VCALENDAR\r\n");
    };
    // No Z and no TZID makes this a floating time, so the page reads 9:30 in whatever zone the
    // test runs.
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
        // The rule gives 5 January and 5 February. A count of two would mean that one page also
        // shows the other month's occurrence.
        EXPECT_EQ(page.count(QStringLiteral("締め日")), 1) << page.toStdString();
        // DTEND is exclusive: 31 January up to 2 February covers 31 January and 1 February, one
        // day for each page.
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
    // The numbers are not padded: March 2027 would have to start with "3", an empty line and
    // "2027年".
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("%1\n\n%2年\n").arg(today.month()).arg(today.year())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" 年"))) << text.toStdString(); // the 干支 of the year
}

// The almanac's flags draw their layers for this run; the kinds of 選日 stay the settings file's.
TEST_F(CommandLineTest, AlmanacFlagsDrawTheirLayers) {
    // WriteOnly truncates, so this one key replaces whatever settings the file held.
    QFile ini(dir_.filePath(QStringLiteral("Tavrene.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Option]\nSenjitsuKinds=1024\n"); // 寅の日 only
    ini.close();
    // Each call overwrites a.pdf, so the text is taken out before the next run. The exit code is
    // checked with EXPECT because an ASSERT cannot be used in a lambda that returns a value.
    const auto page = [this](const QStringList& flags) {
        EXPECT_EQ(run(QStringList{"--print-pdf", "a.pdf", "--months", "2027-01"} + flags).exitCode,
                  0);
        return PdfPageText(work(QStringLiteral("a.pdf")), 1);
    };
    const QString plain = page({});
    // Same month and same settings as the plain page, so a difference between the two texts comes
    // from the flags.
    const QString almanac = page({"--zassetsu", "--moon", "--senjitsu", "--choku"});
    // 土用入り on 17 January, 寅の日 every twelve days, 十二直・二十八宿 in every cell.
    for (const char* text : {"土用入り", "寅の日", "建"}) {
        // The plain page is checked as well, as a word printed without the flags would prove
        // nothing about them.
        EXPECT_FALSE(plain.contains(QString::fromUtf8(text))) << text;
        EXPECT_TRUE(almanac.contains(QString::fromUtf8(text))) << text;
    }
    // 一粒万倍日 is another kind of 選日. The flag turns the layer on, yet must not widen the choice made
    // in the settings.
    EXPECT_FALSE(almanac.contains(QStringLiteral("万倍")));
    // With --zassetsu alone the word comes up as often as with all four flags, so the other layers
    // neither add a 土用 nor hide one.
    EXPECT_EQ(page({"--zassetsu"}).count(QStringLiteral("土用")),
              almanac.count(QStringLiteral("土用")));
}

// The page sits at the margins of the settings file: 150 and 250 tenths of a millimetre from
// the sheet's edges here, and 400 and 500 after the file changes: 70.9 points further each way.
TEST_F(CommandLineTest, PrintsAtTheMarginsOfTheSettingsFile) {
    // Writes the settings, prints one month and returns the top left corner of the word 2027年, in
    // points. Without a match the captures are empty and the corner comes out as (0, 0), after the
    // EXPECT has already failed.
    const auto yearWordCorner = [this](const QByteArray& settings) {
        QFile ini(dir_.filePath(QStringLiteral("Tavrene.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
        ini.close();
        EXPECT_EQ(run({"--print-pdf", "m.pdf", "--months", "2027-01"}).exitCode, 0);
        // -bbox makes pdftotext write each word with its box, measured from the top left of the
        // page, so a larger top margin means a larger yMin. The last "-" sends the result to
        // standard output.
        const QString words = tavrene::test::ToolOutput(
            QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), work(QStringLiteral("m.pdf")), QStringLiteral("-")});
        static const QRegularExpression word(
            QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>2027年<"));
        const QRegularExpressionMatch match = word.match(words);
        EXPECT_TRUE(match.hasMatch()) << words.toStdString();
        return QPointF(match.captured(1).toDouble(), match.captured(2).toDouble());
    };
    // Two runs are compared, so the test need not know where on the page the word stands, just how
    // far it moves.
    const QPointF near = yearWordCorner("[Option]\nEto=0\n[Print]\nMleft=150\nMtop=250\n");
    const QPointF far = yearWordCorner("[Option]\nEto=0\n[Print]\nMleft=400\nMtop=500\n");
    // An inch is 254 tenths of a millimetre and 72 points: 250 / 254 * 72 = 70.87.
    const double shift = 250 / 254.0 * 72; // 25 mm in points
    // Half a point, about 0.18 mm, is left for rounding.
    EXPECT_NEAR(far.x() - near.x(), shift, 0.5);
    EXPECT_NEAR(far.y() - near.y(), shift, 0.5);
}

// The file modes neither take nor ask the single-instance guard: they work beside a window.
TEST_F(CommandLineTest, WorksWhileTheWindowIsOpen) {
    QProcess window;
    // The offscreen platform needs no display, and the folders under dir_ keep this window away
    // from the configuration and runtime files of the user who runs the test.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
    QDir().mkdir(dir_.filePath(QStringLiteral("runtime")));
    window.setProcessEnvironment(env);
    window.start(program_, {});
    ASSERT_TRUE(window.waitForStarted());
    // Running into the timeout is the wanted result here. Had the window quit early, the export
    // below would have had nothing to work beside.
    ASSERT_FALSE(window.waitForFinished(2000)) << "the window did not stay open";
    const Outcome outcome = run({"--export-ics", "h.ics"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(work(QStringLiteral("h.ics"))));
    // The export must not have closed the window either.
    EXPECT_EQ(window.state(), QProcess::Running);
    window.kill();
    // Waiting after the kill lets the process end before its QProcess and the folders it uses go
    // away.
    window.waitForFinished();
}

} // namespace
