/*
 * Lists the occurrences of the user's calendars that fall on a run of days. Each series is
 * expanded over a window of time, its instances are converted to local wall-clock time, and those
 * that do not touch the days asked for are dropped. OccurrencesInDays does this for all calendars
 * and sorts the result; SeriesOccurrencesInDays does it for the later series of one calendar.
 * Calendars and series are identified by their positions in the given lists, so the results fit
 * only those lists.
 */
#include "ical/CalendarOccurrences.h"

#include "ical/EventStore.h"
#include "ical/RecurrenceExpander.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace tavrene {

namespace {

// More than any zone's distance from UTC.
constexpr std::int64_t kZoneMargin = 2 * kSecondsPerDay;

// On the page an all-day event ends before midnight; in the month it starts, an event without
// length at midnight counts.
Occurrence ShownOccurrence(const AxisInstance& instance, std::uint32_t calendar,
                           std::uint32_t series) {
    Occurrence occurrence;
    occurrence.allDay = instance.kind == TimeKind::Date;
    // Zoned instances are on the UTC axis and need converting; the other kinds already hold
    // wall-clock seconds and are taken as they are.
    if (instance.kind == TimeKind::Zoned) {
        occurrence.start = LocalWallOf(instance.start);
        occurrence.end = LocalWallOf(instance.end);
        // A DST change inside a short event cannot turn it around.
        occurrence.end = std::max(occurrence.end, occurrence.start);
    } else {
        occurrence.start = instance.start;
        occurrence.end = instance.end;
    }
    occurrence.calendar = calendar;
    occurrence.series = series;
    occurrence.instanceKey = instance.key;
    occurrence.summary = instance.texts->summary;
    occurrence.location = instance.texts->location;
    return occurrence;
}

// Both ranges include their last day. An event on days 3 to 5 touches the days 5 to 9, but not 6
// to 9.
bool TouchesDays(const Occurrence& occurrence, std::int64_t firstDay, std::int64_t lastDay) {
    return FirstDayOf(occurrence) <= lastDay && LastDayOf(occurrence) >= firstDay;
}

} // namespace

// Days are counted from 1 January 1970, which is day 0; 1 February 1970 is day 31.
std::int64_t DayOfDate(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days date =
        std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day);
    return date.time_since_epoch().count();
}

namespace {

// The upper ends are the midnight after the last day. With 86400 seconds a day, day 10 alone gives
// a wall window of 864000 to 950400 and a UTC window of 691200 to 1123200. The wide margin lets in
// instances of neighbouring days, so the exact test has to follow after the conversion.
AxisWindow WindowOfDays(std::int64_t firstDay, std::int64_t lastDay) {
    AxisWindow window;
    window.wallFrom = firstDay * kSecondsPerDay;
    window.wallTo = (lastDay + 1) * kSecondsPerDay;
    window.utcFrom = window.wallFrom - kZoneMargin;
    window.utcTo = window.wallTo + kZoneMargin;
    return window;
}

// The occurrences of one calendar's series from firstSeries on, appended to occurrences.
void AddSeriesOccurrences(const UserCalendar& calendar, std::uint32_t c, std::size_t firstSeries,
                          std::int64_t firstDay, std::int64_t lastDay,
                          const ExpansionLimits& limits, ExpansionReport* report,
                          std::vector<Occurrence>& occurrences) {
    // A calendar without events is skipped but keeps its position, so the numbers of the calendars
    // after it do not shift.
    if (!calendar.events) {
        return;
    }
    const AxisWindow window = WindowOfDays(firstDay, lastDay);
    const EventStore& store = *calendar.events;
    std::vector<AxisInstance> instances;
    for (std::size_t s = firstSeries; s < store.series.size(); ++s) {
        const EventSeries& series = store.series[s];
        // The buffer is shared by all series of the calendar; without clearing, the instances of
        // earlier series would be added again under this series's number.
        instances.clear();
        // True means that the expansion hit a limit. The instances found so far are still used;
        // the store notes the series, and the report, if there is one, names it.
        if (ExpandSeries(series, window, limits, instances)) {
            store.noteLimited(s);
            if (report != nullptr) {
                report->limitedEvents.push_back(LimitedEvent{c, series.master.summary});
            }
        }
        for (const AxisInstance& instance : instances) {
            // The number stored is the position in the whole store, not the distance from
            // firstSeries.
            Occurrence occurrence = ShownOccurrence(instance, c, static_cast<std::uint32_t>(s));
            if (TouchesDays(occurrence, firstDay, lastDay)) {
                occurrences.push_back(std::move(occurrence));
            }
        }
    }
}

} // namespace

std::vector<Occurrence> OccurrencesInDays(const std::vector<UserCalendar>& calendars,
                                          std::int64_t firstDay, std::int64_t lastDay,
                                          const ExpansionLimits& limits, ExpansionReport* report) {
    std::vector<Occurrence> occurrences;
    for (std::size_t c = 0; c < calendars.size(); ++c) {
        AddSeriesOccurrences(calendars[c], static_cast<std::uint32_t>(c), 0, firstDay, lastDay,
                             limits, report, occurrences);
    }
    // The series were added calendar by calendar, so only this sort brings them into the order of
    // display.
    std::sort(occurrences.begin(), occurrences.end(), ShownBefore);
    return occurrences;
}

std::vector<Occurrence> SeriesOccurrencesInDays(const std::vector<UserCalendar>& calendars,
                                                std::uint32_t calendar, std::size_t firstSeries,
                                                std::int64_t firstDay, std::int64_t lastDay,
                                                const ExpansionLimits& limits) {
    std::vector<Occurrence> occurrences;
    // A calendar number out of range gives an empty result. The occurrences come back in series
    // order, unsorted, so a caller that merges them has to sort. Limits reached are noted in the
    // store but not reported.
    if (calendar < calendars.size()) {
        AddSeriesOccurrences(calendars[calendar], calendar, firstSeries, firstDay, lastDay, limits,
                             nullptr, occurrences);
    }
    return occurrences;
}

} // namespace tavrene
