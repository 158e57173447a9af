#include "ical/AlarmHorizon.h"

#include "ical/RecurrenceExpander.h"

#include <algorithm>
#include <limits>

namespace tavrene {

namespace {

// An axis reads wall-clock time for floating and all-day events, up to 14 hours from UTC, and
// an all-day alarm counts from local midnight: two days cover both with room to spare.
constexpr std::int64_t kAxisSlack = 2 * 86400;
constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max() / 4;

std::int64_t Clamped(std::int64_t value) {
    return std::clamp(value, -kFar, kFar);
}

std::int64_t LengthSeconds(const EventLength& length) {
    return Clamped(Clamped(length.days) * 86400 + Clamped(length.seconds));
}

// How long after an instance's start or end its alarms fire at the latest, repetitions
// included; false when the instance has no relative alarm.
bool LatestOffset(const EventInstance& instance, std::int64_t& latest) {
    bool any = false;
    for (const EventAlarm& alarm : instance.alarms) {
        if (alarm.absolute) {
            continue;
        }
        const std::int64_t repeats = Clamped(Clamped(alarm.repeat) * Clamped(alarm.repeatSeconds));
        latest = std::max(latest, Clamped(LengthSeconds(alarm.offset) + repeats));
        any = true;
    }
    return any;
}

bool AbsoluteFrom(const EventInstance& instance, std::int64_t utc) {
    return std::any_of(instance.alarms.begin(), instance.alarms.end(), [utc](const EventAlarm& a) {
        return a.absolute && Clamped(a.absoluteUtc +
                                     Clamped(Clamped(a.repeat) * Clamped(a.repeatSeconds))) >= utc;
    });
}

std::int64_t InstanceEnd(const EventInstance& instance, const EventInstance& master) {
    const std::int64_t start = InstanceKey(instance.start, master);
    return Clamped(AxisEnd(instance.start, instance.kind, instance.length, start));
}

} // namespace

bool MayAlarmFrom(const EventSeries& series, std::int64_t utc) {
    std::vector<const EventInstance*> instances;
    if (series.hasMaster) {
        instances.push_back(&series.master);
    }
    for (const EventInstance& rdate : series.rdates) {
        instances.push_back(&rdate);
    }
    bool shiftsLater = false;
    for (const EventOverride& instance : series.overrides) {
        instances.push_back(&instance.instance);
        shiftsLater = shiftsLater || instance.thisAndFuture;
    }
    std::int64_t offset = std::numeric_limits<std::int64_t>::min();
    bool relative = false;
    for (const EventInstance* instance : instances) {
        if (AbsoluteFrom(*instance, utc)) {
            return true;
        }
        relative = LatestOffset(*instance, offset) || relative;
    }
    if (!relative) {
        return false;
    }
    const bool endless = series.hasMaster && !series.rules.empty() && series.rulesEnd >= kFar;
    if (endless || shiftsLater) {
        return true;
    }
    std::int64_t lastEnd = -kFar;
    if (series.hasMaster && !series.rules.empty()) {
        lastEnd = series.rulesEnd;
    }
    for (const EventInstance* instance : instances) {
        lastEnd = std::max(lastEnd, InstanceEnd(*instance, series.master));
    }
    return lastEnd + std::max<std::int64_t>(offset, 0) + kAxisSlack >= utc;
}

} // namespace tavrene
