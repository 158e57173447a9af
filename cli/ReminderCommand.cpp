/*
 * Starts the reminder service from the command line. It claims the per-user instance, checks that
 * the calendars given exist, reads the settings, and passes the calendars and the wanted settings
 * path on to RunReminderService, whose result becomes the exit code. The guard is a local object,
 * so it lives until the service has returned.
 */
#include "cli/ReminderCommand.h"

#include "cli/AgendaCommand.h"
#include "cli/CommandLineText.h"
#include "cli/StartupText.h"
#include "platform/InstanceNames.h"
#include "platform/SingleInstanceGuard.h"
#include "reminders/ReminderMode.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace tavrene {

int RunReminders(const CommandRequest& request, int argc, char** argv) {
    const bool japanese = UsesJapaneseMessages();
    // Taken before anything is read: a second service costs nothing.
    SingleInstanceGuard guard(ReminderInstanceName());
    if (guard.standing() == SingleInstanceGuard::Standing::AnotherRuns) {
        const QByteArray line =
            (japanese ? QStringLiteral("tavrene: 予定の通知はすでに動いています\n")
                      : QStringLiteral("tavrene: the reminder service is already running\n"))
                .toLocal8Bit();
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
        return kExitSuccess;
    }
    // Not fatal: the warning goes to standard error and the start goes on.
    if (guard.standing() == SingleInstanceGuard::Standing::Unguarded) {
        PrintErrorLine(UnguardedStartLine(guard.runtimeFolder(), japanese));
    }
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavrene"));
    // The first missing calendar ends the run, before the settings are read; later ones are not
    // reported.
    for (const QString& path : request.calendars) {
        if (!QFileInfo::exists(path)) {
            PrintErrorLine(CalendarMissingLine(path, japanese));
            return kExitWriteFailure;
        }
    }
    const QString settingsPath = SettingsReadPath(LocateProgramSettings());
    AppSettings settings;
    LoadSettings(settingsPath, settings);
    ValidateSettings(settings);
    // The service outlives the folder it was started in.
    QStringList given;
    for (const QString& path : request.calendars)
        given << QFileInfo(path).absoluteFilePath();
    // With calendars on the command line the service gets an empty settings path; otherwise it
    // gets the path the settings were read from.
    return RunReminderService(CommandCalendarSources(given, settings.calendars),
                              given.isEmpty() ? settingsPath : QString(), japanese,
                              guard.isFirstInstance());
}

} // namespace tavrene
