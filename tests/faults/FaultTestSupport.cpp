/*
 * Runs the real program as a child process in a temporary home, and lets tests wait for it, end it
 * and look at files. A test installs a copy, starts it, waits until it answers on its channel,
 * then asks it to close. Both sides must agree on XDG_RUNTIME_DIR, so the constructor sets it for
 * this process and start hands the same folder to the child.
 */
#include "tests/faults/FaultTestSupport.h"

#include "platform/WindowChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>

namespace tavrene::faults {

// The condition is tested before the deadline, so it gets one try even with a timeout of 0, and a
// success during the last pause still counts.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // processEvents returns once nothing is pending, so the sleep below is what keeps the loop
        // from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return true;
}

bool Finished(QProcess& process, int timeoutMs) {
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
}

bool ProcessRunning(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray line = stat.readAll();
    // The state letter stands two characters after the parenthesis that closes the program name.
    // The name may itself contain parentheses, so the last one counts: in "42 (a) b) Z" it is at
    // index 8, and index 10 holds Z, a zombie.
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

std::optional<QByteArray> ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // The flush brings out write errors that buffering would otherwise hide until the file closes.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

ProgramSandbox::ProgramSandbox() : previousRuntimeDir_(qgetenv("XDG_RUNTIME_DIR")) {
    if (!home_.isValid()) {
        return;
    }
    const QDir home(home_.path());
    appDir_ = home.filePath(QStringLiteral("app"));
    valid_ =
        home.mkpath(QStringLiteral("runtime")) && home.mkpath(QStringLiteral("app")) &&
        QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir()));
}

ProgramSandbox::~ProgramSandbox() {
    // Children must be gone before the members are destroyed, as home_ then deletes the folder
    // they run in.
    for (auto& process : processes_) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
    qputenv("XDG_RUNTIME_DIR", previousRuntimeDir_);
}

QString ProgramSandbox::settingsPath() const {
    return QDir(appDir_).filePath(QStringLiteral("Tavrene.ini"));
}

QString ProgramSandbox::runtimeDir() const {
    return QDir(home_.path()).filePath(QStringLiteral("runtime"));
}

bool ProgramSandbox::installProgram(const QString& folder) {
    program_ = QDir(folder.isEmpty() ? appDir_ : folder).filePath(QStringLiteral("tavrene"));
    // QFile::copy does not overwrite, so a second install into the same folder returns false.
    return QFile::copy(QStringLiteral(TAVRENE_PROGRAM), program_);
}

QProcess& ProgramSandbox::start(std::function<void()> childSetup) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    process->setProcessEnvironment(environment);
    // Sanitizer reports and Qt's warnings end up in the test's log.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    if (childSetup) {
        process->setChildProcessModifier(std::move(childSetup));
    }
    process->start(program_, {});
    // A growing vector moves its pointers but not the QProcess objects, so references returned
    // earlier stay valid until the sandbox ends.
    processes_.push_back(std::move(process));
    return *processes_.back();
}

bool ProgramSandbox::waitForInstance(int timeoutMs) const {
    return WaitUntil([] { return WindowChannel::exists(InstanceName(), 200); }, timeoutMs);
}

::testing::AssertionResult ProgramSandbox::closeInstance(QProcess& process) const {
    if (!WindowChannel::send(InstanceName(), WindowChannel::Request::Close, 10000)) {
        return ::testing::AssertionFailure() << "the instance did not take the close request";
    }
    return EndedCleanly(process);
}

::testing::AssertionResult EndedCleanly(QProcess& process) {
    if (!Finished(process)) {
        return ::testing::AssertionFailure() << "the instance did not end";
    }
    // The exit code means something only after a normal exit, so the status is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return ::testing::AssertionFailure()
               << "the instance ended with status " << process.exitStatus() << ", code "
               << process.exitCode();
    }
    return ::testing::AssertionSuccess();
}

} // namespace tavrene::faults
