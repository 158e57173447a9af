/*
 * Locates, reads and writes the file that holds the reminder state, leaving the text format to
 * StateText and ParseStateText. An empty path stands for having no state folder: loading then
 * gives an empty state, and saving fails with a reason. Loading reports no error, so a missing,
 * unreadable or oversized file looks the same to the caller.
 */
#include "reminders/ReminderStateFile.h"

#include "platform/WholeFile.h"
#include "settings/SettingsLocation.h"

#include <QFile>

namespace tavrene {

namespace {

// Far above a day of alarms; a larger file is not ours.
constexpr qint64 kMaxStateBytes = 4 * 1024 * 1024;

} // namespace

QString ReminderStatePath(const QString& stateFolder) {
    if (stateFolder.isEmpty()) {
        return {};
    }
    return stateFolder + QStringLiteral("/tavrene/reminders");
}

QString ProgramReminderStatePath() {
    return ReminderStatePath(ProgramUserStateFolder());
}

ReminderState LoadReminderState(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxStateBytes) {
        return {};
    }
    // The limit is given again here, so the read stays bounded even if the file grows after the
    // size check.
    const QByteArray bytes = file.read(kMaxStateBytes);
    return ParseStateText(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool SaveReminderState(const QString& path, const ReminderState& state, QString& error) {
    if (path.isEmpty()) {
        error = QStringLiteral("no state folder");
        return false;
    }
    if (!PrepareSettingsFolder(path)) {
        error = QStringLiteral("cannot make the folder of %1").arg(path);
        return false;
    }
    const std::string text = StateText(state);
    return WriteWholeFile(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                          error);
}

} // namespace tavrene
