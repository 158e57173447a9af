// The real program under a real window manager (openbox on Xvfb): where its windows go, how
// large their frames are, and what a second start does to the first one's window. Measured
// from outside, as the window manager placed them.

#include "tests/desktop/DesktopSession.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace tavrene::desktop {
namespace {

const QString kTitle = QStringLiteral("Tavrene");

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// What the settings file holds for one section's Left, Top, Width and Height.
FrameGeometry StoredBounds(const QString& path, const QString& section) {
    const QSettings file(path, QSettings::IniFormat);
    const auto value = [&](const char* key) {
        return file.value(section + u'/' + QLatin1String(key), -1).toInt();
    };
    return {value("Left"), value("Top"), value("Width"), value("Height")};
}

QString ShotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(TAVRENE_SHOT_DIR));
    return QDir(QStringLiteral(TAVRENE_SHOT_DIR)).filePath(name);
}

// Starts the program, waits for its main window and returns that window's id.
unsigned long StartAndWait(DesktopSession& desktop, QProcess*& program) {
    program = &desktop.startProgram();
    return desktop.waitForWindow(kTitle);
}

TEST(WindowManagerTest, OuterBoundsRoundTripOverFiveRestarts) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    ASSERT_TRUE(WriteFile(desktop.settingsPath(),
                          "[Form]\nLeft=200\nTop=100\nWidth=820\nHeight=760\n"
                          "[Option]\nYrmn=0\nYear=2026\nMonth=12\n"));
    const FrameGeometry stored{200, 100, 820, 760};
    for (int run = 1; run <= 5; ++run) {
        QProcess* program = nullptr;
        const unsigned long window = StartAndWait(desktop, program);
        ASSERT_NE(window, 0u) << "run " << run;
        const auto frame = desktop.settledFrameOf(window);
        ASSERT_TRUE(frame.has_value()) << "run " << run;
        // The frame, title bar included, is exactly what the file holds.
        EXPECT_EQ(*frame, stored) << "run " << run;
        if (run == 5) {
            desktop.screenshot(ShotPath(QStringLiteral("after-five-restarts.png")));
        }
        ASSERT_TRUE(desktop.closeProgram(*program)) << "run " << run;
        EXPECT_EQ(StoredBounds(desktop.settingsPath(), QStringLiteral("Form")), stored)
            << "run " << run;
    }
}

TEST(WindowManagerTest, AfterAFailedReadTheTitleBarIsOnTheScreen) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    // A NUL byte: the file cannot be read, so the reset values apply (frame at 0, 0).
    ASSERT_TRUE(WriteFile(desktop.settingsPath(), QByteArray("[Form]\nLeft=300\0\n", 17)));
    QProcess& program = desktop.startProgram();
    // The message comes first, in a box of the same title; Enter dismisses it.
    const unsigned long box = desktop.waitForWindow(kTitle);
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(
        desktop.run(QStringLiteral("xdotool"),
                    {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                     QString::number(box), QStringLiteral("key"), QStringLiteral("Return")}));
    unsigned long window = 0;
    ASSERT_TRUE(WaitUntil([&] {
        window = desktop.findWindow(kTitle);
        return window != 0 && window != box;
    }));
    const auto frame = desktop.settledFrameOf(window);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(*frame, (FrameGeometry{0, 0, 806, 859}));
    EXPECT_TRUE(desktop.closeProgram(program));
}

// Keys typed into whichever window has the focus, as the user types them.
bool Type(const DesktopSession& desktop, const QStringList& keys) {
    return desktop
        .run(QStringLiteral("xdotool"),
             QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")} +
                 keys)
        .has_value();
}

TEST(WindowManagerTest, PreviewReopensWithTheSameOuterBounds) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    ASSERT_TRUE(
        WriteFile(desktop.settingsPath(), "[Preview]\nLeft=150\nTop=60\nWidth=700\nHeight=650\n"));
    const FrameGeometry stored{150, 60, 700, 650};
    QProcess* program = nullptr;
    const unsigned long window = StartAndWait(desktop, program);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntil([&] { return desktop.activeWindow() == window; }));
    for (int opening = 1; opening <= 2; ++opening) {
        // ファイル(&F), 印刷プレビュー(&V); then 閉じる(&C).
        ASSERT_TRUE(Type(desktop, {QStringLiteral("alt+f"), QStringLiteral("v")}));
        const unsigned long preview = desktop.waitForWindow(QStringLiteral("印刷プレビュー"));
        ASSERT_NE(preview, 0u) << "opening " << opening;
        EXPECT_EQ(desktop.settledFrameOf(preview), stored) << "opening " << opening;
        ASSERT_TRUE(WaitUntil([&] { return desktop.activeWindow() == preview; }));
        ASSERT_TRUE(Type(desktop, {QStringLiteral("alt+c")}));
        ASSERT_TRUE(
            WaitUntil([&] { return desktop.findWindow(QStringLiteral("印刷プレビュー")) == 0; }));
    }
    ASSERT_TRUE(desktop.closeProgram(*program));
    EXPECT_EQ(StoredBounds(desktop.settingsPath(), QStringLiteral("Preview")), stored);
}

