#pragma once
// Turning the reminder service on and off for the user: the autostart entry that starts it
// with each session, and the service of this session itself. The entry is the one record of
// the choice, so that the desktop's own autostart settings and the options dialog agree.

#include <QString>

namespace tavrene {

class ReminderSwitch {
  public:
    // programPath: the program the entry and the service run; configFolder: the user's
    // configuration folder ($XDG_CONFIG_HOME).
    ReminderSwitch(const QString& programPath, const QString& configFolder);

    // Whether the autostart entry is there.
    bool isOn() const;

    // Writes the entry and starts the service now (a service already running stays the one);
    // false with the reason when either fails. The entry stays when only the start failed: the
    // next session starts the service.
    bool turnOn(QString& error) const;

    // Removes the entry and asks a running service to end; false with the reason when the
    // entry could not be removed.
    bool turnOff(QString& error) const;

  private:
    QString programPath_;
    QString entryPath_;
};

} // namespace tavrene
