// Reading a vdir of 10,000 events (bench/agenda/make_vdir.py) and expanding one month of it:
// what the window will do off its thread at start, and at each month change. Then files of the
// largest size read, in three shapes, and months of rules with COUNT begun long ago.
//
// TAVRENE_BENCH_VDIR names the folder; TZ the local zone (the figures use Asia/Tokyo).

#include "ical/CalendarFileText.h"
#include "ical/CalendarLocation.h"
#include "ical/CalendarOccurrences.h"
#include "ical/EventStore.h"
#include "ical/UserCalendar.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>

using namespace tavrene;

namespace {

std::vector<UserCalendar> ReadFolder(const char* folder) {
    std::vector<UserCalendar> calendars;
    for (const CalendarLocation& location : LocateCalendars(folder)) {
        calendars.push_back(ReadUserCalendar(location, calendars.size(), {}));
    }
    return calendars;
}

void BM_ReadVdir(benchmark::State& state) {
    const char* folder = std::getenv("TAVRENE_BENCH_VDIR");
    if (folder == nullptr) {
        state.SkipWithError("set TAVRENE_BENCH_VDIR to a folder make_vdir.py wrote");
        return;
    }
    tzset();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFolder(folder));
    }
}
BENCHMARK(BM_ReadVdir)->Unit(benchmark::kMillisecond);

// A month change: the occurrences of the next month of 2027, in turn.
void BM_MonthOccurrences(benchmark::State& state) {
    const char* folder = std::getenv("TAVRENE_BENCH_VDIR");
    if (folder == nullptr) {
        state.SkipWithError("set TAVRENE_BENCH_VDIR to a folder make_vdir.py wrote");
        return;
    }
    tzset();
    const std::vector<UserCalendar> calendars = ReadFolder(folder);
    int month = 0;
    for (auto _ : state) {
        const int m = month++ % 12 + 1;
        const std::int64_t first = DayOfDate(2027, m, 1);
        const std::int64_t last = m == 12 ? DayOfDate(2027, 12, 31) : DayOfDate(2027, m + 1, 1) - 1;
        benchmark::DoNotOptimize(OccurrencesInDays(calendars, first - 6, last + 6));
    }
}
BENCHMARK(BM_MonthOccurrences)->Unit(benchmark::kMillisecond);

// A file just under the size limit: one line (argument 0), lines of 75 bytes (1), or one long
// line folded every 75 bytes (2).
std::string LargestFile(int shape) {
    const std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//b//EN\r\nBEGIN:VEVENT\r\n"
                             "UID:b\r\nDTSTART:20270301T100000Z\r\n";
    const std::string tail = "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const std::size_t room = kMaxCalendarFileBytes - head.size() - tail.size() - 16;
    std::string text = head;
    if (shape == 0) {
        text += "DESCRIPTION:" + std::string(room, 'x') + "\r\n";
    } else {
        const std::string piece =
            shape == 1 ? "X-A:" + std::string(69, 'x') + "\r\n" : "\r\n " + std::string(73, 'x');
        text += "DESCRIPTION:";
        while (text.size() + piece.size() < head.size() + room) {
            text += piece;
        }
        text += "\r\n";
    }
    return text + tail;
}

void BM_ReadLargestFile(benchmark::State& state) {
    const std::string text = LargestFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadUserCalendarText(text, "large", {}));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLargestFile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// 200 daily, weekly and monthly series with COUNT begun in 1980, a month of 2030 after another:
// resumed at their marks (argument 1) or walked from DTSTART (0).
void BM_CountRuleMonths(benchmark::State& state) {
    tzset();
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//b//EN\r\n";
    const char* rules[] = {"FREQ=DAILY;COUNT=30000", "FREQ=WEEKLY;BYDAY=MO,TH;COUNT=9000",
                           "FREQ=MONTHLY;BYDAY=2TU;COUNT=900"};
    for (int i = 0; i < 200; ++i) {
        text += "BEGIN:VEVENT\r\nUID:c" + std::to_string(i) +
                "\r\nDTSTART;TZID=Asia/Tokyo:19800107T090000\r\nDURATION:PT1H\r\nRRULE:" +
                rules[i % 3] + "\r\nSUMMARY:c\r\nEND:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    const UserCalendar calendar = ReadUserCalendarText(text, "counts", {});
    if (state.range(0) == 0) {
        for (EventSeries& series : const_cast<EventStore&>(*calendar.events).series) {
            series.countMarks.clear();
        }
    }
    int month = 0;
    for (auto _ : state) {
        const int m = month++ % 12 + 1;
        const std::int64_t first = DayOfDate(2030, m, 1);
        benchmark::DoNotOptimize(OccurrencesInDays({calendar}, first - 6, first + 36));
    }
}
BENCHMARK(BM_CountRuleMonths)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
