#include "events/CalendarFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace tavrene {

namespace {

// A small file of the calendar's, written whole, unless it already has one.
bool WriteCalendarFile(const QString& path, const QByteArray& text, QString& error) {
    if (QFileInfo::exists(path)) {
        return true;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

QString CalendarsHome() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data)) {
        data = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(data + QStringLiteral("/calendars"));
}

QString CalendarNameProblem(const QString& name) {
    if (name.isEmpty()) {
        return QStringLiteral("名前を入力してください。");
    }
    if (name.contains(u'/') || name.contains(QChar(0))) {
        return QStringLiteral("名前に「/」は使えません。");
    }
    // ".", ".." and hidden folders, which calendar programs pass over.
    if (name.startsWith(u'.')) {
        return QStringLiteral("「.」で始まる名前は使えません。");
    }
    return {};
}

QString CreateCalendarFolder(const QString& path, const QString& name, const QString& color) {
    errno = 0;
    if (!QDir().mkpath(path)) {
        // mkpath ends at the mkdir that failed: its errno is the reason.
        return errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                          : QStringLiteral("フォルダを作成できませんでした。");
    }
    QString error;
    if (!WriteCalendarFile(path + QStringLiteral("/displayname"), name.toUtf8(), error) ||
        !WriteCalendarFile(path + QStringLiteral("/color"), color.toUtf8(), error)) {
        return error;
    }
    return {};
}

} // namespace tavrene
