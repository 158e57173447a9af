/*
 * Builds export text from a selection and turns calendar text back into plain structs for
 * comparison. The export passes the collected events and a header through the writer, with version
 * and stamp fixed by the caller or here. The reading goes through libical, so a mistake in the
 * writer is not mirrored by a reader of the same making. Everything is copied out before the
 * libical tree is freed.
 */
#include "ICalendarTestSupport.h"

#include "ical/ICalendarWriter.h"

#include <libical/ical.h>

#include <cstdio>

namespace tavrene::test {

namespace {

std::string DateText(icaltimetype time) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", time.year, time.month, time.day);
    return text;
}

} // namespace

std::string ExportText(int firstYear, int lastYear, bool rokuyo, bool solarTerms,
                       long long stampUtc) {
    return ExportText(ExportSelection{firstYear, lastYear, rokuyo, solarTerms}, stampUtc);
}

std::string ExportText(const ExportSelection& selection, long long stampUtc) {
    return WriteICalendar(CollectEvents(selection), HeaderFor(selection, "9.8.7", stampUtc));
}

ParsedCalendar ParseWithLibical(const std::string& text) {
    ParsedCalendar result;
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    // Text that is no VCALENDAR leaves the result at its defaults, with parsed false and both
    // error counts at -1.
    if (calendar == nullptr || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT) {
        if (calendar != nullptr) {
            icalcomponent_free(calendar);
        }
        return result;
    }
    result.parsed = true;
    result.errorCount = icalcomponent_count_errors(calendar);
    for (icalproperty* p = icalcomponent_get_first_property(calendar, ICAL_ANY_PROPERTY);
         p != nullptr; p = icalcomponent_get_next_property(calendar, ICAL_ANY_PROPERTY)) {
        // libical gives all X- properties one kind, so their own names have to be asked for
        // separately. A name that occurs twice keeps its last value in the map.
        const char* name = icalproperty_isa(p) == ICAL_X_PROPERTY
                               ? icalproperty_get_x_name(p)
                               : icalproperty_get_property_name(p);
        result.properties[name] = icalproperty_get_value_as_string(p);
    }
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         e != nullptr; e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        ParsedEvent event;
        const icaltimetype start = icalcomponent_get_dtstart(e);
        const icaltimetype end = icalcomponent_get_dtend(e);
        // Once one event has a time of day, this stays false for the whole calendar.
        result.allDayDates = result.allDayDates && start.is_date && end.is_date;
        event.date = DateText(start);
        event.end = DateText(end);
        event.summary = icalcomponent_get_summary(e);
        event.uid = icalcomponent_get_uid(e);
        // libical returns null for an absent description, and a string must not be assigned from
        // that.
        if (const char* description = icalcomponent_get_description(e)) {
            event.description = description;
        }
        if (icalproperty* c = icalcomponent_get_first_property(e, ICAL_CATEGORIES_PROPERTY)) {
            event.category = icalproperty_get_categories(c);
        }
        result.events.push_back(event);
    }
    // The check may itself add X-LIC-ERROR properties to the tree, so errors are counted before it
    // and again after it.
    result.restrictionsOk = icalrestriction_check(calendar) != 0;
    result.errorsAfterRestrictions = icalcomponent_count_errors(calendar);
    icalcomponent_free(calendar);
    return result;
}

} // namespace tavrene::test
