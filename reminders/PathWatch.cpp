/*
 * Compares snapshots of a path to tell whether it changed. Folder and file notices both lead to
 * look(), which takes a new PathIdentity and emits changed() only when it differs from the last
 * one, so other files in the folder and repeated notices stay silent.
 */
#include "reminders/PathWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <sys/stat.h>

namespace tavrene {

namespace {

// Keeping the nanoseconds lets two writes within one second differ: 2 s and 5 ns give
// 2,000,000,005.
qint64 Nanoseconds(const struct timespec& time) {
    return static_cast<qint64>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

PathIdentity IdentityOf(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat own {};
    // lstat looks at a link itself, not its target. On failure the default identity stands for a
    // missing path, so two failed looks compare equal.
    if (::lstat(name.constData(), &own) != 0) {
        return {};
    }
    PathIdentity identity;
    identity.exists = true;
    identity.device = own.st_dev;
    identity.inode = own.st_ino;
    identity.modifiedNs = Nanoseconds(own.st_mtim);
    identity.size = own.st_size;
    if (S_ISLNK(own.st_mode)) {
        identity.target = QFileInfo(path).symLinkTarget();
        struct stat resolved {};
        // A link that leads nowhere keeps zeros in these fields, so a target that comes or goes
        // changes the identity.
        if (::stat(name.constData(), &resolved) == 0) {
            identity.finalInode = resolved.st_ino;
            identity.finalModifiedNs = Nanoseconds(resolved.st_mtim);
        }
    }
    return identity;
}

PathWatch::PathWatch(const QString& path, QObject* parent)
    : QObject(parent), path_(path), seen_(IdentityOf(path)),
      watcher_(new QFileSystemWatcher(this)) {
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir()) {
        watcher_->addPath(folder);
    }
    // Rewritten in place, the folder does not change; the file does.
    if (QFileInfo(path).isFile()) {
        watcher_->addPath(path);
    }
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &PathWatch::look);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &PathWatch::look);
}

void PathWatch::look() {
    const PathIdentity now = IdentityOf(path_);
    // A file replaced drops out of the watch: the new one is watched again.
    if (now.exists && QFileInfo(path_).isFile() && !watcher_->files().contains(path_)) {
        watcher_->addPath(path_);
    }
    if (now == seen_) {
        return;
    }
    // Stored before the signal, so a slot that leads back here does not report the same change
    // twice.
    seen_ = now;
    emit changed();
}

} // namespace tavrene
