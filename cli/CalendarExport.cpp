#include "cli/CalendarExport.h"

#include "ical/ICalendarWriter.h"
#include "platform/WholeFile.h"

#include <QDateTime>

namespace tavrene {

QString ProgramVersionLine() {
    return QStringLiteral("Tavrene " TAVRENE_VERSION_FULL);
}

QByteArray CalendarFileText(const ExportSelection& selection) {
    const CalendarHeader header =
        HeaderFor(selection, TAVRENE_VERSION_FULL, QDateTime::currentSecsSinceEpoch());
    const std::string text = WriteICalendar(CollectEvents(selection), header);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool ExportCalendarFile(const QString& path, const ExportSelection& selection, QString& error) {
    const QByteArray text = CalendarFileText(selection);
    if (text.isEmpty()) {
        error = QStringLiteral("libical could not build the calendar");
        return false;
    }
    return WriteWholeFile(path, text, error);
}

} // namespace tavrene
