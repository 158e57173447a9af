#include "ical/ICalendarWriter.h"

#include <libical/ical.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tavrene {

namespace {

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

constexpr std::string_view kCalendarEnd = "END:VCALENDAR\r\n";

// The UID's word and the category of each kind, in the order of EventKind.
struct KindNames {
    const char* tag;
    const char* category;
};
constexpr KindNames kKindNames[] = {
    {"holiday", "祝日"},
    {"sekki", "二十四節気"},
    {"rokuyo", "六曜"},
};

const KindNames& NamesOf(EventKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

icaltimetype DateOf(std::chrono::year_month_day date) {
    icaltimetype time = icaltime_null_date();
    time.year = static_cast<int>(date.year());
    time.month = static_cast<int>(static_cast<unsigned>(date.month()));
    time.day = static_cast<int>(static_cast<unsigned>(date.day()));
    return time;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

icalcomponent* MakeEvent(const CalendarEvent& event, icaltimetype stamp) {
    using namespace std::chrono;
    const year_month_day date{year{event.year}, month{static_cast<unsigned>(event.month)},
                              day{static_cast<unsigned>(event.day)}};
    const year_month_day next{sys_days{date} + days{1}};
    const std::string uid = EventUid(event);
    const std::string summary = ToUtf8(event.name);
    const std::string category = EventCategory(event.kind);
    return icalcomponent_vanew(
        ICAL_VEVENT_COMPONENT, icalproperty_new_uid(uid.c_str()), icalproperty_new_dtstamp(stamp),
        icalproperty_new_dtstart(DateOf(date)), icalproperty_new_dtend(DateOf(next)),
        icalproperty_new_summary(summary.c_str()), icalproperty_new_categories(category.c_str()),
        icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT), static_cast<void*>(nullptr));
}

icalcomponent* MakeCalendar(const CalendarHeader& header) {
    const std::string productId = "-//Tavrene//Tavrene " + header.productVersion + "//JA";
    icalproperty* name = icalproperty_new_x(header.calendarName.c_str());
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    return icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                               icalproperty_new_prodid(productId.c_str()),
                               icalproperty_new_calscale("GREGORIAN"), name,
                               static_cast<void*>(nullptr));
}

// The serialised component, empty when there is none or libical fails.
std::string ComponentText(icalcomponent* component) {
    if (component == nullptr) {
        return {};
    }
    char* text = icalcomponent_as_ical_string_r(component);
    if (text == nullptr) {
        return {};
    }
    std::string result(text);
    icalmemory_free_buffer(text);
    return result;
}

} // namespace

std::string EventUid(const CalendarEvent& event) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%s@tavrene", event.year, event.month, event.day,
                  NamesOf(event.kind).tag);
    return text;
}

std::string EventCategory(EventKind kind) {
    return NamesOf(kind).category;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string WriteICalendar(const std::vector<CalendarEvent>& events, const CalendarHeader& header) {
    // A tree of 30,000 events would take libical seconds and a hundred megabytes to build; each
    // event is made, written and freed in turn, and the texts go between the calendar's lines.
    std::string calendarText = ComponentText(Component(MakeCalendar(header)).get());
    const std::size_t end = calendarText.rfind(kCalendarEnd);
    if (end == std::string::npos) {
        return {};
    }
    const icaltimetype stamp = icaltime_from_timet_with_zone(static_cast<time_t>(header.stampUtc),
                                                             0, icaltimezone_get_utc_timezone());
    std::string result = calendarText.substr(0, end);
    result.reserve(events.size() * 200 + calendarText.size());
    for (const CalendarEvent& event : events) {
        const Component vevent(MakeEvent(event, stamp));
        const std::string text = ComponentText(vevent.get());
        if (text.empty()) {
            return {};
        }
        result += text;
    }
    result.append(calendarText, end);
    return result;
}

} // namespace tavrene
