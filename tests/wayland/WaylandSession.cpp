/*
 * Starts a headless compositor under its own D-Bus session and waits until its socket appears in a
 * temporary runtime folder. Any failure on the way is kept as a text in problem_, whose emptiness
 * is what marks the session as ready. Clients join through the environment built here, and the
 * destructor ends the whole process group before the folder is removed.
 */
#include "tests/wayland/WaylandSession.h"

#include "tests/faults/FaultTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <unistd.h>

namespace tavrene::wayland {

using faults::WaitUntil;

WaylandSession::WaylandSession() {
    const QString mutter = QStandardPaths::findExecutable(QStringLiteral("mutter"));
    const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    if (mutter.isEmpty() || dbus.isEmpty()) {
        problem_ = "mutter or dbus-run-session is not installed (scripts/setup installs both)";
        return;
    }
    // The XDG rules want the runtime folder to be accessible to its owner alone.
    if (!runtime_.isValid() ||
        !QFile::setPermissions(runtime_.path(),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        problem_ = "no private runtime folder";
        return;
    }
    // The process id keeps the display names of test programs running at the same time apart.
    display_ = QStringLiteral("tavrene-test-%1").arg(QCoreApplication::applicationPid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    // Inherited values would point the child processes at the desktop the tests were started from.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}) {
        environment.remove(QLatin1String(name));
    }
    compositor_.setProcessEnvironment(environment);
    compositor_.setProcessChannelMode(QProcess::MergedChannels);
    // As the channels are merged, error output lands in this file too, which is where the failure
    // text below is read from.
    compositor_.setStandardOutputFile(runtime_.filePath(QStringLiteral("mutter.log")));
    // A process group of its own, so that the bus and the compositor end together.
    compositor_.setChildProcessModifier([] { ::setsid(); });
    compositor_.start(dbus, {QStringLiteral("--"), mutter, QStringLiteral("--headless"),
                             QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                             QStringLiteral("--virtual-monitor"), QStringLiteral("1280x1024"),
                             QStringLiteral("--wayland-display"), display_});
    if (!compositor_.waitForStarted(10000)) {
        problem_ = "mutter did not start: " + compositor_.errorString().toStdString();
        return;
    }
    const QString socket = runtime_.filePath(display_);
    // The wait also stops when the process has ended, so an early crash is reported without
    // sitting out the full minute. The socket is checked once more because either condition may
    // have ended the wait.
    if (!WaitUntil(
            [&] {
                return QFileInfo::exists(socket) || compositor_.state() == QProcess::NotRunning;
            },
            60000) ||
        !QFileInfo::exists(socket)) {
        QFile log(runtime_.filePath(QStringLiteral("mutter.log")));
        log.open(QIODevice::ReadOnly);
        problem_ = "mutter did not open its Wayland socket:\n" + log.readAll().toStdString();
    }
}

// A constructor that gave up before starting the compositor leaves nothing to stop here. One that
// timed out waiting for the socket may have left it running, and it is ended here as well.
WaylandSession::~WaylandSession() {
    if (compositor_.state() != QProcess::NotRunning) {
        // Since setsid made the child a group leader, its process id is also the group's id, and
        // the negated value signals every process in the group. It is stored first because
        // QProcess forgets the id once the process has finished.
        const auto group = static_cast<pid_t>(compositor_.processId());
        ::kill(-group, SIGTERM);
        if (!compositor_.waitForFinished(10000)) {
            ::kill(-group, SIGKILL);
            compositor_.waitForFinished(10000);
        }
    }
}

QProcessEnvironment WaylandSession::clientEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY a client cannot end up on the X server of the surrounding session.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), display_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return environment;
}

} // namespace tavrene::wayland
