/*
 * Builds a throwaway X desktop in a temporary folder and drives the program on it through outside
 * tools. The constructor brings up the X server and then the window manager, which needs the
 * display number the server reported; the outcome is left in problem_, so a caller checks
 * isReady() before using anything else. Every process started afterwards gets its variables from
 * environment(), which ties it to that display and folder. Window queries run a command-line tool
 * and parse its text, and the waiting methods repeat such queries through WaitUntil. Programs
 * started stay owned by the session and are ended with it.
 */
#include "tests/desktop/DesktopSession.h"

#include "platform/WindowChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <ostream>

namespace tavrene::desktop {

namespace {

const QString kInstanceName = QStringLiteral("Tavrene_349BAB03-11B3-4D22-9C75-B4EDB7DEA6E4");

// The value after "label:" in xwininfo's report, as a number.
std::optional<long> Field(const QString& report, const QString& label) {
    // The label is escaped so that it matches literally, and the first match in the report counts.
    const QRegularExpression pattern(QRegularExpression::escape(label) +
                                     QStringLiteral(":\\s*(-?(0x)?[0-9a-fA-F]+)"));
    const QRegularExpressionMatch match = pattern.match(report);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // Base 0 lets the prefix decide: "0x400003" is read as hexadecimal and "1000" as decimal.
    // Digits that don't fit their base, such as "12ab", clear ok and yield nothing.
    const long value = match.captured(1).toLong(&ok, 0);
    return ok ? std::optional<long>(value) : std::nullopt;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Asks politely first, so the process can clean up, and kills it only after five seconds. The call
// can therefore block for about ten seconds per process.
void EndProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

std::ostream& operator<<(std::ostream& out, const FrameGeometry& g) {
    // Gives for example "1000x950+200+150"; a negative position keeps its sign after the plus, as
    // in "+-5".
    return out << g.width << 'x' << g.height << '+' << g.x << '+' << g.y;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it is tried at least once even with a
    // timeout of 0, and once more after the last sleep. A slow condition is not interrupted and
    // can overrun the timeout.
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(50);
    }
    return true;
}

DesktopSession::DesktopSession(QSize screen) {
    if (!home_.isValid()) {
        problem_ = QStringLiteral("no temporary folder");
        return;
    }
    const QDir home(home_.path());
    appDir_ = home.filePath(QStringLiteral("app"));
    runtimeDir_ = home.filePath(QStringLiteral("runtime"));
    // The order matters: both folders must exist before the permissions are set and the program is
    // copied in. The runtime folder is restricted to its owner, as is expected of XDG_RUNTIME_DIR.
    if (!home.mkpath(QStringLiteral("app")) || !home.mkpath(QStringLiteral("runtime")) ||
        !QFile::setPermissions(runtimeDir_,
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
        !QFile::copy(QStringLiteral(TAVRENE_PROGRAM), QDir(appDir_).filePath("tavrene"))) {
        problem_ = QStringLiteral("the program could not be put in place");
        return;
    }
    // The instance channel of the program started here is found through this folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir_));
    // On a busy machine a start now and then does not come up in time; another one does.
    problem_.clear();
    // Messages of failed attempts pile up in problem_, which is cleared only on success. After
    // three failures it is non-empty and isReady() stays false.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (!startServer(screen)) {
            problem_ += QStringLiteral("Xvfb did not start: ") +
                        QString::fromLocal8Bit(ReadAll(home_.filePath(QStringLiteral("xvfb.log"))));
        } else if (!startWindowManager()) {
            problem_ +=
                QStringLiteral("openbox did not start on %1 (%2): ")
                    .arg(display_, windowManager_->state() == QProcess::NotRunning
                                       ? QStringLiteral("ended")
                                       : QStringLiteral("running")) +
                QString::fromLocal8Bit(ReadAll(home_.filePath(QStringLiteral("openbox.log"))));
        } else {
            if (attempt > 1) {
                qWarning("desktop session up at attempt %d after: %s", attempt,
                         qPrintable(problem_));
            }
            problem_.clear();
            return;
        }
        problem_ += u'\n';
        // The window manager goes before the server it is connected to. It is still null if no
        // attempt so far got past the server.
        for (QProcess* process : {windowManager_.get(), server_.get()}) {
            if (process != nullptr) {
                EndProcess(*process);
            }
        }
    }
}

DesktopSession::~DesktopSession() {
    // Clients end first, then the window manager, then the server, so that each still has its
    // display while it shuts down. The temporary folder outlives them all, because home_ is the
    // first member declared and so the last destroyed.
    for (auto& process : processes_) {
        EndProcess(*process);
    }
    if (windowManager_ != nullptr) {
        EndProcess(*windowManager_);
    }
    if (server_ != nullptr) {
        EndProcess(*server_);
    }
}

bool DesktopSession::killServer() {
    // False here means there was no running server left to kill.
    if (server_ == nullptr || server_->state() == QProcess::NotRunning) {
        return false;
    }
    server_->kill();
    return server_->waitForFinished(10000);
}

bool DesktopSession::startServer(QSize screen) {
    server_ = std::make_unique<QProcess>();
    server_->setStandardErrorFile(home_.filePath(QStringLiteral("xvfb.log")));
    // Xvfb picks a free display number itself and writes it out once it accepts connections.
    server_->start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_->waitForStarted(10000)) {
        return false;
    }
    QByteArray number;
    const bool announced = WaitUntil(
        [&] {
            // Waiting on the process itself lets output arrive without relying on the event loop.
            // The number may come in pieces, so it is collected until the newline shows it is
            // complete.
            server_->waitForReadyRead(100);
            number += server_->readAllStandardOutput();
            // A server that has died also ends the wait, instead of using up the 20 seconds; the
            // newline test below then tells the two cases apart.
            return number.contains('\n') || server_->state() == QProcess::NotRunning;
        },
        20000);
    if (!announced || !number.contains('\n')) {
        return false;
    }
    // Output "99\n" becomes ":99". From here on environment() hands this value to each new
    // process.
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

bool DesktopSession::startWindowManager() {
    windowManager_ = std::make_unique<QProcess>();
    windowManager_->setProcessEnvironment(environment());
    windowManager_->setStandardOutputFile(QProcess::nullDevice());
    windowManager_->setStandardErrorFile(home_.filePath(QStringLiteral("openbox.log")));
    windowManager_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!windowManager_->waitForStarted(10000)) {
        return false;
    }
    // Managing once it has announced itself on the root window.
    return WaitUntil(
        [this] {
            // The text decides, not just the exit status: xprop can succeed while reporting that
            // the property is absent.
            const auto check =
                run(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            return check && check->contains(QLatin1String("window id"));
        },
        20000);
}

QProcessEnvironment DesktopSession::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    // The tests' own environment asks for the offscreen platform; here it is the real one.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir_);
    environment.insert(QStringLiteral("HOME"), home_.path());
    // Set explicitly because an inherited value would take precedence over the HOME set above.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    // Keeps toolkits from picking a Wayland session of the surrounding desktop instead of this X
    // display.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

QString DesktopSession::settingsPath() const {
    return QDir(appDir_).filePath(QStringLiteral("Tavrene.ini"));
}

QProcess& DesktopSession::startProgram() {
    return startHelper(QDir(appDir_).filePath(QStringLiteral("tavrene")), {});
}

StartedWindow DesktopSession::startActiveWindow(const QString& title) {
    StartedWindow started;
    started.program = &startProgram();
    const unsigned long window = waitForWindow(title);
    // When this fails, program is still set but window stays 0.
    if (window == 0 || !WaitUntil([&] { return activeWindow() == window; })) {
        return started;
    }
    started.window = window;
    // A frame that never settles is reported as all zeros while window is still set, so a non-zero
    // window alone does not prove a usable frame.
    started.frame = settledFrameOf(window).value_or(FrameGeometry{});
    return started;
}

QProcess& DesktopSession::startHelper(const QString& tool, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(tool, arguments);
    processes_.push_back(std::move(process));
    // The reference stays valid as more processes are added, since the vector holds pointers.
    // Starting is not awaited, so a tool that could not be launched shows only in the process's
    // later state.
    return *processes_.back();
}

std::optional<QString> DesktopSession::run(const QString& tool,
                                           const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(tool, arguments);
    // A tool that cannot be started, takes over 20 seconds, crashes or exits non-zero gives
    // nothing. Success with no output gives an empty string, which still counts as a value.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

unsigned long DesktopSession::findWindow(const QString& title) const {
    const auto found =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
             QLatin1Char('^') + QRegularExpression::escape(title) + u'$'});
    if (!found) {
        return 0;
    }
    const QStringList ids = found->split(u'\n', Qt::SkipEmptyParts);
    // Two windows sharing the title give 0, just like none, so a caller never gets an arbitrary
    // one of them.
    return ids.size() == 1 ? ids.front().toULong() : 0;
}

