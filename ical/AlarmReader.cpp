/*
 * Turns the VALARM parts of an event into plain EventAlarm records. ReadAlarms walks them in file
 * order, drops those whose action or trigger does not qualify, and fills the others in two steps:
 * ReadTrigger for the moment or offset, then ReadRepeat for further firings. SignedLength folds a
 * libical duration into signed days and seconds, for trigger offsets and repeat steps alike.
 */
#include "ical/AlarmReader.h"

#include <algorithm>
#include <cstdlib>

namespace tavrene {

namespace {

// More than any real event carries; a file with thousands costs nothing then.
constexpr std::size_t kMaxAlarmsPerEvent = 16;
// A larger REPEAT is cut down to this and the alarm is kept, unlike an offset out of range, which
// drops the alarm.
constexpr int kMaxRepeat = 100;
// An offset beyond a year is a mistake, not a reminder.
constexpr std::int64_t kMaxOffsetDays = 366;

bool IsShownAction(icalcomponent* valarm) {
    icalproperty* action = icalcomponent_get_first_property(valarm, ICAL_ACTION_PROPERTY);
    if (action == nullptr) {
        return false;
    }
    const icalproperty_action value = icalproperty_get_action(action);
    return value == ICAL_ACTION_DISPLAY || value == ICAL_ACTION_AUDIO;
}

// Without a RELATED parameter the offset counts from the event's start.
bool RelatesToEnd(icalproperty* trigger) {
    icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
    return related != nullptr && icalparameter_get_related(related) == ICAL_RELATED_END;
}

bool ReadTrigger(icalproperty* trigger, EventAlarm& alarm) {
    const icaltriggertype value = icalproperty_get_trigger(trigger);
    // libical's trigger type holds both a time and a duration; a null time means that the trigger
    // is relative and the duration applies.
    if (!icaltime_is_null_time(value.time)) {
        // Absolute triggers are UTC by definition; a TZID or floating one is read as UTC too.
        icaltimetype time = value.time;
        time.is_date = 0;
        alarm.absolute = true;
        alarm.absoluteUtc = static_cast<std::int64_t>(
            icaltime_as_timet_with_zone(time, icaltimezone_get_utc_timezone()));
        // The alarm is already filled in when the year is tested, so on false the caller has to
        // discard it.
        return time.year >= 1800 && time.year <= 2400;
    }
    if (icaldurationtype_is_bad_duration(value.duration)) {
        return false;
    }
    alarm.offset = SignedLength(value.duration);
    alarm.relatedEnd = RelatesToEnd(trigger);
    // Days and seconds carry the same sign, so their absolute values add up. The division drops a
    // part of a day: 366 days and 23 hours count as 366 and still pass.
    return std::abs(alarm.offset.days) + std::abs(alarm.offset.seconds) / 86400 <= kMaxOffsetDays;
}

// REPEAT counts only with a DURATION between the firings.
void ReadRepeat(icalcomponent* valarm, EventAlarm& alarm) {
    icalproperty* repeat = icalcomponent_get_first_property(valarm, ICAL_REPEAT_PROPERTY);
    icalproperty* duration = icalcomponent_get_first_property(valarm, ICAL_DURATION_PROPERTY);
    if (repeat == nullptr || duration == nullptr) {
        return;
    }
    const EventLength step = SignedLength(icalproperty_get_duration(duration));
    const std::int64_t seconds = step.days * 86400 + step.seconds;
    const int count = icalproperty_get_repeat(repeat);
    // A zero or negative step would put the repetitions on or before the first firing, so the
    // alarm then stays a single one. REPEAT:500 with a step of 5 minutes becomes 100 repetitions
    // 300 seconds apart.
    if (seconds > 0 && count > 0) {
        alarm.repeat = std::min(count, kMaxRepeat);
        alarm.repeatSeconds = std::min<std::int64_t>(seconds, kMaxOffsetDays * 86400);
    }
}

} // namespace

// The sign applies to both parts: -P1DT2H30M gives days -1 and seconds -9000.
EventLength SignedLength(const icaldurationtype& duration) {
    const std::int64_t sign = duration.is_neg ? -1 : 1;
    EventLength length;
    length.days = sign * (static_cast<std::int64_t>(duration.weeks) * 7 + duration.days);
    length.seconds = sign * (static_cast<std::int64_t>(duration.hours) * 3600 +
                             static_cast<std::int64_t>(duration.minutes) * 60 + duration.seconds);
    return length;
}

std::vector<EventAlarm> ReadAlarms(icalcomponent* vevent) {
    std::vector<EventAlarm> alarms;
    int ordinal = 0;
    // The ordinal advances for skipped alarms too, since continue still runs the loop's increment:
    // a DISPLAY after an EMAIL gets ordinal 1. The limit counts kept alarms, not those looked at.
    for (icalcompiter it = icalcomponent_begin_component(vevent, ICAL_VALARM_COMPONENT);
         icalcompiter_deref(&it) != nullptr && alarms.size() < kMaxAlarmsPerEvent;
         icalcompiter_next(&it), ++ordinal) {
        icalcomponent* valarm = icalcompiter_deref(&it);
        icalproperty* trigger = icalcomponent_get_first_property(valarm, ICAL_TRIGGER_PROPERTY);
        EventAlarm alarm;
        alarm.ordinal = ordinal;
        if (!IsShownAction(valarm) || trigger == nullptr || !ReadTrigger(trigger, alarm)) {
            continue;
        }
        ReadRepeat(valarm, alarm);
        alarms.push_back(alarm);
    }
    return alarms;
}

} // namespace tavrene
