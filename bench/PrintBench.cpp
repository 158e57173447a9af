// The print preview (its sheet at printer resolution with the first scaling into the view, a
// zoom change, a resize) and printing to a PDF file, for A4 at 600 and 1200 pixels per inch,
// beside the floor of Qt's PDF output: a job on the same printer that draws one line of text in
// the page font (the font embedded); and the command line's PDF of one month and of twelve,
// with the file's size.
//
// Peak resident memory and file size are taken from one run of the same operation in a child
// process of this program (--child <operation> <ppi>), so that each figure starts from a clean
// process and no earlier case's peak hides it. The peak is reset just before the operation, so
// extra_MB is what the operation adds to the resident memory of the process as it stood.
#include "print/MonthsPdf.h"
#include "print/PrintController.h"
#include "print/TPreviewForm.h"
#include "render/PageFonts.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

using namespace tavrene;

namespace {

// A line of /proc/self/status in kilobytes: VmHWM (peak) or VmRSS (now).
double StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0) {
            return std::stod(line.substr(length));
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
        state.MarginLeft = 150;
        state.MarginTop = 150;
        controller = new PrintController(&window, state, bounds, [this] { return source(); });
        controller->start();
        const QString path = pdfPath();
        controller->setPrintDialog([path](QPrinter& printer, QWidget*) {
            printer.setOutputFileName(path);
            return true;
        });
        // The PDF printer runs at 600; a printer of 1200 is stood in for by its metrics.
        controller->printer().setResolution(ppi);
        controller->printer().setOutputFileName(path);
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

    // The print command's job on the PDF printer as it stands (the command itself would put a
    // PDF printer back to 600).
    void printJob() {
        QPainter painter(&controller->printer());
        const PrinterMetrics& m = state.Metrics;
        PrintMonthPage(painter, source(), controller->placement(), m.PixelsPerInchX,
                       m.PixelsPerInchY);
    }

    // The floor: a job on the same printer with one line of text in the page font, at the
    // heading's height.
    void floorJob() {
        QPainter painter(&controller->printer());
        const PrintPlacement placement = controller->placement();
        painter.setFont(PageFont(ToDeviceY(14, state.Metrics.PixelsPerInchY, placement), false));
        painter.drawText(QPoint(placement.originX, placement.originY + 100),
                         QStringLiteral("2013年 平成25年 3月 春分の日"));
    }
};

// The preview window as the preview command opens it, at its design size, shown.
std::unique_ptr<TPreviewForm> OpenPreview(Bench& bench) {
    if (!bench.controller->BuildSheetBitmap()) {
        return nullptr;
    }
    auto form = std::make_unique<TPreviewForm>(&bench.window, bench.state.Metrics,
                                               bench.controller->sheetBitmap());
    form->resize(772, 866);
    form->show();
    QWidget* view = form->findChild<QWidget*>(QStringLiteral("PNTBview"));
    view->repaint();
    return form;
}

// One operation of a child process; prints its peak resident memory and the PDF's size.
int RunChild(const QString& operation, int ppi) {
    Bench bench(ppi);
    // From here the peak counts from the resident memory as it stands.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = StatusKb("VmRSS:");
    if (operation == QLatin1String("preview")) {
        auto form = OpenPreview(bench);
        if (form == nullptr) {
            return 1;
        }
    } else if (operation == QLatin1String("command")) {
        bench.controller->PrintCommand();
    } else if (operation == QLatin1String("floor")) {
        bench.floorJob();
    } else {
        bench.printJob();
    }
    std::printf("%.0f %.0f %lld\n", StatusKb("VmHWM:"), before,
                static_cast<long long>(QFileInfo(bench.pdfPath()).size()));
    return 0;
}

// Runs one operation in a child process and reports its figures as counters.
void CountInChild(benchmark::State& st, const char* operation, int ppi) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QLatin1String(operation), QString::number(ppi)});
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        st.SkipWithError("the child process failed");
        return;
    }
    double peakKb = 0;
    double startKb = 0;
    long long fileBytes = 0;
    if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lld", &peakKb, &startKb,
                    &fileBytes) != 3) {
        st.SkipWithError("no figures from the child process");
        return;
    }
    st.counters["peak_rss_MB"] = peakKb / 1024;
    st.counters["start_rss_MB"] = startKb / 1024;
    st.counters["extra_MB"] = (peakKb - startKb) / 1024;
    if (fileBytes > 0) {
        st.counters["file_kB"] = static_cast<double>(fileBytes) / 1000;
    }
}

