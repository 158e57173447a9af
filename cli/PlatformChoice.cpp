/*
 * Reads the requested platform from the arguments and environment, collects the keys that plugin
 * files declare, and compares the two. The plugin path found by PlatformOnCommandLine is meant for
 * AvailablePlatforms, whose list PlatformAvailable then searches. Keys are lowercased on both
 * sides, so the comparison ignores case.
 */
#include "cli/PlatformChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

namespace tavrene {
namespace {

// The keys a plugin file declares, read from its metadata without loading it.
QStringList PluginKeys(const QString& file) {
    // A file without plugin metadata gives an empty object, and so no keys instead of an error.
    const QJsonObject data =
        QPluginLoader(file).metaData().value(QStringLiteral("MetaData")).toObject();
    QStringList keys;
    for (const QJsonValue& key : data.value(QStringLiteral("Keys")).toArray()) {
        if (!key.toString().isEmpty())
            keys << key.toString().toLower();
    }
    return keys;
}

// Other folders get "/platforms" appended, but pluginPath is taken as the platform folder itself.
QStringList PlatformFolders(const QString& pluginPath) {
    const QString platforms = QStringLiteral("/platforms");
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) + platforms};
    for (const QString& folder :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << folder + platforms;
    // Qt looks beside the program too.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!program.isEmpty())
        folders << QFileInfo(program).absolutePath() + platforms;
    if (!pluginPath.isEmpty())
        folders << pluginPath;
    return folders;
}

} // namespace

PlatformChoice PlatformOnCommandLine(const QStringList& arguments) {
    PlatformChoice choice;
    choice.pluginPath = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    // Starts after the program name and stops where no value can follow, so a trailing "-platform"
    // is ignored.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        QString argument = arguments[i];
        if (argument.startsWith(QStringLiteral("--")))
            argument.remove(0, 1);
        if (argument == QStringLiteral("-platform")) {
            choice.given = true;
            // Moving i past the value keeps it from being read as an option. Later uses overwrite
            // earlier ones.
            choice.names = arguments[++i];
        } else if (argument == QStringLiteral("-platformpluginpath")) {
            choice.pluginPath = arguments[++i];
        }
    }
    return choice;
}

QStringList AvailablePlatforms(const QString& pluginPath) {
    QStringList available;
    for (const QString& folder : PlatformFolders(pluginPath)) {
        const QDir dir(folder);
        // A folder that does not exist lists no files and adds nothing.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Readable, QDir::Name))
            available << PluginKeys(dir.filePath(name));
    }
    available.sort();
    available.removeDuplicates();
    return available;
}

// For "XCB:opt;wayland" the entries tried are "xcb" and then "wayland"; one match is enough. Empty
// names give false.
bool PlatformAvailable(const QString& names, const QStringList& available) {
    for (const QString& entry : names.split(u';', Qt::SkipEmptyParts)) {
        if (available.contains(entry.section(u':', 0, 0).toLower()))
            return true;
    }
    return false;
}

} // namespace tavrene
