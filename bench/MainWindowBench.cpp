// A change of month through the real main window, as it starts and with everything shown: the month
// edit's text is set, the handler rebuilds the grid and redraws the page, and the paint box
// repaints, as the user sees it.
#include "app/TTavreneForm.h"
#include "events/EventsService.h"
#include "render/PageFonts.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>

#include <benchmark/benchmark.h>

using namespace tavrene;

namespace {

// everything: every option of the page on, the almanac's layers included.
void MonthChangeToRepaint(benchmark::State& st, bool everything) {
    QTemporaryDir folder;
    if (everything) {
        QFile settings(folder.filePath(QStringLiteral("Tavrene.ini")));
        if (!settings.open(QIODevice::WriteOnly) ||
            settings.write("[Option]\nEto=1\nRokuyo=1\nSekki=1\nZassetsu=1\nMoon=1\n"
                           "Senjitsu=1\nChoku=1\n") < 0) {
            st.SkipWithError("no settings file");
            return;
        }
    }
    StartupEnvironment environment;
    environment.exeDir = folder.path(); // a settings file of its own
    environment.clock = [] { return QDate(2013, 3, 20); };
    TTavreneForm window(environment);
    if (!window.FormCreate()) {
        st.SkipWithError("no main window");
        return;
    }
    window.show();
    QCoreApplication::processEvents();
    auto* month = window.findChild<QLineEdit*>(QStringLiteral("Emonth"));
    auto* paintBox = window.findChild<QWidget*>(QStringLiteral("PNTBmain"));
    if (month == nullptr || paintBox == nullptr) {
        st.SkipWithError("no month edit or paint box");
        return;
    }
    int m = 0;
    for (auto _ : st) {
        m = m % 12 + 1;
        month->setText(QString::number(m));
        paintBox->repaint();
    }
    if (window.shownMonth() != m) {
        st.SkipWithError("the month did not change");
    }
    window.close();
}

void BM_MonthChangeToRepaint(benchmark::State& st) {
    MonthChangeToRepaint(st, false);
}
BENCHMARK(BM_MonthChangeToRepaint)->Unit(benchmark::kMicrosecond);

void BM_MonthChangeToRepaintWithEverything(benchmark::State& st) {
    MonthChangeToRepaint(st, true);
}
BENCHMARK(BM_MonthChangeToRepaintWithEverything)->Unit(benchmark::kMicrosecond);

// A change to the next month with the user's calendar of TAVRENE_BENCH_VDIR (a folder that
// bench/agenda/make_vdir.py wrote), up to the repainted page; the neighbours the window prepares
// on its events thread are waited for outside the timing, as a user's pause between two steps
// lets them come.
void BM_MonthChangeToRepaintWithUserCalendar(benchmark::State& st) {
    const QString vdir = qEnvironmentVariable("TAVRENE_BENCH_VDIR");
    if (vdir.isEmpty()) {
        st.SkipWithError("TAVRENE_BENCH_VDIR names no folder");
        return;
    }
    QTemporaryDir folder;
    QFile settings(folder.filePath(QStringLiteral("Tavrene.ini")));
    if (!settings.open(QIODevice::WriteOnly) ||
        settings.write("[Option]\nYrmn=0\nYear=2027\nMonth=1\n[Calendars]\nCount=1\nPath1=" +
                       vdir.toUtf8() + "\n") < 0) {
        st.SkipWithError("no settings file");
        return;
    }
    settings.close();
    StartupEnvironment environment;
    environment.exeDir = folder.path();
    TTavreneForm window(environment);
    if (!window.FormCreate()) {
        st.SkipWithError("no main window");
        return;
    }
    window.show();
    EventsService& events = window.eventsService();
    const auto waitFor = [](const std::function<bool()>& done) {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            50);
    };
    waitFor([&events] { return events.state() != nullptr; });
    auto* month = window.findChild<QLineEdit*>(QStringLiteral("Emonth"));
    auto* paintBox = window.findChild<QWidget*>(QStringLiteral("PNTBmain"));
    std::size_t occurrences = 0;
    for (auto _ : st) {
        st.PauseTiming();
        const int next = window.shownMonth() % 12 + 1;
        if (next == 1)
            month->setText(QStringLiteral("1")); // back to January, outside the timing
        const int target = window.shownMonth() % 12 + 1;
        waitFor([&] { return events.prepared(2027, target); });
        st.ResumeTiming();
        month->setText(QString::number(target));
        paintBox->repaint();
        if (const auto shown = events.eventsFor(2027, target))
            occurrences += shown->occurrences.size();
    }
    st.counters["occurrences"] =
        benchmark::Counter(double(occurrences), benchmark::Counter::kAvgIterations);
    window.close();
}
BENCHMARK(BM_MonthChangeToRepaintWithUserCalendar)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    RegisterPageFontSubstitution();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
