#include "reminders/AutostartEntry.h"

#include "platform/WholeFile.h"
#include "settings/SettingsLocation.h"

#include <QFile>
#include <QFileInfo>

namespace tavrene {

namespace {

// An argument of Exec: quoted, with the characters the rules reserve inside quotes escaped
// by a backslash; then the value's own escape of the backslash.
QString QuotedArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        }
        // A percent sign would be read as a field code.
        quoted += c == u'%' ? QStringLiteral("%%") : QString(c);
    }
    quoted += u'"';
    return quoted.replace(u'\\', QStringLiteral("\\\\"));
}

} // namespace

QString AutostartEntryPath(const QString& configFolder) {
    if (configFolder.isEmpty()) {
        return {};
    }
    return configFolder + QStringLiteral("/autostart/tavrene-reminders.desktop");
}

QByteArray AutostartEntryText(const QString& programPath) {
    // Line breaks cannot be written in a value at all: such a path is not started.
    QString program = programPath;
    program.replace(u'\n', u' ').replace(u'\r', u' ');
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tavrene reminders\n"
                          "Name[ja]=Tavrene 予定の通知\n"
                          "Comment=Shows the events' alarms as desktop notifications\n"
                          "Comment[ja]=予定の通知をデスクトップに表示する\n"
                          "Exec=%1 --reminders\n"
                          "Icon=tavrene\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(QuotedArgument(program))
        .toUtf8();
}

bool WriteAutostartEntry(const QString& path, const QString& programPath, QString& error) {
    if (path.isEmpty() || !PrepareSettingsFolder(path)) {
        error = QStringLiteral("cannot make the folder of %1").arg(path);
        return false;
    }
    return WriteWholeFile(path, AutostartEntryText(programPath), error);
}

bool RemoveAutostartEntry(const QString& path, QString& error) {
    QFile file(path);
    if (path.isEmpty() || (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())) {
        return true;
    }
    if (!file.remove()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace tavrene
