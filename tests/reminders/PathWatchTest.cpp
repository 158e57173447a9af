// What a path names, watched as a saved settings file and the system's zone link change.
#include "reminders/PathWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <unistd.h>

namespace tavrene {
namespace {

// Keeps the same file and changes its content. The destructor closes and flushes it, so the change
// is on disk when the function returns. A failed ASSERT leaves this helper only; the test itself
// goes on.
void Write(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// Saved whole: a new file renamed over the old one.
void Replace(const QString& path, const QByteArray& data) {
    // Staged in the same folder, because rename() replaces a file in one step only within one file
    // system.
    Write(path + ".new", data);
    ASSERT_EQ(std::rename(QFile::encodeName(path + ".new").constData(),
                          QFile::encodeName(path).constData()),
              0);
}

// Pointed elsewhere as timedatectl does it: a new link renamed over the old one.
void Relink(const QString& path, const QString& target) {
    // symlink() fails when the name already exists, so the new link gets a name of its own first.
    // rename() then acts on the link itself and not on the file it points to, and it works just as
    // well when there is no old link.
    const QByteArray staged = QFile::encodeName(path + ".link");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), staged.constData()), 0);
    ASSERT_EQ(std::rename(staged.constData(), QFile::encodeName(path).constData()), 0);
}

struct WatchCase {
    const char* what;
    std::function<void(const QString& folder, const QString& watched)> change;
    bool signalled;
};

TEST(PathWatch, SignalsWhatChangesThePathAndNothingElse) {
    // QSignalSpy::wait() runs an event loop, which needs an application object. argc is a named
    // variable because the application keeps a reference to it.
    int argc = 0;
    QCoreApplication application(argc, nullptr);
    // The rename case writes the same "a" again: the signal is due because another file took the
    // path, whatever its content.
    const WatchCase cases[] = {
        {"rewritten in place", [](const QString&, const QString& w) { Write(w, "b"); }, true},
        {"replaced by a rename", [](const QString&, const QString& w) { Replace(w, "a"); }, true},
        {"removed", [](const QString&, const QString& w) { QFile::remove(w); }, true},
        {"another file of the folder",
         [](const QString& f, const QString&) { Write(f + "/other", "x"); }, false},
    };
    // A fresh folder and watch for each case, so that a late event from one cannot count for the
    // next.
    for (const WatchCase& c : cases) {
        QTemporaryDir folder;
        const QString watched = folder.filePath(QStringLiteral("Tavrene.ini"));
        Write(watched, "a");
        PathWatch watch(watched, nullptr);
        QSignalSpy spy(&watch, &PathWatch::changed);
        c.change(folder.path(), watched);
        if (c.signalled) {
            EXPECT_TRUE(spy.wait(5000)) << c.what;
        } else {
            // This case takes the full second, since wait() returns early only on a signal.
            EXPECT_FALSE(spy.wait(1000)) << c.what;
        }
    }
}

TEST(PathWatch, FollowsAFileAfterItWasReplacedAndALinkPointedElsewhere) {
    int argc = 0;
    QCoreApplication application(argc, nullptr);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Tavrene.ini"));
    Write(file, "a");
    PathWatch fileWatch(file, nullptr);
    QSignalSpy fileSpy(&fileWatch, &PathWatch::changed);
    Replace(file, "b");
    // Lets the watch handle the replacement before the next write, so that the write below meets
    // the new file.
    ASSERT_TRUE(fileSpy.wait(5000));
    // Rewritten in place after the replacement: the new file is the one watched.
    Write(file, "cc");
    EXPECT_TRUE(fileSpy.wait(5000));

    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("zoneinfo")));
    Write(folder.filePath(QStringLiteral("zoneinfo/Tokyo")), "JST");
    Write(folder.filePath(QStringLiteral("zoneinfo/Berlin")), "CET");
    const QString link = folder.filePath(QStringLiteral("localtime"));
    Relink(link, folder.filePath(QStringLiteral("zoneinfo/Tokyo")));
    PathWatch linkWatch(link, nullptr);
    QSignalSpy linkSpy(&linkWatch, &PathWatch::changed);
    // Neither zone file is touched once the watch exists. Only the link changes, so watching just
    // the file it leads to would miss this.
    Relink(link, folder.filePath(QStringLiteral("zoneinfo/Berlin")));
    EXPECT_TRUE(linkSpy.wait(5000));
}

} // namespace
} // namespace tavrene
