// The preview's sheet at printer resolution with its first scaling into the view, and the
// print command writing a PDF file, for A4 at 600 and 1200 pixels per inch.
#include "print/PrintController.h"
#include "print/TPreviewForm.h"
#include "render/PageFonts.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

using namespace tavrene;

namespace {

// Peak resident memory of the process so far, in kilobytes.
double PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6));
        }
    }
    return 0;
}

// The main window's side of a print command: March 2013 on an A4 PDF printer.
struct Bench {
    HolidayTable table = kDefaultHolidayTable;
    MonthGrid grid;
    QWidget window;
    PrintState state;
    Bounds bounds{0, 0, 780, 900};
    QTemporaryDir dir;
    PrintController* controller;

    explicit Bench(int ppi) {
        PatchEquinoxRows(table, 2013);
        BuildMonth(grid, table, 2013, 3);
        controller = new PrintController(&window, state, bounds, [this] { return source(); });
        controller->start();
        const QString path = pdfPath();
        controller->setPrintDialog([path](QPrinter& printer, QWidget*) {
            printer.setOutputFileName(path);
            return true;
        });
        // The PDF printer runs at 600; a printer of 1200 is stood in for by its metrics.
        controller->printer().setResolution(ppi);
        ReadPrinterMetrics(controller->printer(), state);
        ComputePrintOrigin(state);
    }
    PageSource source() const {
        PageSource page;
        page.grid = &grid;
        page.table = &table;
        page.year = 2013;
        page.month = 3;
        page.showEto = true;
        return page;
    }
    QString pdfPath() const { return dir.filePath(QStringLiteral("bench.pdf")); }
};

void BM_PreviewSheetAndFirstRender(benchmark::State& st) {
    Bench bench(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        if (!bench.controller->BuildSheetBitmap()) {
            st.SkipWithError("no sheet");
            break;
        }
        TPreviewForm form(&bench.window, bench.state.Metrics, bench.controller->sheetBitmap());
        form.resize(772, 866);
        form.ShowWholePage();
        benchmark::DoNotOptimize(form.viewBitmap().constBits());
        bench.controller->releaseSheetBitmap();
    }
    st.counters["sheet_px"] =
        static_cast<double>(bench.state.Metrics.PhysicalWidth) * bench.state.Metrics.PhysicalHeight;
    st.counters["peak_rss_kb"] = PeakRssKb();
}

void BM_PrintCommandToPdf(benchmark::State& st) {
    Bench bench(600);
    for (auto _ : st) {
        bench.controller->PrintCommand();
    }
    st.counters["file_bytes"] = static_cast<double>(QFileInfo(bench.pdfPath()).size());
    st.counters["peak_rss_kb"] = PeakRssKb();
}

// The print command's job itself on a PDF printer kept at the given resolution (the command
// would put a PDF printer back to 600).
void BM_PrintJobToPdf(benchmark::State& st) {
    const int ppi = static_cast<int>(st.range(0));
    Bench bench(ppi);
    QPrinter& printer = bench.controller->printer();
    printer.setOutputFileName(bench.pdfPath());
    for (auto _ : st) {
        QPainter painter(&printer);
        PrintMonthPage(painter, bench.source(), bench.controller->placement(), ppi, ppi);
    }
    st.counters["file_bytes"] = static_cast<double>(QFileInfo(bench.pdfPath()).size());
    st.counters["peak_rss_kb"] = PeakRssKb();
}

} // namespace

BENCHMARK(BM_PreviewSheetAndFirstRender)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintCommandToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintJobToPdf)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond);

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
