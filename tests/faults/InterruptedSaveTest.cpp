// The program killed with SIGKILL at random moments around its save at close: the settings file
// is always either the old one or the new one, never damaged, partial or empty.

#include "platform/WindowChannel.h"
#include "tests/faults/FaultTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <random>

namespace tavrene::faults {
namespace {

// What a user may have in the file: a comment, a section of others, a few of the keys.
const QByteArray kOldSettings = "; written by hand\n"
                                "[Form]\nLeft=10\nTop=20\nWidth=700\nHeight=500\n"
                                "[Option]\nYrmn=0\nYear=2013\nMonth=3\n"
                                "[Elsewhere]\nKey=value\n";
constexpr int kKills = 30;

ino_t Inode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class InterruptedSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox.isValid());
        ASSERT_TRUE(sandbox.installProgram());
    }

    // A whole run that closes normally; the time from the close request until the new file is
    // in place is measured on the way.
    QByteArray CompleteRun(qint64& saveNs) {
        EXPECT_TRUE(WriteFile(sandbox.settingsPath(), kOldSettings));
        const ino_t old = Inode(sandbox.settingsPath());
        QProcess& program = sandbox.start();
        EXPECT_TRUE(sandbox.waitForInstance());
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(WindowChannel::send(InstanceName(), WindowChannel::Request::Close, 10000));
        while (Inode(sandbox.settingsPath()) == old && clock.elapsed() < 20000) {
            QThread::usleep(50);
        }
        saveNs = clock.nsecsElapsed();
        EXPECT_TRUE(Finished(program));
        EXPECT_EQ(program.exitCode(), 0);
        return ReadFile(sandbox.settingsPath()).value_or(QByteArray());
    }

    ProgramSandbox sandbox;
};

TEST_F(InterruptedSaveTest, AKillAroundTheSaveLeavesTheOldFileOrTheNewOneWhole) {
    qint64 saveNs = 0;
    const QByteArray saved = CompleteRun(saveNs);
    qint64 againNs = 0;
    ASSERT_EQ(CompleteRun(againNs), saved) << "the same run must save the same file";
    ASSERT_NE(saved, kOldSettings);
    ASSERT_TRUE(saved.startsWith("; written by hand\n")) << saved.constData();
    ASSERT_TRUE(saved.contains("\n[Elsewhere]\nKey=value\n")) << saved.constData();

    // Kills fall before, during and after the save: up to twice the time it took above, spread
    // evenly on a logarithmic scale so that the few milliseconds of the write get their share.
    const unsigned seed = std::random_device{}();
    RecordProperty("seed", static_cast<int>(seed));
    std::mt19937 random(seed);
    const double longest = 2.0 * double(std::max(saveNs, againNs));
    std::uniform_real_distribution<double> logDelay(std::log(1000.0),
                                                    std::log(std::max(longest, 2000.0)));
    int keptOld = 0;
    int tookNew = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill << ", seed " << seed);
        ASSERT_TRUE(WriteFile(sandbox.settingsPath(), kOldSettings));
        QProcess& program = sandbox.start();
        ASSERT_TRUE(sandbox.waitForInstance());
        const auto delay = static_cast<qint64>(std::exp(logDelay(random)));
        QElapsedTimer clock;
        ASSERT_TRUE(WindowChannel::send(InstanceName(), WindowChannel::Request::Close, 10000));
        clock.start();
        while (clock.nsecsElapsed() < delay) {
        }
        ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
        ASSERT_TRUE(Finished(program));

        const std::optional<QByteArray> text = ReadFile(sandbox.settingsPath());
        ASSERT_TRUE(text.has_value()) << "the settings file is gone";
        if (*text == kOldSettings) {
            ++keptOld;
        } else {
            ASSERT_EQ(*text, saved) << "neither the old file nor the new one";
            ++tookNew;
        }
    }
    RecordProperty("keptOld", keptOld);
    RecordProperty("tookNew", tookNew);
}

} // namespace
} // namespace tavrene::faults
