// --add-event run as the real program: the calendar it writes to (given, or the first writable
// vdir folder of the settings), the path it prints, and every way it can fail leaving each
// folder as it was. How outside readers read the new items: add_event_outside_readers.py.

#include "CommandLineFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using tavrene::test::CommandLineTest;
using tavrene::test::Outcome;

// Serves as both the user id and the group id.
constexpr uid_t kNobody = 65534;

// Gives each test helpers to build calendar folders and settings, to take a snapshot of the whole
// tree, and to run the program without root's rights. The snapshot is how a test proves that
// nothing else was touched.
class AddEventTest : public CommandLineTest {
  protected:
    // The base class goes first, as dir_ and work_ are used right after it. The group gets no
    // rights: the user the program may run as drops all its groups and so falls under "other".
    void SetUp() override {
        CommandLineTest::SetUp();
        // The program and its settings readable by the user it may run as.
        ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner | QFile::ReadOther |
                                                           QFile::ExeOther));
        ASSERT_EQ(::chmod(QFile::encodeName(work_).constData(), 0777), 0);
    }

    // Reports with EXPECT because ASSERT cannot be used in a function that returns a value.
    // Missing parents are made too, and a folder that already exists is no error.
    QString folder(const QString& relative) {
        const QString path = dir_.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // The file is flushed and closed when it goes out of scope, so its bytes are on disk before
    // the program starts.
    void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Replaces the whole settings file, so a second call drops the calendars of the first. Call it
    // before tree() when the snapshot is to be compared after a run.
    void settings(const QByteArray& calendars) {
        writeFile(dir_.filePath(QStringLiteral("Tavrene.ini")),
                  tavrene::test::kSettings + "[Calendars]\r\n" + calendars);
    }

    // Every entry under the test's folder with its size, hidden ones too.
    QStringList tree() const {
        QStringList entries;
        // A std::function, since a plain lambda cannot call itself by name. Sorting by name keeps
        // the order the same from one snapshot to the next, so two lists can be compared directly.
        std::function<void(const QString&)> walk = [&](const QString& path) {
            const QDir dir(path);
            for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                               QDir::System | QDir::NoDotAndDotDot,
                                                           QDir::Name)) {
                entries << info.filePath() + u' ' + QString::number(info.size());
                // Links are listed but not entered, so a link back to a parent cannot make the
                // walk endless.
                if (info.isDir() && !info.isSymLink()) {
                    walk(info.filePath());
                }
            }
        };
        walk(dir_.path());
        return entries;
    }

    // The program as nobody when the tests run as root (whom no folder refuses).
    static std::function<void()> asUser() {
        // The groups must go before the user id, because after setuid the process may no longer
        // change them. If a step fails, _exit(126) ends the process instead of letting the program
        // run as root, and 126 matches no exit code expected here.
        return [] {
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                                     ::setuid(kNobody) != 0)) {
                ::_exit(126);
            }
        };
    }

    // Does nothing when the tests are not run as root: the folders then already belong to the user
    // the program runs as.
    static void giveToUser(const QString& path) {
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
        }
    }

    // Leaves listing and entering allowed but no writing. In a run as root the folder also stays
    // root's, so the other user cannot write to it either.
    static void makeReadOnly(const QString& path) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0555), 0);
    }
};

// The UID the item's file is named after, from its text.
QString UidOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An empty result makes the caller's comparison with the file name fail.
        return {};
    }
    // The line breaks on both sides make UID match only as a whole property name at the start of a
    // line, and the capture stops before the carriage return.
    static const QRegularExpression uid(QStringLiteral("\r\nUID:([^\r]*)\r\n"));
    return uid.match(QString::fromUtf8(file.readAll())).captured(1);
}

