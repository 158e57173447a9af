// The help viewer, started through the launcher as the program does, on a help file that is
// missing or damaged, and killed while it is open.

#include "app/HelpLauncher.h"
#include "platform/WindowChannel.h"
#include "tests/faults/FaultTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>

namespace tavrene::faults {
namespace {

const QString kBuiltDir = QStringLiteral(TAVRENE_RUNTIME_DIR);

bool HelpWindowOpen() {
    return WindowChannel::exists(HelpWindowTitle(), 500);
}

// A program folder with the viewer; its help file is whatever a test puts there.
class HelpViewerFaultTest : public ::testing::Test {
  protected:
    // Leaves the help file absent on purpose. A failed ASSERT here keeps the test body from
    // running, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(sandbox.isValid());
        ASSERT_FALSE(QFile::exists(QDir::current().filePath(HelpFileName())))
            << "a help file in the current folder would be taken first";
        ASSERT_TRUE(QFile::copy(QDir(kBuiltDir).filePath(HelpViewerName()),
                                QDir(sandbox.appDir()).filePath(HelpViewerName())));
    }
    // The launcher starts the viewers, so the sandbox's destructor does not know them and they
    // must be ended here, while the private runtime folder still exists.
    void TearDown() override {
        if (HelpWindowOpen()) {
            WindowChannel::send(HelpWindowTitle(), WindowChannel::Request::Close);
        }
        // A viewer that has already ended passes at once. ProcessRunning is false for a pid of 0
        // or below, so kill never gets one, which would address a whole process group.
        for (const qint64 pid : started) {
            if (!WaitUntil([pid] { return !ProcessRunning(pid); }, 20000)) {
                ::kill(pid_t(pid), SIGKILL);
            }
        }
    }
    QString helpFile() const { return QDir(sandbox.appDir()).filePath(HelpFileName()); }

    // Opens the help, expecting a new viewer that comes up and answers.
    qint64 Launch(HelpLauncher& launcher) {
        EXPECT_EQ(launcher.OpenHelp(), HelpLauncher::Outcome::Launched);
        const qint64 pid = launcher.launchedPid();
        started.push_back(pid);
        // Also stops when the process ends, so a viewer that dies at startup fails the next check
        // at once instead of using up the full timeout.
        EXPECT_TRUE(WaitUntil([pid] { return HelpWindowOpen() || !ProcessRunning(pid); }));
        EXPECT_TRUE(ProcessRunning(pid)) << "the viewer ended on its own";
        return pid;
    }

    ProgramSandbox sandbox; // only for its private runtime folder and program folder
    std::vector<qint64> started;
};

struct HelpFileCase {
    const char* name;
    std::function<void(const QString& path)> make;
};

// Makes failure messages show the case's name; GoogleTest would otherwise print the struct as raw
// bytes.
void PrintTo(const HelpFileCase& helpFile, std::ostream* out) {
    *out << helpFile.name;
}

const HelpFileCase kHelpFiles[] = {
    {"Missing", [](const QString&) {}},
    {"Empty", [](const QString& path) { WriteFile(path, {}); }},
    {"Garbage",
     [](const QString& path) {
         // The text an SQLite file begins with, followed by 8192 equal bytes, 8207 in all.
         QByteArray bytes("SQLite format 3");
         bytes += QByteArray(8192, '\xA5');
         WriteFile(path, bytes);
     }},
    {"Truncated",
     [](const QString& path) {
         const QByteArray whole =
             ReadFile(QDir(kBuiltDir).filePath(HelpFileName())).value_or(QByteArray());
         // Keeps the first third, rounded down: 100 bytes become 33. If the built help file cannot
         // be read, this writes an empty file.
         WriteFile(path, whole.left(whole.size() / 3));
     }},
    {"Directory", [](const QString& path) { QDir().mkpath(path); }},
};

class DamagedHelpFileTest : public HelpViewerFaultTest,
                            public ::testing::WithParamInterface<HelpFileCase> {};

TEST_P(DamagedHelpFileTest, TheViewerComesUpComesForwardAndCloses) {
    // The file must be in its damaged state before the viewer starts.
    GetParam().make(helpFile());
    HelpLauncher launcher(sandbox.appDir());
    const qint64 pid = Launch(launcher);
    // The second request must reach the viewer already running; the unchanged pid shows that no
    // other process was launched.
    EXPECT_EQ(launcher.OpenHelp(), HelpLauncher::Outcome::Raised);
    EXPECT_EQ(launcher.launchedPid(), pid);

    launcher.CloseLaunchedHelp();
    EXPECT_TRUE(WaitUntil([pid] { return !ProcessRunning(pid); }));
}

INSTANTIATE_TEST_SUITE_P(HelpFiles, DamagedHelpFileTest, ::testing::ValuesIn(kHelpFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpViewerFaultTest, AKilledViewerIsReplacedByANewOneOnTheNextRequest) {
    ASSERT_TRUE(QFile::copy(QDir(kBuiltDir).filePath(HelpFileName()), helpFile()));
    HelpLauncher launcher(sandbox.appDir());
    const qint64 first = Launch(launcher);

    ::kill(pid_t(first), SIGKILL);
    // ProcessRunning counts a zombie as ended, so this wait does not depend on the killed viewer
    // having been reaped.
    ASSERT_TRUE(WaitUntil([first] { return !ProcessRunning(first); }));
    // SIGKILL gives the viewer no chance to tidy up, so whatever it leaves in the runtime folder
    // must not pass for an open window.
    EXPECT_FALSE(HelpWindowOpen());

    // The same launcher is used again: it must report Launched, not Raised, although it started a
    // viewer before.
    const qint64 second = Launch(launcher);
    EXPECT_NE(second, first);
    EXPECT_EQ(launcher.OpenHelp(), HelpLauncher::Outcome::Raised);
    launcher.CloseLaunchedHelp();
    EXPECT_TRUE(WaitUntil([second] { return !ProcessRunning(second); }));
}

} // namespace
} // namespace tavrene::faults
