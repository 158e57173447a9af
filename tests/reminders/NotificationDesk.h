#pragma once
// A private desktop for the reminder service: Xvfb on a display it picks, a session bus of its
// own without activation (a notification server runs only when the test starts one), dunst as
// the notification server, and the real program's --reminders with its own home, runtime and
// state folders and a calendar folder the test writes.

#include <QJsonArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tavrene::test {

struct ShownNotification {
    QString summary;
    QString body;
    QString appName;
};

class NotificationDesk {
  public:
    NotificationDesk();
    ~NotificationDesk();
    NotificationDesk(const NotificationDesk&) = delete;
    NotificationDesk& operator=(const NotificationDesk&) = delete;

    // Empty when the desktop is up; else what failed.
    QString problem() const { return problem_; }

    bool startServer();
    // The service over the calendar folder; with fromSettings, over the calendars of its
    // settings file instead.
    QProcess& startService(bool fromSettings = false);
    // SIGTERM, and its exit code once it ended (-1 when it did not end normally).
    int stopService(QProcess& service);

    // An event of that UID starting at startUtc with an alarm of those lines (none when empty),
    // written whole into the calendar folder as a sync would.
    void writeEvent(const QString& uid, std::int64_t startUtc, const QString& alarm);
    void removeEvent(const QString& uid);

    // Notifications on the screen now; nullopt when dunst did not answer.
    std::optional<int> displayed() const;
    // Closes those on the screen and gives all dunst has shown, newest first.
    std::vector<ShownNotification> closeAndList() const;
    // Waits until a notification is on the screen: false when none came by deadlineMs (wall
    // clock, milliseconds since 1970). seenAtMs: an instant at which it was on the screen.
    bool waitDisplayed(std::int64_t deadlineMs, std::int64_t& seenAtMs) const;

    QString statePath() const;
    QString calendarFolder() const;
    // Picks the action of that label on the newest notification from dunst's menu of its
    // actions.
    bool pickAction(const QString& label) const;
    // Another client on the bus sends the server's ActionInvoked signal itself, for the
    // notification ids 1 to 10.
    bool forgeAction(const QString& key) const;
    // The program's copy the service runs from (with its Tavrene.ini beside it).
    QString programPath() const;

  private:
    QProcessEnvironment environment(bool withDisplay) const;
    std::optional<QString> run(const QString& tool, const QStringList& arguments) const;

    QTemporaryDir dir_;
    QString problem_;
    QString display_;
    QString busAddress_;
    std::unique_ptr<QProcess> xserver_;
    std::unique_ptr<QProcess> bus_;
    std::unique_ptr<QProcess> server_;
    std::vector<std::unique_ptr<QProcess>> services_;
};

std::int64_t NowMs();

} // namespace tavrene::test
