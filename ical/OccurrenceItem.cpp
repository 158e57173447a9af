/*
 * Finds the calendar item behind a shown occurrence by following its indexes: the calendar, the
 * series in it, then the file of that series. An index out of range gives nullopt. The result
 * names the event by its UID, and adds a time where one instance has to be told from the rest.
 */
#include "ical/OccurrenceItem.h"

#include "ical/EventStore.h"

#include <algorithm>

namespace tavrene {

namespace {

// The original start of an instance as an item names it: UTC for a zoned series (the item's
// own form is found from it), else the wall-clock time or the date as written.
ItemTime TimeOfKey(std::int64_t key, TimeKind kind) {
    const icaltimetype time = TimeOfWallSeconds(key, kind == TimeKind::Date);
    ItemTime out;
    out.year = time.year;
    out.month = time.month;
    out.day = time.day;
    out.date = kind == TimeKind::Date;
    if (!out.date) {
        out.hour = time.hour;
        out.minute = time.minute;
        out.second = time.second;
    }
    out.utc = kind == TimeKind::Zoned;
    return out;
}

bool IsOverride(const EventSeries& series, std::int64_t key) {
    return std::any_of(series.overrides.begin(), series.overrides.end(),
                       [key](const EventOverride& o) { return o.recurrenceKey == key; });
}

} // namespace

std::optional<OccurrenceItem> ItemOfOccurrence(const PageEvents& events,
                                               const Occurrence& occurrence) {
    if (events.calendars == nullptr || occurrence.calendar >= events.calendars->size()) {
        return std::nullopt;
    }
    const UserCalendar& calendar = (*events.calendars)[occurrence.calendar];
    if (!calendar.events || occurrence.series >= calendar.events->series.size()) {
        return std::nullopt;
    }
    const EventStore& store = *calendar.events;
    const EventSeries& series = store.series[occurrence.series];
    if (series.file >= store.files.size()) {
        return std::nullopt;
    }
    OccurrenceItem item;
    item.calendarPath = calendar.path;
    item.itemPath = store.files[series.file];
    item.target.uid = series.uid;
    item.spread = series.spread;
    // Overrides without a master do not count as recurring, even when there are several.
    item.recurring = series.hasMaster && (!series.rules.empty() || !series.rdates.empty());
    // A master that does not repeat can still have an override beside it, and then the time tells
    // the two apart. The form of that time comes from the master's kind, so without a master the
    // UID stands alone.
    if (item.recurring || (series.hasMaster && IsOverride(series, occurrence.instanceKey))) {
        item.target.occurrence = TimeOfKey(occurrence.instanceKey, series.master.kind);
    }
    return item;
}

} // namespace tavrene
