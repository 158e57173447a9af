/*
 * Wraps bare event lines into a whole calendar and reads it with the program's own reader, turns
 * UTC times into iCalendar text and back through libical, and switches the process's local time
 * zone for as long as an object lives.
 */
#include "ReminderTestSupport.h"

#include <libical/ical.h>

#include <cstdlib>
#include <ctime>

namespace tavrene::test {

std::vector<UserCalendar> CalendarOf(const std::vector<std::string>& events,
                                     const ReadOptions& options) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n";
    for (const std::string& event : events) {
        // An event's text must end with its own line break, or END:VEVENT would join its last
        // line.
        text += "BEGIN:VEVENT\r\nDTSTAMP:20270101T000000Z\r\n" + event + "END:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    return {ReadUserCalendarText(text, "予定", options)};
}

std::int64_t Utc(const std::string& text) {
    return static_cast<std::int64_t>(icaltime_as_timet(icaltime_from_string(text.c_str())));
}

std::string UtcText(std::int64_t utc) {
    return icaltime_as_ical_string(icaltime_from_timet_with_zone(static_cast<time_t>(utc), 0,
                                                                 icaltimezone_get_utc_timezone()));
}

LocalZone::LocalZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
        // Copied before setenv, which may invalidate the pointer getenv returned.
        previous_ = old;
        hadPrevious_ = true;
    }
    setenv("TZ", zone, 1);
    tzset();
}

LocalZone::~LocalZone() {
    if (hadPrevious_) {
        setenv("TZ", previous_.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace tavrene::test
