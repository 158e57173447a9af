#pragma once
// 予定 > 新しい予定: the calendars the window may write a new event to, the default one made
// when there is none, and 「予定の作成」 opened for a day.

#include "events/TEventForm.h"
#include "settings/AppSettings.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrene {

struct CalendarsState;
class EventsService;

// The entries of the list events may be added to (IsWritableCalendar), in the list's order,
// named and coloured as the service read them.
std::vector<WritableCalendar> WritableCalendars(const std::vector<CalendarSource>& sources,
                                                const CalendarsState* state);

// $XDG_DATA_HOME/calendars/予定 (~/.local/share/calendars/予定), where vdirsyncer and khal
// keep calendars.
QString DefaultCalendarFolder();

// Makes folder a vdir calendar named 「予定」 (its displayname and color files, written whole,
// kept when it already has them) and shows it in sources; nothing, with the reason shown, when
// it cannot.
std::optional<WritableCalendar> CreateDefaultCalendar(QWidget* owner, const QString& folder,
                                                      std::vector<CalendarSource>& sources);

// The dialog for day; the path of the item it wrote, empty when it wrote none. A calendar it
// made is read at once; the new item is for the caller to show.
QString OpenNewEventForm(QWidget* owner, QDate day, QDateTime now,
                         std::vector<CalendarSource>& sources, EventsService& events);

} // namespace tavrene
