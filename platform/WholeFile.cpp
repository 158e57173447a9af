#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrene {

namespace {

// The descriptor a path names by itself: "-" and "/dev/stdout" standard output, "/dev/stderr"
// standard error, "/dev/fd/N" and "/proc/self/fd/N" descriptor N. Such a path leads to a pipe or
// a terminal as often as to a file, and a file is the caller's to keep.
std::optional<int> NamedDescriptor(const QString& path) {
    if (path == QStringLiteral("-") || path == QStringLiteral("/dev/stdout")) {
        return 1;
    }
    if (path == QStringLiteral("/dev/stderr")) {
        return 2;
    }
    static const QRegularExpression numbered(QStringLiteral("^/(?:dev|proc/self)/fd/(\\d{1,9})$"));
    const QRegularExpressionMatch match = numbered.match(path);
    if (match.hasMatch()) {
        return match.captured(1).toInt();
    }
    return std::nullopt;
}

// The file a path finally names, through any chain of links, even when it does not exist yet:
// the link stays and its target is replaced, as a text editor saves.
QString FinalTarget(const QString& path) {
    QFileInfo entry(path);
    for (int depth = 0; depth < 40 && entry.isSymLink(); ++depth) {
        entry.setFile(entry.symLinkTarget());
    }
    return entry.isSymLink() ? path : entry.filePath();
}

// 0, or the errno of the first write that failed. A short write is followed by another, which
// then reports why the first stopped (a file size limit, a full disk).
int WriteAll(int fd, const QByteArray& data) {
    const char* next = data.constData();
    std::size_t left = static_cast<std::size_t>(data.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

int CloseChecked(int fd, int error) {
    if (::close(fd) != 0 && error == 0) {
        return errno == EINTR ? 0 : errno;
    }
    return error;
}

// Holds back the signals that end a command line run (Ctrl+C, kill, a closed terminal) while a
// scratch file has a name, so that the process never ends with it in place.
class TerminationSignalsHeld {
  public:
    TerminationSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            sigaddset(&held, signal);
        }
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~TerminationSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

QByteArray ScratchName(const QByteArray& target) {
    return target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
}

// Gives the complete unnamed file fd the name target: at once when target does not exist,
// else through a scratch name renamed over it.
int NameTheFile(int fd, const QByteArray& target) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const TerminationSignalsHeld held;
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) ==
        0) {
        return 0;
    }
    if (errno != EEXIST) {
        return errno;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray scratch = ScratchName(target);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, scratch.constData(),
                     AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            return errno;
        }
        if (std::rename(scratch.constData(), target.constData()) != 0) {
            const int error = errno;
            ::unlink(scratch.constData());
            return error;
        }
        return 0;
    }
    return EEXIST;
}

// The data in a new file that has no name until it is complete and on disk (O_TMPFILE), then
// put in the place of target. std::nullopt when the folder's file system cannot make such a
// file.
std::optional<int> ReplaceThroughUnnamedFile(const QByteArray& folder, const QByteArray& target,
                                             const QByteArray& data,
                                             std::optional<mode_t> keptMode) {
    if (::access("/proc/self/fd", X_OK) != 0) {
        return std::nullopt; // no way to name the file afterwards
    }
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
        if (errno == EOPNOTSUPP || errno == EISDIR) {
            return std::nullopt;
        }
        return errno;
    }
    if (keptMode) {
        ::fchmod(fd, *keptMode);
    }
    int error = WriteAll(fd, data);
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = NameTheFile(fd, target);
    }
    return CloseChecked(fd, error);
}

// The same through a named scratch file beside target, for file systems without unnamed files;
// the termination signals wait until it is gone or renamed.
int ReplaceThroughNamedFile(const QByteArray& target, const QByteArray& data,
                            std::optional<mode_t> keptMode) {
    const TerminationSignalsHeld held;
    QByteArray scratch;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        scratch = ScratchName(target);
        fd = ::open(scratch.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return errno;
        }
    }
    if (fd < 0) {
        return EEXIST;
    }
    if (keptMode) {
        ::fchmod(fd, *keptMode);
    }
    int error = WriteAll(fd, data);
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    error = CloseChecked(fd, error);
    if (error == 0 && std::rename(scratch.constData(), target.constData()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(scratch.constData());
    }
    return error;
}

// keptMode: the permissions of the file replaced, which the new one takes.
int ReplaceRegularFile(const QString& target, const QByteArray& data,
                       std::optional<mode_t> keptMode) {
    const QByteArray name = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    if (const std::optional<int> result = ReplaceThroughUnnamedFile(folder, name, data, keptMode)) {
        return *result;
    }
    return ReplaceThroughNamedFile(name, data, keptMode);
}

// A FIFO, a device or a socket: written as it is, as a shell's redirection writes it.
int WriteSpecialFile(const QString& target, const QByteArray& data) {
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    return CloseChecked(fd, WriteAll(fd, data));
}

int WriteTo(const QString& path, const QByteArray& data) {
    if (path.isEmpty()) {
        return ENOENT;
    }
    if (const std::optional<int> fd = NamedDescriptor(path)) {
        return WriteAll(*fd, data);
    }
    const QString target = FinalTarget(path);
    struct stat status {};
    if (::stat(QFile::encodeName(target).constData(), &status) != 0) {
        return ReplaceRegularFile(target, data, std::nullopt);
    }
    if (S_ISDIR(status.st_mode)) {
        return EISDIR;
    }
    if (!S_ISREG(status.st_mode)) {
        return WriteSpecialFile(target, data);
    }
    return ReplaceRegularFile(target, data, status.st_mode & 07777);
}

} // namespace

bool WriteWholeFile(const QString& path, const QByteArray& data, QString& error) {
    const int code = WriteTo(path, data);
    if (code != 0) {
        error = QString::fromLocal8Bit(std::strerror(code));
    }
    return code == 0;
}

} // namespace tavrene
