// A change of month through the real main window, as it starts and with everything shown: the month
// edit's text is set, the handler rebuilds the grid and redraws the page, and the paint box
// repaints, as the user sees it.
#include "app/EventCommands.h"
#include "app/TTavreneForm.h"
#include "events/EventEditing.h"
#include "events/EventsService.h"
#include "ical/OccurrenceItem.h"
#include "render/PageFonts.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

using namespace tavrene;

namespace {

void WaitFor(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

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

// Opens the window on January 2027 with the calendar of TAVRENE_BENCH_VDIR (a copy: it is written
// to) and waits for its first read; null, with the reason given, when it cannot.
std::unique_ptr<TTavreneForm> OpenWithUserCalendar(benchmark::State& st, QTemporaryDir& folder) {
    const QString vdir = qEnvironmentVariable("TAVRENE_BENCH_VDIR");
    QFile settings(folder.filePath(QStringLiteral("Tavrene.ini")));
    if (vdir.isEmpty() || !settings.open(QIODevice::WriteOnly) ||
        settings.write("[Option]\nYrmn=0\nYear=2027\nMonth=1\n[Calendars]\nCount=1\nPath1=" +
                       vdir.toUtf8() + "\n") < 0) {
        st.SkipWithError("TAVRENE_BENCH_VDIR names no folder, or no settings file");
        return nullptr;
    }
    settings.close();
    StartupEnvironment environment;
    environment.exeDir = folder.path();
    auto window = std::make_unique<TTavreneForm>(environment);
    if (!window->FormCreate()) {
        st.SkipWithError("no main window");
        return nullptr;
    }
    window->show();
    WaitFor([&] { return window->eventsService().state() != nullptr; });
    return window;
}

// A timed occurrence of January 2027 that does not repeat (one a drag moves without a question),
// mid-month: the one of uid when given, else the first.
std::optional<Occurrence> SingleEvent(const PageEvents& month, const std::string& uid = {}) {
    for (const Occurrence& occurrence : month.occurrences) {
        const std::optional<OccurrenceItem> item = ItemOfOccurrence(month, occurrence);
        const std::int64_t day = FirstDayOf(occurrence) - DayOfDate(2027, 1, 1);
        if (item && !item->recurring && !occurrence.allDay && day >= 9 && day < 20 &&
            (uid.empty() || item->target.uid == uid)) {
            return occurrence;
        }
    }
    return std::nullopt;
}

// An event dropped on the next day, then back, up to the repainted page: the item read, patched,
// written with its fsyncs, read again alone into the 10,000-event calendar, the month changed
// and drawn. The full read the folder's watcher starts afterwards is waited for outside the
// timing, as between two drags of a user.
void BM_DropToRepaint(benchmark::State& st) {
    QTemporaryDir folder;
    const std::unique_ptr<TTavreneForm> window = OpenWithUserCalendar(st, folder);
    if (!window) {
        return;
    }
    EventsService& events = window->eventsService();
    auto* paintBox = window->findChild<QWidget*>(QStringLiteral("PNTBmain"));
    std::int64_t days = 1;
    std::string uid;
    for (auto _ : st) {
        st.PauseTiming();
        WaitFor([&] { return !events.reading(); });
        // The same event each time: a day on, then back.
        const std::shared_ptr<const PageEvents> month = events.eventsFor(2027, 1);
        const std::optional<Occurrence> chosen = month ? SingleEvent(*month, uid) : std::nullopt;
        if (chosen && uid.empty()) {
            uid = ItemOfOccurrence(*month, *chosen)->target.uid;
        }
        if (!chosen) {
            st.SkipWithError("no single event to move");
            return;
        }
        st.ResumeTiming();
        window->eventCommands().editing().move(*month, *chosen, days);
        paintBox->repaint();
        days = -days;
    }
    window->close();
}
BENCHMARK(BM_DropToRepaint)->Unit(benchmark::kMillisecond);

// 元に戻す and やり直し of one drop, in turn, up to the repainted page.
void BM_UndoToRepaint(benchmark::State& st) {
    QTemporaryDir folder;
    const std::unique_ptr<TTavreneForm> window = OpenWithUserCalendar(st, folder);
    if (!window) {
        return;
    }
    EventsService& events = window->eventsService();
    EventEditing& editing = window->eventCommands().editing();
    const std::shared_ptr<const PageEvents> month = events.eventsFor(2027, 1);
    const std::optional<Occurrence> chosen = month ? SingleEvent(*month) : std::nullopt;
    if (!chosen) {
        st.SkipWithError("no single event in January 2027");
        return;
    }
    editing.move(*month, *chosen, 1);
    auto* paintBox = window->findChild<QWidget*>(QStringLiteral("PNTBmain"));
    for (auto _ : st) {
        st.PauseTiming();
        WaitFor([&] { return !events.reading(); });
        st.ResumeTiming();
        editing.canUndo() ? editing.undo() : editing.redo();
        paintBox->repaint();
    }
    if (editing.canUndo()) {
        editing.undo();
    }
    window->close();
}
BENCHMARK(BM_UndoToRepaint)->Unit(benchmark::kMillisecond);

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
