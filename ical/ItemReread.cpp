/*
 * Swaps one item's series inside a calendar that is already read, and patches an expanded month to
 * match. CalendarWithItem builds a new store: the item's old series become empty placeholders, the
 * others are copied to the same positions and the newly read ones go at the end. MonthWithItem
 * then uses the recorded positions to drop old occurrences and to expand the appended series. Both
 * rest on positions that do not shift, because an occurrence names its series by calendar and
 * index.
 */
#include "ical/ItemReread.h"

#include "ical/EventStore.h"

#include <algorithm>
#include <unordered_set>

namespace tavrene {

namespace {

// Whether the item's events can be swapped alone: a calendar whose counts all came from its
// readable files, with no event spread over several files (a file's share of it is unknown).
bool SwappableAlone(const UserCalendar& calendar, const ReadOptions& options) {
    if (!calendar.events || calendar.unreadableFiles != 0 || calendar.skippedEvents != 0 ||
        options.alarmsFromUtc) {
        return false;
    }
    const std::vector<EventSeries>& series = calendar.events->series;
    return std::none_of(series.begin(), series.end(),
                        [](const EventSeries& s) { return s.spread; });
}

// Whether a UID of the new series is also one of another file's series: the full read would
// join them, which a swap cannot.
bool SharesUids(const EventStore& store, std::uint32_t file, const EventStore& added) {
    std::unordered_set<std::string_view> uids;
    for (const EventSeries& series : added.series) {
        if (!series.uid.empty()) {
            uids.insert(series.uid);
        }
    }
    // The item's own old series are passed over, since the swap replaces them. A series without a
    // UID cannot clash.
    return std::any_of(store.series.begin(), store.series.end(), [&](const EventSeries& s) {
        return s.file != file && !s.uid.empty() && uids.contains(s.uid);
    });
}

} // namespace

std::optional<RereadCalendar> CalendarWithItem(const UserCalendar& calendar,
                                               const std::string& itemPath, const std::string& text,
                                               const ReadOptions& options) {
    if (!SwappableAlone(calendar, options)) {
        return std::nullopt;
    }
    const EventStore& old = *calendar.events;
    const auto at = std::find(old.files.begin(), old.files.end(), itemPath);
    // For a path not yet listed this is files.size(), which is the index the path gets when it is
    // appended below.
    const auto file = static_cast<std::uint32_t>(at - old.files.begin());
    UserCalendar item;
    if (!text.empty()) {
        item = ReadUserCalendarText(text, itemPath, options);
        if (item.unreadableFiles != 0 || SharesUids(old, file, *item.events)) {
            return std::nullopt;
        }
    }
    auto store = std::make_shared<EventStore>();
    store->zones = old.zones;
    store->files = old.files;
    if (at == old.files.end()) {
        store->files.push_back(itemPath);
    }
    store->itemZones = old.itemZones;
    store->series.reserve(old.series.size() + (item.events ? item.events->series.size() : 0));
    RereadCalendar reread;
    for (std::size_t i = 0; i < old.series.size(); ++i) {
        // Erasing the series would shift the later ones and break the occurrences that refer to
        // them. With five series and the item's at 2, replaced is {2} and the new series start at
        // 5.
        if (old.series[i].file == file) {
            // Emptied in place: a master-less series without overrides gives nothing.
            EventSeries tombstone;
            // No file has this index, so a later swap of the same item does not take the
            // placeholder for one of its series.
            tombstone.file = UINT32_MAX;
            store->series.push_back(std::move(tombstone));
            reread.replaced.push_back(static_cast<std::uint32_t>(i));
        } else {
            store->series.push_back(old.series[i]);
        }
    }
    // The notes of series cut short stay with those that stay.
    for (const std::size_t index : old.limited()) {
        if (old.series[index].file != file) {
            store->noteLimited(index);
        }
    }
    reread.firstAdded = static_cast<std::uint32_t>(store->series.size());
    if (item.events) {
        store->itemZones.push_back(item.events->zones);
        for (const EventSeries& series : item.events->series) {
            store->series.push_back(series);
            // The item was read into a store of its own, so its file index has to be set to the
            // one in this store.
            store->series.back().file = file;
        }
    }
    reread.calendar = calendar;
    reread.calendar.eventCount = 0;
    for (const EventSeries& series : store->series) {
        reread.calendar.eventCount += CountedEvents(series);
    }
    // SwappableAlone let through a count of 0, so this is the item's own count. If it is not 0,
    // the next swap is refused.
    reread.calendar.skippedEvents += item.skippedEvents;
    reread.calendar.events = std::move(store);
    return reread;
}

PageEvents MonthWithItem(const PageEvents& month, std::shared_ptr<const ShownCalendars> calendars,
                         std::uint32_t calendarIndex, const RereadCalendar& change,
                         const ExpansionLimits& limits) {
    PageEvents events;
    events.firstDay = month.firstDay;
    events.lastDay = month.lastDay;
    std::vector<Occurrence> kept;
    kept.reserve(month.occurrences.size());
    for (const Occurrence& occurrence : month.occurrences) {
        // Series indices count within one calendar, so both parts must match. The binary search
        // needs replaced in ascending order, which CalendarWithItem's loop gives.
        const bool replaced =
            occurrence.calendar == calendarIndex &&
            std::binary_search(change.replaced.begin(), change.replaced.end(), occurrence.series);
        if (!replaced) {
            kept.push_back(occurrence);
        }
    }
    std::vector<Occurrence> added;
    if (calendars != nullptr) {
        added = SeriesOccurrencesInDays(*calendars, calendarIndex, change.firstAdded,
                                        month.firstDay, month.lastDay, limits);
    }
    // std::merge needs both ranges in ShownBefore order; the kept occurrences retain the month's
    // order, which must already be that one.
    std::sort(added.begin(), added.end(), ShownBefore);
    events.occurrences.reserve(kept.size() + added.size());
    std::merge(kept.begin(), kept.end(), added.begin(), added.end(),
               std::back_inserter(events.occurrences), ShownBefore);
    events.calendars = std::move(calendars);
    return events;
}

} // namespace tavrene
