#pragma once
// The occurrences of the user's calendars on a span of local days: recurrences expanded only
// over that span, each rule within limits, so that no rule (FREQ=SECONDLY without end, a COUNT
// of a million, a rule that never matches) can take long or take much memory.

#include "ical/Occurrence.h"
#include "ical/UserCalendar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrene {

struct ExpansionLimits {
    // Instances one rule may step through in a row without one in the span: a rule far from
    // the span or one that never matches.
    int maxRuleSteps = 100'000;
    // Occurrences of one event kept for one span: more than any real calendar holds (a
    // minute-by-minute series over two months), so that only runaway rules reach it.
    int maxOccurrencesPerEvent = 100'000;
    // Seconds, minutes or hours libical may walk through for one rule of FREQ=SECONDLY,
    // MINUTELY or HOURLY with BY parts (about 0.2 s): a month of minutes, two days of seconds.
    std::int64_t maxSubDailySteps = 100'000;
};

// An event whose expansion stopped at a limit, and so is shown in part.
struct LimitedEvent {
    std::uint32_t calendar = 0; // index into the calendars
    std::string summary;        // UTF-8, as written
};

struct ExpansionReport {
    std::vector<LimitedEvent> limitedEvents;
};

// Days since 1970-01-01 of a date.
std::int64_t DayOfDate(int year, int month, int day);

// Occurrences touching the local days firstDay..lastDay (days since 1970-01-01), sorted with
// ShownBefore; Occurrence::calendar is the index into calendars.
std::vector<Occurrence> OccurrencesInDays(const std::vector<UserCalendar>& calendars,
                                          std::int64_t firstDay, std::int64_t lastDay,
                                          const ExpansionLimits& limits = {},
                                          ExpansionReport* report = nullptr);

// The occurrences of the series firstSeries and after of one calendar touching the days, in
// no order: what OccurrencesInDays gives of them.
std::vector<Occurrence> SeriesOccurrencesInDays(const std::vector<UserCalendar>& calendars,
                                                std::uint32_t calendar, std::size_t firstSeries,
                                                std::int64_t firstDay, std::int64_t lastDay,
                                                const ExpansionLimits& limits = {});

} // namespace tavrene
