#pragma once
// A helper program run as a real process, talked to through its standard output.

#include <QProcess>
#include <QStringList>

#include <functional>

namespace tavrene::test {

class PeerProcess {
  public:
    PeerProcess(const QString& program, const QStringList& arguments);
    ~PeerProcess();

    // The next line it printed, without the line end; empty when none came in time.
    QString nextLine(int timeoutMs = 5000);
    // The exit code, or -1000 when it did not end in time.
    int waitForExit(int timeoutMs = 5000);
    void closeInput() { process_.closeWriteChannel(); }
    void kill();
    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 processId() const { return process_.processId(); }

  private:
    QProcess process_;
};

// Runs the event loop until done() holds or timeoutMs passes; returns done().
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000);

} // namespace tavrene::test
