#include "ical/RuleIterator.h"

namespace tavrene {

namespace {

// UNTIL as wall-clock seconds in the series's zone; INT64_MAX without one.
std::int64_t UntilWall(const icalrecurrencetype& rule, const EventInstance& master) {
    if (icaltime_is_null_time(rule.until)) {
        return INT64_MAX;
    }
    if (master.kind != TimeKind::Zoned) {
        return WallSeconds(rule.until);
    }
    const icaltimezone* zone = rule.until.zone != nullptr ? rule.until.zone : master.start.zone;
    return WallSeconds(TimeOnAxis(ZonedSeconds(rule.until, zone), master));
}

// Whether a rule of days or longer keeps DTSTART's hour (minute, second): no BY part sets it.
bool KeepsTimeOfDay(const icalrecurrencetype& rule, const short* byPart) {
    return SubDailyUnit(rule.freq) == 0 && byPart[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

} // namespace

std::int64_t SubDailyUnit(icalrecurrencetype_frequency frequency) {
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE:
        return 1;
    case ICAL_MINUTELY_RECURRENCE:
        return 60;
    case ICAL_HOURLY_RECURRENCE:
        return 3600;
    default:
        return 0;
    }
}

icaltimetype TimeOnAxis(std::int64_t axis, const EventInstance& master) {
    if (master.kind != TimeKind::Zoned) {
        return TimeOfWallSeconds(axis, master.kind == TimeKind::Date);
    }
    icaltimetype time = icaltime_from_timet_with_zone(static_cast<time_t>(axis), 0,
                                                      const_cast<icaltimezone*>(master.start.zone));
    time.zone = master.start.zone;
    return time;
}

RuleIterator::RuleIterator(const icalrecurrencetype& rule, const EventInstance& master)
    : master_(master), keepsHour_(KeepsTimeOfDay(rule, rule.by_hour)),
      keepsMinute_(KeepsTimeOfDay(rule, rule.by_minute)),
      keepsSecond_(KeepsTimeOfDay(rule, rule.by_second)) {
    if (IsPeriodRule(rule)) {
        own_ = std::make_unique<PeriodRule>(rule, master.start, UntilWall(rule, master));
    } else {
        libical_.reset(icalrecur_iterator_new(rule, master.start));
    }
}

bool RuleIterator::setStart(const icaltimetype& time) {
    if (own_) {
        own_->setStart(time);
        return true;
    }
    return icalrecur_iterator_set_start(libical_.get(), time) != 0;
}

icaltimetype RuleIterator::next() {
    icaltimetype time = own_ ? own_->next() : icalrecur_iterator_next(libical_.get());
    if (icaltime_is_null_time(time)) {
        return time;
    }
    // libical moves an instance in a skipped hour to after the gap and keeps that time for the
    // next one; DTSTART's time of day is the rule's wherever no BY part sets it.
    if (keepsHour_) {
        time.hour = master_.start.hour;
    }
    if (keepsMinute_) {
        time.minute = master_.start.minute;
    }
    if (keepsSecond_) {
        time.second = master_.start.second;
    }
    time.zone = master_.start.zone;
    time.is_date = master_.start.is_date;
    return time;
}

} // namespace tavrene
