/*
 * Turns occurrences into the Japanese wording used for cell lines, the hover tip and the screen
 * reader. Times arrive as wall-clock seconds and days as counts from 1970-01-01; small helpers
 * make clock and date pieces of them, and the public functions join those with the cleaned-up
 * title. The cell line and the spoken description share one wording, while the tip spells out the
 * whole span and adds place and calendar. ReadableTextColor stands apart: it darkens a calendar
 * colour step by step until its luminance is low enough.
 */
#include "render/EventTexts.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tavrene {

namespace {

std::u16string Decimal(std::int64_t value) {
    return QString::number(value).toStdU16String();
}

// 「9:30」 of a wall-clock second.
std::u16string ClockText(std::int64_t second) {
    // Taking off the start of the second's own day leaves 0 to 86399: 34200 gives 570 minutes, so
    // hour 9 and minute 30.
    const std::int64_t ofDay = second - DayOfWallSecond(second) * kSecondsPerDay;
    const std::int64_t minute = ofDay / 60 % 60;
    return Decimal(ofDay / 3600) + u":" + (minute < 10 ? u"0" : u"") + Decimal(minute);
}

// 「3月1日」 of a day since 1970-01-01.
std::u16string DateText(std::int64_t day) {
    using namespace std::chrono;
    const year_month_day date{sys_days{days{day}}};
    return Decimal(static_cast<unsigned>(date.month())) + u"月" +
           Decimal(static_cast<unsigned>(date.day())) + u"日";
}

std::u16string Utf16(const std::string& utf8) {
    return QString::fromStdString(utf8).toStdU16String();
}

// One line: tabs and line breaks as spaces.
std::u16string OneLine(std::u16string text) {
    // Characters are replaced one for one, so a CR LF pair becomes two spaces and the length stays
    // the same.
    std::replace_if(
        text.begin(), text.end(),
        [](char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u2028'; }, u' ');
    return text;
}

// WCAG's relative luminance of an sRGB colour.
double Luminance(double r, double g, double b) {
    const auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

} // namespace

std::u16string EventTitle(const Occurrence& occurrence) {
    std::u16string title = OneLine(Utf16(occurrence.summary));
    // The test runs after OneLine, so a summary of nothing but tabs and line breaks counts as
    // missing too. A title with other characters keeps its leading spaces.
    return title.find_first_not_of(u' ') == std::u16string::npos ? u"(件名なし)" : title;
}

std::u16string EventLinePrefix(const Occurrence& occurrence, std::int64_t day) {
    if (occurrence.allDay) {
        return {};
    }
    // The starting day is tested first, so an event that begins and ends on the same day shows its
    // start, not its end.
    if (FirstDayOf(occurrence) >= day) {
        return ClockText(occurrence.start) + u" ";
    }
    if (LastDayOf(occurrence) <= day) {
        // An end at the midnight that closes the day is that day's 24:00, not its 0:00.
        const bool atMidnight = DayOfWallSecond(occurrence.end) > day;
        return kUntilMark + (atMidnight ? u"24:00" : ClockText(occurrence.end)) + u" ";
    }
    return std::u16string(1, kContinuedMark);
}

std::u16string EventLineText(const Occurrence& occurrence, std::int64_t day) {
    return EventLinePrefix(occurrence, day) + EventTitle(occurrence);
}

std::u16string MoreEventsText(int count) {
    return u"ほか " + Decimal(count) + u" 件";
}

std::u16string EventSpanText(const Occurrence& occurrence) {
    const std::int64_t first = FirstDayOf(occurrence);
    const std::int64_t last = LastDayOf(occurrence);
    if (occurrence.allDay) {
        return first == last ? u"終日" : DateText(first) + u"〜" + DateText(last);
    }
    // An event without length, or with an end before its start, shows the start alone.
    if (occurrence.end <= occurrence.start) {
        return ClockText(occurrence.start);
    }
    // This takes the day the end second itself falls on, not LastDayOf: an event from 22:00 to
    // midnight reads 「3月1日 22:00〜3月2日 0:00」 here, where the cell's line would say 24:00.
    const std::int64_t endDay = DayOfWallSecond(occurrence.end);
    if (endDay == first) {
        return ClockText(occurrence.start) + u"〜" + ClockText(occurrence.end);
    }
    return DateText(first) + u" " + ClockText(occurrence.start) + u"〜" + DateText(endDay) + u" " +
           ClockText(occurrence.end);
}

std::u16string EventsTipText(const PageEvents& events, const std::vector<const Occurrence*>& day) {
    std::u16string text;
    for (std::size_t i = 0; i < day.size(); ++i) {
        if (!text.empty()) {
            text += u'\n';
        }
        // The extra one avoids a closing line that stands for a single event: 31 events are listed
        // in full, 32 give 30 lines and 「ほか 2 件」.
        if (i == kMostListedEvents && day.size() > kMostListedEvents + 1) {
            text += MoreEventsText(static_cast<int>(day.size() - i));
            break;
        }
        const Occurrence* occurrence = day[i];
        text += EventSpanText(*occurrence) + u" " + EventTitle(*occurrence);
        const std::u16string location = OneLine(Utf16(occurrence->location));
        if (!location.empty()) {
            text += u"（" + location + u"）";
        }
        // The index is checked before CalendarOf is called; an occurrence whose calendar is not in
        // the list goes without the bracketed name.
        if (events.calendars != nullptr && occurrence->calendar < events.calendars->size()) {
            text += u"［" + OneLine(Utf16(CalendarOf(events, *occurrence).name)) + u"］";
        }
    }
    return text;
}

std::u16string EventsDescription(const std::vector<const Occurrence*>& onDay, std::int64_t day) {
    if (onDay.empty()) {
        return {};
    }
    std::u16string text = u"予定 " + Decimal(static_cast<std::int64_t>(onDay.size())) + u" 件: ";
    for (std::size_t i = 0; i < onDay.size(); ++i) {
        // The same cut as in EventsTipText, so the tip and the spoken text name equally many
        // events.
        if (i == kMostListedEvents && onDay.size() > kMostListedEvents + 1) {
            return text + u"、" + MoreEventsText(static_cast<int>(onDay.size() - i));
        }
        text += (i > 0 ? u"、" : u"") + EventLineText(*onDay[i], day);
    }
    return text;
}

std::uint32_t ReadableTextColor(std::uint32_t rgb) {
    // Contrast (1 + 0.05) / (L + 0.05) >= 4.5 on white.
    constexpr double kMaxLuminance = 1.05 / 4.5 - 0.05;
    // Red is the high byte here, the reverse of the order that ToQColor in PageColors.h takes.
    const double r = (rgb >> 16) & 0xFF;
    const double g = (rgb >> 8) & 0xFF;
    const double b = rgb & 0xFF;
    // All three channels shrink by one factor, which keeps their proportions. The test floors them
    // just as the result does, so the colour measured is the colour returned. White stops at 29/64
    // and becomes 0x737373, since 30/64 would give 119 a channel, still slightly too light.
    double factor = 1.0;
    while (factor > 0 && Luminance(std::floor(r * factor), std::floor(g * factor),
                                   std::floor(b * factor)) > kMaxLuminance) {
        factor -= 1.0 / 64;
    }
    factor = std::max(factor, 0.0);
    const auto channel = [factor](double c) {
        return static_cast<std::uint32_t>(std::floor(c * factor));
    };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

} // namespace tavrene
