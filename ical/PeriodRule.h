#pragma once
// Rules expanded here a period at a time, as RFC 5545 builds them, because Debian 12's libical
// gets them wrong: YEARLY with BYWEEKNO (days of a neighbouring year's week, and a wrong
// instance when started mid-series) and WEEKLY with BYSETPOS (the positions ignored). Each
// period (a year, or a week from WKST) gives the set of its candidates, BYSETPOS picks from
// that whole set, and instances before DTSTART are then dropped.

#include <libical/ical.h>

#include <cstdint>
#include <vector>

namespace tavrene {

// Whether the rule is expanded by PeriodRule rather than libical's iterator.
bool IsPeriodRule(const icalrecurrencetype& rule);

class PeriodRule {
  public:
    // start: DTSTART as written (wall-clock); untilWall: UNTIL as wall-clock seconds in the
    // series's zone, INT64_MAX for none.
    PeriodRule(const icalrecurrencetype& rule, const icaltimetype& start, std::int64_t untilWall);

    // Instances from time on, with no walk through the periods before it.
    void setStart(const icaltimetype& time);

    // The next instance, with DTSTART's zone and is_date; a null time past UNTIL or the last
    // year the program reads.
    icaltimetype next();

  private:
    std::int64_t periodStartDay() const;
    void fillPeriod();
    void candidatesOfDay(std::int64_t day, std::vector<std::int64_t>& out) const;
    bool dayMatches(std::int64_t day) const;

    bool yearly_ = true;
    int interval_ = 1;
    int weekStart_ = 1; // 0 Sunday .. 6 Saturday
    std::vector<int> weekNumbers_, weekdays_, months_, monthDays_, yearDays_, setPositions_;
    std::vector<int> hours_, minutes_, seconds_;
    icaltimetype start_{};
    std::int64_t startWall_ = 0;
    std::int64_t untilWall_ = 0;
    std::int64_t floor_ = 0;  // no instance before this
    std::int64_t period_ = 0; // the year, or the first day of the week
    std::int64_t firstPeriod_ = 0;
    std::vector<std::int64_t> pending_; // the period's instances, ascending
    std::size_t next_ = 0;
};

} // namespace tavrene
