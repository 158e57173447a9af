// Opening and closing the help with the real viewer program and the real help file. The
// window channels live in a runtime directory of this test's own, which the viewers inherit.

#include "app/HelpLauncher.h"
#include "platform/WindowChannel.h"
#include "tests/app/DialogTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace tavrene {
namespace {

using testing::WaitUntil;

const QString kRuntimeDir = QStringLiteral(TAVRENE_RUNTIME_DIR);

// A process that has ended, or ended and awaits its parent, is not running.
bool Running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

// Tests of other programs may run viewers on the same file at the same time; ours are the ones
// in this test's runtime directory.
bool SharesOurRuntimeDir(const QString& pid) {
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly))
        return false;
    const QByteArray ours = "XDG_RUNTIME_DIR=" + qgetenv("XDG_RUNTIME_DIR");
    return environ.readAll().split('\0').contains(ours);
}

// How many help viewers of this test run on this help file.
int ViewersOn(const QString& helpFile) {
    int count = 0;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& pid : pids) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!pid.front().isDigit() || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        if (args.size() > 1 && args[0].endsWith("/" + HelpViewerName().toUtf8()) &&
            QString::fromUtf8(args[1]) == helpFile && Running(pid.toLongLong()) &&
            SharesOurRuntimeDir(pid))
            ++count;
    }
    return count;
}

bool HelpWindowOpen() {
    return WindowChannel::exists(HelpWindowTitle(), 500);
}

class HelpLauncherTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        runtimeDir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(runtimeDir_->isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir_->path()));
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static void TearDownTestSuite() { runtimeDir_.reset(); }

    void SetUp() override { ASSERT_FALSE(HelpWindowOpen()) << "a help window is open already"; }

    void TearDown() override {
        // Close whatever a test left open, then make sure the processes it started are gone.
        if (HelpWindowOpen())
            WindowChannel::send(HelpWindowTitle(), WindowChannel::Request::Close);
        for (const qint64 pid : started_) {
            if (!WaitUntil([pid] { return !Running(pid); }, 10000))
                ::kill(pid_t(pid), SIGKILL);
        }
        WaitUntil([] { return !HelpWindowOpen(); }, 10000);
    }

    qint64 remember(qint64 pid) {
        started_.push_back(pid);
        return pid;
    }

    static QString BuiltHelpFile() { return kRuntimeDir + QStringLiteral("/Tavrene.qch"); }

    static std::unique_ptr<QTemporaryDir> runtimeDir_;
    std::vector<qint64> started_;
};

std::unique_ptr<QTemporaryDir> HelpLauncherTest::runtimeDir_;

TEST_F(HelpLauncherTest, SecondOpenRaisesTheSameViewerAndCloseEndsIt) {
    HelpLauncher launcher(kRuntimeDir);
    ASSERT_EQ(launcher.OpenHelp(), HelpLauncher::Outcome::Launched);
    const qint64 pid = remember(launcher.launchedPid());
    ASSERT_TRUE(WaitUntil(HelpWindowOpen));
    EXPECT_TRUE(Running(pid));
    EXPECT_EQ(ViewersOn(BuiltHelpFile()), 1);

    EXPECT_EQ(launcher.OpenHelp(), HelpLauncher::Outcome::Raised);
    EXPECT_EQ(launcher.launchedPid(), pid);
    EXPECT_EQ(ViewersOn(BuiltHelpFile()), 1);

    launcher.CloseLaunchedHelp();
    EXPECT_TRUE(WaitUntil([pid] { return !Running(pid); }));
    EXPECT_FALSE(HelpWindowOpen());
}

TEST_F(HelpLauncherTest, ViewerItDidNotStartIsRaisedButNotClosed) {
    qint64 pid = 0;
    ASSERT_TRUE(QProcess::startDetached(kRuntimeDir + "/" + HelpViewerName(), {BuiltHelpFile()},
                                        QString(), &pid));
    remember(pid);
    ASSERT_TRUE(WaitUntil(HelpWindowOpen));

    HelpLauncher launcher(kRuntimeDir);
    EXPECT_EQ(launcher.OpenHelp(), HelpLauncher::Outcome::Raised);
    EXPECT_FALSE(launcher.hasLaunched());
    launcher.CloseLaunchedHelp();
    // Nothing was sent, so nothing can be on its way: the viewer is still there now.
    EXPECT_TRUE(HelpWindowOpen());
    EXPECT_TRUE(Running(pid));
    EXPECT_EQ(ViewersOn(BuiltHelpFile()), 1);
}

TEST_F(HelpLauncherTest, ViewerClosedByHandOpensAnew) {
    HelpLauncher launcher(kRuntimeDir);
    ASSERT_EQ(launcher.OpenHelp(), HelpLauncher::Outcome::Launched);
    const qint64 first = remember(launcher.launchedPid());
    ASSERT_TRUE(WaitUntil(HelpWindowOpen));
    ASSERT_TRUE(WindowChannel::send(HelpWindowTitle(), WindowChannel::Request::Close));
    ASSERT_TRUE(WaitUntil([first] { return !Running(first); }));

    ASSERT_EQ(launcher.OpenHelp(), HelpLauncher::Outcome::Launched);
    const qint64 second = remember(launcher.launchedPid());
    EXPECT_NE(second, first);
    ASSERT_TRUE(WaitUntil(HelpWindowOpen));
    launcher.CloseLaunchedHelp();
    EXPECT_TRUE(WaitUntil([second] { return !Running(second); }));
}

