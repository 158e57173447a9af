/*
 * Prints some months for the terminal, either day by day or as sorted tab-separated lines.
 * RunAgenda loads the settings, reads the calendars, expands the events of the whole span once and
 * hands that one list to MonthText for each month, or to AgendaTsv together with the lines of
 * AlmanacAgendaLines. An occurrence names its calendar by index, so the calendars passed along
 * must be the very list it was expanded from. Times are wall-clock seconds since 1970, split into
 * day and time of day by DayOfWallSecond. CommandCalendarSources and ReadCommandCalendars also
 * serve the PDF mode in CommandLine.cpp.
 */
#include "cli/AgendaCommand.h"

#include "calendar/DayNumber.h"
#include "calendar/HolidayTable.h"
#include "calendar/LunisolarCalendar.h"
#include "calendar/MonthGrid.h"
#include "calendar/Sexagenary.h"
#include "cli/CommandLineText.h"
#include "cli/ShownPageOptions.h"
#include "cli/StandardOutput.h"
#include "events/CalendarReading.h"
#include "ical/CalendarOccurrences.h"
#include "render/AlmanacLayers.h"
#include "render/AlmanacTexts.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLocation.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <tuple>

namespace tavrene {

namespace {

struct AgendaDay {
    std::int64_t day = 0; // days since 1970-01-01
    const DayCell* cell = nullptr;
};

// Replaces one character by one space, so the length stays the same and a CR LF pair becomes two
// spaces. Without it a summary with a tab or line break would split its line into wrong columns.
QString TsvField(const std::string& text) {
    QString field = QString::fromStdString(text);
    for (QChar& c : field) {
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            c = u' ';
        }
    }
    return field;
}

// The day's texts in a fixed order, two spaces apart: holiday, then those of 干支, 六曜 and 節気 that
// are shown, then the almanac. A negative index in the cell means the day has none, so it is
// tested before the tables are read. The holiday depends on no option; almanac is null when no
// layer is shown.
QString DayItems(const DayCell& cell, const HolidayTable& table, const PageOptions& shown,
                 const AlmanacDay* almanac) {
    QStringList items;
    if (cell.holidayIndex >= 0) {
        items << QString::fromStdU16String(
            std::u16string(table[static_cast<std::size_t>(cell.holidayIndex)].name));
    }
    if (shown.eto && cell.sexagenaryIndex >= 0) {
        items << QString::fromStdU16String(
            std::u16string(SexagenaryNames[static_cast<std::size_t>(cell.sexagenaryIndex)].name));
    }
    if (shown.rokuyo && cell.rokuyoIndex >= 0) {
        items << QString::fromStdU16String(
            std::u16string(RokuyoNames[static_cast<std::size_t>(cell.rokuyoIndex)]));
    }
    if (shown.sekki && cell.solarTermIndex >= 0) {
        items << QString::fromStdU16String(
            std::u16string(SolarTermNames[static_cast<std::size_t>(cell.solarTermIndex)]));
    }
    if (almanac != nullptr) {
        for (const AlmanacItem& item : AlmanacItemsOfDay(*almanac, shown.almanac)) {
            items << QString::fromStdU16String(item.text);
        }
    }
    return items.join(QStringLiteral("  "));
}

// "09:30-10:30", with "..." for a side that lies on another day.
QString SpanOnDay(const Occurrence& occurrence, std::int64_t day, bool japanese) {
    if (occurrence.allDay) {
        return AllDayText(japanese);
    }
    // Seconds into the day as HH:MM, any odd seconds cut off: 34200 gives 34200 / 3600 = 9 and
    // 34200 / 60 % 60 = 30, so "09:30".
    const auto clock = [](std::int64_t seconds) {
        const std::int64_t rest = seconds - DayOfWallSecond(seconds) * kSecondsPerDay;
        return QStringLiteral("%1:%2")
            .arg(rest / 3600, 2, 10, QLatin1Char('0'))
            .arg(rest / 60 % 60, 2, 10, QLatin1Char('0'));
    };
    // An event from 22:00 to 02:00 the next day reads "22:00-..." under its first day and
    // "...-02:00" under its second; a day wholly inside a longer one reads "...-...".
    const QString start =
        FirstDayOf(occurrence) == day ? clock(occurrence.start) : QStringLiteral("...");
    // An occurrence without length is a moment and gets one time, no dash.
    if (occurrence.end == occurrence.start) {
        return start;
    }
    const QString end =
        LastDayOf(occurrence) == day ? clock(occurrence.end) : QStringLiteral("...");
    return start + u'-' + end;
}

QString MonthText(int year, int month, const PageOptions& shown,
                  const std::vector<Occurrence>& occurrences,
                  const std::vector<UserCalendar>& calendars, bool japanese) {
    // A copy of the default table, since its equinox rows are rewritten for the year. The order
    // matters: BuildMonth reads the patched table, and the almanac is built from the finished
    // grid.
    HolidayTable table = kDefaultHolidayTable;
    PatchEquinoxRows(table, year);
    MonthGrid grid;
    BuildMonth(grid, table, year, month);
    AlmanacMonth almanac;
    BuildShownAlmanac(almanac, grid, year, month, shown.almanac, shown.almanacRules);
    QString text = MonthHeading(year, month, QString::fromStdU16String(grid.eraText), japanese);
    // The grid also has cells that hold no day of this month; those are passed over.
    for (const DayCell& cell : grid.cells) {
        if (!cell.inUse) {
            continue;
        }
        const std::int64_t day = DayOfDate(year, month, cell.day);
        // Days count from 1 and the almanac's array from 0. Null tells DayItems that no layer is
        // on.
        const QString items = DayItems(
            cell, table, shown,
            shown.almanac.Any() ? &almanac.days[static_cast<std::size_t>(cell.day - 1)] : nullptr);
        // Only the low three bits of flags count here, less one: a stored 1 reaches DayHeading as
        // 0, whatever the higher bits are.
        text += DayHeading(year, month, cell.day, (cell.flags & 7) - 1, japanese);
        text += items.isEmpty() ? QStringLiteral("\n") : QStringLiteral("  ") + items + u'\n';
        for (const Occurrence& occurrence : occurrences) {
            // Both ends are inclusive, so an event over three days is listed under each of them.
            // The list covers the whole span of months, which is why every day filters it again.
            if (FirstDayOf(occurrence) > day || LastDayOf(occurrence) < day) {
                continue;
            }
            // The three texts go in with one arg call: chained calls would replace a "%2" that
            // happens to stand in a summary.
            text += QStringLiteral("    %1  %2  [%3]\n")
                        .arg(SpanOnDay(occurrence, day, japanese), TsvField(occurrence.summary),
                             QString::fromStdString(calendars[occurrence.calendar].name));
        }
    }
    return text;
}

} // namespace

