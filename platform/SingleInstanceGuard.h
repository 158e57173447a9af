#pragma once
// Lets only one instance of the program run per user. The first instance holds a lock file in
// the user's runtime directory for as long as the guard lives and, once its window exists,
// listens on a WindowChannel under the same name, so that a later start can ask it to come
// forward. The lock is the kernel's lock on that file, so a process that dies lets go of it
// with no staleness to guess at; and no more than that is done before the window can show.
//
// The guard may be made before the application object; keep it for the whole run:
//     SingleInstanceGuard guard(name);
//     if (!guard.isFirstInstance()) { SingleInstanceGuard::AskRunningInstanceToRaise(name);
//                                     return -1; }
//     QApplication app(...); MainWindow window;
//     guard.listen(&window, [&window] { /* bring it forward */ });

#include "platform/WindowChannel.h"

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace tavrene {

class SingleInstanceGuard {
  public:
    explicit SingleInstanceGuard(const QString& name);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // False when another live instance holds the lock, or when the lock could not be taken.
    bool isFirstInstance() const { return first_; }

    // First instance only (false otherwise, or when the channel cannot be opened): answers
    // raise requests with onRaise and close requests by closing window, as long as window
    // lives. Needs the application object.
    bool listen(QWidget* window, std::function<void()> onRaise);

    // The channel opened by listen(), a child of the window; null before.
    WindowChannel* channel() const { return channel_; }

    // Asks the running instance to come forward, handing it this process's activation token
    // (XDG_ACTIVATION_TOKEN, else DESKTOP_STARTUP_ID), which it puts into its own environment
    // just before onRaise runs; quietly does nothing when it does not answer (it may still be
    // starting). Works with or without an application object.
    static void AskRunningInstanceToRaise(const QString& name);

    // Where the lock file for name lives; empty when there is no runtime directory.
    static QString LockFilePath(const QString& name);

  private:
    // Takes the lock on the file at path; the locked file's descriptor, or -1.
    static int TakeLock(const QString& path);

    QString name_;
    QString lockPath_;
    int lockDescriptor_ = -1;
    QPointer<WindowChannel> channel_;
    bool first_ = false;
};

} // namespace tavrene
