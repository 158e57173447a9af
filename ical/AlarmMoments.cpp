/*
 * Lists the alarms that fire within a span of time, over all calendars given. For each series it
 * first measures how far alarms may lie from an instance's start, widens the expansion window by
 * that much, and expands the series into instances. A collector turns their relative alarms into
 * moments and drops those outside the span. Absolute alarms take a separate path, from the
 * instances as written, and the result is sorted at the end.
 */
#include "ical/AlarmMoments.h"

#include "ical/EventSeries.h"
#include "ical/EventStore.h"
#include "ical/RecurrenceExpander.h"

#include <algorithm>
#include <tuple>

namespace tavrene {

namespace {

// More than any zone's distance from UTC, and a DST change's hour on top of a nominal day.
constexpr std::int64_t kZoneMargin = 2 * kSecondsPerDay;

std::int64_t OffsetSeconds(const EventLength& offset) {
    return offset.days * kSecondsPerDay + offset.seconds;
}

// How far before and after an instance's start its alarms may fire.
struct AlarmReach {
    std::int64_t before = 0;
    std::int64_t after = 0;
    bool any = false;
};

void Widen(AlarmReach& reach, const EventInstance& instance) {
    const std::int64_t length = OffsetSeconds(instance.length);
    for (const EventAlarm& alarm : instance.alarms) {
        // Set for absolute alarms too, or a series with no other kind would be skipped before
        // AddAbsolute sees it.
        reach.any = true;
        if (alarm.absolute) {
            continue; // fired once, by the instance that carries it
        }
        // Measured from the start, so an alarm related to the end adds the length. 15 minutes
        // before the start gives first = -900 and before = 900, while after stays 0; at the end of
        // a one-hour event first = 3600, so after = 3600.
        const std::int64_t first = OffsetSeconds(alarm.offset) + (alarm.relatedEnd ? length : 0);
        reach.before = std::max(reach.before, -first);
        reach.after = std::max(reach.after, first + alarm.repeat * alarm.repeatSeconds);
    }
}

AlarmReach ReachOf(const EventSeries& series) {
    AlarmReach reach;
    Widen(reach, series.master);
    for (const EventOverride& instance : series.overrides) {
        Widen(reach, instance.instance);
    }
    return reach;
}

// An instance's start or end moved by a nominal number of days (the same clock time in its
// zone across a DST change) and then by exact seconds.
std::int64_t Shifted(std::int64_t axis, TimeKind kind, const icaltimezone* zone,
                     const EventLength& offset) {
    // Floating and all-day instances have wall-clock seconds on their axis, so whole days are
    // added before the conversion to UTC and the exact seconds after it.
    if (kind != TimeKind::Zoned) {
        return UtcOfLocalWall(axis + offset.days * kSecondsPerDay) + offset.seconds;
    }
    if (offset.days == 0) {
        return axis + offset.seconds;
    }
    auto* placed = const_cast<icaltimezone*>(zone);
    // Going through the zone's clock time keeps the hour: one day before 09:00 on the day clocks
    // go forward an hour is 09:00 the day before, only 23 hours earlier. Subtracting 86400 seconds
    // would give 08:00.
    icaltimetype time = icaltime_from_timet_with_zone(static_cast<time_t>(axis), 0, placed);
    icaltime_adjust(&time, static_cast<int>(offset.days), 0, 0, 0);
    return ZonedSeconds(time, zone) + offset.seconds;
}

class MomentCollector {
  public:
    MomentCollector(std::int64_t from, std::int64_t to, std::vector<AlarmMoment>& out)
        : from_(from), to_(to), out_(out) {}

    // The relative alarms of an expanded instance, or the absolute ones of an instance as
    // written.
    void add(const AxisInstance& instance, std::int64_t occurrence, const std::string& uid,
             std::uint32_t calendar, bool absolute) {
        const EventInstance& texts = *instance.texts;
        const icaltimezone* zone = texts.start.zone;
        for (const EventAlarm& alarm : texts.alarms) {
            if (alarm.absolute != absolute) {
                continue;
            }
            const std::int64_t first =
                alarm.absolute ? alarm.absoluteUtc
                               : Shifted(alarm.relatedEnd ? instance.end : instance.start,
                                         instance.kind, zone, alarm.offset);
            // The first firing is r = 0, so a repeat of 2 gives three moments.
            for (int r = 0; r <= alarm.repeat; ++r) {
                const std::int64_t utc = first + r * alarm.repeatSeconds;
                // The span excludes from_ and includes to_, so a caller that passes one call's end
                // as the next one's start gets no moment twice and misses none on the boundary.
                if (utc <= from_ || utc > to_) {
                    continue;
                }
                AlarmMoment moment;
                moment.utc = utc;
                moment.calendar = calendar;
                moment.uid = uid;
                moment.occurrence = occurrence;
                moment.alarm = alarm.ordinal;
                moment.repetition = r;
                moment.allDay = instance.kind == TimeKind::Date;
                moment.startUtc = instance.kind == TimeKind::Zoned ? instance.start
                                                                   : UtcOfLocalWall(instance.start);
                moment.startWall =
                    instance.kind == TimeKind::Zoned ? LocalWallOf(instance.start) : instance.start;
                moment.summary = texts.summary;
                moment.location = texts.location;
                out_.push_back(std::move(moment));
            }
        }
    }

