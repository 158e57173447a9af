#include "calendar/MonthGrid.h"
#include "ical/PageEvents.h"
#include "render/PageFonts.h"
#include "render/PageRenderer.h"
#include "render/ZoomedPage.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace tavrene;

namespace {

struct Month {
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    Month() {
        PatchEquinoxRows(table, 2013);
        BuildMonth(grid, table, 2013, 3);
    }
    PageSource Source() const {
        PageSource source;
        source.grid = &grid;
        source.table = &table;
        source.year = 2013;
        source.month = 3;
        source.showEto = true;
        source.todayYear = 2013;
        source.todayMonth = 3;
        source.todayDay = 20;
        return source;
    }
};

// The page of a six-row month with every name shown, as the main window draws it.
void DrawPageAtRatio(benchmark::State& state, double ratio) {
    const Month month;
    QImage page = CreatePageBitmap(ratio);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawMonthPage(page, month.Source()));
    }
}

void BM_DrawMonthPageRatio1(benchmark::State& state) {
    DrawPageAtRatio(state, 1.0);
}
void BM_DrawMonthPageRatio2(benchmark::State& state) {
    DrawPageAtRatio(state, 2.0);
}

// A change of month: rebuild the grid, then redraw.
void BM_BuildAndDrawMonth(benchmark::State& state) {
    Month month;
    QImage page = CreatePageBitmap(1.0);
    int m = 0;
    for (auto _ : state) {
        m = m % 12 + 1;
        BuildMonth(month.grid, month.table, 2013, m);
        PageSource source = month.Source();
        source.month = m;
        benchmark::DoNotOptimize(DrawMonthPage(page, source));
    }
}

// A busy calendar: five events every day (daily rules at five hours, one of them all-day), so
// that each cell lists what fits and counts the rest.
std::shared_ptr<const ShownCalendars> BusyCalendars() {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    for (int i = 0; i < 5; ++i) {
        const std::string hour = std::to_string(10 + i);
        text +=
            "BEGIN:VEVENT\r\nUID:busy" + hour + "\r\nDTSTAMP:20130101T000000Z\r\n" +
            (i == 0 ? std::string("DTSTART;VALUE=DATE:20130101\r\n")
                    : "DTSTART:20130101T" + hour + "0000\r\nDTEND:20130101T" + hour + "3000\r\n") +
            "RRULE:FREQ=DAILY\r\nSUMMARY:定例の打ち合わせ " + hour + "\r\nEND:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    auto calendars = std::make_shared<ShownCalendars>();
    calendars->push_back(ReadUserCalendarText(text, "busy", {}));
    return calendars;
}

// The same page with the busy calendar's events, already expanded for the month.
void BM_DrawMonthPageBusyCalendar(benchmark::State& state) {
    const Month month;
    PageSource source = month.Source();
    source.events = std::make_shared<PageEvents>(EventsOfMonth(BusyCalendars(), 2013, 3));
    QImage page = CreatePageBitmap(1.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawMonthPage(page, source));
    }
}

// The same fitted to a maximised window on a 1280 x 1024 screen (125 %), where each cell lists
// more lines.
void BM_DrawFittedPageBusyCalendar(benchmark::State& state) {
    const Month month;
    PageSource source = month.Source();
    source.events = std::make_shared<PageEvents>(EventsOfMonth(BusyCalendars(), 2013, 3));
    constexpr int kFitted = 125;
    QImage page = CreateZoomedPageBitmap(1.0, kFitted);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawZoomedMonthPage(page, source, kFitted));
    }
}

// A change of month with the busy calendar: rebuild the grid, expand the month, redraw.
void BM_BuildAndDrawMonthBusyCalendar(benchmark::State& state) {
    Month month;
    const std::shared_ptr<const ShownCalendars> calendars = BusyCalendars();
    QImage page = CreatePageBitmap(1.0);
    int m = 0;
    for (auto _ : state) {
        m = m % 12 + 1;
        BuildMonth(month.grid, month.table, 2013, m);
        PageSource source = month.Source();
        source.month = m;
        source.events = std::make_shared<PageEvents>(EventsOfMonth(calendars, 2013, m));
        benchmark::DoNotOptimize(DrawMonthPage(page, source));
    }
}

BENCHMARK(BM_DrawMonthPageRatio1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawMonthPageRatio2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAndDrawMonth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawMonthPageBusyCalendar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFittedPageBusyCalendar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAndDrawMonthBusyCalendar)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    QGuiApplication app(argc, argv);
    RegisterPageFontSubstitution();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
