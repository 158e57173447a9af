#pragma once
// What the reminder service remembers between runs: the alarms already shown and those put
// off for a while. Kept apart from the calendars, never in their files. Plain data, no Qt.

#include "ical/AlarmMoments.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrene {

// One firing of one alarm: its event, occurrence and VALARM, and the moment it was due, so
// that an alarm moved on disk is a new one and is shown at its new time.
struct AlarmKey {
    std::string uid;
    std::int64_t occurrence = 0;
    int alarm = 0;
    std::int64_t utc = 0;

    bool operator==(const AlarmKey&) const = default;
};

struct SnoozedAlarm {
    AlarmKey key;
    std::int64_t until = 0; // shown again then
};

struct ReminderState {
    std::vector<AlarmKey> acknowledged;
    std::vector<SnoozedAlarm> snoozed;
};

AlarmKey KeyOf(const AlarmMoment& moment);

bool IsAcknowledged(const ReminderState& state, const AlarmKey& key);
void Acknowledge(ReminderState& state, const AlarmKey& key);
// Shown again at until; a second snooze of the same alarm replaces the first.
void Snooze(ReminderState& state, const AlarmKey& key, std::int64_t until);

// Forgets what can no longer matter at now: shown alarms older than the missed reach, and
// snoozes that ended longer ago than that (their event lost the alarm meanwhile).
void Prune(ReminderState& state, std::int64_t now);

// The state file's text: one line a record, tab-separated, UID last and escaped.
std::string StateText(const ReminderState& state);
// Lines that do not read are skipped: a damaged file loses those records, not the rest.
ReminderState ParseStateText(std::string_view text);

} // namespace tavrene
