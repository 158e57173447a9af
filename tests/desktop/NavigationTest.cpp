// Month keys, the wheel and the zoom on the real program under openbox: real key presses and
// wheel clicks from the X server, the result read from the settings file the program writes at
// its close and from the screen.

#include "tests/desktop/DesktopSession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <gtest/gtest.h>

namespace tavrene::desktop {
namespace {

const QString kTitle = QStringLiteral("Tavrene");

// A window on which the whole page fits, so that the wheel flips months.
bool WriteSettings(const QString& path, const QByteArray& option) {
    const QByteArray text = "[Form]\nLeft=0\nTop=0\nWidth=1000\nHeight=950\n[Option]\n" + option;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

bool XDoTool(const DesktopSession& desktop, const QStringList& arguments) {
    return desktop.run(QStringLiteral("xdotool"), arguments).has_value();
}

QString ShotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(TAVRENE_SHOT_DIR));
    return QDir(QStringLiteral(TAVRENE_SHOT_DIR)).filePath(name);
}

// The first and last pure black pixel of a screen row inside the window's frame (its own edges
// left out): the left and right lines of the month's grid.
std::pair<int, int> GridEdges(const QImage& screen, const FrameGeometry& frame, int y) {
    int left = -1;
    int right = -1;
    for (int x = frame.x + 8; x < frame.x + frame.width - 8; ++x) {
        if (screen.pixel(x, y) == qRgb(0, 0, 0)) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    return {left, right};
}

class NavigationTest : public ::testing::Test {
  protected:
    // Starts the program and waits until its window is active, its frame settled.
    unsigned long Start() {
        const StartedWindow started = desktop.startActiveWindow(kTitle);
        program = started.program;
        frame = started.frame;
        return started.window;
    }
    int Stored(const char* key) const {
        return QSettings(desktop.settingsPath(), QSettings::IniFormat)
            .value(QLatin1String(key), -1)
            .toInt();
    }

    DesktopSession desktop;
    QProcess* program = nullptr;
    FrameGeometry frame;
};

} // namespace

TEST_F(NavigationTest, PageDownAndTheWheelMoveTheMonth) {
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    ASSERT_TRUE(WriteSettings(desktop.settingsPath(), "Yrmn=0\nYear=2027\nMonth=12\n"));
    const unsigned long window = Start();
    ASSERT_NE(window, 0u);
    const QString id = QString::number(window);
    // December 2027 → January 2028 by key; two notches down, one up: February.
    ASSERT_TRUE(XDoTool(desktop, {QStringLiteral("key"), QStringLiteral("Next")}));
    ASSERT_TRUE(XDoTool(desktop, {QStringLiteral("mousemove"), QStringLiteral("--window"), id,
                                  QStringLiteral("400"), QStringLiteral("500")}));
    for (const char* button : {"5", "5", "4"}) {
        ASSERT_TRUE(XDoTool(desktop, {QStringLiteral("click"), QLatin1String(button)}));
    }
    ASSERT_TRUE(XDoTool(desktop, {QStringLiteral("sleep"), QStringLiteral("0.5")}));
    desktop.screenshot(ShotPath(QStringLiteral("navigation-2028-02.png")));
    ASSERT_TRUE(desktop.closeProgram(*program));
    EXPECT_EQ(Stored("Option/Year"), 2028);
    EXPECT_EQ(Stored("Option/Month"), 2);
}

TEST_F(NavigationTest, CtrlPlusMakesThePageLargerOnTheScreen) {
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    ASSERT_TRUE(WriteSettings(desktop.settingsPath(), "Yrmn=0\nYear=2026\nMonth=12\n"));
    const unsigned long window = Start();
    ASSERT_NE(window, 0u);
    const QString before = ShotPath(QStringLiteral("zoom-100.png"));
    const QString after = ShotPath(QStringLiteral("zoom-110.png"));
    // A row through the week rows at both zooms.
    const int row = frame.y + 500;
    ASSERT_TRUE(desktop.screenshot(before));
    ASSERT_TRUE(XDoTool(desktop, {QStringLiteral("key"), QStringLiteral("ctrl+plus")}));
    ASSERT_TRUE(WaitUntil([&] {
        QImage shot;
        return desktop.screenshot(after) && shot.load(after) &&
               GridEdges(shot, frame, row) != GridEdges(QImage(before), frame, row);
    }));
    const auto [left0, right0] = GridEdges(QImage(before), frame, row);
    const auto [left1, right1] = GridEdges(QImage(after), frame, row);
    ASSERT_GT(left0, 0);
    // The grid is 707 page pixels wide: 707 on the screen at 100 %, 778 at 110 %.
    EXPECT_NEAR(right0 - left0, 707, 1);
    EXPECT_NEAR(right1 - left1, 778, 1);
    // The page is smaller than the window at both zooms, so it stays in the window's middle:
    // the grid's middle, 3.5 page pixels right of the page's, moves by a third of a pixel.
    EXPECT_NEAR(left1 + right1, left0 + right0, 2);
    ASSERT_TRUE(desktop.closeProgram(*program));
    EXPECT_EQ(Stored("Form/Zoom"), 110);
}

} // namespace tavrene::desktop
