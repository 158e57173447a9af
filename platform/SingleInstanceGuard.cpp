#include "platform/SingleInstanceGuard.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrene {

namespace {

// How long a second start waits for the first one to answer.
constexpr int RaiseTimeoutMs = 1000;

// What the desktop gave this process to bring a window forward with: a Wayland activation
// token, else an X11 startup notification id; empty without either.
QByteArray OwnActivationToken() {
    const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
    return wayland.isEmpty() ? qgetenv("DESKTOP_STARTUP_ID") : wayland;
}

// Puts a token from a later start where the window system support reads it when the window
// is next activated (Qt reads XDG_ACTIVATION_TOKEN on Wayland then, and clears it).
void HandOverActivationToken(const QByteArray& token) {
    if (token.isEmpty()) {
        return;
    }
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        qputenv("XDG_ACTIVATION_TOKEN", token);
    } else if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        qputenv("DESKTOP_STARTUP_ID", token);
    }
}

} // namespace

QString SingleInstanceGuard::LockFilePath(const QString& name) {
    const QString directory = UsableRuntimeFolder();
    if (directory.isEmpty()) {
        return {};
    }
    // A plain name is kept readable; anything else is hashed so that it cannot leave the folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,100}$"));
    const QString fileName =
        plain.match(name).hasMatch()
            ? name
            : QString::fromLatin1(
                  QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256)
                      .toHex()
                      .left(32));
    return directory + u'/' + fileName + QStringLiteral(".lock");
}

SingleInstanceGuard::SingleInstanceGuard(const QString& name)
    : name_(name), folder_(FindRuntimeFolder()) {
    if (!folder_.usable()) {
        return;
    }
    lockPath_ = LockFilePath(name);
    lockDescriptor_ = TakeLock(lockPath_);
    if (lockDescriptor_ >= 0) {
        standing_ = Standing::First;
    } else if (errno == EWOULDBLOCK) {
        standing_ = Standing::AnotherRuns;
    } else {
        folder_.problem = RuntimeProblem::LockFailed;
        folder_.error = errno;
    }
}

int SingleInstanceGuard::TakeLock(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    // The holder removes the file as it ends: a lock taken on a file that was removed meanwhile
    // is on nothing anybody else can see, so the name is opened again.
    constexpr int Attempts = 10;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const int descriptor =
            ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        if (descriptor < 0) {
            return -1;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            errno = error;
            return -1;
        }
        struct stat locked {};
        struct stat named {};
        if (::fstat(descriptor, &locked) == 0 && ::stat(file.constData(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            return descriptor;
        }
        ::close(descriptor);
    }
    // Taken from under it every time: another instance is coming and going there.
    errno = EWOULDBLOCK;
    return -1;
}

bool SingleInstanceGuard::listen(QWidget* window, std::function<void()> onRaise,
                                 std::function<void(QDate)> onShowDay) {
    if (standing_ != Standing::First || channel_ != nullptr) {
        return false;
    }
    channel_ = new WindowChannel(name_, window);
    QObject::connect(channel_, &WindowChannel::dayRequested, window,
                     [onShowDay, onRaise](QDate day) {
                         if (onShowDay) {
                             onShowDay(day);
                         } else {
                             onRaise();
                         }
                     });
    QObject::connect(channel_, &WindowChannel::raiseRequested, window,
                     [onRaise = std::move(onRaise)](const QByteArray& token) {
                         HandOverActivationToken(token);
                         onRaise();
                     });
    QObject::connect(channel_, &WindowChannel::closeRequested, window, &QWidget::close);
    return channel_->listen();
}

SingleInstanceGuard::~SingleInstanceGuard() {
    delete channel_.data();
    if (lockDescriptor_ >= 0) {
        // Removed while still locked, so that no later start can lock this file once it is gone.
        ::unlink(QFile::encodeName(lockPath_).constData());
        ::close(lockDescriptor_);
    }
}

void SingleInstanceGuard::AskRunningInstanceToRaise(const QString& name) {
    const QByteArray token = OwnActivationToken();
    if (QCoreApplication::instance() != nullptr) {
        WindowChannel::send(name, WindowChannel::Request::Raise, RaiseTimeoutMs, token);
        return;
    }
    // A second start has no application object yet; the socket wants a core one, no more.
    char programName[] = "tavrene";
    char* arguments[] = {programName, nullptr};
    int argumentCount = 1;
    const QCoreApplication application(argumentCount, arguments);
    WindowChannel::send(name, WindowChannel::Request::Raise, RaiseTimeoutMs, token);
}

} // namespace tavrene
