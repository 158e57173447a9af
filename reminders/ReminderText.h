#pragma once
// What a reminder's notification says: plain UTF-8 text from an alarm's moment.

#include "ical/AlarmMoments.h"

#include <cstdint>
#include <string>

namespace tavrene {

// "9:30 歯医者", or "終日 歯医者" for an all-day event; a missed alarm ends with
// "（見逃した通知）".
std::string ReminderSummary(const AlarmMoment& moment, bool missed);

// How long until the start at nowUtc: "15 分後", "1 時間 30 分後", "2 日後", "まもなく開始",
// "20 分前に開始"; for an all-day event by local days: "今日", "明日", "3 日後".
std::string TimeUntilText(const AlarmMoment& moment, std::int64_t nowUtc);

// The place, the time until the start and the calendar's name, one a line, the place left out
// when there is none.
std::string ReminderBody(const AlarmMoment& moment, const std::string& calendarName,
                         std::int64_t nowUtc);

} // namespace tavrene
