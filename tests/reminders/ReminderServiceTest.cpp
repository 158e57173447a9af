// The real service with a real notification server: shown at its moment and once, put off by
// its action, kept while no server listens, following changes on disk.
#include "NotificationDesk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace tavrene::test {
namespace {

// A trigger with no offset, so an event's start is also the moment of its alarm. It ends with the
// line break that writeEvent() needs.
const QString kAtStart = QStringLiteral("TRIGGER:-PT0S\r\n");
// Long enough for a busy machine to have read what it was given.
constexpr std::int64_t kSettleMs = 3000;
// How late a notification may come before a test gives up. Coming early is checked separately, in
// expectShownAt().
constexpr std::int64_t kShownWithinMs = 20'000;

// GoogleTest builds a new fixture for each test, so each starts with an empty calendar, no saved
// state and no notification history.
class ReminderServiceTest : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp() keeps the test body from running on a desk that is not up.
    void SetUp() override { ASSERT_TRUE(desk.problem().isEmpty()) << desk.problem().toStdString(); }

    // A moment a few whole seconds ahead.
    static std::int64_t SecondsAhead(int seconds) { return NowMs() / 1000 + seconds; }

    // Waits for the notification and checks it did not come before moment.
    void expectShownAt(std::int64_t moment) {
        std::int64_t seenAt = 0;
        ASSERT_TRUE(desk.waitDisplayed(moment * 1000 + kShownWithinMs, seenAt));
        // seenAt is taken after dunst answered, so a value before the moment proves that the
        // notification came too soon.
        EXPECT_GE(seenAt, moment * 1000);
    }

    NotificationDesk desk;
};

TEST_F(ReminderServiceTest, ShownAtItsMomentOnceAcrossARestart) {
    ASSERT_TRUE(desk.startServer());
    // Four seconds leave the service time to start and read the event before the alarm is due.
    const std::int64_t moment = SecondsAhead(4);
    desk.writeEvent(QStringLiteral("dentist"), moment, kAtStart);
    // Before the first service started: not shown late.
    desk.writeEvent(QStringLiteral("earlier"), moment - 3600, kAtStart);
    QProcess& service = desk.startService();
    expectShownAt(moment);
    EXPECT_EQ(desk.stopService(service), 0);
    // Runs over the state the first service left behind. The pause gives a repeated notification
    // time to appear, and the single entry expected below rules it out, along with the event of an
    // hour earlier.
    QProcess& again = desk.startService();
    QThread::msleep(kSettleMs);
    EXPECT_EQ(desk.stopService(again), 0);
    const std::vector<ShownNotification> shown = desk.closeAndList();
    ASSERT_EQ(shown.size(), 1U);
    // Computed in UTC to match the TZ given to the service. H has no leading zero, so five past
    // nine reads 9:05.
    const QString time = QDateTime::fromSecsSinceEpoch(moment, Qt::UTC).toString("H:mm");
    EXPECT_EQ(shown[0].summary, time + QStringLiteral(" 歯医者"));
    EXPECT_EQ(shown[0].body, QStringLiteral("駅前歯科\nまもなく開始\ncalendar"));
    EXPECT_EQ(shown[0].appName, QStringLiteral("Tavrene"));
}

TEST_F(ReminderServiceTest, AlarmRemovedOnDiskIsNotShownMovedOneAtItsNewTime) {
    ASSERT_TRUE(desk.startServer());
    const std::int64_t removedAt = SecondsAhead(6);
    const std::int64_t movedFrom = SecondsAhead(6);
    desk.writeEvent(QStringLiteral("removed"), removedAt, kAtStart);
    desk.writeEvent(QStringLiteral("moved"), movedFrom, kAtStart);
    desk.startService();
    // The service has to know both alarms before they change, or the test would only show that it
    // reads the final files. Counted from the start, both are due at about 6 s, are rewritten at
    // about 1.5 s, and the moved one is then due at 12 s.
    QThread::msleep(1500);
    desk.writeEvent(QStringLiteral("removed"), removedAt, QString());
    const std::int64_t movedTo = movedFrom + 6;
    desk.writeEvent(QStringLiteral("moved"), movedTo, kAtStart);
    // Also fails if either alarm still fires at the old time, because the notification would be
    // seen before movedTo. The count at the end covers a removed alarm that comes later.
    expectShownAt(movedTo);
    QThread::msleep(kSettleMs);
    EXPECT_EQ(desk.closeAndList().size(), 1U);
}