QString AgendaTimeText(std::int64_t wallSeconds, bool allDay) {
    using namespace std::chrono;
    // For 1803893400 the day is 20878, which is 2027-03-01, and the 34200 seconds left over give
    // "T09:30".
    const std::int64_t day = DayOfWallSecond(wallSeconds);
    const year_month_day date{sys_days{days{day}}};
    // The zero padding is needed beyond looks: AgendaTsv sorts these texts as plain strings.
    QString text = QStringLiteral("%1-%2-%3")
                       .arg(static_cast<int>(date.year()), 4, 10, QLatin1Char('0'))
                       .arg(static_cast<unsigned>(date.month()), 2, 10, QLatin1Char('0'))
                       .arg(static_cast<unsigned>(date.day()), 2, 10, QLatin1Char('0'));
    if (!allDay) {
        const std::int64_t rest = wallSeconds - day * kSecondsPerDay;
        text += QStringLiteral("T%1:%2")
                    .arg(rest / 3600, 2, 10, QLatin1Char('0'))
                    .arg(rest / 60 % 60, 2, 10, QLatin1Char('0'));
    }
    return text;
}

std::vector<AgendaLine> AlmanacAgendaLines(const MonthSpan& span, const PageOptions& shown) {
    std::vector<AgendaLine> lines;
    if (!shown.almanac.Any()) {
        return lines;
    }
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    AlmanacMonth almanac;
    for (int i = 0; i < span.count; ++i) {
        // Months are counted through from year 0 so that a span can cross New Year: from 2027-11
        // with i = 2 the index is 24324 + 10 + 2 = 24336, which is year 2028 and month 1.
        const int index = span.firstYear * 12 + span.firstMonth - 1 + i;
        const int year = index / 12;
        const int month = index % 12 + 1;
        // One table serves all months of the span, so it is patched for this month's year before
        // BuildMonth reads it; after New Year the old year's equinoxes would otherwise remain.
        PatchEquinoxRows(table, year);
        BuildMonth(grid, table, year, month);
        BuildShownAlmanac(almanac, grid, year, month, shown.almanac, shown.almanacRules);
        for (int d = 1; d <= almanac.daysInMonth; ++d) {
            const std::int64_t day = DayOfDate(year, month, d);
            const AlmanacDay& items = almanac.days[static_cast<std::size_t>(d - 1)];
            for (const AlmanacItem& item : AlmanacItemsOfDay(items, shown.almanac)) {
                // A negative minute marks an item of the whole day; 0 is midnight and counts as a
                // time.
                const bool timed = item.minuteOfDay >= 0;
                const std::int64_t start =
                    day * kSecondsPerDay + (timed ? item.minuteOfDay * std::int64_t{60} : 0);
                // A timed item ends when it starts. One of the whole day ends at the start of the
                // next day, so its end date is exclusive.
                const std::int64_t end = timed ? start : start + kSecondsPerDay;
                lines.push_back({AgendaTimeText(start, !timed), AgendaTimeText(end, !timed),
                                 QString::fromStdU16String(item.text),
                                 QString::fromStdU16String(std::u16string(item.layer))});
            }
        }
    }
    return lines;
}

