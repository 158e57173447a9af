#include "app/SettingsLocation.h"

#include "app/HelpLauncher.h"
#include "app/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavrene {

bool IsInstalledLayout(const QString& exeDir) {
    return QFileInfo(InstalledHelpFilePath(exeDir)).isFile();
}

QString UserSettingsFilePath(const QString& userConfigDir) {
    if (userConfigDir.isEmpty())
        return {};
    return QDir(userConfigDir).filePath(QStringLiteral("Tavrene/Tavrene.ini"));
}

SettingsLocation LocateSettings(const QString& exeDir, const QString& userConfigDir) {
    const QString beside = SettingsFilePath(exeDir);
    const QFileInfo besideInfo(beside);
    const bool installed = IsInstalledLayout(exeDir);
    if (!installed) {
        // isWritable asks the system for this user, so a read-only file or folder counts as
        // such even where the permission bits alone would say otherwise (root, ACLs, mounts).
        const bool portable =
            besideInfo.exists() ? besideInfo.isWritable() : QFileInfo(exeDir).isWritable();
        if (portable)
            return {beside, {}};
    }
    const QString user = UserSettingsFilePath(userConfigDir);
    if (user.isEmpty()) // no home to keep settings in: the old place, even if unwritable
        return {beside, {}};
    return {user, besideInfo.exists() ? beside : QString()};
}

SettingsLocation LocateProgramSettings() {
    return LocateSettings(QCoreApplication::applicationDirPath(),
                          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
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
