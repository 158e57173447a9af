// Real processes of the program: one running instance at a time.

#include "platform/WindowChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace tavrene;

namespace {

// Has to match the channel name the program itself uses, or WaitForInstance would run out of
// tries.
const QString kInstanceName = QStringLiteral("Tavrene_349BAB03-11B3-4D22-9C75-B4EDB7DEA6E4");

class InstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // The runtime directory is inside the test's own folder, so an instance running elsewhere
        // on the machine is neither found nor disturbed.
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The program keeps its settings beside itself: give each test its own copy.
        program = home.filePath(QStringLiteral("tavrene"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRENE_PROGRAM), program));
        // Set in the test's own process for two reasons: the WindowChannel calls below look there,
        // and Start hands the same environment on to the children.
        qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toLocal8Bit());
    }
    void TearDown() override {
        for (auto& process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
    // The returned reference stays valid when later calls grow the vector, because the vector
    // holds pointers and the QProcess objects do not move.
    QProcess& Start() {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        // Error output of the program appears in the test's own output; standard output is still
        // captured.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, {});
        // An ASSERT cannot be used in a function that returns a value, so a failed start is
        // recorded and the test goes on.
        EXPECT_TRUE(process->waitForStarted(10000));
        processes.push_back(std::move(process));
        return *processes.back();
    }
    // Waits until a running instance answers on its channel.
    static bool WaitForInstance() {
        // The pauses alone give a slow start 200 × 50 ms = 10 s.
        for (int i = 0; i < 200; ++i) {
            if (WindowChannel::exists(kInstanceName, 200)) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    // Declared first and so destroyed last: the processes are gone before their folder is removed.
    QTemporaryDir home;
    QString program;
    std::vector<std::unique_ptr<QProcess>> processes;
};

} // namespace

TEST_F(InstanceTest, SecondStartAsksTheFirstForwardAndExitsWith255) {
    QProcess& first = Start();
    ASSERT_TRUE(WaitForInstance());

    QProcess& second = Start();
    ASSERT_TRUE(second.waitForFinished(20000));
    // The exit code means something only after a normal exit, so this is checked first.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 255);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The channel still answers after the second process has gone, so it belongs to the first.
    EXPECT_TRUE(WindowChannel::send(kInstanceName, WindowChannel::Request::Raise));

    // A normal end, then a new start runs as the first instance again.
    ASSERT_TRUE(WindowChannel::send(kInstanceName, WindowChannel::Request::Close));
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitCode(), 0);
    // The settings file appears beside the copied program, which shows that the Close request
    // ended it through its ordinary shutdown.
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Tavrene.ini"))));

    QProcess& third = Start();
    ASSERT_TRUE(WaitForInstance());
    EXPECT_EQ(third.state(), QProcess::Running);
}

TEST_F(InstanceTest, LockLeftByAKilledInstanceDoesNotBlockTheNextStart) {
    // SIGKILL cannot be caught, so this instance gets no chance to clean up its lock or channel.
    QProcess& crashed = Start();
    ASSERT_TRUE(WaitForInstance());
    ::kill(static_cast<pid_t>(crashed.processId()), SIGKILL);
    // Waiting also collects the dead process, so its pid no longer exists when the next one
    // starts.
    ASSERT_TRUE(crashed.waitForFinished(10000));

    QProcess& next = Start();
    // Only the new process can answer here, as the killed one has already been collected.
    ASSERT_TRUE(WaitForInstance());
    EXPECT_EQ(next.state(), QProcess::Running);
}
