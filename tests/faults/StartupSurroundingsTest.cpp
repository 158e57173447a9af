// The real program started, as an unprivileged user, where its surroundings are missing: a
// runtime folder it cannot use (another user's, in a temporary folder it may not write, one it
// may not write itself, a lock file it cannot open) still gives a window, only without the
// single-instance channel, and one line that says why; no display at all gives one line and
// exit 1, not Qt's abort.

#include "platform/SingleInstanceGuard.h"
#include "tests/faults/FaultTestSupport.h"
#include "tests/faults/UserSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>

#include <unistd.h>

namespace tavrene::faults {
namespace {

// The lines of the program's standard error that are its own, not Qt's notes.
QStringList OwnLines(QProcess& process) {
    const QStringList lines = QString::fromUtf8(process.readAllStandardError()).split(u'\n');
    return lines.filter(QRegularExpression(QStringLiteral("^tavrene: ")));
}

// Whether process has its handler for SIGTERM in place: the window is up and will close as
// through 終了 when the signal comes.
bool HandlesTermination(const QProcess& process) {
    QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            const qulonglong caught = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return (caught & (1ULL << (SIGTERM - 1))) != 0;
        }
    }
    return false;
}

class StartupSurroundingsTest : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_TRUE(user.isValid());
        const QString app = user.path(QStringLiteral("app"));
        ASSERT_TRUE(QDir().mkpath(app) && UserSandbox::giveToUser(app));
        program = QDir(app).filePath(QStringLiteral("tavrene"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRENE_PROGRAM), program));
        ASSERT_TRUE(UserSandbox::giveToUser(program));
        user.keepStandardError();
        user.setEnvironment(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        user.setEnvironment(QStringLiteral("LC_ALL"), QString());
        user.setEnvironment(QStringLiteral("LC_MESSAGES"), QString());
        user.setEnvironment(QStringLiteral("LANGUAGE"), QString());
    }
    QString settingsPath() const { return user.path(QStringLiteral("app/Tavrene.ini")); }
    // A folder in the home that stays the caller's (root's in CI): the user may not write it.
    QString othersFolder(const QString& name) const {
        const QString folder = user.path(name);
        QDir().mkpath(folder);
        if (::geteuid() != 0) {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        return folder;
    }

    UserSandbox user;
    QString program;
};

struct FolderCase {
    const char* name;
    // Prepares the surroundings; returns the folder the message must name, or null to skip.
    std::function<QString(StartupSurroundingsTest&, UserSandbox&)> prepare;
};

void PrintTo(const FolderCase& folderCase, std::ostream* out) {
    *out << folderCase.name;
}

class UnusableRuntimeFolderTest : public StartupSurroundingsTest,
                                  public ::testing::WithParamInterface<FolderCase> {};

TEST_P(UnusableRuntimeFolderTest, TheWindowStartsWithoutTheChannelAndSaysWhy) {
    const QString folder = GetParam().prepare(*this, user);
    if (folder.isNull()) {
        GTEST_SKIP() << "needs a folder of another user: run as root";
    }
    QProcess& process = user.start(program);
    ASSERT_TRUE(WaitUntil([&] {
        return process.state() == QProcess::NotRunning || HandlesTermination(process);
    })) << "the window did not come up";
    ASSERT_EQ(process.state(), QProcess::Running)
        << "ended with code " << process.exitCode() << ": "
        << process.readAllStandardError().toStdString();

    // It holds its settings and closes as through 終了.
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
    EXPECT_TRUE(EndedCleanly(process));
    EXPECT_TRUE(QFileInfo(settingsPath()).isFile()) << "the window did not save at its close";
    const QStringList lines = OwnLines(process);
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.front().contains(QStringLiteral("single-instance")))
        << lines.front().toStdString();
    EXPECT_TRUE(lines.front().contains(folder)) << lines.front().toStdString();
}

