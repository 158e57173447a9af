#pragma once
// Moving the shown month by whole months, within the months the calendar covers.

#include <algorithm>

namespace tavrene {

struct YearMonth {
    int year = 0;
    int month = 0; // 1..12
    friend constexpr bool operator==(const YearMonth&, const YearMonth&) = default;
};

inline constexpr YearMonth kFirstShownMonth{1970, 1};
inline constexpr YearMonth kLastShownMonth{2050, 12};

// The month that many months after from (before it when negative), held at the first and the
// last month instead of wrapping. from is a month of the covered span.
constexpr YearMonth StepMonths(YearMonth from, int months) {
    // Months since January of year 0; the step is clamped first so that no sum overflows.
    constexpr int first = kFirstShownMonth.year * 12 + kFirstShownMonth.month - 1;
    constexpr int last = kLastShownMonth.year * 12 + kLastShownMonth.month - 1;
    const int step = std::clamp(months, first - last, last - first);
    const int index = std::clamp(from.year * 12 + from.month - 1 + step, first, last);
    return {index / 12, index % 12 + 1};
}

static_assert(StepMonths({2027, 12}, 1) == YearMonth{2028, 1});
static_assert(StepMonths({1970, 1}, -1) == kFirstShownMonth);

} // namespace tavrene
