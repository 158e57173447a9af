#pragma once
// What the fault tests share: a sandbox in which the real program runs as its own process
// (its own folder, so its own "Tavrene.ini", and a private runtime folder for its lock and its
// channel), waiting without blocking the event loop, and files read and written whole.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrene::faults {

inline QString InstanceName() {
    return QStringLiteral("Tavrene_349BAB03-11B3-4D22-9C75-B4EDB7DEA6E4");
}

// Polls done, handling events meanwhile, until it holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 60000);

// Whether process has ended, waiting up to timeoutMs for it (QProcess::waitForFinished alone
// says false for a process that ended before the call).
bool Finished(QProcess& process, int timeoutMs = 60000);

// Whether process, just asked to close, ends by itself with exit code 0.
::testing::AssertionResult EndedCleanly(QProcess& process);

// Whether a process of that id exists and has not ended (a zombie has ended).
bool ProcessRunning(qint64 pid);

// The whole file, or nothing when it cannot be read.
std::optional<QByteArray> ReadFile(const QString& path);
bool WriteFile(const QString& path, const QByteArray& bytes);

class ProgramSandbox {
  public:
    // A fresh home with "runtime" (user-only) and "app"; this process's XDG_RUNTIME_DIR points
    // into it until the sandbox ends, so that the channel and the lock are the program's.
    ProgramSandbox();
    ~ProgramSandbox();
    ProgramSandbox(const ProgramSandbox&) = delete;
    ProgramSandbox& operator=(const ProgramSandbox&) = delete;

    bool isValid() const { return valid_; }
    QString home() const { return home_.path(); }
    QString appDir() const { return appDir_; }
    QString settingsPath() const;
    QString runtimeDir() const;

    // Copies the program into folder (by default appDir()); later starts run that copy.
    bool installProgram(const QString& folder = {});

    // Starts the installed program; childSetup runs in the child between fork and exec.
    QProcess& start(std::function<void()> childSetup = {});
    // Until a running instance answers on its channel.
    bool waitForInstance(int timeoutMs = 60000) const;
    // Asks the running instance to close and waits for process to end with exit code 0.
    ::testing::AssertionResult closeInstance(QProcess& process) const;

  private:
    QTemporaryDir home_;
    QString appDir_;
    QString program_;
    QByteArray previousRuntimeDir_;
    std::vector<std::unique_ptr<QProcess>> processes_;
    bool valid_ = false;
};

} // namespace tavrene::faults
