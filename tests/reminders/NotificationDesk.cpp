/*
 * Runs the reminder program against a real notification server, cut off from the user's own
 * session by a temporary folder, a virtual X display and a private bus. The constructor brings up
 * the display and the bus; startServer() and startService() then add processes that find each
 * other through the variables set by environment(). Tests feed the service by writing calendar
 * files and observe it through dunstctl, which run() calls on the same bus. Check problem() before
 * anything else, since a failed constructor leaves the later parts unset.
 */
#include "NotificationDesk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThread>

#include <csignal>

namespace tavrene::test {

namespace {

// A session bus with no service files: nothing is started on demand.
const char* const kBusConfig =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";

// Limit for each process start and tool call, and for a service to end. startServer() can use it
// twice: once for the process to start and once for its first answer.
constexpr int kStartMs = 30'000;

// Waits in slices of at most 200 ms, so a process that dies early ends the wait long before the
// deadline. Both callers take an empty result as a failed start.
QString ReadLine(QProcess& process, int timeoutMs) {
    process.waitForStarted(timeoutMs);
    const std::int64_t deadline = NowMs() + timeoutMs;
    while (!process.canReadLine() && NowMs() < deadline && process.state() == QProcess::Running) {
        process.waitForReadyRead(200);
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

// Accepts null because a constructor that gave up early, or a test that started no server, leaves
// pointers unset. A process that ignores SIGTERM for five seconds is killed, and the second wait
// collects it.
void Stop(QProcess* process) {
    if (process != nullptr && process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

} // namespace

// Wall clock, because the results are compared with event times, which are seconds since 1970.
// Callers multiply or divide by 1000 to convert.
std::int64_t NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// The order matters: the folders hold the program copy, the bus configuration and the bus socket,
// so they come first. The first failure sets problem_ and returns, skipping the remaining steps.
NotificationDesk::NotificationDesk() {
    for (const char* folder : {"home", "run", "state", "calendar", "app"}) {
        QDir(dir_.path()).mkdir(QString::fromLatin1(folder));
    }
    // The XDG rules ask for a runtime folder that its owner alone can access, mode 0700.
    QFile::setPermissions(dir_.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A copy of its own: a window it opens keeps its settings beside it.
    if (!QFile::copy(QStringLiteral(TAVRENE_PROGRAM), programPath())) {
        problem_ = QStringLiteral("cannot copy the program");
        return;
    }
    QFile config(dir_.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly)) {
        problem_ = QStringLiteral("cannot write the bus configuration");
        return;
    }
    // The folder replaces %1 in the listen address, which puts the bus socket inside the temporary
    // folder. The close that follows flushes the text before dbus-daemon reads it.
    config.write(QString::fromLatin1(kBusConfig).arg(dir_.path()).toUtf8());
    config.close();

    xserver_ = std::make_unique<QProcess>();
    // With -displayfd 1, Xvfb picks a free display and prints its number on standard output once
    // it is ready, so tests running side by side do not collide. A printed 99 becomes the display
    // ":99".
    xserver_->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp")});
    const QString number = ReadLine(*xserver_, kStartMs);
    if (number.isEmpty()) {
        problem_ = QStringLiteral("Xvfb did not start");
        return;
    }
    display_ = QStringLiteral(":") + number;

    bus_ = std::make_unique<QProcess>();
    // --nofork keeps the daemon a direct child, which Stop() can then end. The printed address is
    // what environment() hands to the other processes.
    bus_->start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                 QStringLiteral("--print-address=1")});
    busAddress_ = ReadLine(*bus_, kStartMs);
    if (busAddress_.isEmpty()) {
        problem_ = QStringLiteral("dbus-daemon did not start");
    }
}

// Stops the users before what they use: services, then dunst, then the bus and the display. dir_
// is the first member declared and so the last destroyed, which keeps the folder in place until
// the processes are gone.
NotificationDesk::~NotificationDesk() {
    for (auto& service : services_) {
        Stop(service.get());
    }
    Stop(server_.get());
    Stop(bus_.get());
    Stop(xserver_.get());
}

// Starts from the system's variables and replaces those that would lead outside the desk. With
// XDG_CONFIG_HOME removed, configuration is looked up under HOME, where startServer() puts
// dunstrc. TZ is fixed so that tests can compute the expected times in UTC, and LANGUAGE and
// LC_ALL are dropped because they would override LANG.
QProcessEnvironment NotificationDesk::environment(bool withDisplay) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        env.remove(QString::fromLatin1(name));
    }
    if (withDisplay) {
        env.insert(QStringLiteral("DISPLAY"), display_);
    }
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress_);
    env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir_.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.remove(QStringLiteral("LC_ALL"));
    return env;
}

