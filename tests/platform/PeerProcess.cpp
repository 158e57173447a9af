/*
 * Starts a helper program and waits on it with blocking, time-limited calls, so a test can read
 * its lines and exit code without running an event loop.
 */
#include "PeerProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace tavrene::test {

PeerProcess::PeerProcess(const QString& program, const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, arguments);
    process_.waitForStarted();
}

PeerProcess::~PeerProcess() {
    if (running()) {
        kill();
    }
}

QString PeerProcess::nextLine(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // A line that has arrived only in part stays buffered, and every wait draws on the one
    // deadline.
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() ||
            !process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            return {};
        }
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
}

int PeerProcess::waitForExit(int timeoutMs) {
    // waitForFinished() also returns false for a process that had already ended; running() tells
    // that apart from a timeout.
    if (!process_.waitForFinished(timeoutMs) && running()) {
        return -1000;
    }
    // A crash or a kill gives -1001, apart from the timeout's -1000.
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1001;
}

void PeerProcess::kill() {
    process_.kill();
    process_.waitForFinished();
}

bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

} // namespace tavrene::test
