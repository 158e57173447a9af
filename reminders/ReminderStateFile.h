#pragma once
// The reminder state's file: "tavrene/reminders" in the user's state folder, read at start and
// written whole after each change.

#include "reminders/ReminderState.h"

#include <QString>

namespace tavrene {

// "tavrene/reminders" in stateFolder; empty when stateFolder is.
QString ReminderStatePath(const QString& stateFolder);

// ReminderStatePath of ProgramUserStateFolder().
QString ProgramReminderStatePath();

// The state in the file; empty when it is missing or cannot be read (then every alarm of the
// last day is due once more, the most that forgetting can cost).
ReminderState LoadReminderState(const QString& path);

// Writes the file whole, its folders made private where missing; false with the reason.
bool SaveReminderState(const QString& path, const ReminderState& state, QString& error);

} // namespace tavrene
