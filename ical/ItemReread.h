#pragma once
// After the window wrote one item, that item alone read again: the calendar's other series stay
// as they are (shared zones, same indices), so that an edit shows at once without reading the
// whole calendar, and the months already expanded change only where that item's events were.

#include "ical/PageEvents.h"
#include "ical/UserCalendar.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrene {

struct RereadCalendar {
    UserCalendar calendar;
    // Indices of the series the item's old text gave, now emptied in place (they expand to
    // nothing), and the first index of the series its new text gave (appended).
    std::vector<std::uint32_t> replaced;
    std::uint32_t firstAdded = 0;
};

// calendar with the item at itemPath (a file of the calendar's folder) now holding text; empty
// text: the item is gone. Nothing when the item cannot be swapped in alone (its UIDs are also in
// another of the calendar's files, or its text is no calendar): the caller reads it all.
std::optional<RereadCalendar> CalendarWithItem(const UserCalendar& calendar,
                                               const std::string& itemPath, const std::string& text,
                                               const ReadOptions& options);

// A month's events with the calendar at index calendarIndex changed so: the occurrences of the
// replaced series dropped, those of the added ones expanded and put in their places.
PageEvents MonthWithItem(const PageEvents& month, std::shared_ptr<const ShownCalendars> calendars,
                         std::uint32_t calendarIndex, const RereadCalendar& change,
                         const ExpansionLimits& limits = {});

} // namespace tavrene
