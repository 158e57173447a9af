// Starts that crowd each other and garbage on the instance channel, against the real program:
// exactly one instance remains (every other start exits with 255), and whatever arrives on the
// channel that is not a request is dropped while the program goes on.

#include "platform/SingleInstanceGuard.h"
#include "platform/WindowChannel.h"
#include "tests/faults/FaultTestSupport.h"

#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tavrene::faults {
namespace {

class InstanceFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox.isValid());
        ASSERT_TRUE(sandbox.installProgram());
    }
    ProgramSandbox sandbox;
};

::testing::AssertionResult EndedAsSecondInstance(QProcess& process) {
    if (!Finished(process)) {
        return ::testing::AssertionFailure() << "it did not end";
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 255) {
        return ::testing::AssertionFailure()
               << "status " << process.exitStatus() << ", code " << process.exitCode();
    }
    return ::testing::AssertionSuccess();
}

TEST_F(InstanceFaultTest, ASecondStartWhileTheFirstIsStillStartingEnds) {
    const QString lock = SingleInstanceGuard::LockFilePath(InstanceName());
    ASSERT_FALSE(lock.isEmpty());
    QProcess& first = sandbox.start();
    // The lock is the first thing the program takes; its window and channel come later.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(lock); }));
    QProcess& second = sandbox.start();
    EXPECT_TRUE(EndedAsSecondInstance(second));

    ASSERT_TRUE(sandbox.waitForInstance());
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(sandbox.closeInstance(first));
}

TEST_F(InstanceFaultTest, OfTwentyStartsAtOnceExactlyOneRemains) {
    std::vector<QProcess*> starts;
    for (int i = 0; i < 20; ++i) {
        starts.push_back(&sandbox.start());
    }
    ASSERT_TRUE(sandbox.waitForInstance());
    const auto running = [&starts] {
        return std::count_if(starts.begin(), starts.end(), [](QProcess* start) {
            return start->state() != QProcess::NotRunning;
        });
    };
    EXPECT_TRUE(WaitUntil([&] { return running() <= 1; }, 120000)) << running() << " still run";
    QProcess* remaining = nullptr;
    for (QProcess* start : starts) {
        if (start->state() == QProcess::NotRunning) {
            EXPECT_TRUE(EndedAsSecondInstance(*start));
        } else {
            EXPECT_EQ(remaining, nullptr) << "two instances run";
            remaining = start;
        }
    }
    ASSERT_NE(remaining, nullptr);
    EXPECT_TRUE(WindowChannel::send(InstanceName(), WindowChannel::Request::Raise));
    EXPECT_TRUE(sandbox.closeInstance(*remaining));
}

// Sends bytes on a connection of its own; how the program answers does not matter.
void SendRaw(const QByteArray& bytes) {
    QLocalSocket socket;
    socket.connectToServer(WindowChannel::SocketPath(InstanceName()));
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(bytes);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(2000)) {
    }
    socket.waitForDisconnected(2000);
}

TEST_F(InstanceFaultTest, GarbageOnTheChannelIsDroppedAndTheProgramGoesOn) {
    QProcess& program = sandbox.start();
    ASSERT_TRUE(sandbox.waitForInstance());

    std::mt19937 random(20261217);
    QByteArray binary(4096, '\0');
    for (char& byte : binary) {
        byte = char(random());
    }
    const QByteArray garbage[] = {
        "",
        "\n",
        "raise",
        "RAISE\n",
        "close\r\n",
        " close\n",
        "closed\n",
        QByteArray("clo\0se\n", 7),
        "\xff\xfe\xfd\n",
        binary,
        QByteArray(16 << 20, 'x'),  // 16 MiB without a line end
        QByteArray(16 << 20, '\n'), // 16 MiB of empty lines
    };
    for (const QByteArray& bytes : garbage) {
        SCOPED_TRACE(testing::Message() << bytes.left(16).toHex().constData());
        SendRaw(bytes);
        EXPECT_EQ(program.state(), QProcess::Running);
    }

    // Connections that never say anything do not stop the next request.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 64; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(WindowChannel::SocketPath(InstanceName()));
    }
    EXPECT_TRUE(WindowChannel::send(InstanceName(), WindowChannel::Request::Raise, 10000));
    idle.clear();

    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_TRUE(sandbox.closeInstance(program));
    EXPECT_TRUE(QFile::exists(sandbox.settingsPath()));
}

} // namespace
} // namespace tavrene::faults
