// 環境設定's 「予定の通知を表示する」 on the real program under openbox, from the keyboard: on
// writes the autostart entry and starts the service, off removes the entry and ends it.

#include "tests/desktop/DesktopSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tavrene::desktop {
namespace {

bool XDoTool(const DesktopSession& desktop, const QStringList& arguments) {
    return desktop.run(QStringLiteral("xdotool"), arguments).has_value();
}

QString ShotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(TAVRENE_SHOT_DIR));
    return QDir(QStringLiteral(TAVRENE_SHOT_DIR)).filePath(name);
}

class ReminderOptionTest : public ::testing::Test {
  protected:
    QString appDir() const { return QFileInfo(desktop.settingsPath()).absolutePath(); }
    QString entry() const {
        return appDir() + QStringLiteral("/../config/autostart/tavrene-reminders.desktop");
    }
    QString serviceCommand() const {
        return QDir(appDir()).filePath(QStringLiteral("tavrene")) + QStringLiteral(" --reminders");
    }
    // A service a failed test left behind ends with it: the session does not own it.
    void TearDown() override {
        desktop.run(QStringLiteral("pkill"),
                    {QStringLiteral("-f"), QStringLiteral("-x"), serviceCommand()});
    }
    // The service this desktop's program started: its copy of the program with --reminders.
    bool serviceRuns() const {
        const std::optional<QString> found =
            desktop.run(QStringLiteral("pgrep"),
                        {QStringLiteral("-f"), QStringLiteral("-x"), serviceCommand()});
        return found.has_value() && !found->trimmed().isEmpty();
    }
    // Opens 環境設定 from the menu, ticks or unticks the box with its mnemonic and presses OK.
    bool toggleInOptions(const QString& shot) {
        if (!XDoTool(desktop,
                     {QStringLiteral("key"), QStringLiteral("alt+o"), QStringLiteral("s")}))
            return false;
        const unsigned long dialog = desktop.waitForWindow(QStringLiteral("環境設定"), 30000);
        if (dialog == 0)
            return false;
        XDoTool(desktop, {QStringLiteral("key"), QStringLiteral("alt+n")});
        XDoTool(desktop, {QStringLiteral("sleep"), QStringLiteral("0.3")});
        if (!shot.isEmpty())
            desktop.screenshot(ShotPath(shot));
        return XDoTool(desktop, {QStringLiteral("key"), QStringLiteral("alt+o")}) &&
               WaitUntil([&] { return desktop.findWindow(QStringLiteral("環境設定")) == 0; });
    }

    DesktopSession desktop;
};

} // namespace

TEST_F(ReminderOptionTest, OnStartsTheServiceWithTheSessionAndNowOffEndsIt) {
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    const StartedWindow started = desktop.startActiveWindow(QStringLiteral("Tavrene"));
    ASSERT_NE(started.window, 0u);
    ASSERT_FALSE(QFile::exists(entry()));

    ASSERT_TRUE(toggleInOptions(QStringLiteral("options-reminders-on.png")));
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(entry()); }, 10000));
    EXPECT_TRUE(WaitUntil([&] { return serviceRuns(); }, 30000)) << "no service started";

    ASSERT_TRUE(toggleInOptions(QString()));
    EXPECT_TRUE(WaitUntil([&] { return !QFile::exists(entry()); }, 10000));
    EXPECT_TRUE(WaitUntil([&] { return !serviceRuns(); }, 30000)) << "the service still runs";
    ASSERT_TRUE(desktop.closeProgram(*started.program));
}

} // namespace tavrene::desktop
