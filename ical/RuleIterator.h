#pragma once
// Stepping through one rule's instances: libical's iterator, or PeriodRule for the rules libical
// gets wrong, and the conversions between a series's axis and its wall-clock times.

#include "ical/EventSeries.h"
#include "ical/PeriodRule.h"

#include <memory>

namespace tavrene {

// Seconds of one step of a FREQ=SECONDLY, MINUTELY or HOURLY rule; 0 for the others.
std::int64_t SubDailyUnit(icalrecurrencetype_frequency frequency);

// The wall-clock time of an axis value in the series's zone.
icaltimetype TimeOnAxis(std::int64_t axis, const EventInstance& master);

// A rule's instances in order, each on DTSTART's zone and kind.
class RuleIterator {
  public:
    RuleIterator(const icalrecurrencetype& rule, const EventInstance& master);

    bool valid() const { return own_ || libical_; }

    // Whether the instances from time on can be had without walking from DTSTART.
    bool setStart(const icaltimetype& time);

    // A null time after the last.
    icaltimetype next();

  private:
    struct IteratorDeleter {
        void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
    };

    const EventInstance& master_;
    bool keepsHour_, keepsMinute_, keepsSecond_;
    std::unique_ptr<icalrecur_iterator, IteratorDeleter> libical_;
    std::unique_ptr<PeriodRule> own_;
};

} // namespace tavrene
