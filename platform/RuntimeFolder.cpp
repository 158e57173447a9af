/*
 * Picks the runtime folder's path, makes the folder when it is missing, then checks its type,
 * owner and permissions in that order, recording the first thing that fails. UsableRuntimeFolder
 * reduces the result to a path or an empty string.
 */
#include "platform/RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrene {
namespace {

QString UserName() {
    // The buffer for getpwuid_r: a password entry's strings fit in far less.
    char buffer[4096];
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found null, hence both tests; the number then serves as
    // the name, as in "runtime-1000".
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
        return QFile::decodeName(found->pw_name);
    return QString::number(::geteuid());
}

QString RuntimeFolderPath() {
    const QString given = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(given))
        return given;
    return QDir::tempPath() + QStringLiteral("/runtime-") + UserName();
}

} // namespace

RuntimeFolder FindRuntimeFolder() {
    RuntimeFolder folder{RuntimeFolderPath()};
    const QByteArray path = QFile::encodeName(folder.path);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0) {
        // Only a missing folder is made; any other stat error is reported as it is. The second
        // stat fills status for the checks below.
        if (errno != ENOENT || ::mkdir(path.constData(), S_IRWXU) != 0 ||
            ::stat(path.constData(), &status) != 0) {
            folder.problem = RuntimeProblem::CannotCreate;
            folder.error = errno;
            return folder;
        }
    }
    if (!S_ISDIR(status.st_mode)) {
        folder.problem = RuntimeProblem::NotAFolder;
    } else if (status.st_uid != ::geteuid()) {
        folder.problem = RuntimeProblem::OtherOwner;
    } else if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 &&
               ::chmod(path.constData(), status.st_mode & ~(S_IRWXG | S_IRWXO)) != 0) {
        // Reached only when chmod fails: a mode of 0755 is cut to 0700, and success leaves problem
        // at None.
        folder.problem = RuntimeProblem::OpenToOthers;
        folder.error = errno;
    }
    return folder;
}

QString UsableRuntimeFolder() {
    const RuntimeFolder folder = FindRuntimeFolder();
    return folder.usable() ? folder.path : QString();
}

} // namespace tavrene
