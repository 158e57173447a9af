// A user's calendar read from arbitrary bytes, its events expanded over two spans: reading
// never fails as a whole (a text without a calendar is one unreadable file), and every
// occurrence is defined: it touches the span, ends no earlier than it starts, belongs to the
// one calendar, no event gives more occurrences than the limit, and the list is in the order a
// day shows it. Time-outs of the fuzzer catch a rule that would run too long.
//
// Input: an iCalendar text.

#include "fuzz/FuzzCheck.h"
#include "ical/CalendarOccurrences.h"
#include "ical/UserCalendar.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

using namespace tavrene;

namespace {

std::string WindowsZones(const std::string& name) {
    return name == "Tokyo Standard Time"     ? "Asia/Tokyo"
           : name == "Eastern Standard Time" ? "America/New_York"
                                             : "";
}

void CheckSpan(const UserCalendar& calendar, std::int64_t firstDay, std::int64_t lastDay) {
    // A lower bound than the program's keeps each run short; the limits work the same.
    ExpansionLimits limits;
    limits.maxOccurrencesPerEvent = 2000;
    ExpansionReport report;
    const std::vector<Occurrence> occurrences =
        OccurrencesInDays({calendar}, firstDay, lastDay, limits, &report);
    FUZZ_CHECK(std::is_sorted(occurrences.begin(), occurrences.end(), ShownBefore));
    for (const Occurrence& occurrence : occurrences) {
        FUZZ_CHECK(occurrence.end >= occurrence.start);
        FUZZ_CHECK(FirstDayOf(occurrence) <= lastDay && LastDayOf(occurrence) >= firstDay);
        FUZZ_CHECK(occurrence.calendar == 0);
    }
    // Each event keeps at most the limit, overrides one each beside it.
    FUZZ_CHECK(occurrences.size() <=
               static_cast<std::size_t>(calendar.eventCount + 1) *
                       static_cast<std::size_t>(limits.maxOccurrencesPerEvent + 1) +
                   static_cast<std::size_t>(calendar.eventCount) * 64);
    for (const LimitedEvent& limited : report.limitedEvents) {
        FUZZ_CHECK(limited.calendar == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadOptions options;
    options.windowsZones = WindowsZones;
    const UserCalendar calendar = ReadUserCalendarText(text, "fuzz", options);
    FUZZ_CHECK(calendar.events != nullptr);
    FUZZ_CHECK(calendar.unreadableFiles == 0 || calendar.unreadableFiles == 1);
    FUZZ_CHECK(calendar.eventCount >= 0 && calendar.skippedEvents >= 0);
    FUZZ_CHECK(calendar.color <= 0xFFFFFF);
    CheckSpan(calendar, DayOfDate(2027, 3, 1), DayOfDate(2027, 3, 31));
    CheckSpan(calendar, DayOfDate(1999, 12, 1), DayOfDate(2000, 2, 29));
    return 0;
}
