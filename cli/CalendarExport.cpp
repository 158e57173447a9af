#include "cli/CalendarExport.h"

#include "ical/ICalendarWriter.h"
#include "platform/WholeFile.h"

#include <QByteArray>
#include <QDateTime>

namespace tavrene {

QString ProgramVersionLine() {
    return QStringLiteral("Tavrene " TAVRENE_VERSION_FULL);
}

std::string CalendarFileText(const ExportSelection& selection) {
    const CalendarHeader header =
        HeaderFor(selection, TAVRENE_VERSION_FULL, QDateTime::currentSecsSinceEpoch());
    return WriteICalendar(CollectEvents(selection), header);
}

bool ExportCalendarFile(const QString& path, const ExportSelection& selection, QString& error) {
    const std::string text = CalendarFileText(selection);
    if (text.empty()) {
        error = QStringLiteral("libical could not build the calendar");
        return false;
    }
    // Written from where it is: a copy of the largest export would be 26 MB more to touch.
    return WriteWholeFile(
        path, QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), error);
}

} // namespace tavrene