// The preview command's work up to a visible window: the sheet, the window, its first
// scaling and paint.
void BM_PreviewOpen(benchmark::State& st) {
    const int ppi = static_cast<int>(st.range(0));
    Bench bench(ppi);
    for (auto _ : st) {
        auto form = OpenPreview(bench);
        if (form == nullptr) {
            st.SkipWithError("no sheet");
            break;
        }
        benchmark::DoNotOptimize(form->viewBitmap().constBits());
        st.PauseTiming();
        form.reset();
        bench.controller->releaseSheetBitmap();
        st.ResumeTiming();
    }
    st.counters["sheet_Mpx"] = static_cast<double>(bench.state.Metrics.PhysicalWidth) *
                               bench.state.Metrics.PhysicalHeight / 1e6;
    CountInChild(st, "preview", ppi);
}

// A zoom change in the open preview, alternately to 100 % and to the whole page, up to the
// repainted view.
void BM_PreviewZoomChange(benchmark::State& st) {
    Bench bench(static_cast<int>(st.range(0)));
    auto form = OpenPreview(bench);
    if (form == nullptr) {
        st.SkipWithError("no sheet");
        return;
    }
    QWidget* view = form->findChild<QWidget*>(QStringLiteral("PNTBview"));
    bool full = false;
    for (auto _ : st) {
        full = !full;
        if (full) {
            form->ShowFullSize();
        } else {
            form->ShowWholePage();
        }
        view->repaint();
    }
}

// A resize of the open preview in the whole-page mode, alternately larger and back, up to the
// repainted view.
void BM_PreviewResize(benchmark::State& st) {
    Bench bench(static_cast<int>(st.range(0)));
    auto form = OpenPreview(bench);
    if (form == nullptr) {
        st.SkipWithError("no sheet");
        return;
    }
    QWidget* view = form->findChild<QWidget*>(QStringLiteral("PNTBview"));
    bool larger = false;
    for (auto _ : st) {
        larger = !larger;
        form->resize(larger ? QSize(900, 1000) : QSize(772, 866));
        QCoreApplication::processEvents();
        view->repaint();
    }
    if (form->layout().sheetRect.height() <= 0) {
        st.SkipWithError("the view was not laid out");
    }
}

// The print command end to end on the PDF printer: the print dialog stands in, the document
// starts, the page is drawn and handed to the PDF engine, the file is written.
void BM_PrintCommandToPdf(benchmark::State& st) {
    Bench bench(600);
    for (auto _ : st) {
        bench.controller->PrintCommand();
    }
    CountInChild(st, "command", 600);
}

// The print job alone at a given resolution, from the document's start to the written file.
void BM_PrintJobToPdf(benchmark::State& st) {
    const int ppi = static_cast<int>(st.range(0));
    Bench bench(ppi);
    for (auto _ : st) {
        bench.printJob();
    }
    CountInChild(st, "job", ppi);
}

// The floor of a PDF job on the same printer: one line of text in the page font.
void BM_PdfFloor(benchmark::State& st) {
    const int ppi = static_cast<int>(st.range(0));
    Bench bench(ppi);
    for (auto _ : st) {
        bench.floorJob();
    }
    CountInChild(st, "floor", ppi);
}

// The --print-pdf command's work from its request to the written file (A4 at 600 pixels per
// inch, 干支 on as bench/cli's settings file has it): the months from January 2027, one or
// twelve. file_kB is the file's size.
void BM_MonthsPdf(benchmark::State& st) {
    QTemporaryDir dir;
    PdfRequest request;
    request.path = dir.filePath(QStringLiteral("months.pdf"));
    request.span = MonthSpan{2027, 1, static_cast<int>(st.range(0))};
    request.options.eto = true;
    QString error;
    for (auto _ : st) {
        if (!WriteMonthsPdf(request, error)) {
            st.SkipWithError(qPrintable(error));
            return;
        }
    }
    st.counters["file_kB"] = static_cast<double>(QFileInfo(request.path).size()) / 1000;
}

} // namespace

BENCHMARK(BM_PreviewOpen)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewZoomChange)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewResize)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintCommandToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintJobToPdf)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfFloor)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthsPdf)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    RegisterPageFontSubstitution();
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        return RunChild(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
