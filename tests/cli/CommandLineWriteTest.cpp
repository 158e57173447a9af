// The command line writing iCalendar files: to files, to standard output and special files, and
// when the write cannot finish.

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

// Exports once to a named file and once to standard output, and counts the events by their markers
// in the text.
TEST_F(CommandLineTest, ExportsToAFileAndToStandardOutput) {
    const Outcome file = run({"--export-ics", "h.ics", "--years", "2027", "--rokuyo"});
    EXPECT_EQ(file.exitCode, 0) << file.err.toStdString();
    EXPECT_TRUE(file.err.isEmpty()) << file.err.toStdString();
    EXPECT_EQ(workFiles(), QStringList{QStringLiteral("h.ics")});
    QFile ics(work(QStringLiteral("h.ics")));
    ASSERT_TRUE(ics.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ics.readAll());
    // 2027 has 17 holidays and, not being a leap year, 365 days with a 六曜 each: 382 events.
    EXPECT_EQ(text.count(QStringLiteral("BEGIN:VEVENT\r\n")), 17 + 365);
    // No --sekki was given, so the layer must not slip in with --rokuyo.
    EXPECT_EQ(text.count(QStringLiteral("CATEGORIES:二十四節気")), 0);
    EXPECT_TRUE(text.contains(QStringLiteral("PRODID:-//Tavrene//Tavrene 1.1.0//JA\r\n")));

    const Outcome out = run({"--export-ics", "-", "--years", "2026-2027", "--sekki"});
    EXPECT_EQ(out.exitCode, 0);
    // Beginning and end are both checked: standard output holds the calendar with no message
    // before or after it, and nothing is cut off.
    EXPECT_TRUE(out.out.startsWith(QStringLiteral("BEGIN:VCALENDAR\r\n")));
    EXPECT_TRUE(out.out.endsWith(QStringLiteral("END:VCALENDAR\r\n")));
    // Two years of 24 solar terms each.
    EXPECT_EQ(out.out.count(QStringLiteral("CATEGORIES:二十四節気")), 48);
    EXPECT_TRUE(out.out.contains(QStringLiteral("SUMMARY:元日\r\n")));
    // Still the one file of the first run: "-" must not create a file of that name.
    EXPECT_EQ(workFiles(), QStringList{QStringLiteral("h.ics")});
}

// Each of the almanac's flags adds its own kind of event and names the calendar after it.
TEST_F(CommandLineTest, TheAlmanacFlagsAddTheirKinds) {
    // A category missing from a row's counts is not checked in that row. The zeros are there to
    // catch a flag that brings in another flag's events.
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
        // The parts of the name keep a fixed order, not that of the flags: --moon --rokuyo --choku
        // gives 六曜 before 月相.
        EXPECT_TRUE(
            unfolded.contains(QStringLiteral("X-WR-CALNAME:%1\r\n").arg(QString::fromUtf8(c.name))))
            << args.toStdString();
        // The line break in front matters, because X-WR-CALNAME: also ends in NAME: and would
        // match without it. The plain NAME property is expected as soon as one flag is given, and
        // not for the bare holidays.
        EXPECT_EQ(out.out.contains(QStringLiteral("\r\nNAME:")), !c.flags.isEmpty())
            << args.toStdString();
        for (const auto& [category, count] : c.counts) {
            // The closing line break makes the category match as a whole word, not as the
            // beginning of a longer one.
            EXPECT_EQ(out.out.count(QStringLiteral("CATEGORIES:%1\r\n").arg(category)), count)
                << args.toStdString() << ' ' << category.toStdString();
        }
    }
    const Outcome senjitsu = run({"--export-ics", "-", "--years", "2026", "--senjitsu"});
    EXPECT_EQ(senjitsu.out.count(QStringLiteral("SUMMARY:天赦日\r\n")), 6);
    // The UID is built from the day, the kind and a number. It has to stay the same from one
    // export to the next, as calendar programs recognise an event they already have by its UID.
    EXPECT_TRUE(senjitsu.out.contains(QStringLiteral("UID:20260305-senjitsu-1@tavrene\r\n")));
    const Outcome moon = run({"--export-ics", "-", "--years", "2027", "--moon"});
    // A full moon is an all-day event, ending on the exclusive 23 January, with its time of day
    // given in the summary alone.
    EXPECT_TRUE(moon.out.contains(QStringLiteral("DTSTART;VALUE=DATE:20270122\r\nDTEND;VALUE=DATE:"
                                                 "20270123\r\nSUMMARY:満月 21:17\r\n")))
        << moon.out.left(2000).toStdString();
}

