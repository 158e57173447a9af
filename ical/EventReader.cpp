/*
 * Turns a parsed VEVENT's properties into the plain values of a series. A time first goes through
 * PlaceTime, which settles its zone and kind, and then through IsReadableTime, before any
 * arithmetic is done with it. ReadRecurrence builds on series.master, its kind and zone included,
 * so ReadEventInstance must have filled that first. Only a missing or unreadable DTSTART refuses
 * the event; other unusable values are dropped or count as no length.
 */
#include "ical/EventReader.h"

#include "ical/AlarmReader.h"

#include <algorithm>

namespace tavrene {

namespace {

// Reaching a limit is no error: a ninth usable rule is left out and the event is still read.
constexpr std::size_t kMaxRulesPerEvent = 8;
constexpr std::size_t kMaxDatesPerEvent = 10000;

// The month is tested before its length is asked for. Second 60 passes as a leap second;
// WallSeconds carries it on, so 23:59:60 counts the same as 00:00:00 of the next day.
bool IsReadableTime(const icaltimetype& time) {
    return !icaltime_is_null_time(time) && time.year >= kFirstReadYear &&
           time.year <= kLastReadYear && time.month >= 1 && time.month <= 12 && time.day >= 1 &&
           time.day <= icaltime_days_in_month(time.month, time.year) && time.hour >= 0 &&
           time.hour < 24 && time.minute >= 0 && time.minute < 60 && time.second >= 0 &&
           time.second <= 60;
}

std::string TzidOf(icalproperty* property) {
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* tzid = parameter != nullptr ? icalparameter_get_tzid(parameter) : nullptr;
    return tzid != nullptr ? tzid : "";
}

// The time with its zone set, and how it is placed.
icaltimetype PlaceTime(icaltimetype time, icalproperty* property, const EventContext& context,
                       TimeKind& kind) {
    // The order decides: a date drops any zone, and a UTC time is done before its TZID is looked
    // at.
    if (time.is_date) {
        time.zone = nullptr;
        kind = TimeKind::Date;
        return time;
    }
    if (icaltime_is_utc(time)) {
        kind = TimeKind::Zoned;
        return time;
    }
    const std::string tzid = TzidOf(property);
    // floatingZone stands in only for a missing TZID. One that is written but cannot be resolved
    // leaves the time floating, to be read by its wall clock.
    icaltimezone* zone =
        tzid.empty() ? context.floatingZone
                     : context.zones->resolve(tzid, context.calendar, *context.windowsZones);
    time.zone = zone;
    kind = zone != nullptr ? TimeKind::Zoned : TimeKind::Floating;
    return time;
}

std::int64_t UtcOf(const icaltimetype& time) {
    return ZonedSeconds(time, time.zone);
}

// DTEND's distance from DTSTART: whole days for a date, seconds otherwise.
EventLength LengthToEnd(const EventInstance& instance, icaltimetype end, icalproperty* property,
                        const EventContext& context) {
    TimeKind kind = TimeKind::Floating;
    end = PlaceTime(end, property, context, kind);
    if (!IsReadableTime(end)) {
        return {};
    }
    EventLength length;
    // The end is exclusive, so 3 May to 5 May gives 2 days.
    if (instance.kind == TimeKind::Date) {
        length.days = (WallSeconds(end) - WallSeconds(instance.start)) / 86400;
    } else if (instance.kind == TimeKind::Zoned && kind != TimeKind::Floating) {
        // Instants are subtracted, not clock readings: 22:00 to 06:00 over a night that skips an
        // hour is 25200 seconds, not 28800.
        length.seconds = UtcOf(end) - UtcOf(instance.start);
    } else {
        // A floating side has no instant to compare, so both are taken as written.
        length.seconds = WallSeconds(end) - WallSeconds(instance.start);
    }
    // An end before the start becomes length zero, which ReadLength then makes one day for a date.
    length.days = std::max<std::int64_t>(length.days, 0);
    length.seconds = std::max<std::int64_t>(length.seconds, 0);
    return length;
}

EventLength LengthOfDuration(const icaldurationtype& duration, TimeKind kind) {
    if (duration.is_neg) {
        return {};
    }
    EventLength length;
    // Widened before multiplying, so that a huge count of weeks or hours cannot overflow 32 bits.
    length.days = static_cast<std::int64_t>(duration.weeks) * 7 + duration.days;
    length.seconds = static_cast<std::int64_t>(duration.hours) * 3600 +
                     static_cast<std::int64_t>(duration.minutes) * 60 + duration.seconds;
    // A date has no room for part of a day: P1DT36H becomes 1 + 129600 / 86400 = 2 days and the
    // other 12 hours are dropped.
    if (kind == TimeKind::Date) {
        length.days += length.seconds / 86400;
        length.seconds = 0;
    }
    // Nothing that needs more than a lifetime to end.
    length.days = std::min<std::int64_t>(length.days, 100 * 366);
    // The cap is 3,162,240,000 seconds, more than a 32-bit int holds, so the product starts from a
    // 64-bit 100. Days and seconds are capped each on its own.
    length.seconds = std::min<std::int64_t>(length.seconds, std::int64_t{100} * 366 * 86400);
    return length;
}

// Needs instance.start and instance.kind already set. DTEND wins over DURATION, even when it turns
// out unreadable: the length is then zero and DURATION is not tried.
EventLength ReadLength(icalcomponent* vevent, const EventInstance& instance,
                       const EventContext& context) {
    EventLength length;
    if (icalproperty* end = icalcomponent_get_first_property(vevent, ICAL_DTEND_PROPERTY)) {
        length = LengthToEnd(instance, icalproperty_get_dtend(end), end, context);
    } else if (icalproperty* duration =
                   icalcomponent_get_first_property(vevent, ICAL_DURATION_PROPERTY)) {
        length = LengthOfDuration(icalproperty_get_duration(duration), instance.kind);
    }
    // A date without an end is that one day.
    if (instance.kind == TimeKind::Date && length.days == 0) {
        length.days = 1;
    }
    return length;
}

// A std::string must not be built from a null pointer, which libical gives for an absent SUMMARY
// or LOCATION.
std::string TextOf(const char* text) {
    return text != nullptr ? text : "";
}

} // namespace

bool ReadEventInstance(icalcomponent* vevent, const EventContext& context,
                       EventInstance& instance) {
    icalproperty* start = icalcomponent_get_first_property(vevent, ICAL_DTSTART_PROPERTY);
    if (start == nullptr) {
        return false;
    }
    // Writes instance.kind as well, which ReadLength relies on below. On a false return start and
    // kind may already be overwritten.
    instance.start = PlaceTime(icalproperty_get_dtstart(start), start, context, instance.kind);
    if (!IsReadableTime(instance.start)) {
        return false;
    }
    instance.length = ReadLength(vevent, instance, context);
    instance.summary = TextOf(icalcomponent_get_summary(vevent));
    instance.location = TextOf(icalcomponent_get_location(vevent));
    instance.alarms = ReadAlarms(vevent);
    return true;
}

icaltimetype ReadRecurrenceId(icalcomponent* vevent, const EventContext& context) {
    icalproperty* id = icalcomponent_get_first_property(vevent, ICAL_RECURRENCEID_PROPERTY);
    if (id == nullptr) {
        return icaltime_null_time();
    }
    TimeKind kind = TimeKind::Floating;
    const icaltimetype time = PlaceTime(icalproperty_get_recurrenceid(id), id, context, kind);
    return IsReadableTime(time) ? time : icaltime_null_time();
}

void ReadRecurrence(icalcomponent* vevent, const EventContext& context, EventSeries& series) {
    for (icalproperty* p = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY);
         p != nullptr && series.rules.size() < kMaxRulesPerEvent;
         p = icalcomponent_get_next_property(vevent, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        // An interval of 0 would never move on from its first instance. Rules skipped here do not
        // count towards the limit.
        if (rule.freq != ICAL_NO_RECURRENCE && rule.interval >= 1) {
            series.rules.emplace_back(rule);
        }
    }
    for (icalproperty* p = icalcomponent_get_first_property(vevent, ICAL_RDATE_PROPERTY);
         p != nullptr && series.rdates.size() < kMaxDatesPerEvent;
         p = icalcomponent_get_next_property(vevent, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        // Copies the master so that its texts, alarms and length carry over; what follows replaces
        // the start and kind, and for a period the length.
        EventInstance date = series.master;
        // libical returns either a time or a period for an RDATE, and a null time marks the
        // period. A period in turn has an end or a duration.
        const bool period = icaltime_is_null_time(value.time);
        date.start = PlaceTime(period ? value.period.start : value.time, p, context, date.kind);
        if (!IsReadableTime(date.start)) {
            continue;
        }
        if (period && !icaltime_is_null_time(value.period.end)) {
            date.length = LengthToEnd(date, value.period.end, p, context);
        } else if (period) {
            date.length = LengthOfDuration(value.period.duration, date.kind);
        }
        series.rdates.push_back(std::move(date));
    }
    for (icalproperty* p = icalcomponent_get_first_property(vevent, ICAL_EXDATE_PROPERTY);
         p != nullptr && series.exdateKeys.size() < kMaxDatesPerEvent;
         p = icalcomponent_get_next_property(vevent, ICAL_EXDATE_PROPERTY)) {
        TimeKind kind = TimeKind::Floating;
        const icaltimetype time = PlaceTime(icalproperty_get_exdate(p), p, context, kind);
        if (!IsReadableTime(time)) {
            continue;
        }
        // Kept as a day number since 1970, so 2 January 1970 is 1. On an all-day series a date
        // names one instance and goes among the keys instead.
        if (kind == TimeKind::Date && series.master.kind != TimeKind::Date) {
            series.exdateDays.push_back(WallSeconds(time) / 86400);
        } else {
            // The key lies on the master's axis: an EXDATE in UTC and one in the series's zone
            // give the same key when they name the same instant.
            series.exdateKeys.push_back(InstanceKey(time, series.master));
        }
    }
    // Sorts the keys only; duplicates stay, and exdateDays keeps the order of the properties.
    std::sort(series.exdateKeys.begin(), series.exdateKeys.end());
}

} // namespace tavrene