bool NotificationDesk::startServer() {
    // dunst offers a notification's actions in a menu through a dmenu-like program: this one
    // picks the snooze.
    const QString picker = dir_.filePath(QStringLiteral("pick-snooze"));
    QFile script(picker);
    QDir().mkpath(dir_.filePath(QStringLiteral("home/.config/dunst")));
    QFile config(dir_.filePath(QStringLiteral("home/.config/dunst/dunstrc")));
    if (!script.open(QIODevice::WriteOnly) || !config.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The script filters dunst's menu from standard input with the pattern stored in the file
    // "wanted", and prints the first line containing it. pickAction() fills that file later, so
    // one script serves any label.
    script.write("#!/bin/sh\ngrep -m1 -F -f '" + QFile::encodeName(dir_.filePath("wanted")) +
                 "'\n");
    // Closed before dunst can run it, as Linux refuses to execute a file that is open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    config.write("[global]\ndmenu = " + QFile::encodeName(picker) + "\n");
    config.close();
    server_ = std::make_unique<QProcess>();
    server_->setProcessEnvironment(environment(true));
    server_->start(QStringLiteral("dunst"), {});
    if (!server_->waitForStarted(kStartMs)) {
        return false;
    }
    const std::int64_t deadline = NowMs() + kStartMs;
    while (NowMs() < deadline) {
        // Tests whether dunst answered, not how many it shows: a count of 0 is also success. A
        // started process alone would not prove that it is reachable on the bus.
        if (displayed()) {
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

// The reference stays valid when further services are added, since the vector holds pointers and
// the processes themselves do not move. Returning means that the process was started, not that it
// has read its calendars, so tests allow it some time.
QProcess& NotificationDesk::startService(bool fromSettings) {
    auto& service = services_.emplace_back(std::make_unique<QProcess>());
    service->setProcessEnvironment(environment(false));
    QStringList arguments = {QStringLiteral("--reminders")};
    if (!fromSettings) {
        arguments << QStringLiteral("--calendar") << calendarFolder();
    }
    service->start(programPath(), arguments);
    service->waitForStarted(kStartMs);
    return *service;
}

// Call it on a running service only: processId() is 0 otherwise, and kill() with 0 signals the
// caller's whole process group. A service that dies from the signal instead of handling it counts
// as a crash and gives -1.
int NotificationDesk::stopService(QProcess& service) {
    ::kill(static_cast<pid_t>(service.processId()), SIGTERM);
    if (!service.waitForFinished(kStartMs) || service.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return service.exitCode();
}

QString NotificationDesk::calendarFolder() const {
    return dir_.filePath(QStringLiteral("calendar"));
}

// Has to agree with the XDG_STATE_HOME set in environment().
QString NotificationDesk::statePath() const {
    return dir_.filePath(QStringLiteral("state/tavrene/reminders"));
}

// The UID is also the file name, so a second call with the same UID replaces the event; tests move
// an event or drop its alarm this way. The alarm text must end with a line break of its own,
// because END:VALARM is appended directly. A startUtc of 0 would give DTSTART:19700101T000000Z.
void NotificationDesk::writeEvent(const QString& uid, std::int64_t startUtc, const QString& alarm) {
    const QString start = QDateTime::fromSecsSinceEpoch(startUtc, Qt::UTC)
                              .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20270101T000000Z\r\n"
                                  "DTSTART:%2\r\nDURATION:PT1H\r\nSUMMARY:歯医者\r\n"
                                  "LOCATION:駅前歯科\r\n")
                       .arg(uid, start);
    if (!alarm.isEmpty()) {
        text += QStringLiteral("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n") + alarm +
                QStringLiteral("END:VALARM\r\n");
    }
    text += QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
    // QSaveFile writes to a temporary file and puts it in place at commit(), so the service cannot
    // read half an event.
    QSaveFile file(QDir(calendarFolder()).filePath(uid + QStringLiteral(".ics")));
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    file.commit();
}

void NotificationDesk::removeEvent(const QString& uid) {
    QFile::remove(QDir(calendarFolder()).filePath(uid + QStringLiteral(".ics")));
}

// A missing tool, a timeout, a crash and a non-zero exit all give nullopt, while success without
// output gives an empty string. Callers can thus tell silence from failure.
std::optional<QString> NotificationDesk::run(const QString& tool,
                                             const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(environment(true));
    process.start(tool, arguments);
    if (!process.waitForFinished(kStartMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<int> NotificationDesk::displayed() const {
    const auto count =
        run(QStringLiteral("dunstctl"), {QStringLiteral("count"), QStringLiteral("displayed")});
    bool ok = false;
    // Without an answer toInt() is not reached and ok stays false, so a failed call is not
    // mistaken for a count of 0.
    const int value = count ? count->trimmed().toInt(&ok) : 0;
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::vector<ShownNotification> NotificationDesk::closeAndList() const {
    // Comes before the history is read, because dunst's history holds notifications that have been
    // closed, not those still on the screen.
    run(QStringLiteral("dunstctl"), {QStringLiteral("close-all")});
    std::vector<ShownNotification> shown;
    const auto history = run(QStringLiteral("dunstctl"), {QStringLiteral("history")});
    if (!history) {
        return shown;
    }
    const QJsonArray all =
        QJsonDocument::fromJson(history->toUtf8()).object()[QStringLiteral("data")].toArray();
    // The entries sit in the first list inside "data", and each field is itself an object with its
    // text under "data". With no such list, at(0) gives an undefined value that converts to an
    // empty array, and the result is empty.
    for (const QJsonValue& item : all.at(0).toArray()) {
        const QJsonObject n = item.toObject();
        const auto field = [&n](const char* name) {
            return n[QString::fromLatin1(name)].toObject()[QStringLiteral("data")].toString();
        };
        shown.push_back(ShownNotification{field("summary"), field("body"), field("appname")});
    }
    return shown;
}

// Asks about every 100 ms and treats a missing answer as nothing shown yet. seenAtMs is left
// untouched when the wait fails.
bool NotificationDesk::waitDisplayed(std::int64_t deadlineMs, std::int64_t& seenAtMs) const {
    while (NowMs() < deadlineMs) {
        const std::optional<int> count = displayed();
        if (count && *count > 0) {
            seenAtMs = NowMs();
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

QString NotificationDesk::programPath() const {
    return dir_.filePath(QStringLiteral("app/tavrene"));
}

// The label must be in "wanted" before dunstctl opens the menu, since the script reads it then.
// True means that dunstctl succeeded; what the service does next has to be awaited separately.
bool NotificationDesk::pickAction(const QString& label) const {
    QFile wanted(dir_.filePath(QStringLiteral("wanted")));
    if (!wanted.open(QIODevice::WriteOnly)) {
        return false;
    }
    wanted.write(label.toUtf8() + '\n');
    wanted.close();
    return run(QStringLiteral("dunstctl"), {QStringLiteral("action"), QStringLiteral("0")})
        .has_value();
}

// Takes the action's key, such as "snooze", not the label seen in the menu. The range of ids
// spares the caller from finding out the real one, and the first failed send ends the loop.
bool NotificationDesk::forgeAction(const QString& key) const {
    for (int id = 1; id <= 10; ++id) {
        if (!run(QStringLiteral("dbus-send"),
                 {QStringLiteral("--session"), QStringLiteral("--type=signal"),
                  QStringLiteral("/org/freedesktop/Notifications"),
                  QStringLiteral("org.freedesktop.Notifications.ActionInvoked"),
                  QStringLiteral("uint32:%1").arg(id), QStringLiteral("string:") + key}))
            return false;
    }
    return true;
}

} // namespace tavrene::test