// A write that fails (a file size limit, at the last flush of a small file or half-way through
// a large one) keeps the old file, leaves no part, and says why.
TEST_F(CommandLineTest, AFailedWriteKeepsTheOldFile) {
    const QString scratch = dir_.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(scratch));
    // Temporary files go to a folder of the test's own, where a leftover can be seen.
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
        // A plain local copy for the lambda to capture by value.
        const rlim_t limit = c.limit;
        const Outcome outcome = run(c.arguments, QStringLiteral("C.UTF-8"), [limit] {
            // By default SIGXFSZ ends a process that writes past the limit. Ignored, it lets the
            // write fail with EFBIG instead, and that is the "File too large" expected below. An
            // ignored signal stays ignored when a new program is executed.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
        });
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, QStringLiteral("tavrene: cannot write 'out': File too large\n"));
        // Opened again by name, so this reads whatever file now stands under "out", even if the
        // old one had been replaced.
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old contents\n"));
        old.close();
        EXPECT_EQ(workFiles(), QStringList{QStringLiteral("out")});
        // A large output may pass through the temporary folder, so that has to be empty as well.
        EXPECT_EQ(QDir(scratch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

// A device that is always full: the file and standard output alike report the system's reason,
// and the device stays a device. As root the device is made anew in the work folder, so that a
// program that replaced it could not harm the system's /dev/full; others cannot replace that.
TEST_F(CommandLineTest, AFullDeviceIsReported) {
    // lstat does not follow links, so the answer is about the path itself. A regular file put in
    // the device's place would fail the check.
    const auto isCharacterDevice = [](const QString& path) {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 &&
               S_ISCHR(status.st_mode);
    };
    QString full = work(QStringLiteral("full"));
    // Character device 1, 7 is Linux's full device. Making one takes privileges, so for an
    // ordinary user the call fails and the system's own device is used.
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
        // Writing a new file and renaming it over the target would turn the device into a regular
        // file. This shows that it was written in place.
        EXPECT_TRUE(isCharacterDevice(full));
    }
    // From here on the program's standard output is the device itself. The error then names "-",
    // the argument as it was given, and not the device behind it.
    stdoutFile_ = full;
    const Outcome out = run({"--export-ics", "-", "--years", "2027"});
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_EQ(out.err, QStringLiteral("tavrene: cannot write '-': No space left on device\n"));
    EXPECT_TRUE(isCharacterDevice(full));
    ::unlink(QFile::encodeName(work(QStringLiteral("full"))).constData());
    // The device was unlinked just before; with /dev/full there was nothing to unlink. Either way
    // the folder must now be empty.
    EXPECT_EQ(workFiles(), QStringList());
}

// Ctrl+C or a kill at any moment of a run leaves the old file or the complete new one, and no
// scratch file beside it or in the temporary folder.
TEST_F(CommandLineTest, AnInterruptedRunLeavesNoScratchFile) {
    const QString scratch = dir_.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(scratch));
    extraEnv_.insert(QStringLiteral("TMPDIR"), scratch);
    // Both jobs are large, 24 pages and 81 years of daily events, to give the signals a chance to
    // arrive in the middle of the work.
    const QStringList lines[] = {
        {"--print-pdf", "out", "--months", "2027-01..2028-12"},
        {"--export-ics", "out", "--years", "1970-2050", "--rokuyo", "--sekki"},
    };
    for (const QStringList& arguments : lines) {
        for (const int signal : {SIGINT, SIGTERM}) {
            // The delays spread the signal from the program's start to late in the run. Two jobs,
            // two signals and four delays make 16 runs.
            for (const int delayMs : {20, 100, 400, 1500}) {
                SCOPED_TRACE(arguments.join(u' ').toStdString() + " signal " +
                             std::to_string(signal) + " after " + std::to_string(delayMs) + " ms");
                QFile old(work(QStringLiteral("out")));
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("old contents\n");
                old.close();
                // The process is driven by hand here, because the signal has to be sent while the
                // program is still running.
                QProcess process;
                prepare(process);
                process.start(program_, arguments);
                ASSERT_TRUE(process.waitForStarted());
                // Used as a sleep that ends early if the program does. The result does not matter,
                // as the state is asked for next.
                process.waitForFinished(delayMs);
                // A run that has finished gets no signal. The check is needed because processId()
                // is then 0, and kill with 0 would signal the test's own process group.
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
                // Both formats close with a fixed trailer, so a new file that was cut short has
                // neither ending. The exit code is left unchecked, since the run may end by the
                // signal or on its own.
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
    // The reader has to be started first: opening a FIFO for writing blocks until somebody opens
    // it for reading.
    reader.start(QStringLiteral("cat"), {fifo});
    ASSERT_TRUE(reader.waitForStarted());
    const Outcome toFifo = run({"--export-ics", "fifo.ics", "--years", "2027"});
    EXPECT_EQ(toFifo.exitCode, 0) << toFifo.err.toStdString();
    // cat ends when the last writer closes the FIFO. The time limit turns a writer that never does
    // so into a failure, not a test that hangs.
    if (!reader.waitForFinished(30000)) {
        reader.kill();
        reader.waitForFinished();
        ADD_FAILURE() << "the FIFO's reader got no end of file";
    }
    const QByteArray read = reader.readAllStandardOutput();
    EXPECT_TRUE(read.startsWith("BEGIN:VCALENDAR\r\n"));
    EXPECT_TRUE(read.endsWith("END:VCALENDAR\r\n"));
    // Gives just the file type bits, or 0 if there is no such path. lstat is used so that a link
    // is reported as a link and not as its target.
    const auto mode = [](const QString& path) {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT
                                                                          : mode_t(0);
    };
    EXPECT_EQ(mode(fifo), mode_t(S_IFIFO));

    // The null device made anew in the work folder (making one needs root); a link to it is
    // written through.
    const QString null = work(QStringLiteral("null"));
    // Character device 1, 3 is Linux's null device.
    if (::mknod(QFile::encodeName(null).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        ASSERT_TRUE(QFile::link(null, work(QStringLiteral("null.ics"))));
        for (const char* name : {"null", "null.ics"}) {
            const Outcome toNull = run({"--export-ics", name, "--years", "2027"});
            EXPECT_EQ(toNull.exitCode, 0) << name << ": " << toNull.err.toStdString();
        }
        // The device is still a device and the link still a link, so neither was replaced by a
        // regular file.
        EXPECT_EQ(mode(null), mode_t(S_IFCHR));
        EXPECT_EQ(mode(work(QStringLiteral("null.ics"))), mode_t(S_IFLNK));
    } else {
        std::cout << "not root: no device of our own to write to\n";
    }

    // Three names for the same stream. Each has to deliver the whole calendar to standard output
    // and leave no file behind.
    for (const char* path : {"-", "/dev/stdout", "/dev/fd/1"}) {
        const Outcome out = run({"--export-ics", path, "--years", "2027"});
        EXPECT_EQ(out.exitCode, 0) << path << ": " << out.err.toStdString();
        EXPECT_TRUE(out.out.startsWith(QStringLiteral("BEGIN:VCALENDAR\r\n"))) << path;
        EXPECT_TRUE(out.out.endsWith(QStringLiteral("END:VCALENDAR\r\n"))) << path;
        EXPECT_TRUE(out.err.isEmpty()) << path;
    }
    // The device and its link are there just when mknod succeeded, so the expected list depends on
    // it. The names are in sorted order.
    QStringList expected{QStringLiteral("fifo.ics")};
    if (QFileInfo::exists(null)) {
        expected = QStringList{QStringLiteral("fifo.ics"), QStringLiteral("null"),
                               QStringLiteral("null.ics")};
    }
    EXPECT_EQ(workFiles(), expected);
}

} // namespace
