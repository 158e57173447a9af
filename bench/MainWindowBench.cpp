// A change of month through the real main window: the month edit's text is set, the handler
// rebuilds the grid and redraws the page, and the paint box repaints, as the user sees it.
#include "app/TTavreneForm.h"
#include "render/PageFonts.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tavrene;

namespace {

void BM_MonthChangeToRepaint(benchmark::State& st) {
    QTemporaryDir folder;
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
BENCHMARK(BM_MonthChangeToRepaint)->Unit(benchmark::kMicrosecond);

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
