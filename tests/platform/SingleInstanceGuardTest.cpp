/*
 * Checks that one name has one running instance at a time, across processes and within one. Helper
 * processes play the instances where a start, a normal end or a kill matters, and their printed
 * lines show what reached them. The lock file and the window channel are checked together, since a
 * later start needs the lock to be refused and the channel to ask for the window.
 */
#include "platform/SingleInstanceGuard.h"
#include "PeerProcess.h"

#include <QFileInfo>
#include <QUuid>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavrene {
namespace {

using test::PeerProcess;

constexpr int SecondInstanceStatus = 255; // -1 as a process exit status

QString UniqueName() {
    return QStringLiteral("Tavrene_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TEST(SingleInstanceGuard, SecondStartRaisesTheFirstAndExitsWithMinusOne) {
    const QString name = UniqueName();
    PeerProcess first(QStringLiteral(INSTANCE_PEER), {name});
    // The peer prints this only once it listens, so a second start from here on finds both the
    // lock and the channel.
    ASSERT_EQ(first.nextLine(), QStringLiteral("first"));

    for (int i = 0; i < 2; ++i) {
        PeerProcess second(QStringLiteral(INSTANCE_PEER), {name});
        EXPECT_EQ(second.waitForExit(), SecondInstanceStatus);
        EXPECT_EQ(first.nextLine(), QStringLiteral("raise"));
    }

    EXPECT_TRUE(WindowChannel::send(name, WindowChannel::Request::Close));
    EXPECT_EQ(first.nextLine(), QStringLiteral("close"));
    // End of input makes the peer leave its event loop and return from main(), so its guard is
    // destroyed and the lock file must go.
    first.closeInput();
    EXPECT_EQ(first.waitForExit(), 0);
    EXPECT_FALSE(QFileInfo::exists(SingleInstanceGuard::LockFilePath(name)));

    PeerProcess next(QStringLiteral(INSTANCE_PEER), {name});
    EXPECT_EQ(next.nextLine(), QStringLiteral("first")) << "after the first ends, a new one runs";
}

TEST(SingleInstanceGuard, LockOfAKilledInstanceIsTakenOver) {
    const QString name = UniqueName();
    {
        PeerProcess killed(QStringLiteral(INSTANCE_PEER), {name});
        ASSERT_EQ(killed.nextLine(), QStringLiteral("first"));
        // A killed process runs no destructors, so its lock file stays behind for the heir to
        // find.
        killed.kill();
    }
    ASSERT_TRUE(QFileInfo::exists(SingleInstanceGuard::LockFilePath(name)));

    PeerProcess heir(QStringLiteral(INSTANCE_PEER), {name});
    ASSERT_EQ(heir.nextLine(), QStringLiteral("first"));
    PeerProcess second(QStringLiteral(INSTANCE_PEER), {name});
    EXPECT_EQ(second.waitForExit(), SecondInstanceStatus);
    EXPECT_EQ(heir.nextLine(), QStringLiteral("raise")) << "the dead one's socket was replaced";
}

TEST(SingleInstanceGuard, TheLockLastsExactlyAsLongAsTheGuard) {
    const QString name = UniqueName();
    {
        QWidget window;
        SingleInstanceGuard guard(name);
        EXPECT_TRUE(guard.isFirstInstance());
        EXPECT_TRUE(guard.listen(&window, [] {}));
        EXPECT_TRUE(WindowChannel::exists(name));
        // The lock is refused even to the process that holds it. This guard is destroyed before
        // the holder, at the end of the block.
        SingleInstanceGuard again(name);
        EXPECT_FALSE(again.isFirstInstance());
        EXPECT_FALSE(again.listen(&window, [] {}));
    }
    EXPECT_FALSE(WindowChannel::exists(name)) << "the channel ends with the guard";
    SingleInstanceGuard later(name);
    EXPECT_TRUE(later.isFirstInstance());
}

TEST(SingleInstanceGuard, LockFileStaysInTheRuntimeFolderWhateverTheName) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstanceGuard::LockFilePath(QStringLiteral("Tavrene_349BAB03-11B3")),
              runtime + QStringLiteral("/Tavrene_349BAB03-11B3.lock"));
    // Joined to the folder as it stands, this name would lead to the parent folder.
    EXPECT_EQ(QFileInfo(SingleInstanceGuard::LockFilePath(QStringLiteral("../x"))).absolutePath(),
              runtime);
}

} // namespace
} // namespace tavrene