TEST_F(ReminderServiceTest, SnoozeKeepsItForFiveMinutes) {
    ASSERT_TRUE(desk.startServer());
    const std::int64_t moment = SecondsAhead(3);
    desk.writeEvent(QStringLiteral("dentist"), moment, kAtStart);
    desk.startService();
    expectShownAt(moment);
    // Only the server's own signal counts: another client's is ignored.
    ASSERT_TRUE(desk.forgeAction(QStringLiteral("snooze")));
    QThread::msleep(2000);
    QFile early(desk.statePath());
    // A state file that does not exist yet passes as well, since the failed open ends the
    // condition.
    EXPECT_FALSE(early.open(QIODevice::ReadOnly) && early.readAll().contains("snoozed\t"));
    early.close();
    // Taken before the click and rounded down, which makes clicked + 300 the earliest possible end
    // of a five-minute snooze. The upper bound reads the clock again afterwards. The test checks
    // the saved time instead of waiting the five minutes.
    const std::int64_t clicked = NowMs() / 1000;
    ASSERT_TRUE(desk.pickAction(QStringLiteral("5 分後に再通知")));
    const std::int64_t deadline = NowMs() + kShownWithinMs;
    QByteArray state;
    // Opens the file anew in each round, so it sees the current content even if the service has
    // put a new file in its place.
    while (NowMs() < deadline && !state.contains("snoozed\t")) {
        QThread::msleep(100);
        QFile file(desk.statePath());
        state = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads the last line, whose fields are separated by tabs: the first is the kind of record and
    // the fifth the time the reminder is due, in seconds since 1970.
    const QList<QByteArray> fields = state.trimmed().split('\n').last().split('\t');
    ASSERT_EQ(fields.size(), 6) << state.toStdString();
    EXPECT_EQ(fields[0], "snoozed");
    EXPECT_GE(fields[4].toLongLong(), clicked + 300);
    EXPECT_LE(fields[4].toLongLong(), NowMs() / 1000 + 300);
}

// 「開く」 starts the window, which shows the event's month: the month it keeps in its settings.
TEST_F(ReminderServiceTest, OpenShowsTheEventsMonthInTheWindow) {
    ASSERT_TRUE(desk.startServer());
    const std::int64_t moment = SecondsAhead(3);
    // The event lies 40 days after its alarm, and -P40D leads back from it to moment. No month has
    // more than 31 days, so the event is never in the current month, and a window that merely
    // opened on today would not pass.
    const std::int64_t start = moment + 40 * 86400;
    desk.writeEvent(QStringLiteral("trip"), start, QStringLiteral("TRIGGER:-P40D\r\n"));
    desk.startService();
    expectShownAt(moment);
    ASSERT_TRUE(desk.pickAction(QStringLiteral("開く")));
    const QDate day = QDateTime::fromSecsSinceEpoch(start, Qt::UTC).date();
    // Expects the two keys on adjacent lines, such as Year=2027 and Month=1. The final line break
    // keeps Month=1 from matching Month=12.
    const QByteArray month = "Year=" + QByteArray::number(day.year()) +
                             "\nMonth=" + QByteArray::number(day.month()) + "\n";
    const std::int64_t deadline = NowMs() + 60'000;
    QByteArray settings;
    while (NowMs() < deadline && !settings.contains(month)) {
        QThread::msleep(200);
        QFile file(QFileInfo(desk.programPath()).dir().filePath(QStringLiteral("Tavrene.ini")));
        // Carriage returns are dropped so that either kind of line ending matches.
        settings = file.open(QIODevice::ReadOnly) ? file.readAll().replace('\r', "") : QByteArray();
    }
    EXPECT_TRUE(settings.contains(month)) << settings.toStdString();
    // The desk holds no process object for the window, so its destructor would not stop it. With
    // -x and -f the whole command line must equal the path, which spares the service, as that also
    // carries --reminders.
    QProcess::execute(QStringLiteral("pkill"), {QStringLiteral("-TERM"), QStringLiteral("-x"),
                                                QStringLiteral("-f"), desk.programPath()});
}

TEST_F(ReminderServiceTest, WithoutAServerOneLineAndShownWhenOneComes) {
    const std::int64_t moment = SecondsAhead(3);
    desk.writeEvent(QStringLiteral("dentist"), moment, kAtStart);
    QProcess& service = desk.startService();
    // Sleeps for what is left until the moment plus the settling time: with 2900 ms left, 5900 ms.
    // The alarm has then come due with no server to take it.
    QThread::msleep((moment * 1000 - NowMs()) + kSettleMs);
    ASSERT_EQ(service.state(), QProcess::Running);
    service.waitForReadyRead(kShownWithinMs);
    const QList<QByteArray> lines = service.readAllStandardError().trimmed().split('\n');
    // Exactly one line, so a service that repeats its complaint with each attempt fails.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("tavrene: ")) << lines[0].toStdString();
    QFile state(desk.statePath());
    EXPECT_FALSE(state.open(QIODevice::ReadOnly) && state.readAll().contains("shown"))
        << "kept for a server";
    // The service is not restarted or told anything; it has to notice the new server and deliver
    // the reminder it kept.
    ASSERT_TRUE(desk.startServer());
    std::int64_t seenAt = 0;
    EXPECT_TRUE(desk.waitDisplayed(NowMs() + kShownWithinMs, seenAt));
}

// The window saves its settings whole, as a new file renamed over the old one.
void SaveSettings(const QString& programPath, const QByteArray& text) {
    const QDir folder = QFileInfo(programPath).dir();
    QFile file(folder.filePath(QStringLiteral("Tavrene.ini.new")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
    file.close();
    // QFile::rename() does not replace an existing file, so the old one has to go first. For a
    // moment the service may find no settings file at all.
    QFile::remove(folder.filePath(QStringLiteral("Tavrene.ini")));
    ASSERT_TRUE(file.rename(folder.filePath(QStringLiteral("Tavrene.ini"))));
}

// Started with the session, the service shows what the window lists: a calendar added there
// is read at once, and one hidden there is no longer notified.
TEST_F(ReminderServiceTest, FollowsTheCalendarsTheWindowLists) {
    ASSERT_TRUE(desk.startServer());
    const std::int64_t first = SecondsAhead(8);
    desk.writeEvent(QStringLiteral("added"), first, kAtStart);
    desk.writeEvent(QStringLiteral("hidden"), first + 8, kAtStart);
    // No Tavrene.ini exists yet, so the service starts with no calendar listed and must pick up
    // the file when it appears.
    QProcess& service = desk.startService(true);
    QThread::msleep(1500);
    const QByteArray listed = "[Calendars]\nCount=1\nPath1=" + desk.calendarFolder().toUtf8();
    // Both events are in the one listed folder. The calendar is shown until the first alarm, 8 s
    // ahead, has come, and hidden before the second, due 8 s later.
    SaveSettings(desk.programPath(), listed + "\nShown1=1\n");
    expectShownAt(first);
    SaveSettings(desk.programPath(), listed + "\nShown1=0\n");
    // Waits past the second alarm, so that the count of one means it was suppressed and not merely
    // still to come.
    QThread::msleep((first + 8) * 1000 - NowMs() + kSettleMs);
    EXPECT_EQ(desk.closeAndList().size(), 1u) << "the hidden calendar's alarm was shown";
    EXPECT_EQ(desk.stopService(service), 0);
}

TEST_F(ReminderServiceTest, ASecondServiceLeavesTheFirst) {
    QProcess& first = desk.startService();
    // Gives the first service time to establish itself, so that it is the second one that finds
    // another running.
    QThread::msleep(1000);
    QProcess& second = desk.startService();
    ASSERT_TRUE(second.waitForFinished(30'000));
    // Finding another service is a normal end: exit code 0 and a line on standard output. The
    // first must still be running afterwards and stop cleanly on SIGTERM.
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardOutput(), "tavrene: the reminder service is already running\n");
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(desk.stopService(first), 0);
}

} // namespace
} // namespace tavrene::test
