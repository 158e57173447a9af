// Turning the reminders on and off as the options dialog does: the autostart entry and a real
// service of the program, started detached and ended through its channel.
#include "reminders/ReminderSwitch.h"
#include "platform/InstanceNames.h"
#include "platform/SingleInstanceGuard.h"
#include "platform/WindowChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace tavrene {
namespace {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 30'000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

// A service holds the lock for as long as it runs.
bool ServiceRuns() {
    SingleInstanceGuard probe(ReminderInstanceName());
    return probe.standing() == SingleInstanceGuard::Standing::AnotherRuns;
}

// The user's folders, private to the test, in the environment the detached service inherits;
// no session bus, so nothing reaches the desktop the tests run on.
class ReminderSwitchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        for (const char* folder : {"app", "run", "config", "state", "home"}) {
            ASSERT_TRUE(QDir(home_.path()).mkpath(QString::fromLatin1(folder)));
        }
        ASSERT_TRUE(QFile::setPermissions(path("run"),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // A copy of its own, so that its settings file is this test's.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRENE_PROGRAM), program()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path("run")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
        qputenv("XDG_STATE_HOME", QFile::encodeName(path("state")));
        qputenv("HOME", QFile::encodeName(path("home")));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override {
        // A service a failed test left running ends with it.
        WindowChannel::send(ReminderInstanceName(), WindowChannel::Request::Close, 5000);
        WaitUntil([] { return !ServiceRuns(); });
    }
    QString path(const char* name) const { return home_.filePath(QString::fromLatin1(name)); }
    QString program() const { return path("app") + QStringLiteral("/tavrene"); }
    QString entry() const { return path("config") + "/autostart/tavrene-reminders.desktop"; }

    QTemporaryDir home_;
};

TEST_F(ReminderSwitchTest, OnWritesTheEntryAndStartsTheServiceOffUndoesBoth) {
    const ReminderSwitch reminders(program(), path("config"));
    EXPECT_FALSE(reminders.isOn());
    QString error;
    ASSERT_TRUE(reminders.turnOn(error)) << error.toStdString();
    EXPECT_TRUE(reminders.isOn());
    QFile file(entry());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\nExec=\"" + program().toUtf8() + "\" --reminders\n"));
    ASSERT_TRUE(WaitUntil(ServiceRuns)) << "no service started";
    EXPECT_TRUE(WaitUntil([] { return WindowChannel::exists(ReminderInstanceName(), 500); }));

    // Turning it on again keeps the one service.
    ASSERT_TRUE(reminders.turnOn(error)) << error.toStdString();
    QThread::msleep(1000);
    EXPECT_TRUE(ServiceRuns());

    ASSERT_TRUE(reminders.turnOff(error)) << error.toStdString();
    EXPECT_FALSE(reminders.isOn());
    EXPECT_FALSE(QFile::exists(entry()));
    EXPECT_TRUE(WaitUntil([] { return !ServiceRuns(); })) << "the service still runs";
}

TEST_F(ReminderSwitchTest, OffWithNoServiceAndOnWhereNoEntryCanBeWritten) {
    QString error;
    EXPECT_TRUE(ReminderSwitch(program(), path("config")).turnOff(error)) << error.toStdString();

    // The configuration "folder" is a file: no entry, and so no service either.
    QFile blocker(path("config") + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ReminderSwitch blocked(program(), blocker.fileName());
    EXPECT_FALSE(blocked.turnOn(error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(blocked.isOn());
    QThread::msleep(1000);
    EXPECT_FALSE(ServiceRuns());
}

} // namespace
} // namespace tavrene
