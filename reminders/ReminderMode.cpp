#include "reminders/ReminderMode.h"

#include "platform/TerminationSignals.h"
#include "reminders/ReminderService.h"
#include "reminders/ReminderStateFile.h"

#include <QCoreApplication>

namespace tavrene {

int RunReminderService(const std::vector<CalendarSource>& sources, bool japanese) {
    TerminationSignals termination(nullptr);
    QObject::connect(&termination, &TerminationSignals::terminationRequested, qApp,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    ReminderService service(sources, ProgramReminderStatePath(), japanese, nullptr);
    if (!service.isValid()) {
        PrintServiceLine(japanese ? QStringLiteral("tavrene: タイマーを作れません")
                                  : QStringLiteral("tavrene: no timer from the system"));
        return 1;
    }
    return QCoreApplication::exec() == 0 ? 0 : 1;
}

} // namespace tavrene
