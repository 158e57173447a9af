#pragma once
// The names of the program's single-instance locks and channels in the runtime folder: the
// window's, which a reminder asks to open a day, and the reminder service's.

#include <QString>

namespace tavrene {

inline QString WindowInstanceName() {
    return QStringLiteral("Tavrene_349BAB03-11B3-4D22-9C75-B4EDB7DEA6E4");
}

inline QString ReminderInstanceName() {
    return QStringLiteral("Tavrene_Reminders_349BAB03-11B3-4D22-9C75-B4EDB7DEA6E4");
}

} // namespace tavrene
