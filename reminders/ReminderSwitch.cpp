#include "reminders/ReminderSwitch.h"

#include "platform/InstanceNames.h"
#include "platform/WindowChannel.h"
#include "reminders/AutostartEntry.h"

#include <QFileInfo>
#include <QProcess>

namespace tavrene {

namespace {

// A service busy reading the calendars answers between two files.
constexpr int kStopTimeoutMs = 5000;

} // namespace

ReminderSwitch::ReminderSwitch(const QString& programPath, const QString& configFolder)
    : programPath_(programPath), entryPath_(AutostartEntryPath(configFolder)) {}

bool ReminderSwitch::isOn() const {
    return !entryPath_.isEmpty() && QFileInfo(entryPath_).isFile();
}

bool ReminderSwitch::turnOn(QString& error) const {
    if (!WriteAutostartEntry(entryPath_, programPath_, error)) {
        return false;
    }
    // Detached: the service outlives the window, as it will when the session starts it.
    if (!QProcess::startDetached(programPath_, {QStringLiteral("--reminders")})) {
        error = QStringLiteral("cannot start %1").arg(programPath_);
        return false;
    }
    return true;
}

bool ReminderSwitch::turnOff(QString& error) const {
    if (!RemoveAutostartEntry(entryPath_, error)) {
        return false;
    }
    // None may run: nothing answers then, which is what was asked for.
    WindowChannel::send(ReminderInstanceName(), WindowChannel::Request::Close, kStopTimeoutMs);
    return true;
}

} // namespace tavrene
