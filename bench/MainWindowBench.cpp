// A change of month through the real main window, as it starts and with everything shown: the month
// edit's text is set, the handler rebuilds the grid and redraws the page, and the paint box
// repaints, as the user sees it.
#include "app/TTavreneForm.h"
#include "render/PageFonts.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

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
