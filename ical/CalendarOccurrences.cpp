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

bool TouchesDays(const Occurrence& occurrence, std::int64_t firstDay, std::int64_t lastDay) {
    return FirstDayOf(occurrence) <= lastDay && LastDayOf(occurrence) >= firstDay;
}

} // namespace

std::int64_t DayOfDate(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days date =
        std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day);
    return date.time_since_epoch().count();
}

std::vector<Occurrence> OccurrencesInDays(const std::vector<UserCalendar>& calendars,
                                          std::int64_t firstDay, std::int64_t lastDay,
                                          const ExpansionLimits& limits, ExpansionReport* report) {
    AxisWindow window;
    window.wallFrom = firstDay * kSecondsPerDay;
    window.wallTo = (lastDay + 1) * kSecondsPerDay;
    window.utcFrom = window.wallFrom - kZoneMargin;
    window.utcTo = window.wallTo + kZoneMargin;
    std::vector<Occurrence> occurrences;
    std::vector<AxisInstance> instances;
    for (std::size_t c = 0; c < calendars.size(); ++c) {
        if (!calendars[c].events) {
            continue;
        }
        const EventStore& store = *calendars[c].events;
        for (std::size_t s = 0; s < store.series.size(); ++s) {
            const EventSeries& series = store.series[s];
            instances.clear();
            if (ExpandSeries(series, window, limits, instances)) {
                store.noteLimited(s);
                if (report != nullptr) {
                    report->limitedEvents.push_back(
                        LimitedEvent{static_cast<std::uint32_t>(c), series.master.summary});
                }
            }
            for (const AxisInstance& instance : instances) {
                Occurrence occurrence = ShownOccurrence(instance, static_cast<std::uint32_t>(c),
                                                        static_cast<std::uint32_t>(s));
                if (TouchesDays(occurrence, firstDay, lastDay)) {
                    occurrences.push_back(std::move(occurrence));
                }
            }
        }
    }
    std::sort(occurrences.begin(), occurrences.end(), ShownBefore);
    return occurrences;
}

} // namespace tavrene
