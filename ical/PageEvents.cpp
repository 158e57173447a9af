#include "ical/PageEvents.h"

#include "calendar/DayNumber.h"

#include <algorithm>
#include <utility>

namespace tavrene {

PageEvents EventsOfMonth(std::shared_ptr<const ShownCalendars> calendars, int year, int month,
                         const ExpansionLimits& limits) {
    PageEvents events;
    events.firstDay = DayOfDate(year, month, 1);
    events.lastDay = events.firstDay + DaysInMonth(year, month) - 1;
    if (calendars != nullptr && !calendars->empty()) {
        events.occurrences = OccurrencesInDays(*calendars, events.firstDay, events.lastDay, limits);
    }
    events.calendars = std::move(calendars);
    return events;
}

std::vector<const Occurrence*> OccurrencesOnDay(const PageEvents& events, std::int64_t day) {
    std::vector<const Occurrence*> onDay;
    if (day < events.firstDay || day > events.lastDay) {
        return onDay;
    }
    for (const Occurrence& occurrence : events.occurrences) {
        if (FirstDayOf(occurrence) <= day && day <= LastDayOf(occurrence)) {
            onDay.push_back(&occurrence);
        }
    }
    // A timed event that began the evening before starts earlier than an all-day one of the
    // day, yet the day's list shows the all-day ones first.
    std::stable_partition(onDay.begin(), onDay.end(),
                          [](const Occurrence* occurrence) { return occurrence->allDay; });
    return onDay;
}

const UserCalendar& CalendarOf(const PageEvents& events, const Occurrence& occurrence) {
    return (*events.calendars)[occurrence.calendar];
}

} // namespace tavrene
