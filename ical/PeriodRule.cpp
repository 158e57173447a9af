/*
 * Expands YEARLY rules with BYWEEKNO and WEEKLY rules with BYSETPOS one year or one week at a
 * time. The constructor sorts the rule's BY lists, fixes the first period and fills it; setStart
 * jumps to a later period, and next hands out the pending instances, stepping on and refilling
 * when they run out. Within a period every day is tested against the BY lists, matching days are
 * combined with the times of day, positions are picked, and the bounds are applied last. Days are
 * counted from 1970-01-01 and instances are wall-clock seconds on that same count, so no time zone
 * enters the arithmetic.
 */
#include "ical/PeriodRule.h"

#include "ical/EventReader.h"
#include "ical/EventSeries.h"

#include <algorithm>
#include <chrono>
#include <climits>

namespace tavrene {

namespace {

using namespace std::chrono;

constexpr std::int64_t kDay = 86400;
// Candidates one period may hold: more than a real rule's year or week holds, so that BYHOUR,
// BYMINUTE and BYSECOND on every day of a year cannot take much memory.
constexpr std::size_t kMaxPeriodCandidates = 100'000;

// Copies up to the libical end marker, or the full array when it has none. The result is sorted
// because Contains does a binary search and candidatesOfDay relies on ascending times.
std::vector<int> ValuesOf(const short* values, std::size_t size) {
    std::vector<int> out;
    for (std::size_t i = 0; i < size && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        out.push_back(values[i]);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool Contains(const std::vector<int>& values, int value) {
    return std::binary_search(values.begin(), values.end(), value);
}

// A value counted from either end: 1 is the first of count, -1 the last.
bool MatchesEitherEnd(const std::vector<int>& values, int value, int count) {
    // In a month of 31 days, day 31 also matches 31 - 31 - 1 = -1 and day 30 matches -2.
    return Contains(values, value) || Contains(values, value - count - 1);
}

std::int64_t DayNumber(int y, unsigned m, unsigned d) {
    return sys_days{year{y} / m / d}.time_since_epoch().count();
}

year_month_day DateOf(std::int64_t day) {
    return year_month_day{sys_days{days{day}}};
}

// 0 Sunday .. 6 Saturday.
int WeekdayOf(std::int64_t day) {
    return static_cast<int>(weekday{sys_days{days{day}}}.c_encoding());
}

// The first day of week 1 of a year: the week from weekStart holding at least four of its days.
std::int64_t FirstWeekStart(int y, int weekStart) {
    const std::int64_t january1 = DayNumber(y, 1, 1);
    // Days from the start of the week to January 1. Up to 3 leaves at least four days in the new
    // year. With Monday weeks, 2020 began on a Wednesday, so into is 2 and week 1 starts on
    // December 30, 2019; 2021 began on a Friday, so into is 4 and week 1 starts on January 4.
    const int into = (WeekdayOf(january1) - weekStart + 7) % 7;
    return into <= 3 ? january1 - into : january1 + 7 - into;
}

// Rounds down where C++ division rounds towards zero: one second before 1970 is day -1, not day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

bool IsPeriodRule(const icalrecurrencetype& rule) {
    return (rule.freq == ICAL_YEARLY_RECURRENCE &&
            rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX) ||
           (rule.freq == ICAL_WEEKLY_RECURRENCE && rule.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX);
}

PeriodRule::PeriodRule(const icalrecurrencetype& rule, const icaltimetype& start,
                       std::int64_t untilWall)
    : yearly_(rule.freq == ICAL_YEARLY_RECURRENCE), interval_(std::max<int>(rule.interval, 1)),
      weekStart_(rule.week_start == ICAL_NO_WEEKDAY ? 1 : static_cast<int>(rule.week_start) - 1),
      weekNumbers_(ValuesOf(rule.by_week_no, std::size(rule.by_week_no))),
      months_(ValuesOf(rule.by_month, std::size(rule.by_month))),
      monthDays_(ValuesOf(rule.by_month_day, std::size(rule.by_month_day))),
      yearDays_(ValuesOf(rule.by_year_day, std::size(rule.by_year_day))),
      setPositions_(ValuesOf(rule.by_set_pos, std::size(rule.by_set_pos))),
      hours_(ValuesOf(rule.by_hour, std::size(rule.by_hour))),
      minutes_(ValuesOf(rule.by_minute, std::size(rule.by_minute))),
      seconds_(ValuesOf(rule.by_second, std::size(rule.by_second))), start_(start),
      startWall_(WallSeconds(start)), untilWall_(untilWall), floor_(startWall_) {
    for (std::size_t i = 0;
         i < std::size(rule.by_day) && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        weekdays_.push_back(static_cast<int>(icalrecurrencetype_day_day_of_week(rule.by_day[i])) -
                            1);
    }
    const std::int64_t startDay = FloorDiv(startWall_, kDay);
    // A week without BYDAY holds DTSTART's weekday.
    if (weekdays_.empty() && !yearly_) {
        weekdays_.push_back(WeekdayOf(startDay));
    }
    std::sort(weekdays_.begin(), weekdays_.end());
    const auto orStart = [](std::vector<int>& values, int value) {
        if (values.empty()) {
            values.push_back(value);
        }
    };
    // Time parts the rule leaves out come from DTSTART, so each list holds at least one value and
    // a timed day yields at least one candidate.
    orStart(hours_, start.hour);
    orStart(minutes_, start.minute);
    orStart(seconds_, start.second);
    // The anchor from which INTERVAL is counted. For weeks it is the week start on or before
    // DTSTART: with Monday weeks, a Sunday DTSTART goes back (0 - 1 + 7) % 7 = 6 days.
    firstPeriod_ = yearly_ ? start.year : startDay - (WeekdayOf(startDay) - weekStart_ + 7) % 7;
    period_ = firstPeriod_;
    fillPeriod();
}

void PeriodRule::setStart(const icaltimetype& time) {
    floor_ = std::max(startWall_, WallSeconds(time));
    const std::int64_t day = FloorDiv(floor_, kDay);
    const std::int64_t step = yearly_ ? interval_ : 7 * static_cast<std::int64_t>(interval_);
    const std::int64_t at = yearly_ ? static_cast<int>(DateOf(day).year()) : day;
    // Lands on a period the interval really visits, at or before the requested time. From 2020
    // with interval 3, a time in 2027 gives 2020 + 2 * 3 = 2026; floor_ then drops all of that
    // year and next moves on to 2029.
    period_ = firstPeriod_ + FloorDiv(at - firstPeriod_, step) * step;
    fillPeriod();
}

std::int64_t PeriodRule::periodStartDay() const {
    return yearly_ ? DayNumber(static_cast<int>(period_), 1, 1) : period_;
}

bool PeriodRule::dayMatches(std::int64_t day) const {
    const year_month_day date = DateOf(day);
    const int y = static_cast<int>(date.year());
    const auto m = static_cast<unsigned>(date.month());
    if (!months_.empty() && !Contains(months_, static_cast<int>(m))) {
        return false;
    }
    if (!weekdays_.empty() && !Contains(weekdays_, WeekdayOf(day))) {
        return false;
    }
    if (!monthDays_.empty()) {
        const auto length = static_cast<unsigned>((year{y} / date.month() / last).day());
        if (!MatchesEitherEnd(monthDays_, static_cast<int>(static_cast<unsigned>(date.day())),
                              static_cast<int>(length))) {
            return false;
        }
    }
    if (!yearDays_.empty()) {
        const std::int64_t january1 = DayNumber(y, 1, 1);
        const auto length = static_cast<int>(DayNumber(y + 1, 1, 1) - january1);
        if (!MatchesEitherEnd(yearDays_, static_cast<int>(day - january1 + 1), length)) {
            return false;
        }
    }
    if (!weekNumbers_.empty()) {
        // The week counts in the year it belongs to, which near New Year may be a neighbour.
        int weekYear = y;
        if (day < FirstWeekStart(y, weekStart_)) {
            --weekYear;
        } else if (day >= FirstWeekStart(y + 1, weekStart_)) {
            ++weekYear;
        }
        // January 1, 2021 with Monday weeks belongs to week year 2020, which starts on December
        // 30, 2019. It lies 368 days in, so it is week 368 / 7 + 1 = 53 of 53 and matches both 53
        // and -1.
        const std::int64_t first = FirstWeekStart(weekYear, weekStart_);
        const auto weeks = static_cast<int>((FirstWeekStart(weekYear + 1, weekStart_) - first) / 7);
        if (!MatchesEitherEnd(weekNumbers_, static_cast<int>((day - first) / 7 + 1), weeks)) {
            return false;
        }
    }
    return true;
}

void PeriodRule::candidatesOfDay(std::int64_t day, std::vector<std::int64_t>& out) const {
    if (start_.is_date) {
        out.push_back(day * kDay);
        return;
    }
    for (const int h : hours_) {
        for (const int m : minutes_) {
            for (const int s : seconds_) {
                out.push_back(day * kDay + h * 3600 + m * 60 + s);
            }
        }
    }
}

void PeriodRule::fillPeriod() {
    pending_.clear();
    next_ = 0;
    const std::int64_t first = periodStartDay();
    const std::int64_t end = yearly_ ? DayNumber(static_cast<int>(period_) + 1, 1, 1) : first + 7;
    std::vector<std::int64_t> candidates;
    // The limit is checked between days, so the last day added may carry the list somewhat past
    // it.
    for (std::int64_t day = first; day < end && candidates.size() < kMaxPeriodCandidates; ++day) {
        if (dayMatches(day)) {
            candidatesOfDay(day, candidates);
        }
    }
    if (!setPositions_.empty()) {
        std::vector<std::int64_t> picked;
        const auto size = static_cast<int>(candidates.size());
        for (const int position : setPositions_) {
            // Of 5 candidates, position 1 gives index 0 and -1 gives index 4. Position 0 gives
            // index 5, which the range check drops along with positions beyond the set.
            const int index = position > 0 ? position - 1 : size + position;
            if (index >= 0 && index < size) {
                picked.push_back(candidates[static_cast<std::size_t>(index)]);
            }
        }
        // Negative positions sort first but pick from the end, and two positions can name the same
        // candidate, as 1 and -1 do in a set of one. Sorting and removing duplicates restores
        // ascending, distinct instances.
        std::sort(picked.begin(), picked.end());
        picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
        candidates = std::move(picked);
    }
    // Must stay after the position picking: dropping early candidates first would renumber the
    // rest in the period that holds DTSTART. Both bounds are inclusive.
    for (const std::int64_t wall : candidates) {
        if (wall >= floor_ && wall <= untilWall_) {
            pending_.push_back(wall);
        }
    }
}

icaltimetype PeriodRule::next() {
    const std::int64_t step = yearly_ ? interval_ : 7 * static_cast<std::int64_t>(interval_);
    const std::int64_t lastDay = DayNumber(kLastReadYear + 1, 1, 1);
    // A loop, because a period may yield nothing, for example a year without week 53. Once the end
    // is reached, further calls keep returning a null time until setStart moves back.
    while (next_ >= pending_.size()) {
        period_ += step;
        const std::int64_t first = periodStartDay();
        if (first >= lastDay || first * kDay > untilWall_) {
            return icaltime_null_time();
        }
        fillPeriod();
    }
    icaltimetype time = TimeOfWallSeconds(pending_[next_++], start_.is_date != 0);
    time.zone = start_.zone;
    return time;
}

} // namespace tavrene
