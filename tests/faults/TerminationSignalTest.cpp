// The real program ended by the signals a session sends at its end (SIGTERM at logout and
// shutdown, SIGHUP from a closed terminal, SIGINT from Ctrl+C), alone or two back to back (a
// session scope stopped by systemd gets SIGTERM and then SIGHUP; a closed terminal may send
// SIGHUP twice): it closes as through 終了, so the settings are saved, the lock is released and
// the exit code is 0.

#include "platform/SingleInstanceGuard.h"
#include "tests/faults/FaultTestSupport.h"

#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace tavrene::faults {
namespace {

// A file with a few keys only, and a shown month the program replaces by today's (Yrmn=1):
// a close that saves writes all the keys and another year.
const QByteArray kOldSettings = "; written by hand\n"
                                "[Option]\nYrmn=1\nYear=1971\nMonth=3\n";

struct SignalCase {
    const char* name;
    int signalNumber;
    int thenSignalNumber; // 0: none
};

// Whether signalNumber waits to be delivered to process pid.
bool SignalPending(pid_t pid, int signalNumber) {
    const std::optional<QByteArray> status = ReadFile(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status) {
        return false;
    }
    for (const QByteArray& line : status->split('\n')) {
        if (line.startsWith("SigPnd:") || line.startsWith("ShdPnd:")) {
            const qulonglong pending = line.mid(7).trimmed().toULongLong(nullptr, 16);
            if ((pending & (1ULL << (signalNumber - 1))) != 0) {
                return true;
            }
        }
    }
    return false;
}

void PrintTo(const SignalCase& signalCase, std::ostream* out) {
    *out << signalCase.name;
}

class TerminationSignalTest : public ::testing::TestWithParam<SignalCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox.isValid());
        ASSERT_TRUE(sandbox.installProgram());
    }
    ProgramSandbox sandbox;
};

TEST_P(TerminationSignalTest, ClosesTheWindowTheNormalWay) {
    ASSERT_TRUE(WriteFile(sandbox.settingsPath(), kOldSettings));
    QProcess& program = sandbox.start();
    ASSERT_TRUE(sandbox.waitForInstance());
    const QString lock = SingleInstanceGuard::LockFilePath(InstanceName());
    ASSERT_TRUE(QFileInfo::exists(lock));

    const auto pid = static_cast<pid_t>(program.processId());
    ASSERT_EQ(::kill(pid, GetParam().signalNumber), 0);
    if (GetParam().thenSignalNumber != 0) {
        // The same signal again while the first is still pending would be merged with it.
        if (GetParam().thenSignalNumber == GetParam().signalNumber) {
            ASSERT_TRUE(WaitUntil([&] { return !SignalPending(pid, GetParam().signalNumber); }));
        }
        // The program may have closed already: that is no fault.
        ::kill(pid, GetParam().thenSignalNumber);
    }
    EXPECT_TRUE(EndedCleanly(program));

    const QByteArray saved = ReadFile(sandbox.settingsPath()).value_or(QByteArray());
    EXPECT_TRUE(saved.startsWith("; written by hand\n")) << saved.constData();
    const QSettings settings(sandbox.settingsPath(), QSettings::IniFormat);
    EXPECT_GT(settings.value(QStringLiteral("Form/Width"), -1).toInt(), 0)
        << "the settings were not saved:\n"
        << saved.constData();
    EXPECT_NE(settings.value(QStringLiteral("Option/Year")).toInt(), 1971);
    EXPECT_FALSE(QFileInfo::exists(lock)) << "the lock was not released";

    // The next start is a first instance again, and closes normally.
    QProcess& next = sandbox.start();
    ASSERT_TRUE(sandbox.waitForInstance());
    EXPECT_TRUE(sandbox.closeInstance(next));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest,
                         ::testing::Values(SignalCase{"Term", SIGTERM, 0},
                                           SignalCase{"Int", SIGINT, 0},
                                           SignalCase{"Hangup", SIGHUP, 0},
                                           SignalCase{"TermThenHangup", SIGTERM, SIGHUP},
                                           SignalCase{"HangupThenHangup", SIGHUP, SIGHUP},
                                           SignalCase{"IntThenTerm", SIGINT, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tavrene::faults
