/*
 * Writes calendar events as iCalendar text through libical. WriteICalendar serialises a calendar
 * without events, cuts it before its END line and puts each event's own text in the gap. An
 * event's UID, category, summary and description are built from its fields, with the tag and
 * category looked up by kind in one table. If the calendar or a single event cannot be serialised,
 * the result is an empty string, not a partial file.
 */
#include "ical/ICalendarWriter.h"

#include <libical/ical.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tavrene {

namespace {

// Freeing a component frees the properties added to it as well, so those are not freed on their
// own.
struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Must match libical's closing line to the byte, line break included, or WriteICalendar finds no
// place for the events and returns nothing.
constexpr std::string_view kCalendarEnd = "END:VCALENDAR\r\n";

// The UID's word and the category of each kind, in the order of EventKind. The almanac's
// kinds, which may have two items on one day, add the item's row to the UID.
struct KindNames {
    // Part of the UID: after a change here, programs that imported an earlier export would take
    // the same events for new ones.
    const char* tag;
    const char* category;
    bool itemInUid;
};
// Indexed by the number of the kind without a range check, so a new EventKind needs its row at the
// same position.
constexpr KindNames kKindNames[] = {
    {"holiday", "祝日", false}, {"sekki", "二十四節気", false}, {"rokuyo", "六曜", false},
    {"zassetsu", "雑節", true}, {"moon", "月相", true},         {"senjitsu", "選日", true},
    {"choku", "十二直", true},  {"shuku", "二十八宿", true},
};

const KindNames& NamesOf(EventKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

// Starting from the null date marks the value as a date, so DTSTART and DTEND are written as whole
// days without a time.
icaltimetype DateOf(std::chrono::year_month_day date) {
    icaltimetype time = icaltime_null_date();
    time.year = static_cast<int>(date.year());
    time.month = static_cast<int>(static_cast<unsigned>(date.month()));
    time.day = static_cast<int>(static_cast<unsigned>(date.day()));
    return time;
}

// The first byte tells the length and each further one carries six bits: U+795D becomes E7 A5 9D.
// The caller must not pass a surrogate; ToUtf8 has replaced those by then.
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

// The caller owns the component returned, which may be null; ComponentText accepts that.
icalcomponent* MakeEvent(const CalendarEvent& event, icaltimetype stamp) {
    using namespace std::chrono;
    const year_month_day date{year{event.year}, month{static_cast<unsigned>(event.month)},
                              day{static_cast<unsigned>(event.day)}};
    // DTEND is exclusive, so a one-day event ends on the next date. Going through sys_days carries
    // over month and year ends: 31 December gives 1 January.
    const year_month_day next{sys_days{date} + days{1}};
    const std::string uid = EventUid(event);
    const std::string summary = EventSummary(event);
    const std::string category = EventCategory(event.kind);
    // The component takes over the properties, and the null pointer ends the argument list.
    // libical copies the strings, so the locals may go. TRANSPARENT keeps the day from showing as
    // busy.
    icalcomponent* vevent = icalcomponent_vanew(
        ICAL_VEVENT_COMPONENT, icalproperty_new_uid(uid.c_str()), icalproperty_new_dtstamp(stamp),
        icalproperty_new_dtstart(DateOf(date)), icalproperty_new_dtend(DateOf(next)),
        icalproperty_new_summary(summary.c_str()), icalproperty_new_categories(category.c_str()),
        icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT), static_cast<void*>(nullptr));
    if (const std::string description = EventDescription(event);
        vevent != nullptr && !description.empty()) {
        icalcomponent_add_property(vevent, icalproperty_new_description(description.c_str()));
    }
    return vevent;
}

icalcomponent* MakeCalendar(const CalendarHeader& header) {
    const std::string productId = "-//Tavrene//Tavrene " + header.productVersion + "//JA";
    // An X property is made from its value alone and gets its name in a second step. It belongs to
    // the calendar once passed to icalcomponent_vanew.
    icalproperty* name = icalproperty_new_x(header.calendarName.c_str());
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent* calendar = icalcomponent_vanew(
        ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
        icalproperty_new_prodid(productId.c_str()), icalproperty_new_calscale("GREGORIAN"), name,
        static_cast<void*>(nullptr));
    if (calendar != nullptr && header.nameProperty) {
        icalcomponent_add_property(calendar, icalproperty_new_name(header.calendarName.c_str()));
    }
    return calendar;
}

// What a file holds, in the order of its events on a day; the holidays always.
std::string CalendarName(const ExportSelection& selection) {
    // With rokuyo and moon chosen this gives 日本の祝日・六曜・月相. The last part is one choice that names
    // two kinds of event.
    std::string name = "日本の祝日";
    const struct {
        bool chosen;
        const char* part;
    } parts[] = {
        {selection.solarTerms, "二十四節気"}, {selection.rokuyo, "六曜"},
        {selection.zassetsu, "雑節"},         {selection.moon, "月相"},
        {selection.senjitsu, "選日"},         {selection.choku, "十二直・二十八宿"},
    };
    for (const auto& p : parts) {
        if (p.chosen) {
            name += "・";
            name += p.part;
        }
    }
    return name;
}

// The serialised component, empty when there is none or libical fails.
std::string ComponentText(icalcomponent* component) {
    if (component == nullptr) {
        return {};
    }
    // The _r variant hands over a buffer that the caller must free, so the text is copied out
    // first.
    char* text = icalcomponent_as_ical_string_r(component);
    if (text == nullptr) {
        return {};
    }
    std::string result(text);
    icalmemory_free_buffer(text);
    return result;
}

} // namespace

