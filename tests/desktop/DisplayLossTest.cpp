// The X server going away under the running program (a crash of the display, or of the session
// around it): Qt ends the process at once, with no close to save anything. What the user changed
// a moment before, the month and where the window is, must be in the settings file all the same.

#include "tests/desktop/DesktopSession.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace tavrene::desktop {
namespace {

const QString kTitle = QStringLiteral("Tavrene");

int Stored(const DesktopSession& desktop, const char* key) {
    return QSettings(desktop.settingsPath(), QSettings::IniFormat)
        .value(QLatin1String(key), -1)
        .toInt();
}

TEST(DisplayLossTest, WhatChangedShortlyBeforeTheServerDiedIsSaved) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    const QByteArray text = "[Form]\nLeft=0\nTop=0\nWidth=1000\nHeight=950\n"
                            "[Option]\nYrmn=0\nYear=2027\nMonth=12\n";
    QFile file(desktop.settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();

    QProcess& program = desktop.startProgram();
    const unsigned long window = desktop.waitForWindow(kTitle);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntil([&] { return desktop.activeWindow() == window; }));
    ASSERT_TRUE(desktop.settledFrameOf(window).has_value());
    // December 2027 → February 2028, and the window moved away from the corner.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(desktop.run(QStringLiteral("xdotool"),
                                {QStringLiteral("key"), QStringLiteral("Next")}));
    }
    ASSERT_TRUE(desktop.run(QStringLiteral("xdotool"),
                            {QStringLiteral("windowmove"), QString::number(window),
                             QStringLiteral("200"), QStringLiteral("150")}));

    // Nothing closes the window: the file must catch up by itself.
    EXPECT_TRUE(WaitUntil(
        [&] { return Stored(desktop, "Option/Month") == 2 && Stored(desktop, "Form/Left") > 100; },
        20000))
        << "the change did not reach the file while the program ran";

    ASSERT_TRUE(desktop.killServer());
    ASSERT_TRUE(WaitUntil([&] { return program.state() == QProcess::NotRunning; }))
        << "the program outlived its display";
    EXPECT_EQ(Stored(desktop, "Option/Year"), 2028);
    EXPECT_EQ(Stored(desktop, "Option/Month"), 2);
    EXPECT_GT(Stored(desktop, "Form/Left"), 100);
    EXPECT_GT(Stored(desktop, "Form/Top"), 50);
}

} // namespace
} // namespace tavrene::desktop