unsigned long DesktopSession::waitForWindow(const QString& title, int timeoutMs) const {
    unsigned long window = 0;
    // The result can be ignored: on a timeout the last lookup has left window at 0.
    WaitUntil([&] { return (window = findWindow(title)) != 0; }, timeoutMs);
    return window;
}

std::optional<FrameGeometry> DesktopSession::frameOf(unsigned long window) const {
    // Up the window tree to the child of the root: the frame the window manager made.
    unsigned long frame = window;
    // With client 0x400003 inside 0x200010, itself a child of the root, the first pass moves to
    // 0x200010 and the second stops there. An unframed client stops on the first pass. The limit
    // keeps the walk finite.
    for (int depth = 0; depth < 8; ++depth) {
        const auto tree =
            run(QStringLiteral("xwininfo"),
                {QStringLiteral("-children"), QStringLiteral("-id"), QString::number(frame)});
        if (!tree) {
            return std::nullopt;
        }
        const auto root = Field(*tree, QStringLiteral("Root window id"));
        const auto parent = Field(*tree, QStringLiteral("Parent window id"));
        if (!root || !parent) {
            return std::nullopt;
        }
        if (*parent == *root) {
            break;
        }
        frame = static_cast<unsigned long>(*parent);
    }
    const auto info =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(frame)});
    if (!info) {
        return std::nullopt;
    }
    const auto x = Field(*info, QStringLiteral("Absolute upper-left X"));
    const auto y = Field(*info, QStringLiteral("Absolute upper-left Y"));
    const auto width = Field(*info, QStringLiteral("Width"));
    const auto height = Field(*info, QStringLiteral("Height"));
    if (!x || !y || !width || !height) {
        return std::nullopt;
    }
    return FrameGeometry{int(*x), int(*y), int(*width), int(*height)};
}

