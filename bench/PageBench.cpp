#include "calendar/MonthGrid.h"
#include "render/PageFonts.h"
#include "render/PageRenderer.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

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

BENCHMARK(BM_DrawMonthPageRatio1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawMonthPageRatio2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAndDrawMonth)->Unit(benchmark::kMicrosecond);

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
