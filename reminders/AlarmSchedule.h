#pragma once
// When the reminder service shows which alarm, at an instant it is given: plain functions over
// the calendars as read and the remembered state, so any clock can drive them.

#include "reminders/ReminderState.h"

#include <cstdint>
#include <vector>

namespace tavrene {

// Alarms that passed longer ago than this are dropped, not shown late.
inline constexpr std::int64_t kMissedReach = 24 * 3600;
// Later than this after its moment, an alarm is shown as missed.
inline constexpr std::int64_t kLateGrace = 60;
// How far ahead the next alarm is searched; with none, the service looks again then.
inline constexpr std::int64_t kLookAhead = 24 * 3600;

struct DueAlarm {
    AlarmMoment moment;
    bool missed = false;
    bool snoozed = false; // shown again after a snooze (its key is in the state's snoozed)
};

// The alarms to show at now: those due in (now - kMissedReach, now] not shown yet, and those
// whose snooze ended by now, if their event still has them. Sorted by their moment.
std::vector<DueAlarm> DueAlarms(const std::vector<UserCalendar>& calendars,
                                const ReminderState& state, std::int64_t now);

// Records that the due alarms were shown: each acknowledged, its snooze over. Those not shown
// (no notification server) stay due.
void MarkShown(ReminderState& state, const std::vector<DueAlarm>& shown);

struct Wake {
    std::int64_t utc = 0;
    // The alarms not yet shown that fire then, so that they can be shown at once without a
    // search (the end of a snooze or a look ahead has none).
    std::vector<AlarmMoment> alarms;
};

// The next instant after now the service must act: the next alarm not yet shown, or the end
// of a snooze, or now + kLookAhead to search again.
Wake NextWake(const std::vector<UserCalendar>& calendars, const ReminderState& state,
              std::int64_t now);

} // namespace tavrene
