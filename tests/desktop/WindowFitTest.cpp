// The window's size used by the page on the real program under openbox: a window closed
// maximised opens maximised with its normal bounds kept, the page fitted to it and centred; a
// stored position that hides the title bar is brought back; Ctrl+wheel zooms around the pointer.

#include "tests/desktop/DesktopSession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <gtest/gtest.h>

namespace tavrene::desktop {
namespace {

const QString kTitle = QStringLiteral("Tavrene");

bool WriteSettings(const QString& path, const QByteArray& form) {
    const QByteArray text = "[Form]\n" + form + "[Option]\nYrmn=0\nYear=2027\nMonth=1\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

QString ShotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(TAVRENE_SHOT_DIR));
    return QDir(QStringLiteral(TAVRENE_SHOT_DIR)).filePath(name);
}

// The pure black runs of a screen row between left and right: where the grid's vertical lines
// cross it (and any black text).
std::vector<int> BlackAlongRow(const QImage& screen, int y, int left, int right) {
    std::vector<int> xs;
    for (int x = std::max(0, left); x < std::min(screen.width(), right); ++x) {
        if (screen.pixel(x, y) == qRgb(0, 0, 0)) {
            xs.push_back(x);
        }
    }
    return xs;
}

class WindowFitTest : public ::testing::Test {
  protected:
    unsigned long Start() {
        const StartedWindow started = desktop.startActiveWindow(kTitle);
        program = started.program;
        frame = started.frame;
        return started.window;
    }
    bool XDoTool(const QStringList& arguments) const {
        return desktop.run(QStringLiteral("xdotool"), arguments).has_value();
    }
    // openbox maximises and restores a window at a double click on its title bar; true once the
    // frame's width has changed and settled.
    bool ToggleMaximised(unsigned long window) {
        const int before = frame.width;
        if (!XDoTool({QStringLiteral("mousemove"), QString::number(frame.x + 100),
                      QString::number(frame.y + 6), QStringLiteral("click"),
                      QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                      QStringLiteral("80"), QStringLiteral("1")}) ||
            !WaitUntil([&] {
                const auto now = desktop.frameOf(window);
                return now && now->width != before;
            })) {
            return false;
        }
        frame = desktop.settledFrameOf(window).value_or(FrameGeometry{});
        return true;
    }
    QVariant Stored(const char* key) const {
        return QSettings(desktop.settingsPath(), QSettings::IniFormat).value(QLatin1String(key));
    }
    FrameGeometry StoredBounds() const {
        return {Stored("Form/Left").toInt(), Stored("Form/Top").toInt(),
                Stored("Form/Width").toInt(), Stored("Form/Height").toInt()};
    }

    DesktopSession desktop; // 1280 x 1024
    QProcess* program = nullptr;
    FrameGeometry frame;
};

} // namespace

TEST_F(WindowFitTest, AWindowClosedMaximisedOpensMaximisedWithThePageFitted) {
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    const FrameGeometry normal{100, 80, 820, 760};
    ASSERT_TRUE(WriteSettings(desktop.settingsPath(), "Left=100\nTop=80\nWidth=820\nHeight=760\n"));
    unsigned long window = Start();
    ASSERT_NE(window, 0u);
    ASSERT_EQ(frame, normal);
    ASSERT_TRUE(ToggleMaximised(window));
    ASSERT_EQ(frame.width, 1280);
    ASSERT_TRUE(XDoTool({QStringLiteral("key"), QStringLiteral("ctrl+9")}));
    ASSERT_TRUE(XDoTool({QStringLiteral("sleep"), QStringLiteral("0.5")}));
    ASSERT_TRUE(desktop.closeProgram(*program));
    EXPECT_EQ(Stored("Form/Maximized").toInt(), 1);
    EXPECT_EQ(Stored("Form/ZoomFit").toInt(), 1);
    EXPECT_EQ(StoredBounds(), normal); // the normal bounds, not the maximised ones

    window = Start();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(frame.x, 0);
    EXPECT_EQ(frame.y, 0);
    EXPECT_EQ(frame.width, 1280);
    EXPECT_EQ(frame.height, 1024);
    const QString shot = ShotPath(QStringLiteral("maximised-fitted-1280x1005.png"));
    QImage screen;
    // The fitted page: the grid's vertical lines, the outer ones within the screen and around
    // its middle, 101 fitted page pixels apart.
    std::vector<int> lines;
    ASSERT_TRUE(WaitUntil([&] {
        if (!desktop.screenshot(shot) || !screen.load(shot)) {
            return false;
        }
        const std::vector<int> row = BlackAlongRow(screen, 600, 4, 1276);
        lines.clear();
        for (const int x : row) {
            if (lines.empty() || x > lines.back() + 1 + 3) {
                lines.push_back(x);
            }
        }
        return lines.size() == 8;
    })) << lines.size();
    const double pitch = (lines.back() - lines.front()) / 7.0;
    EXPECT_GT(pitch, 101 * 1.1); // larger than at 100 %
    // The page's middle is 3.5 page pixels left of the grid's.
    EXPECT_NEAR((lines.front() + lines.back()) / 2.0, 640 + 3.5 * pitch / 101, 3);
    // Fitted to the height: the grid's bottom line and the page's top are on the screen, and a
    // larger zoom would not fit.
    int bottom = 0;
    for (int y = 0; y < screen.height(); ++y) {
        bottom = screen.pixel(lines.front(), y) == qRgb(0, 0, 0) ? y : bottom;
    }
    EXPECT_LT(bottom, 1024);
    EXPECT_GT(bottom, 1024 - 40);

    // Restored, the window takes its normal bounds again; closed so, it stays so.
    ASSERT_TRUE(ToggleMaximised(window));
    EXPECT_EQ(frame, normal);
    ASSERT_TRUE(desktop.closeProgram(*program));
    EXPECT_EQ(Stored("Form/Maximized").toInt(), 0);
    EXPECT_EQ(StoredBounds(), normal);
}

