#pragma once
// Lets only one instance of the program run per user. The first instance holds a lock file in
// the user's runtime directory for as long as the guard lives and, once its window exists,
// listens on a WindowChannel under the same name, so that a later start can ask it to come
// forward. The lock is the kernel's lock on that file, so a process that dies lets go of it
// with no staleness to guess at; and no more than that is done before the window can show.
//
// Only a lock held by another process means that another instance runs. When the runtime
// directory cannot be used or the lock fails otherwise, the program runs unguarded: alone as far
// as it knows, without the channel.
//
// The guard may be made before the application object; keep it for the whole run:
//     SingleInstanceGuard guard(name);
//     if (guard.standing() == SingleInstanceGuard::Standing::AnotherRuns) {
//         SingleInstanceGuard::AskRunningInstanceToRaise(name); return -1; }
//     QApplication app(...); MainWindow window;
//     guard.listen(&window, [&window] { /* bring it forward */ });

#include "platform/RuntimeFolder.h"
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

    enum class Standing {
        First,       // this process holds the lock
        AnotherRuns, // another live process holds it
        Unguarded,   // no lock could be had for any other reason: see runtimeFolder()
    };
    Standing standing() const { return standing_; }
    // True only while this process holds the lock.
    bool isFirstInstance() const { return standing_ == Standing::First; }
    // The runtime folder and, when unguarded, what went wrong there.
    const RuntimeFolder& runtimeFolder() const { return folder_; }

    // First instance only (false otherwise, or when the channel cannot be opened): answers
    // raise requests with onRaise, requests for a day with onShowDay (with onRaise when it is
    // empty) and close requests by closing window, as long as window lives. Needs the
    // application object.
    bool listen(QWidget* window, std::function<void()> onRaise,
                std::function<void(QDate)> onShowDay = {});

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
    // Takes the lock on the file at path: the locked file's descriptor, or -1 with errno set
    // (EWOULDBLOCK when another process holds it).
    static int TakeLock(const QString& path);

    QString name_;
    QString lockPath_;
    int lockDescriptor_ = -1;
    QPointer<WindowChannel> channel_;
    RuntimeFolder folder_;
    Standing standing_ = Standing::Unguarded;
};

} // namespace tavrene