QString AgendaTsv(const std::vector<Occurrence>& occurrences,
                  const std::vector<UserCalendar>& calendars, std::vector<AgendaLine> extra) {
    using Line = AgendaLine;
    std::vector<Line> lines = std::move(extra);
    lines.reserve(lines.size() + occurrences.size());
    for (const Occurrence& occurrence : occurrences) {
        lines.push_back(Line{AgendaTimeText(occurrence.start, occurrence.allDay),
                             AgendaTimeText(occurrence.end, occurrence.allDay),
                             TsvField(occurrence.summary),
                             TsvField(calendars[occurrence.calendar].name)});
    }
    // Comparing texts gives time order because the fields have fixed widths. A bare date is a
    // prefix of the same date with a time, so a day's all-day lines come before its timed ones.
    // The calendar as last key makes the output independent of the order of the input.
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::tie(a.start, a.end, a.summary, a.calendar) <
               std::tie(b.start, b.end, b.summary, b.calendar);
    });
    QString text;
    for (const Line& line : lines) {
        text +=
            line.start + u'\t' + line.end + u'\t' + line.summary + u'\t' + line.calendar + u'\n';
    }
    return text;
}

std::vector<CalendarSource> CommandCalendarSources(const QStringList& given,
                                                   const std::vector<CalendarSource>& configured) {
    // Paths on the command line replace the configured entries altogether; the two lists are not
    // merged.
    if (given.isEmpty())
        return configured;
    std::vector<CalendarSource> sources;
    for (const QString& path : given)
        sources.push_back(CalendarSource{path.toStdString()});
    return sources;
}

