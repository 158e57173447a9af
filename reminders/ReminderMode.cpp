#include "reminders/ReminderMode.h"

#include "platform/InstanceNames.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowChannel.h"
#include "reminders/PathWatch.h"
#include "reminders/ReminderService.h"
#include "reminders/ReminderStateFile.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>

#include <malloc.h>

namespace tavrene {

namespace {

std::vector<CalendarSource> SettingsCalendars(const QString& path) {
    AppSettings settings;
    LoadSettings(path, settings);
    ValidateSettings(settings);
    return settings.calendars;
}

} // namespace

int RunReminderService(const std::vector<CalendarSource>& sources, const QString& settingsPath,
                       bool japanese, bool answerStop) {
    // Fixed thresholds: the allocator would otherwise raise them after the first large block a
    // read frees, and then keep megabytes of a finished read for a service that idles for
    // hours. Large blocks come straight from the system and go straight back.
    ::mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 256 * 1024);
    TerminationSignals termination(nullptr);
    QObject::connect(&termination, &TerminationSignals::terminationRequested, qApp,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    // The options dialog turns the service off through this channel: only the user's own
    // processes reach it, and it answers nothing but the request to end.
    WindowChannel stopChannel(ReminderInstanceName(), nullptr);
    if (answerStop) {
        QObject::connect(&stopChannel, &WindowChannel::closeRequested, qApp,
                         &QCoreApplication::quit, Qt::QueuedConnection);
        stopChannel.listen();
    }
    ReminderService service(sources, ProgramReminderStatePath(), japanese, nullptr);
    if (!service.isValid()) {
        PrintServiceLine(japanese ? QStringLiteral("tavrene: タイマーを作れません")
                                  : QStringLiteral("tavrene: no timer from the system"));
        return 1;
    }
    if (!settingsPath.isEmpty()) {
        // Calendars added, removed, shown or hidden in the window reach the service at once.
        auto* settingsWatch = new PathWatch(settingsPath, &service);
        QObject::connect(settingsWatch, &PathWatch::changed, &service, [&service, settingsPath] {
            service.setSources(SettingsCalendars(settingsPath));
        });
    }
    return QCoreApplication::exec() == 0 ? 0 : 1;
}

} // namespace tavrene