TEST_F(HelpLauncherTest, SecondViewerStartedDirectlyLeavesTheFirstAlone) {
    HelpLauncher launcher(kRuntimeDir);
    ASSERT_EQ(launcher.OpenHelp(), HelpLauncher::Outcome::Launched);
    remember(launcher.launchedPid());
    ASSERT_TRUE(WaitUntil(HelpWindowOpen));

    QProcess second;
    second.start(kRuntimeDir + "/" + HelpViewerName(), {BuiltHelpFile()});
    EXPECT_TRUE(second.waitForFinished(20000)) << "a second viewer stayed open";
    if (second.state() != QProcess::NotRunning)
        second.kill();
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(ViewersOn(BuiltHelpFile()), 1);
    EXPECT_TRUE(Running(launcher.launchedPid()));
}

TEST_F(HelpLauncherTest, MissingHelpFileStillStartsTheViewerOnTheExpectedPath) {
    // A program folder holding the viewer but no help file.
    QTemporaryDir exeDir;
    ASSERT_TRUE(exeDir.isValid());
    const QString viewer = exeDir.filePath(HelpViewerName());
    ASSERT_TRUE(QFile::copy(kRuntimeDir + "/" + HelpViewerName(), viewer));
    const QString expected = exeDir.filePath(HelpFileName());

    HelpLauncher launcher(exeDir.path());
    ASSERT_EQ(launcher.OpenHelp(), HelpLauncher::Outcome::Launched);
    const qint64 pid = remember(launcher.launchedPid());
    // It stays up to show its message rather than failing.
    ASSERT_TRUE(WaitUntil(HelpWindowOpen));
    EXPECT_TRUE(Running(pid));
    EXPECT_EQ(ViewersOn(expected), 1);
    launcher.CloseLaunchedHelp();
    EXPECT_TRUE(WaitUntil([pid] { return !Running(pid); }));
}

TEST_F(HelpLauncherTest, MissingViewerFailsAndLaunchesNothing) {
    QTemporaryDir exeDir;
    ASSERT_TRUE(exeDir.isValid());
    HelpLauncher launcher(exeDir.path());
    EXPECT_EQ(launcher.OpenHelp(), HelpLauncher::Outcome::Failed);
    EXPECT_FALSE(launcher.hasLaunched());
}

TEST(FindHelpFileTest, CurrentDirectoryComesFirstThenTheProgramFolder) {
    QTemporaryDir current;
    QTemporaryDir exeDir;
    ASSERT_TRUE(current.isValid() && exeDir.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));

    EXPECT_EQ(FindHelpFile(exeDir.path()), exeDir.filePath(QStringLiteral("Tavrene.qch")));
    QFile placed(current.filePath(QStringLiteral("Tavrene.qch")));
    ASSERT_TRUE(placed.open(QIODevice::WriteOnly));
    placed.close();
    EXPECT_EQ(FindHelpFile(exeDir.path()), current.filePath(QStringLiteral("Tavrene.qch")));
    // A folder of that name is not the help file.
    ASSERT_TRUE(placed.remove());
    ASSERT_TRUE(QDir(current.path()).mkdir(QStringLiteral("Tavrene.qch")));
    EXPECT_EQ(FindHelpFile(exeDir.path()), exeDir.filePath(QStringLiteral("Tavrene.qch")));

    QDir::setCurrent(before);
}

} // namespace
} // namespace tavrene

namespace tavrene {
namespace {

// An installed tree keeps the help in share/tavrene/: looked for after the current folder and
// the program's own, and never taken from a folder of that name.
TEST(FindHelpFileTest, InstalledTreeIsLookedInLast) {
    QTemporaryDir current;
    QTemporaryDir prefix;
    ASSERT_TRUE(current.isValid() && prefix.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    const QDir tree(prefix.path());
    ASSERT_TRUE(tree.mkpath(QStringLiteral("bin")) && tree.mkpath(QStringLiteral("share/tavrene")));
    const QString bin = tree.filePath(QStringLiteral("bin"));
    const QString installed = tree.filePath(QStringLiteral("share/tavrene/Tavrene.qch"));
    const QString beside = tree.filePath(QStringLiteral("bin/Tavrene.qch"));

    ASSERT_TRUE(QDir().mkdir(installed));
    EXPECT_EQ(FindHelpFile(bin), beside) << "a folder is not the help file";
    ASSERT_TRUE(QDir().rmdir(installed));
    QFile shared(installed);
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    shared.close();
    EXPECT_EQ(FindHelpFile(bin), installed);
    EXPECT_EQ(FindHelpFile(bin + QStringLiteral("/")), installed);
    QFile own(beside);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    EXPECT_EQ(FindHelpFile(bin), beside);

    QDir::setCurrent(before);
}

} // namespace
} // namespace tavrene