std::optional<FrameGeometry> DesktopSession::settledFrameOf(unsigned long window) const {
    std::optional<FrameGeometry> last;
    int same = 0;
    WaitUntil([&] {
        const auto now = frameOf(window);
        // Three repeats mean four equal readings in a row: A, B, B, B, B counts 0, 0, 1, 2, 3. A
        // failed reading resets the count, so two failures never pass for a settled frame.
        same = (now && now == last) ? same + 1 : 0;
        last = now;
        return same >= 3;
    });
    return same >= 3 ? last : std::nullopt;
}

bool DesktopSession::isMinimised(unsigned long window) const {
    const auto state = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                     QStringLiteral("WM_STATE")});
    // False also covers a failed query, for instance when the window no longer exists.
    return state && state->contains(QLatin1String("Iconic"));
}

unsigned long DesktopSession::activeWindow() const {
    const auto active = run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    return active ? active->trimmed().toULong() : 0;
}

unsigned long DesktopSession::topmostWindow() const {
    const auto stacking =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!stacking) {
        return 0;
    }
    // The list runs from bottom to top, so "window id # 0x1400003, 0x1600003" yields 0x1600003.
    // Without a '#' the section is empty and the result is 0.
    const QStringList ids = stacking->section(u'#', 1).split(u',', Qt::SkipEmptyParts);
    return ids.isEmpty() ? 0 : ids.back().trimmed().toULong(nullptr, 16);
}

bool DesktopSession::closeProgram(QProcess& program) {
    // The request is addressed by instance name, not by process, whereas the wait below is on the
    // given program; the two must belong together.
    if (!WindowChannel::send(kInstanceName, WindowChannel::Request::Close, 10000)) {
        return false;
    }
    // The state is checked first because waitForFinished returns false for a process that has
    // already ended.
    return (program.state() == QProcess::NotRunning || program.waitForFinished(20000)) &&
           program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

bool DesktopSession::screenshot(const QString& path) const {
    // The tool writes the file itself; the result only says whether it exited with 0.
    return run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path})
        .has_value();
}

} // namespace tavrene::desktop