TEST(WindowManagerTest, PrintDialogSpeaksJapanese) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    QProcess* program = nullptr;
    const unsigned long window = StartAndWait(desktop, program);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntil([&] { return desktop.activeWindow() == window; }));
    ASSERT_TRUE(Type(desktop, {QStringLiteral("ctrl+p")}));
    // Qt's print dialog, titled by Qt's own catalogue.
    const unsigned long dialog = desktop.waitForWindow(QStringLiteral("印刷"));
    EXPECT_NE(dialog, 0u) << "no print dialog titled 印刷";
    EXPECT_EQ(desktop.findWindow(QStringLiteral("Print")), 0u);
    if (dialog != 0) {
        desktop.settledFrameOf(dialog);
        desktop.screenshot(ShotPath(QStringLiteral("print-dialog.png")));
        ASSERT_TRUE(Type(desktop, {QStringLiteral("Escape")}));
        ASSERT_TRUE(WaitUntil([&] { return desktop.findWindow(QStringLiteral("印刷")) == 0; }));
    }
    EXPECT_TRUE(desktop.closeProgram(*program));
}

struct FirstStart {
    const char* name;
    QSize screen;
    QByteArray settings; // null: no settings file at all
    FrameGeometry expected;
};

void PrintTo(const FirstStart& start, std::ostream* out) {
    *out << start.name;
}

class FirstStartTest : public ::testing::TestWithParam<FirstStart> {};

TEST_P(FirstStartTest, WindowOpensWhereTheSettingsSay) {
    DesktopSession desktop(GetParam().screen);
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    if (!GetParam().settings.isNull()) {
        ASSERT_TRUE(WriteFile(desktop.settingsPath(), GetParam().settings));
    }
    QProcess* program = nullptr;
    const unsigned long window = StartAndWait(desktop, program);
    ASSERT_NE(window, 0u);
    const auto frame = desktop.settledFrameOf(window);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(*frame, GetParam().expected);
    EXPECT_TRUE(desktop.closeProgram(*program));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FirstStartTest,
    ::testing::Values(
        // Nothing stored: the whole page shows.
        FirstStart{"NoFile", {1280, 1024}, QByteArray(), {0, 0, 806, 859}},
        // The same on a screen too low for it: as tall as the screen, and on it.
        FirstStart{"NoFileLowScreen", {1024, 768}, QByteArray(), {0, 0, 806, 768}},
        // A file without the size keeps the size a missing key reads as.
        FirstStart{
            "FileWithoutSize", {1280, 1024}, "[Form]\nLeft=30\nTop=40\n", {30, 40, 800, 600}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowManagerTest, SecondStartRestoresAMinimisedWindow) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    ASSERT_TRUE(
        WriteFile(desktop.settingsPath(), "[Form]\nLeft=120\nTop=80\nWidth=820\nHeight=760\n"));
    QProcess* first = nullptr;
    const unsigned long window = StartAndWait(desktop, first);
    ASSERT_NE(window, 0u);
    const auto before = desktop.settledFrameOf(window);
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(desktop.run(QStringLiteral("xdotool"),
                            {QStringLiteral("windowminimize"), QString::number(window)}));
    ASSERT_TRUE(WaitUntil([&] { return desktop.isMinimised(window); }));

    QProcess& second = desktop.startProgram();
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 255);
    EXPECT_TRUE(WaitUntil([&] {
        return !desktop.isMinimised(window) && desktop.activeWindow() == window &&
               desktop.topmostWindow() == window;
    })) << "minimised "
        << desktop.isMinimised(window) << ", active " << desktop.activeWindow() << ", topmost "
        << desktop.topmostWindow() << ", window " << window;
    EXPECT_EQ(desktop.settledFrameOf(window), before);
    EXPECT_TRUE(desktop.closeProgram(*first));
}

TEST(WindowManagerTest, SecondStartRaisesACoveredWindow) {
    DesktopSession desktop;
    ASSERT_TRUE(desktop.isReady()) << desktop.problem();
    QProcess* first = nullptr;
    const unsigned long window = StartAndWait(desktop, first);
    ASSERT_NE(window, 0u);
    // Another program's window on top of it, and with the focus.
    desktop.startHelper(QStringLiteral("xmessage"),
                        {QStringLiteral("-geometry"), QStringLiteral("600x400+100+100"),
                         QStringLiteral("-title"), QStringLiteral("cover"),
                         QStringLiteral("covering the calendar")});
    const unsigned long cover = desktop.waitForWindow(QStringLiteral("cover"));
    ASSERT_NE(cover, 0u);
    ASSERT_TRUE(WaitUntil([&] { return desktop.topmostWindow() == cover; }));

    QProcess& second = desktop.startProgram();
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 255);
    EXPECT_TRUE(WaitUntil([&] {
        return desktop.activeWindow() == window && desktop.topmostWindow() == window;
    })) << "active "
        << desktop.activeWindow() << ", topmost " << desktop.topmostWindow() << ", window "
        << window;
    EXPECT_TRUE(desktop.closeProgram(*first));
}

} // namespace
} // namespace tavrene::desktop
