// An event's line dragged to another day on the real program under openbox: real button and
// key events from the X server. A drop moves the event in its file, keeping its times; Escape
// while dragging moves nothing; a double click on the line opens the event.

#include "tests/desktop/DesktopSession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrene::desktop {
namespace {

constexpr int kCellSize = 101;        // a day's cell at 100 %
const QRgb kMark = qRgb(255, 0, 255); // the calendar's colour: nothing else on the page has it

QString ShotPath(const QString& name) {
    QDir().mkpath(QStringLiteral(TAVRENE_SHOT_DIR));
    return QDir(QStringLiteral(TAVRENE_SHOT_DIR)).filePath(name);
}

class EventDragTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.isReady()) << desktop.problem();
        ASSERT_TRUE(calendars.isValid());
        folder = calendars.filePath(QStringLiteral("work"));
        ASSERT_TRUE(QDir().mkpath(folder));
        write(QStringLiteral("displayname"), "仕事");
        write(QStringLiteral("color"), "#ff00ff");
        // Wednesday 10 March 2027.
        write(QStringLiteral("a.ics"),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
              "UID:a\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270310T093000\r\n"
              "DTEND:20270310T103000\r\nSUMMARY:歯医者\r\nX-KEPT:yes\r\nEND:VEVENT\r\n"
              "END:VCALENDAR\r\n");
        const QByteArray settings = "[Form]\nLeft=0\nTop=0\nWidth=1000\nHeight=950\n"
                                    "[Option]\nYrmn=0\nYear=2027\nMonth=3\n"
                                    "[Calendars]\nCount=1\nPath1=" +
                                    folder.toUtf8() + "\n";
        QFile file(desktop.settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(settings), settings.size());
    }

    void write(const QString& name, const QByteArray& text) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), text.size());
    }

    QByteArray item() const {
        QFile file(QDir(folder).filePath(QStringLiteral("a.ics")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool xdotool(const QStringList& arguments) {
        return desktop.run(QStringLiteral("xdotool"), arguments).has_value();
    }

    // The middle of the event's coloured mark on the screen, once the page shows it.
    std::optional<QPoint> markOnScreen() {
        std::optional<QPoint> found;
        WaitUntil(
            [&] {
                const QString shot = ShotPath(QStringLiteral("drag-probe.png"));
                QImage screen;
                if (!desktop.screenshot(shot) || !screen.load(shot))
                    return false;
                QRect mark;
                for (int y = 0; y < screen.height(); ++y)
                    for (int x = 0; x < screen.width(); ++x)
                        if (screen.pixel(x, y) == kMark)
                            mark |= QRect(x, y, 1, 1);
                if (mark.isEmpty())
                    return false;
                found = mark.center();
                return true;
            },
            30000);
        return found;
    }

    // Presses on from, moves in steps to to, and leaves the button down.
    bool pickUpAndCarry(QPoint from, QPoint to) {
        const auto move = [&](QPoint at) {
            return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                            QString::number(at.x()), QString::number(at.y())});
        };
        return move(from) && xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}) &&
               move(from + QPoint(12, 0)) && move((from + to) / 2) && move(to) &&
               xdotool({QStringLiteral("sleep"), QStringLiteral("0.3")});
    }

    DesktopSession desktop;
    QTemporaryDir calendars;
    QString folder;
};

} // namespace

TEST_F(EventDragTest, ADropMovesTheEventAndEscapePutsItBack) {
    const StartedWindow started = desktop.startActiveWindow(QStringLiteral("Tavrene"));
    ASSERT_NE(started.window, 0u);
    const std::optional<QPoint> mark = markOnScreen();
    ASSERT_TRUE(mark) << "the event is not on the page";

    // Two days on, to Friday the 12th, in the same week's row.
    ASSERT_TRUE(pickUpAndCarry(*mark, *mark + QPoint(2 * kCellSize, 0)));
    desktop.screenshot(ShotPath(QStringLiteral("event-drag.png")));
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    ASSERT_TRUE(WaitUntil([&] { return item().contains("DTSTART:20270312T093000"); }, 20000))
        << item().toStdString();
    EXPECT_TRUE(item().contains("DTEND:20270312T103000"));
    EXPECT_TRUE(item().contains("X-KEPT:yes"));

    // Carried to the 15th, then Escape: the drop lands nowhere.
    const std::optional<QPoint> moved = markOnScreen();
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->x(), mark->x() + 2 * kCellSize, 3) << "the page does not show the move";
    const QByteArray before = item();
    ASSERT_TRUE(pickUpAndCarry(*moved, *moved + QPoint(kCellSize, kCellSize)));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    xdotool({QStringLiteral("sleep"), QStringLiteral("1")});
    EXPECT_EQ(item(), before);

    // A double click on the line opens the event; Escape closes it unchanged.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                         QString::number(moved->x()), QString::number(moved->y())}));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                         QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
    ASSERT_NE(desktop.waitForWindow(QStringLiteral("予定の編集"), 20000), 0u);
    xdotool({QStringLiteral("sleep"), QStringLiteral("0.5")});
    desktop.screenshot(ShotPath(QStringLiteral("event-edit.png")));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(WaitUntil([&] { return desktop.findWindow(QStringLiteral("予定の編集")) == 0; }));
    EXPECT_EQ(item(), before);
    EXPECT_TRUE(desktop.closeProgram(*started.program));
}

} // namespace tavrene::desktop