bool ReadCommandCalendars(const std::vector<CalendarSource>& sources, bool given,
                          std::shared_ptr<const ShownCalendars>& calendars) {
    const bool japanese = UsesJapaneseMessages();
    // Takes up the zone TZ names before any local time is worked out; functions such as
    // localtime_r need not do that themselves.
    tzset();
    const CalendarsState state = ReadCalendarSources(sources);
    for (const SourceState& read : state.sources) {
        // Files an earlier entry reads are shown with it, so they are not missing.
        if (read.source.shown == 0 || !read.calendars.empty() || read.alreadyRead > 0)
            continue;
        WriteError(CalendarMissingLine(QString::fromStdString(read.source.path), japanese));
        // The first missing path that was given ends the command, with calendars left as the
        // caller passed it.
        if (given)
            return false;
    }
    // May be null, which is still a success: the caller has to cope with no calendars.
    calendars = state.shown;
    if (calendars == nullptr)
        return true;
    for (const UserCalendar& calendar : *calendars) {
        // One line for each calendar with both counts, not one for each file or event.
        if (calendar.unreadableFiles + calendar.skippedEvents > 0) {
            WriteError(UnreadableItemsLine(QString::fromStdString(calendar.path),
                                           calendar.unreadableFiles, calendar.skippedEvents,
                                           japanese));
        }
    }
    return true;
}

int RunAgenda(const CommandRequest& request) {
    const bool japanese = UsesJapaneseMessages();
    AppSettings settings;
    LoadSettings(SettingsReadPath(LocateProgramSettings()), settings);
    ValidateSettings(settings);
    std::shared_ptr<const ShownCalendars> read;
    if (!ReadCommandCalendars(CommandCalendarSources(request.calendars, settings.calendars),
                              !request.calendars.isEmpty(), read)) {
        return kExitWriteFailure;
    }
    // Stands in for a null result, so that holidays and the almanac are printed without any
    // calendar. The reference below points into read or none, and both live to the end of the
    // function.
    const ShownCalendars none;
    const ShownCalendars& calendars = read != nullptr ? *read : none;
    const MonthSpan& span = request.months;
    // The last month of the span, counted as above: 2027-11 with a count of 3 ends at index 24336,
    // which is 2028-01.
    const int lastIndex = span.firstYear * 12 + span.firstMonth - 1 + span.count - 1;
    const int lastYear = lastIndex / 12;
    const int lastMonth = lastIndex % 12 + 1;
    ExpansionReport report;
    // The last day is inclusive: the first of the last month plus its length less one. An
    // expansion that was cut short is noted in report and told of below, while the occurrences
    // found are still printed.
    const std::vector<Occurrence> occurrences = OccurrencesInDays(
        calendars, DayOfDate(span.firstYear, span.firstMonth, 1),
        DayOfDate(lastYear, lastMonth, 1) + DaysInMonth(lastYear, lastMonth) - 1, {}, &report);
    for (const LimitedEvent& limited : report.limitedEvents) {
        WriteError(LimitedEventLine(QString::fromStdString(calendars[limited.calendar].path),
                                    TsvField(limited.summary), japanese));
    }
    QString text;
    const PageOptions shown = ShownPageOptions(request.pageOptions, settings);
    // This form has the events and the almanac; holidays, 干支, 六曜 and 節気 are in the other form
    // alone.
    if (request.tsv) {
        text = AgendaTsv(occurrences, calendars, AlmanacAgendaLines(span, shown));
    } else {
        // A blank line goes between months, none before the first or after the last.
        for (int i = 0; i < span.count; ++i) {
            const int index = span.firstYear * 12 + span.firstMonth - 1 + i;
            text += (i > 0 ? QStringLiteral("\n") : QString()) +
                    MonthText(index / 12, index % 12 + 1, shown, occurrences, calendars, japanese);
        }
    }
    // The text is complete before anything is written, and "-" names standard output in the
    // message.
    if (!WriteOut(text)) {
        WriteError(WriteFailureLine(QStringLiteral("-"),
                                    QString::fromLocal8Bit(std::strerror(errno)), japanese));
        return kExitWriteFailure;
    }
    return kExitSuccess;
}

} // namespace tavrene
