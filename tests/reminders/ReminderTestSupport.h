#pragma once
// Calendars written inline for the reminder tests, and times written as iCalendar writes them.

#include "ical/UserCalendar.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrene::test {

// One calendar holding the VEVENTs given as their inner lines ("UID:…\r\nDTSTART:…").
std::vector<UserCalendar> CalendarOf(const std::vector<std::string>& events,
                                     const ReadOptions& options = {});

// Seconds since 1970 of "20270303T001500Z".
std::int64_t Utc(const std::string& text);

// The time as "20270303T001500Z".
std::string UtcText(std::int64_t utc);

// Sets TZ for the test's local time and restores the previous one when destroyed.
class LocalZone {
  public:
    explicit LocalZone(const char* zone);
    ~LocalZone();
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

  private:
    std::string previous_;
    bool hadPrevious_ = false;
};

} // namespace tavrene::test