  private:
    std::int64_t from_;
    std::int64_t to_;
    std::vector<AlarmMoment>& out_;
};

// The key an expanded instance goes by: an override's is the start it replaces.
std::int64_t OccurrenceKey(const EventSeries& series, const AxisInstance& instance) {
    for (const EventOverride& override : series.overrides) {
        // Compares addresses, not contents: the expanded instance points into the series, which
        // must therefore stay in place while the instances are in use.
        if (&override.instance == instance.texts) {
            return override.recurrenceKey;
        }
    }
    return instance.start;
}

// An absolute alarm fires once, for the instance that carries it: the master at its own start,
// an override at its own.
void AddAbsolute(const EventSeries& series, std::uint32_t calendar, MomentCollector& collector) {
    // No window is applied here, since an absolute alarm may lie far from its event's start; the
    // collector's own span test does the selecting.
    const auto add = [&](const EventInstance& instance, std::int64_t occurrence) {
        const std::int64_t start = InstanceKey(instance.start, instance);
        const std::int64_t end = AxisEnd(instance.start, instance.kind, instance.length, start);
        collector.add(AxisInstance{start, end, instance.kind, &instance, occurrence}, occurrence,
                      series.uid, calendar, true);
    };
    if (series.hasMaster && !series.cancelled) {
        add(series.master, InstanceKey(series.master.start, series.master));
    }
    if (series.cancelled) {
        return;
    }
    for (const EventOverride& override : series.overrides) {
        if (!override.cancelled) {
            add(override.instance, override.recurrenceKey);
        }
    }
}

} // namespace

std::vector<AlarmMoment> AlarmMomentsBetween(const std::vector<UserCalendar>& calendars,
                                             std::int64_t fromUtc, std::int64_t toUtc,
                                             const ExpansionLimits& limits) {
    std::vector<AlarmMoment> moments;
    MomentCollector collector(fromUtc, toUtc, moments);
    std::vector<AxisInstance> instances;
    for (std::size_t c = 0; c < calendars.size(); ++c) {
        if (!calendars[c].events) {
            continue;
        }
        // The position in the caller's list, with calendars that have no events counted too.
        const auto calendar = static_cast<std::uint32_t>(c);
        for (const EventSeries& series : calendars[c].events->series) {
            const AlarmReach reach = ReachOf(series);
            if (!reach.any) {
                continue;
            }
            AxisWindow window;
            // The reach is applied crosswise: alarms that fire late belong to earlier starts,
            // alarms that fire early to later ones. With an alarm 15 minutes ahead and a span
            // ending at 12:00, an event at 12:15 still counts, so utcTo moves 900 seconds later,
            // plus the margin.
            window.utcFrom = fromUtc - reach.after - kZoneMargin;
            window.utcTo = toUtc + reach.before + kZoneMargin;
            // Wall-clock bounds get the margin a second time, as wall time differs from UTC by the
            // local offset.
            window.wallFrom = window.utcFrom - kZoneMargin;
            window.wallTo = window.utcTo + kZoneMargin;
            instances.clear();
            ExpandSeries(series, window, limits, instances);
            for (const AxisInstance& instance : instances) {
                collector.add(instance, OccurrenceKey(series, instance), series.uid, calendar,
                              false);
            }
            AddAbsolute(series, calendar, collector);
        }
    }
    // Ties at the same second are broken by calendar, series, occurrence, alarm and repetition, so
    // the order does not depend on how the series were expanded.
    std::sort(moments.begin(), moments.end(), [](const AlarmMoment& a, const AlarmMoment& b) {
        return std::tie(a.utc, a.calendar, a.uid, a.occurrence, a.alarm, a.repetition) <
               std::tie(b.utc, b.calendar, b.uid, b.occurrence, b.alarm, b.repetition);
    });
    return moments;
}

} // namespace tavrene