TEST_F(AddEventTest, PrintsTheAbsolutePathOfANewItemNamedAfterItsUid) {
    folder(QStringLiteral("work/cal"));
    QStringList printed;
    // The same event is added twice, so the two items can differ in name only through their UIDs.
    for (int i = 0; i < 2; ++i) {
        const Outcome outcome =
            run({"--add-event", "会議", "--start", "2027-03-10T09:00", "--calendar", "cal"});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
        EXPECT_EQ(outcome.err, QString());
        ASSERT_TRUE(outcome.out.endsWith(u'\n'));
        // Removes just the final newline; any further line printed would stay in the path and fail
        // the checks below.
        printed << outcome.out.chopped(1);
    }
    EXPECT_NE(printed[0], printed[1]);
    for (const QString& path : printed) {
        const QFileInfo info(path);
        EXPECT_TRUE(info.isAbsolute()) << path.toStdString();
        EXPECT_EQ(info.absolutePath(), QDir(work(QStringLiteral("cal"))).absolutePath());
        EXPECT_EQ(info.fileName(), UidOf(path) + QStringLiteral(".ics"));
    }
    // Hidden entries count as well, so a temporary file left beside the two items would make it
    // three.
    EXPECT_EQ(QDir(work(QStringLiteral("cal")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
              2);
}

// The first shown entry of the settings that is a vdir folder the user can write; none of the
// others is touched.
TEST_F(AddEventTest, WithoutACalendarTheSettingsFirstWritableVdirIsTaken) {
    const QString file = dir_.filePath(QStringLiteral("single.ics"));
    writeFile(file, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nEND:VCALENDAR\r\n");
    const QString readOnly = folder(QStringLiteral("readonly"));
    makeReadOnly(readOnly);
    const QString hidden = folder(QStringLiteral("hidden"));
    const QString root = folder(QStringLiteral("root"));
    folder(QStringLiteral("root/a"));
    folder(QStringLiteral("root/b"));
    const QString chosen = folder(QStringLiteral("chosen"));
    const QString later = folder(QStringLiteral("later"));
    const QString marked = folder(QStringLiteral("marked"));
    // readOnly is left out on purpose: in a run as root it must remain another user's folder.
    for (const QString& path : {hidden, root, chosen, later, marked}) {
        giveToUser(path);
    }
    // The collection holds a folder the user could write to, so passing over the root shows that
    // its children are not taken in its place.
    giveToUser(root + QStringLiteral("/a"));
    // None of the entries before the chosen one may take the event: a missing path, a single
    // file, a folder of another user's, a hidden calendar and a collection root (both the
    // user's), a discover pattern, a folder the user marked read-only in the window.
    const QString paths[] = {dir_.filePath(QStringLiteral("missing")),
                             file,
                             readOnly,
                             hidden,
                             root,
                             root + QStringLiteral("/*"),
                             marked,
                             chosen,
                             later};
    // The keys count from 1 while paths counts from 0: Shown4 is hidden, Discover6 is the pattern,
    // ReadOnly7 is marked. ReadOnly8=0 is chosen itself, so a switch written out as off must not
    // rule a calendar out.
    QByteArray entries = "Count=9\r\nShown4=0\r\nDiscover6=1\r\nReadOnly7=1\r\nReadOnly8=0\r\n";
    for (int i = 0; i < 9; ++i) {
        // The number is filled in first, so the text of the path is not searched for place
        // markers.
        entries += QStringLiteral("Path%1=%2\r\n").arg(i + 1).arg(paths[i]).toUtf8();
    }
    settings(entries);
    // Taken after the settings are written, so the settings file is part of the comparison too.
    const QStringList before = tree();

    const Outcome outcome =
        run({"--add-event", "Lunch", "--start", "2027-03-10"}, QStringLiteral("C.UTF-8"), asUser());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    const QString path = outcome.out.trimmed();
    EXPECT_EQ(QFileInfo(path).absolutePath(), chosen);
    QStringList after = tree();
    // The space ends the path in each entry, so only the new item is removed and not a file whose
    // name merely begins the same way.
    after.removeIf([&](const QString& entry) { return entry.startsWith(path + u' '); });
    EXPECT_EQ(after, before);
}

TEST_F(AddEventTest, EveryFailureLeavesEachFolderAsItWas) {
    const QString file = dir_.filePath(QStringLiteral("single.ics"));
    writeFile(file, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nEND:VCALENDAR\r\n");
    const QString vdir = folder(QStringLiteral("vdir"));
    giveToUser(vdir);
    const QString readOnly = folder(QStringLiteral("readonly"));
    makeReadOnly(readOnly);
    const QString root = folder(QStringLiteral("root"));
    folder(QStringLiteral("root/a"));
    // Neither entry can take an event, which the cases without --calendar rely on.
    settings("Count=2\r\nPath1=" + file.toUtf8() + "\r\nPath2=" + readOnly.toUtf8() + "\r\n");
    const QStringList before = tree();
    const auto limitFileSize = [] {
        // Writing past the limit raises SIGXFSZ, which by default kills the process. With the
        // signal ignored the write fails with an error instead, and the program can report it and
        // clean up.
        std::signal(SIGXFSZ, SIG_IGN);
        // 64 bytes, as both the soft and the hard limit, are too few for a whole item.
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    // Starts at 12:00, so an --end of 11:59 or of 12:00 is refused alike: the end must be later
    // than the start.
    const QStringList event = {"--add-event", "Lunch", "--start", "2027-03-10T12:00"};
    const struct {
        QStringList arguments;
        // 1 when the calendar or the output cannot be used, 2 when the command line itself is
        // refused.
        int exitCode;
        const char* line; // the start of standard error
        const char* lang = "C.UTF-8";
        std::function<void()> setup = {};
        // A file to use as standard output. /dev/full fails each write as if the disk were full,
        // so the item is written but its path cannot be printed.
        const char* standardOutput = nullptr;
    } cases[] = {
        {event + QStringList{"--calendar", dir_.filePath("missing")}, 1,
         "tavrene: cannot find calendar '"},
        {event + QStringList{"--calendar", file}, 1, "tavrene: '"},
        {event + QStringList{"--calendar", root}, 1, "tavrene: '"},
        {event + QStringList{"--calendar", readOnly}, 1, "tavrene: cannot write to calendar '",
         "C.UTF-8", asUser()},
        {event + QStringList{"--calendar", readOnly}, 1, "tavrene: カレンダー ", "ja_JP.UTF-8",
         asUser()},
        // The settings show no calendar that can take it.
        {event, 1, "tavrene: no calendar to add the event to", "C.UTF-8", asUser()},
        {event, 1, "tavrene: 予定を書き込めるカレンダーがありません", "ja_JP.UTF-8", asUser()},
        // A write cut short, and a path that cannot be printed, take the item back.
        {event + QStringList{"--calendar", vdir}, 1, "tavrene: cannot write '", "C.UTF-8",
         limitFileSize},
        {event + QStringList{"--calendar", vdir},
         1,
         "tavrene: cannot write '-'",
         "C.UTF-8",
         {},
         "/dev/full"},
        {{"--add-event", "Lunch", "--start", "2027-02-30", "--calendar", vdir},
         2,
         "tavrene: invalid date or time '2027-02-30'"},
        {{"--add-event", "Lunch", "--start", "2027-03-10T24:00", "--calendar", vdir},
         2,
         "tavrene: invalid date or time"},
        {{"--add-event", "Lunch", "--start", "2027-3-10", "--calendar", vdir},
         2,
         "tavrene: invalid date or time"},
        {event + QStringList{"--end", "2027-03-10T11:59", "--calendar", vdir}, 2,
         "tavrene: --end 2027-03-10T11:59 is not after --start"},
        {event + QStringList{"--end", "2027-03-10T12:00", "--calendar", vdir}, 2,
         "tavrene: --end 2027-03-10T12:00 is not after --start"},
        {{"--add-event", "Lunch", "--start", "2027-03-10", "--end", "2027-03-10"},
         2,
         "tavrene: --end 2027-03-10 is not after --start"},
        {event + QStringList{"--end", "2027-03-11"}, 2, "tavrene: --start and --end must both"},
        {{"--add-event", "Lunch", "--calendar", vdir}, 2, "tavrene: --add-event needs --start"},
        {{"--add-event", " ", "--start", "2027-03-10"},
         2,
         "tavrene: option '--add-event' needs a value"},
        {event + QStringList{"--agenda"}, 2, "tavrene: only one of"},
        {event + QStringList{"--find-days"}, 2, "tavrene: only one of"},
        {event + QStringList{"--find-days", "--weekday", "土"}, 2, "tavrene: only one of"},
        {event + QStringList{"--months", "2027-03"}, 2,
         "tavrene: --months needs --print-pdf or --agenda"},
        {event + QStringList{"--calendar", vdir, "--calendar", vdir}, 2,
         "tavrene: option '--calendar' given more than once"},
        {{"--start", "2027-03-10", "--agenda"}, 2, "tavrene: --start needs --add-event"},
        {event + QStringList{"extra"}, 2, "tavrene: unexpected argument 'extra'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString() + " " + c.lang);
        // The member outlives the case, so it is reset each time; otherwise the cases after
        // /dev/full would write there too.
        stdoutFile_ =
            c.standardOutput != nullptr ? QString::fromLatin1(c.standardOutput) : QString();
        const Outcome outcome = run(c.arguments, QString::fromLatin1(c.lang), c.setup);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.startsWith(QString::fromUtf8(c.line))) << outcome.err.toStdString();
        // One newline means a single line of message, with no usage text or second warning after
        // it.
        EXPECT_EQ(outcome.err.count(u'\n'), 1) << outcome.err.toStdString();
        if (c.standardOutput == nullptr) {
            EXPECT_EQ(outcome.out, QString());
        }
        // All cases share one snapshot, so an item or temporary file left by one case would also
        // fail those after it.
        EXPECT_EQ(tree(), before);
    }
}

} // namespace