QString RuntimeFolderName() {
    return QStringLiteral("runtime-") +
           (::geteuid() == 0 ? QStringLiteral("nobody") : qEnvironmentVariable("USER"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnusableRuntimeFolderTest,
    ::testing::Values(
        // XDG_RUNTIME_DIR unset, and the fallback in the temporary folder is another user's.
        FolderCase{"AnotherUsersFallback",
                   [](StartupSurroundingsTest& test, UserSandbox& user) {
                       if (::geteuid() != 0) {
                           return QString();
                       }
                       const QString temp = user.path(QStringLiteral("tmp"));
                       QDir().mkpath(temp);
                       UserSandbox::giveToUser(temp);
                       const QString runtime = QDir(temp).filePath(RuntimeFolderName());
                       QDir().mkpath(runtime);
                       user.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), QString());
                       user.setEnvironment(QStringLiteral("TMPDIR"), temp);
                       static_cast<void>(test);
                       return runtime;
                   }},
        // XDG_RUNTIME_DIR unset, and the temporary folder may not be written.
        FolderCase{"ReadOnlyTemporaryFolder",
                   [](StartupSurroundingsTest& test, UserSandbox& user) {
                       const QString temp = test.othersFolder(QStringLiteral("tmp-ro"));
                       user.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), QString());
                       user.setEnvironment(QStringLiteral("TMPDIR"), temp);
                       return QDir(temp).filePath(RuntimeFolderName());
                   }},
        // The user's own runtime folder, which the user may not write.
        FolderCase{"ReadOnlyRuntimeFolder",
                   [](StartupSurroundingsTest&, UserSandbox& user) {
                       const QString runtime = user.path(QStringLiteral("runtime-ro"));
                       QDir().mkpath(runtime);
                       UserSandbox::giveToUser(runtime);
                       QFile::setPermissions(runtime, QFile::ReadOwner | QFile::ExeOwner);
                       user.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
                       return runtime;
                   }},
        // A folder where the lock file goes: it cannot be opened, though nobody holds it.
        FolderCase{"LockThatIsAFolder",
                   [](StartupSurroundingsTest&, UserSandbox& user) {
                       const QString runtime = user.path(QStringLiteral("runtime"));
                       const QString lock =
                           runtime + QStringLiteral("/") + InstanceName() + QStringLiteral(".lock");
                       QDir().mkpath(lock);
                       UserSandbox::giveToUser(lock);
                       return runtime;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

struct DisplayCase {
    const char* name;
    const char* display;        // DISPLAY, or null for none
    const char* waylandDisplay; // WAYLAND_DISPLAY, or null for none
    const char* language;       // LANG
    const char* expected;       // what the one line says
};

void PrintTo(const DisplayCase& displayCase, std::ostream* out) {
    *out << displayCase.name;
}

class NoDisplayTest : public StartupSurroundingsTest,
                      public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(NoDisplayTest, OneLineAndExitOne) {
    const DisplayCase& display = GetParam();
    user.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QString());
    user.setEnvironment(QStringLiteral("DISPLAY"), display.display != nullptr
                                                       ? QString::fromLatin1(display.display)
                                                       : QString());
    user.setEnvironment(QStringLiteral("WAYLAND_DISPLAY"),
                        display.waylandDisplay != nullptr
                            ? QString::fromLatin1(display.waylandDisplay)
                            : QString());
    user.setEnvironment(QStringLiteral("LANG"), QString::fromLatin1(display.language));
    QProcess& process = user.start(program);
    ASSERT_TRUE(Finished(process));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "it aborted";
    EXPECT_EQ(process.exitCode(), 1);
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("tavrene: ")));
    EXPECT_TRUE(lines.front().contains(QString::fromUtf8(display.expected)))
        << lines.front().toStdString();
    EXPECT_TRUE(lines.front().contains(QStringLiteral("--help")));
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplayTest,
    ::testing::Values(DisplayCase{"None", nullptr, nullptr, "C.UTF-8", "no display"},
                      DisplayCase{"NoneInJapanese", nullptr, nullptr, "ja_JP.UTF-8",
                                  "ディスプレイが見つかりません"},
                      DisplayCase{"XServerGone", ":4242", nullptr, "C.UTF-8", "no display"},
                      DisplayCase{"CompositorGone", nullptr, "wayland-4242", "C.UTF-8",
                                  "no display"}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt's own option names the platform: that is Qt's to judge, and the window starts.
TEST_F(StartupSurroundingsTest, APlatformGivenOnTheCommandLineNeedsNoDisplay) {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        user.setEnvironment(QLatin1String(name), QString());
    }
    QProcess& process =
        user.start(program, {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    ASSERT_TRUE(user.waitForInstance()) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(user.closeInstance(process));
    EXPECT_TRUE(OwnLines(process).isEmpty());
}

} // namespace
} // namespace tavrene::faults
