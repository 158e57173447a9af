/*
 * Decides which alarms are due at a given instant and when to look next, without reading a clock
 * itself. DueAlarms gathers fresh alarms and ended snoozes, MarkShown records in the state those
 * that were shown, and NextWake then finds the next instant to act. An alarm the state holds as
 * acknowledged is left out unless its snooze has ended.
 */
#include "reminders/AlarmSchedule.h"

#include <algorithm>

namespace tavrene {

namespace {

// The moment a snoozed key names, if its event still has that alarm then.
const AlarmMoment* Find(const std::vector<AlarmMoment>& moments, const AlarmKey& key) {
    const auto it = std::find_if(moments.begin(), moments.end(),
                                 [&key](const AlarmMoment& m) { return KeyOf(m) == key; });
    return it != moments.end() ? &*it : nullptr;
}

} // namespace

std::vector<DueAlarm> DueAlarms(const std::vector<UserCalendar>& calendars,
                                const ReminderState& state, std::int64_t now) {
    std::vector<DueAlarm> due;
    for (AlarmMoment& moment : AlarmMomentsBetween(calendars, now - kMissedReach, now)) {
        if (!IsAcknowledged(state, KeyOf(moment))) {
            // Worked out before the move below takes moment's contents. An alarm 60 seconds late
            // still counts as on time, one 61 seconds late as missed.
            const bool missed = now - moment.utc > kLateGrace;
            due.push_back(DueAlarm{std::move(moment), missed, false});
        }
    }
    for (const SnoozedAlarm& snoozed : state.snoozed) {
        if (snoozed.until > now) {
            continue;
        }
        // A window of one second ending at the key's own instant: an event moved or deleted since
        // the snooze gives no match and is not shown.
        const std::vector<AlarmMoment> moments =
            AlarmMomentsBetween(calendars, snoozed.key.utc - 1, snoozed.key.utc);
        if (const AlarmMoment* moment = Find(moments, snoozed.key)) {
            due.push_back(DueAlarm{*moment, now - snoozed.until > kLateGrace, true});
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const DueAlarm& a, const DueAlarm& b) {
        return a.moment.utc < b.moment.utc;
    });
    return due;
}

void MarkShown(ReminderState& state, const std::vector<DueAlarm>& shown) {
    for (const DueAlarm& alarm : shown) {
        const AlarmKey key = KeyOf(alarm.moment);
        Acknowledge(state, key);
        if (alarm.snoozed) {
            std::erase_if(state.snoozed, [&key](const SnoozedAlarm& s) { return s.key == key; });
        }
    }
}

Wake NextWake(const std::vector<UserCalendar>& calendars, const ReminderState& state,
              std::int64_t now) {
    Wake wake{now + kLookAhead, {}};
    for (AlarmMoment& moment : AlarmMomentsBetween(calendars, now, wake.utc)) {
        // Relies on the moments coming in time order: the first open alarm fixes the instant,
        // others at the same second join it, and a later one ends the search.
        if (!wake.alarms.empty() && moment.utc > wake.alarms.front().utc) {
            break;
        }
        if (!IsAcknowledged(state, KeyOf(moment))) {
            wake.utc = moment.utc;
            wake.alarms.push_back(std::move(moment));
        }
    }
    for (const SnoozedAlarm& snoozed : state.snoozed) {
        // An earlier snooze end wins and drops the gathered alarms, which fire later; on a tie
        // they stay.
        if (snoozed.until > now && snoozed.until < wake.utc) {
            wake.utc = snoozed.until;
            wake.alarms.clear();
        }
    }
    return wake;
}

} // namespace tavrene
