/*
 * Builds the strings of a reminder's notification from an alarm's moment. Timed events are
 * measured in UTC seconds and all-day events in local calendar days. The sign of the distance
 * picks the wording for before or after the start.
 */
#include "reminders/ReminderText.h"

#include "ical/Occurrence.h"

namespace tavrene {

namespace {

// Expects minutes of 0 or more: the caller passes the size and adds the direction. From 24 hours
// on only whole days are told, so 1500 minutes, which are 25 hours, read "1 日".
std::string HoursAndMinutes(std::int64_t minutes) {
    const std::int64_t hours = minutes / 60;
    const std::int64_t rest = minutes % 60;
    if (hours == 0) {
        return std::to_string(rest) + " 分";
    }
    if (rest == 0 || hours >= 24) {
        return hours >= 24 ? std::to_string(hours / 24) + " 日" : std::to_string(hours) + " 時間";
    }
    return std::to_string(hours) + " 時間 " + std::to_string(rest) + " 分";
}

std::string DaysAhead(std::int64_t days) {
    if (days == 0) {
        return "今日";
    }
    if (days == 1) {
        return "明日";
    }
    return days > 0 ? std::to_string(days) + " 日後" : std::to_string(-days) + " 日前";
}

} // namespace

std::string ReminderSummary(const AlarmMoment& moment, bool missed) {
    std::string summary;
    if (moment.allDay) {
        summary = "終日 ";
    } else {
        // Seconds since local midnight: 34200 gives hour 9 and minute 30.
        const std::int64_t second =
            moment.startWall - DayOfWallSecond(moment.startWall) * kSecondsPerDay;
        const std::int64_t minute = second / 60 % 60;
        summary = std::to_string(second / 3600) + ':' + (minute < 10 ? "0" : "") +
                  std::to_string(minute) + ' ';
    }
    summary += moment.summary;
    if (missed) {
        summary += "（見逃した通知）";
    }
    return summary;
}

std::string TimeUntilText(const AlarmMoment& moment, std::int64_t nowUtc) {
    if (moment.allDay) {
        // Dates are compared, not hours: at 23:00 on the evening before, the event is already
        // "明日".
        return DaysAhead(DayOfWallSecond(moment.startWall) - DayOfWallSecond(LocalWallOf(nowUtc)));
    }
    // Rounded to the minute: an alarm shown a second late still says "15 分後".
    const std::int64_t distance = moment.startUtc - nowUtc;
    // The division drops the fraction, so half a minute is first added away from zero: 899 seconds
    // give 929 / 60 = 15, and -30 gives -1.
    const std::int64_t minutes = (distance >= 0 ? distance + 30 : distance - 30) / 60;
    if (minutes == 0) {
        return "まもなく開始";
    }
    return minutes > 0 ? HoursAndMinutes(minutes) + "後" : HoursAndMinutes(-minutes) + "前に開始";
}

std::string ReminderBody(const AlarmMoment& moment, const std::string& calendarName,
                         std::int64_t nowUtc) {
    std::string body;
    if (!moment.location.empty()) {
        body += moment.location + '\n';
    }
    body += TimeUntilText(moment, nowUtc);
    if (!calendarName.empty()) {
        body += '\n' + calendarName;
    }
    return body;
}

} // namespace tavrene