// What a session on Wayland used to leave: a frame above and left of the screen.
TEST_F(WindowFitTest, AStoredTitleBarOffTheScreenIsBroughtBack) {
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    ASSERT_TRUE(WriteSettings(desktop.settingsPath(), "Left=-3\nTop=-30\nWidth=820\nHeight=760\n"));
    ASSERT_NE(Start(), 0u);
    EXPECT_EQ(frame, (FrameGeometry{0, 0, 820, 760}));
    ASSERT_TRUE(desktop.closeProgram(*program));
    // A title bar partly off the screen that the pointer can still take stays where it was.
    ASSERT_TRUE(WriteSettings(desktop.settingsPath(), "Left=-400\nTop=0\nWidth=820\nHeight=760\n"));
    ASSERT_NE(Start(), 0u);
    EXPECT_EQ(frame, (FrameGeometry{-400, 0, 820, 760}));
    ASSERT_TRUE(desktop.closeProgram(*program));
}

// Ctrl+wheel over the page: the grid line beside the pointer stays beside it, its distance
// scaled by the zoom.
TEST_F(WindowFitTest, CtrlWheelZoomsAroundThePointer) {
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    ASSERT_TRUE(
        WriteSettings(desktop.settingsPath(), "Left=0\nTop=0\nWidth=1000\nHeight=950\nZoom=200\n"));
    const unsigned long window = Start();
    ASSERT_NE(window, 0u);
    const QPoint pointer(frame.x + 700, frame.y + 600);
    ASSERT_TRUE(XDoTool(
        {QStringLiteral("mousemove"), QString::number(pointer.x()), QString::number(pointer.y())}));
    const QString before = ShotPath(QStringLiteral("wheel-200.png"));
    const QString after = ShotPath(QStringLiteral("wheel-250.png"));
    ASSERT_TRUE(XDoTool({QStringLiteral("sleep"), QStringLiteral("0.3")}));
    ASSERT_TRUE(desktop.screenshot(before));
    // The nearest grid line left of the pointer, on the pointer's row.
    const std::vector<int> left =
        BlackAlongRow(QImage(before), pointer.y(), pointer.x() - 202, pointer.x());
    ASSERT_FALSE(left.empty());
    const int line = left.back();
    ASSERT_TRUE(XDoTool({QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("click"),
                         QStringLiteral("4"), QStringLiteral("keyup"), QStringLiteral("ctrl")}));
    const int expected = pointer.x() - qRound((pointer.x() - line) * 1.25);
    // Once the row has changed, the line is where the zoom around the pointer puts it.
    const std::vector<int> row0 = BlackAlongRow(QImage(before), pointer.y(), 0, 1280);
    QImage shot;
    ASSERT_TRUE(WaitUntil([&] {
        return desktop.screenshot(after) && shot.load(after) &&
               BlackAlongRow(shot, pointer.y(), 0, 1280) != row0;
    }));
    EXPECT_FALSE(BlackAlongRow(shot, pointer.y(), expected - 3, expected + 4).empty())
        << "line at " << line << ", expected at " << expected;
    ASSERT_TRUE(desktop.closeProgram(*program));
    EXPECT_EQ(Stored("Form/Zoom").toInt(), 250);
}

} // namespace tavrene::desktop
