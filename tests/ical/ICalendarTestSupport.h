#pragma once
// Exports for the tests and a reading of them through libical's own parser.

#include "ical/CalendarEvents.h"

#include <map>
#include <string>
#include <vector>

namespace tavrene::test {

// CollectEvents and WriteICalendar with a fixed stamp.
std::string ExportText(int firstYear, int lastYear, bool rokuyo, bool solarTerms,
                       long long stampUtc = 1'800'000'000);
// The same for any selection, with the header the program gives it.
std::string ExportText(const ExportSelection& selection, long long stampUtc = 1'800'000'000);

struct ParsedEvent {
    std::string date; // YYYYMMDD of DTSTART
    std::string end;  // YYYYMMDD of DTEND
    std::string summary;
    std::string category;
    std::string uid;
    std::string description; // empty when there is none
};

struct ParsedCalendar {
    bool parsed = false;
    int errorCount = -1; // X-LIC-ERROR properties after parsing
    bool restrictionsOk = false;
    int errorsAfterRestrictions = -1;
    std::map<std::string, std::string> properties; // VERSION, PRODID, ... of the VCALENDAR
    std::vector<ParsedEvent> events;
    bool allDayDates = true; // every DTSTART and DTEND a DATE value
};

ParsedCalendar ParseWithLibical(const std::string& text);

} // namespace tavrene::test
