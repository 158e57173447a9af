#include "settings/SettingsLocation.h"

#include "platform/InstallLayout.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrene {

bool IsInstalledLayout(const QString& exeDir) {
    return QFileInfo(InstalledHelpFilePath(exeDir)).isFile();
}

QString UserSettingsFilePath(const QString& userConfigDir) {
    if (userConfigDir.isEmpty())
        return {};
    return QDir(userConfigDir).filePath(QStringLiteral("Tavrene/Tavrene.ini"));
}

bool SaveCanSucceedAt(const QString& path) {
    // A link is written through: what counts is the file it leads to and that file's folder.
    // A link that leads nowhere is set aside and replaced at the save, in its own folder.
    const QFileInfo link(path);
    const QFileInfo file(link.isSymLink() && link.exists() ? link.canonicalFilePath() : path);
    // isWritable asks the system for this user, so a read-only file or folder counts as such
    // even where the permission bits alone would say otherwise (root, ACLs, mounts).
    // Anything else in the file's place (a folder, a link to nowhere) is set aside by the save.
    if (file.isFile() && !file.isWritable())
        return false;
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir() || !folder.isWritable() || !folder.isExecutable())
        return false;
    // In a folder with the sticky bit (as /tmp) only the owner may replace a file.
    struct stat folderStatus {};
    if (file.exists() &&
        ::stat(QFile::encodeName(folder.absoluteFilePath()).constData(), &folderStatus) == 0 &&
        (folderStatus.st_mode & S_ISVTX) != 0 && ::geteuid() != 0 &&
        file.ownerId() != ::geteuid() && folderStatus.st_uid != ::geteuid())
        return false;
    return true;
}

namespace {

// An XDG base folder: the variable's value when it is an absolute path, else inHome in the home.
QString BaseFolder(const QString& variable, const QString& home, const QString& passwordHome,
                   const QString& inHome) {
    // The XDG base directory rules: a relative value is not a folder to use.
    if (QDir::isAbsolutePath(variable))
        return QDir::cleanPath(variable);
    const QString base = QDir::isAbsolutePath(home) ? home : passwordHome;
    if (!QDir::isAbsolutePath(base))
        return {};
    return QDir::cleanPath(base + QLatin1Char('/') + inHome);
}

QString PasswordHome() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return QFile::decodeName(entry->pw_dir);
    return {};
}

} // namespace

QString UserConfigFolder(const QString& xdgConfigHome, const QString& home,
                         const QString& passwordHome) {
    return BaseFolder(xdgConfigHome, home, passwordHome, QStringLiteral(".config"));
}

QString ProgramUserConfigFolder() {
    return UserConfigFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME"),
                            PasswordHome());
}

QString ProgramUserStateFolder() {
    return BaseFolder(qEnvironmentVariable("XDG_STATE_HOME"), qEnvironmentVariable("HOME"),
                      PasswordHome(), QStringLiteral(".local/state"));
}

SettingsLocation LocateSettings(const QString& exeDir, const QString& userConfigDir) {
    const QString beside = SettingsFilePath(exeDir);
    const QFileInfo besideInfo(beside);
    if (!IsInstalledLayout(exeDir) && SaveCanSucceedAt(beside))
        return {beside, {}};
    const QString user = UserSettingsFilePath(userConfigDir);
    if (user.isEmpty()) // no home to keep settings in: the old place, even if unwritable
        return {beside, {}};
    return {user, besideInfo.exists() ? beside : QString()};
}

SettingsLocation LocateProgramSettings() {
    return LocateSettings(QCoreApplication::applicationDirPath(), ProgramUserConfigFolder());
}

QString SettingsReadPath(const SettingsLocation& location) {
    const QFileInfo file(location.path);
    // A dangling link is a broken settings file, not a missing one.
    if (location.startingPath.isEmpty() || file.exists() || file.isSymLink())
        return location.path;
    return location.startingPath;
}

bool PrepareSettingsFolder(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    // Made one level at a time so that each new folder gets the user-only permissions that
    // configuration folders should have.
    if (!PrepareSettingsFolder(folder))
        return false;
    return QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
           QFileInfo(folder).isDir();
}

} // namespace tavrene
