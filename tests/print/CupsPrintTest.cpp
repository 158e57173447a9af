// The print command through a real print queue: CUPS with the cups-pdf backend, which writes
// every job as a PDF file into the user's ~/PDF folder. The queue is the test's own, under a name
// of this run, and goes again when the test ends, however it ends: left behind, it would stand
// first in the user's print dialog.

#include "PrintTestSupport.h"

#include "print/PrintController.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrene {
namespace {

using test::BuiltMonth;
using test::CollectedMessages;

const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

// Runs a command; its exit code, or -1 when it could not run.
int Run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(30000)) {
        return -1;
    }
    if (output != nullptr) {
        *output = QString::fromLocal8Bit(process.readAll());
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool SchedulerRunning() {
    QString output;
    return Run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &output) == 0 &&
           output.contains(QStringLiteral("scheduler is running"));
}

bool QueueExists(const QString& queue) {
    return Run(QStringLiteral("lpstat"), {QStringLiteral("-p"), queue}) == 0;
}

// Starts the scheduler when it does not run and adds the cups-pdf queue; an empty string when
// all is ready, else why not.
QString PrepareQueue(const QString& queue) {
    if (!QFile::exists(kPpd)) {
        return QStringLiteral("printer-driver-cups-pdf is not installed");
    }
    if (!SchedulerRunning()) {
        Run(QStringLiteral("cupsd"), {});
        for (int i = 0; i < 100 && !SchedulerRunning(); ++i) {
            QThread::msleep(100);
        }
        if (!SchedulerRunning()) {
            return QStringLiteral("the CUPS scheduler cannot run here");
        }
    }
    QString output;
    if (Run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), kPpd},
            &output) != 0) {
        return QStringLiteral("lpadmin failed: ") + output;
    }
    return QString();
}

// A cups-pdf queue for the length of a scope.
class TestQueue {
  public:
    TestQueue()
        : name_(QStringLiteral("TavreneTestPDF-%1").arg(QCoreApplication::applicationPid())),
          notReady_(PrepareQueue(name_)) {}
    ~TestQueue() {
        if (QueueExists(name_)) {
            Run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name_});
        }
    }
    TestQueue(const TestQueue&) = delete;
    TestQueue& operator=(const TestQueue&) = delete;

    const QString& name() const { return name_; }
    // Empty when the queue is there, else why not.
    const QString& notReady() const { return notReady_; }

  private:
    QString name_;
    QString notReady_;
};

// The length of the longest run of inked pixels in any row. The queue's converter may resample
// the page, which turns one-pixel black lines grey, so any clearly inked pixel counts.
int LongestInkedRun(const QImage& image) {
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = qGray(image.pixel(x, y)) < 224 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

QStringList PdfFiles(const QDir& folder) {
    return folder.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// With a real queue chosen no file is named; the platform's dialog proposes the job's title
// as the file to print to, in its own folder.
TEST(CupsPrintTest, ThePrintDialogProposesTheJobsTitleForAFile) {
    const TestQueue added;
    if (!added.notReady().isEmpty()) {
        GTEST_SKIP() << added.notReady().toStdString();
    }
    QWidget window;
    PrintState state;
    Bounds previewBounds;
    BuiltMonth month(2027, 1);
    auto* controller =
        new PrintController(&window, state, previewBounds, [&] { return month.Source(false); });
    controller->start();
    controller->printer().setPrinterName(added.name());
    ASSERT_EQ(controller->printer().outputFormat(), QPrinter::NativeFormat);
    QString proposed;
    test::WhenModalOf<QPrintDialog>([&](QPrintDialog* dialog) {
        if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
            proposed = field->text();
        }
        dialog->reject();
    });
    controller->PrintCommand();
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Tavrene 2027年1月.pdf"))
        << proposed.toStdString();
    EXPECT_TRUE(QFileInfo(proposed).absolutePath().startsWith(QDir::homePath()))
        << proposed.toStdString();
}

// Prints the month through queue and checks what the queue wrote.
void PrintThroughQueue(const QString& queue) {
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue));

    const QDir output(QDir::homePath() + QStringLiteral("/PDF"));
    const QStringList before = PdfFiles(output);

    QWidget window;
    PrintState state;
    Bounds previewBounds;
    BuiltMonth month(2013, 3);
    CollectedMessages messages;
    auto* controller =
        new PrintController(&window, state, previewBounds, [&] { return month.Source(true); });
    controller->start();
    controller->setPrintDialog([queue](QPrinter& printer, QWidget*) {
        printer.setPrinterName(queue);
        return true;
    });
    controller->PrintCommand();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(controller->printer().printerName(), queue);
    EXPECT_GT(state.Metrics.PixelsPerInchX, 0);

    // The queue works on its own time: wait for the new file.
    QString written;
    QElapsedTimer timer;
    timer.start();
    while (written.isEmpty() && timer.elapsed() < 90000) {
        for (const QString& name : PdfFiles(output)) {
            if (!before.contains(name)) {
                written = output.filePath(name);
            }
        }
        QThread::msleep(200);
    }
    ASSERT_FALSE(written.isEmpty())
        << "the queue wrote no PDF into " << output.path().toStdString();
    QFile pdf(written);
    for (int i = 0; i < 50 && pdf.size() == 0; ++i) {
        QThread::msleep(100);
    }
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));

    // The month's frame is on the page the queue produced. Its lines are one printer pixel
    // wide, so look at the top of the page at the printer's own resolution.
    const int ppi = state.Metrics.PixelsPerInchX;
    const QImage page = test::RasterisePdf(written, ppi, ppi * 2);
    ASSERT_FALSE(page.isNull());
    // The frame's top line: 707 screen pixels at 96 per inch, about 7.4 inches.
    const int frameLine = LongestInkedRun(page);
    EXPECT_NEAR(frameLine, 707 * ppi / 96, ppi / 20);
    // The page reached the queue as text: a font, and about one glyph for each character
    // drawn. The queue rewrites the page through PostScript into a font of its own that no
    // longer says which character a glyph is, so the glyphs are counted, not read (and a few
    // read as blanks). PostScript has no text that is filled and stroked at once, so there the
    // bold month and day numbers become the outlines of their glyphs and are not counted;
    // "2013年", "平成25年", "乙卯 月", "癸巳 年", seven weekday initials, the days' two kanji
    // each and "春分の日" make 89. A page handed over as a picture has none.
    const QString fonts = test::ToolOutput(QStringLiteral("pdffonts"), {written});
    EXPECT_GE(fonts.count(QLatin1Char('\n')), 3) << fonts.toStdString();
    QString text = test::ToolOutput(QStringLiteral("pdftotext"), {written, "-"});
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_GE(text.size(), 80);
    EXPECT_LE(text.size(), 89);
    // cups-pdf names the file after the job's title.
    EXPECT_TRUE(QFileInfo(written).fileName().startsWith(QStringLiteral("Tavrene_2013")))
        << written.toStdString();
    if (!::testing::Test::HasFailure()) {
        QFile::remove(written);
    }
}

TEST(CupsPrintTest, ThePrintCommandReachesARealQueueAndItsPdfHoldsThePage) {
    QString queue;
    {
        const TestQueue added;
        if (!added.notReady().isEmpty()) {
            GTEST_SKIP() << added.notReady().toStdString();
        }
        queue = added.name();
        PrintThroughQueue(queue);
    }
    EXPECT_FALSE(QueueExists(queue)) << "the test's queue is still installed";
}

} // namespace
} // namespace tavrene
