// Month keys and zoom steps through the real main window, each up to the repainted page as the
// user sees it: the key goes through Qt's shortcut handling to the window's month path, and the
// paint box repaints. Part of bench_mainwindow; run it once as it is and once with
// QT_SCALE_FACTOR=2 for a ratio 2 screen.
#include "app/TTavreneForm.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tavrene;

namespace {

// A shown window on March 2013 at the zoom, with a settings file of its own.
struct BenchWindow {
    QTemporaryDir folder;
    std::unique_ptr<TTavreneForm> window;
    QWidget* page = nullptr;
    QWidget* paintBox = nullptr;

    explicit BenchWindow(int zoom) {
        QFile file(folder.filePath(QStringLiteral("Tavrene.ini")));
        if (file.open(QIODevice::WriteOnly)) {
            file.write("[Form]\nZoom=" + QByteArray::number(zoom) +
                       "\n[Option]\nYrmn=0\nYear=2013\nMonth=3\n");
            file.close();
        }
        StartupEnvironment environment;
        environment.exeDir = folder.path();
        environment.clock = [] { return QDate(2013, 3, 20); };
        window = std::make_unique<TTavreneForm>(environment);
        if (!window->FormCreate()) {
            window.reset();
            return;
        }
        window->show();
        window->activateWindow();
        QCoreApplication::processEvents();
        page = window->findChild<QWidget*>(QStringLiteral("SCBXmain"));
        paintBox = window->findChild<QWidget*>(QStringLiteral("PNTBmain"));
        page->setFocus();
    }
    bool ready() const { return window != nullptr && window->zoom() > 0 && paintBox != nullptr; }
    void report(benchmark::State& st) const {
        st.counters["ratio"] = window->devicePixelRatioF();
        st.counters["page_MB"] = double(window->pageBitmap().sizeInBytes()) / (1 << 20);
    }
};

// PageDown and PageUp in turn, each up to the repainted page.
void BM_PageDownToRepaint(benchmark::State& st) {
    BenchWindow w(static_cast<int>(st.range(0)));
    if (!w.ready() || w.window->zoom() != st.range(0)) {
        st.SkipWithError("no main window at that zoom");
        return;
    }
    bool down = true;
    for (auto _ : st) {
        QTest::keyClick(w.page, down ? Qt::Key_PageDown : Qt::Key_PageUp);
        w.paintBox->repaint();
        down = !down;
    }
    if (w.window->shownMonth() != (down ? 3 : 4)) {
        st.SkipWithError("the month did not follow the keys");
    }
    w.report(st);
}
BENCHMARK(BM_PageDownToRepaint)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// One zoom step, Ctrl++ into the given step and Ctrl+- out of it in turn, each up to the
// repainted page: the page bitmap made anew at the step and drawn.
void BM_ZoomStepToRepaint(benchmark::State& st) {
    const int step = static_cast<int>(st.range(0));
    BenchWindow w(step);
    if (!w.ready()) {
        st.SkipWithError("no main window");
        return;
    }
    QTest::keyClick(w.page, Qt::Key_Minus, Qt::ControlModifier);
    bool in = true;
    for (auto _ : st) {
        QTest::keyClick(w.page, in ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
        w.paintBox->repaint();
        in = !in;
    }
    if ((w.window->zoom() == step) == in) {
        st.SkipWithError("the zoom did not follow the keys");
    }
    w.report(st);
}
BENCHMARK(BM_ZoomStepToRepaint)->Arg(110)->Arg(200)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
