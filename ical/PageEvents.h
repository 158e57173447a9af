#pragma once
// The user's events a page shows: the occurrences touching the days of one month, and the
// calendars they came from (names and colours for the cells, the tip and the screen reader).
// Plain data, made once per month and kept; drawing reads it on the GUI thread.

#include "ical/CalendarOccurrences.h"
#include "ical/Occurrence.h"
#include "ical/UserCalendar.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tavrene {

// The calendars shown: those checked in the user's list, read. Occurrence::calendar indexes it.
using ShownCalendars = std::vector<UserCalendar>;

struct PageEvents {
    std::shared_ptr<const ShownCalendars> calendars; // null: no calendars
    std::int64_t firstDay = 0;                       // days since 1970-01-01, inclusive
    std::int64_t lastDay = -1;
    std::vector<Occurrence> occurrences; // touching firstDay..lastDay, ShownBefore order

    bool Empty() const { return occurrences.empty(); }
};

// The occurrences of the calendars touching the days of year/month. With no calendars the
// result is empty and costs nothing.
PageEvents EventsOfMonth(std::shared_ptr<const ShownCalendars> calendars, int year, int month,
                         const ExpansionLimits& limits = {});

// The occurrences touching one day, in the order a day's list shows them (all-day first, then
// by start); pointers into events.
std::vector<const Occurrence*> OccurrencesOnDay(const PageEvents& events, std::int64_t day);

// The calendar an occurrence came from.
const UserCalendar& CalendarOf(const PageEvents& events, const Occurrence& occurrence);

} // namespace tavrene