CalendarHeader HeaderFor(const ExportSelection& selection, const std::string& productVersion,
                         std::int64_t stampUtc) {
    CalendarHeader header;
    header.productVersion = productVersion;
    header.stampUtc = stampUtc;
    // With holidays alone, the name and nameProperty keep the defaults of CalendarHeader.
    if (HasAlmanacItems(selection)) {
        header.calendarName = CalendarName(selection);
        header.nameProperty = true;
    }
    return header;
}

// Made from date, kind and, for some kinds, index, so exporting the same event again gives the
// same UID. A holiday on 3 May 2025 is 20250503-holiday@tavrene; a moon event of that day with
// index 2 is 20250503-moon-2@tavrene.
std::string EventUid(const CalendarEvent& event) {
    const KindNames& names = NamesOf(event.kind);
    char text[64];
    if (names.itemInUid) {
        std::snprintf(text, sizeof text, "%04d%02d%02d-%s-%d@tavrene", event.year, event.month,
                      event.day, names.tag, event.index);
    } else {
        std::snprintf(text, sizeof text, "%04d%02d%02d-%s@tavrene", event.year, event.month,
                      event.day, names.tag);
    }
    return text;
}

std::string EventCategory(EventKind kind) {
    return NamesOf(kind).category;
}

std::string EventSummary(const CalendarEvent& event) {
    std::string summary = ToUtf8(event.name);
    // The event itself covers the whole day, so the time of the phase goes into its title: minute
    // 545 is written as 9:05.
    if (event.kind == EventKind::MoonPhase) {
        char time[16];
        std::snprintf(time, sizeof time, " %d:%02d", event.minuteOfDay / 60,
                      event.minuteOfDay % 60);
        summary += time;
    }
    return summary;
}

// Empty for kinds other than a moon phase, and MakeEvent then adds no DESCRIPTION.
std::string EventDescription(const CalendarEvent& event) {
    if (event.kind != EventKind::MoonPhase) {
        return {};
    }
    const int hour = event.minuteOfDay / 60;
    const int minute = event.minuteOfDay % 60;
    char text[160];
    std::snprintf(text, sizeof text, "の瞬間: %d年%d月%d日 %d:%02d 日本標準時", event.year,
                  event.month, event.day, hour, minute);
    std::string description = ToUtf8(event.name) + text;
    // A negative age means there is none to show. The value is in tenths, so 147 prints as 14.7.
    // text can be used again because its first content is already in description.
    if (event.moonAgeTenths >= 0) {
        // The age at noon, as almanacs print it for each day, not the age at the moment.
        std::snprintf(text, sizeof text, "\n正午月齢 (%d月%d日 12:00 の月齢): %d.%d", event.month,
                      event.day, event.moonAgeTenths / 10, event.moonAgeTenths % 10);
        description += text;
    }
    return description;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    // One UTF-16 unit needs at most three bytes, and a pair only four for its two units, so the
    // string does not grow again.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Each half of a pair carries ten bits: D83C DF15 gives 0x10000 + 0xF000 + 0x315 =
        // U+1F315. The bound on i keeps a high half at the very end from reading past the text.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A half without its partner has no valid UTF-8 form, so the replacement character
            // takes its place.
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
    // Searched from the back, since the closing line is the last one.
    const std::size_t end = calendarText.rfind(kCalendarEnd);
    if (end == std::string::npos) {
        return {};
    }
    // One stamp from the header serves every event, so the clock is not read here and the same
    // input gives the same text.
    const icaltimetype stamp = icaltime_from_timet_with_zone(static_cast<time_t>(header.stampUtc),
                                                             0, icaltimezone_get_utc_timezone());
    std::string result = calendarText.substr(0, end);
    // Room for every event as long as the longest (a phase with its description, some 320
    // bytes; most take 200), so that the text is never moved while it grows: a move of the
    // largest export cost a tenth of its time. Pages reserved and never written cost nothing.
    result.reserve(events.size() * 336 + calendarText.size());
    for (const CalendarEvent& event : events) {
        const Component vevent(MakeEvent(event, stamp));
        const std::string text = ComponentText(vevent.get());
        if (text.empty()) {
            return {};
        }
        result += text;
    }
    // Appends calendarText from position end on, which is the closing line cut off above. Without
    // events the result is the calendar's text unchanged.
    result.append(calendarText, end);
    return result;
}

} // namespace tavrene
