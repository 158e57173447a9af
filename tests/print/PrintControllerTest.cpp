/*
 * Runs the print, preview and page setup commands as a main window would and checks what they
 * leave behind: the PDF written, the messages shown, and the shared print state and preview
 * bounds. The print dialog and printer chooser are replaced by callbacks, while the preview and
 * page setup forms really open and are worked by handlers registered with WhenModalOf before the
 * command that opens them. Printed pages are judged from outside, by rasterising the PDF or
 * reading it with command-line tools. SetUp() has already prepared the printer when a test begins,
 * so tests can read or overwrite its metrics at once.
 */
#include "PrintTestSupport.h"

#include "calendar/Sexagenary.h"
#include "platform/Messages.h"
#include "print/PrintController.h"
#include "print/PrintMessages.h"
#include "print/RangePrint.h"
#include "print/TPageSetupForm.h"
#include "print/TPreviewForm.h"
#include "render/PageFonts.h"
#include "render/PageLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tavrene {
namespace {

using test::BuiltMonth;
using test::CollectedMessages;
using test::FindFrame;
using test::WhenModalOf;

// The main window's side: a window, its print state and preview bounds, and March 2013.
class PrintControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        window.resize(300, 200);
        // The lambda reads showEto whenever the controller asks for the page's source, so a test
        // may still change the flag after SetUp(), as long as it does so before the command.
        controller = new PrintController(&window, state, previewBounds,
                                         [this] { return month.Source(showEto); });
        controller->setPrintDialog([this](QPrinter& printer, QWidget*) {
            // Counted before the answer is looked at, so cancelled dialogs count as well.
            ++printDialogRuns;
            if (!acceptPrintDialog) {
                return false;
            }
            printer.setOutputFormat(QPrinter::PdfFormat);
            // Printing goes into the temporary folder, which is removed with the fixture; each
            // accepted run in a test writes to the same path.
            printer.setOutputFileName(pdfPath());
            return true;
        });
        controller->start();
        // As the main window has it done after its first paint.
        controller->preparePrinter();
    }

    QString pdfPath() const { return dir.filePath(QStringLiteral("month.pdf")); }

    QTemporaryDir dir;
    QWidget window;
    // Shared with the controller in both directions: tests set margins, scale or metrics here
    // before a command and read the results here afterwards.
    PrintState state;
    // Left, top, width and height of the preview's outer frame; the controller writes the last
    // position back into it.
    Bounds previewBounds{40, 50, 700, 600};
    BuiltMonth month{2013, 3};
    bool showEto = false;
    PrintController* controller = nullptr;
    int printDialogRuns = 0;
    bool acceptPrintDialog = true;
    // Collects the messages the controller would show, in order; an empty list after a command
    // means that it reported no failure.
    CollectedMessages messages;
};

TEST_F(PrintControllerTest, WithoutAPrinterPrintsToAnA4PdfAt600PixelsPerInch) {
    QPrinter& printer = controller->printer();
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_FALSE(printer.outputFileName().isEmpty());
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(state.Metrics.PixelsPerInchX, 600);
    // A4 is 210 x 297 mm, at 600 pixels per inch 4960.6 x 7015.7; three pixels of play absorb the
    // rounding of the page size.
    EXPECT_NEAR(state.Metrics.PhysicalWidth, 4960, 3);
    EXPECT_NEAR(state.Metrics.PhysicalHeight, 7016, 3);
    // The origin follows the margins and the printer's offset.
    EXPECT_EQ(state.PrintOriginX,
              static_cast<int>(150 * 600 / 254.0) - state.Metrics.PhysicalOffsetX);
    EXPECT_EQ(controller->screenPpiX(), window.logicalDpiX());
}

TEST_F(PrintControllerTest, CancellingThePrintDialogPrintsAndRecomputesNothing) {
    acceptPrintDialog = false;
    // Neither this origin nor the resolution of 1 could come from a real computation, so finding
    // both unchanged shows that nothing was recomputed.
    state.PrintOriginX = 12345;
    state.Metrics.PixelsPerInchX = 1;
    controller->PrintCommand();
    EXPECT_EQ(printDialogRuns, 1);
    EXPECT_FALSE(QFile::exists(pdfPath()));
    EXPECT_EQ(state.PrintOriginX, 12345);
    EXPECT_EQ(state.Metrics.PixelsPerInchX, 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The dialog sees the job's title as the document's name and, for a file printed to, as the
// file's name in the folder named before.
TEST_F(PrintControllerTest, ThePrintDialogNamesTheFileAfterTheJob) {
    acceptPrintDialog = false;
    QString docName;
    QString fileName;
    // Takes down what the printer carries when the dialog opens, then cancels: the names must be
    // set before the dialog runs, not after it is accepted.
    controller->setPrintDialog([&](QPrinter& printer, QWidget*) {
        docName = printer.docName();
        fileName = printer.outputFileName();
        return false;
    });
    // Read before the command, which replaces the file name on the printer.
    const QString firstFolder = QFileInfo(controller->printer().outputFileName()).absolutePath();
    controller->PrintCommand();
    EXPECT_EQ(docName, QStringLiteral("Tavrene 2013年3月"));
    EXPECT_EQ(fileName, QDir(firstFolder).filePath(QStringLiteral("Tavrene 2013年3月.pdf")));

    // Only the folder of this path is kept; the name chosen.pdf gives way to the next job's title.
    controller->printer().setOutputFileName(dir.filePath(QStringLiteral("chosen.pdf")));
    // Four months from November 2013 end in February 2014, so the title has to carry the year
    // over.
    controller->PrintRangeCommand(MonthSpan{2013, 11, 4});
    EXPECT_EQ(docName, QStringLiteral("Tavrene 2013年11月〜2014年2月"));
    EXPECT_EQ(fileName, dir.filePath(QStringLiteral("Tavrene 2013年11月〜2014年2月.pdf")));
}

TEST_F(PrintControllerTest, PrintsTheFrameWhereTheMarginsPutIt) {
    struct Case {
        int scale;
        int marginLeft;
        int marginTop;
    };
    // Filled by the first case and compared with by the second, so the case at scale 100 has to
    // come before the one at 50.
    int fullWidth = 0;
    for (const Case c : {Case{100, 150, 150}, Case{50, 150, 150}, Case{100, 100, 250}}) {
        state.PrintScale = c.scale;
        state.MarginLeft = c.marginLeft;
        state.MarginTop = c.marginTop;
        controller->PrintCommand();
        ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
        // Rasterised at the printer's own resolution, so that one pixel of the image is one device
        // pixel and positions compare directly.
        const QImage page = test::RasterisePdf(pdfPath(), 600, 1500);
        ASSERT_FALSE(page.isNull()) << "pdftoppm failed";
        const test::FoundFrame frame = FindFrame(page);
        ASSERT_TRUE(frame.found);

        // Margins are measured from the sheet's edges (15.0 mm is 354.33 pixels at 600 per
        // inch); the origin is counted from the printable area's corner.
        const PrintPlacement placement = controller->placement();
        // The two heights are converted one by one and then added, since each conversion may
        // round; converting 26 + 19 at once could land a pixel away.
        const int frameTop = ToDeviceY(26, 600, placement) + ToDeviceY(19, 600, placement);
        const int left = state.Metrics.PhysicalOffsetX + state.PrintOriginX;
        const int top = state.Metrics.PhysicalOffsetY + state.PrintOriginY + frameTop;
        // Margins are in tenths of a millimetre, hence the 254 to the inch. The origin is cut to
        // whole pixels, so 354 stands against 354.33 here.
        EXPECT_NEAR(left, c.marginLeft * 600 / 254.0, 1.0);
        EXPECT_NEAR(frame.topLeft.x(), left, 1) << c.scale << " " << c.marginLeft;
        EXPECT_NEAR(frame.topLeft.y(), top, 1) << c.scale << " " << c.marginTop;
        // The outer lines lie 707 units apart, and the width counts the pixel columns of both,
        // hence the 1 added.
        EXPECT_NEAR(frame.width, ToDeviceX(707, 600, placement) + 1, 1) << c.scale;
        if (c.scale == 100 && c.marginLeft == 150) {
            fullWidth = frame.width;
        } else if (c.scale == 50) {
            EXPECT_NEAR(frame.width, fullWidth / 2.0, 2.0);
        }
    }
}

TEST_F(PrintControllerTest, ThePrintedLinesStayExactlyBlackOnExactlyWhitePaper) {
    controller->PrintCommand();
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    const QImage page =
        test::RasterisePdf(pdfPath(), 600, 1500).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull()) << "pdftoppm failed";
    const test::FoundFrame frame = FindFrame(page);
    ASSERT_TRUE(frame.found);
    const PrintPlacement placement = controller->placement();
    const int left = frame.topLeft.x();
    const int top = frame.topLeft.y();
    const int right = left + ToDeviceX(707, 600, placement);
    // Seven columns of 101 units make up the frame's 707, so the vertical lines recur at this
    // distance from the left one.
    const int pitch = ToDeviceX(101, 600, placement);
    // The alpha byte is set to opaque, as qRgb() has it, so that only the colours are compared.
    const auto pixel = [&page](int x, int y) { return page.pixel(x, y) | 0xff000000u; };
    // The rasteriser may spread a line over two pixels where the page does not fall on its
    // pixel grid; one pixel further the paper must be exactly white, and the frame's left line
    // exactly black along its length.
    for (int y = top + 8; y < top + 30; ++y) {
        ASSERT_EQ(pixel(left, y), qRgb(0, 0, 0)) << y;
    }
    // Covers a strip from 8 rows above the top line to 12 below it, leaving out the line's own row
    // and one on either side for the spreading.
    for (int y = top - 8; y <= top + 12; ++y) {
        if (y >= top - 1 && y <= top + 1) {
            continue;
        }
        // The frame's left and right lines are kept out at both ends, with the same allowance of a
        // pixel.
        for (int x = left + 2; x < right - 1; ++x) {
            const int fromLine = (x - left) % pitch;
            // Vertical lines exist only below the top line, so above it the whole row must be
            // white. The remainder is near 0 just right of a line and near the pitch just left of
            // one.
            if (y > top && (fromLine <= 1 || fromLine >= pitch - 1)) {
                continue; // a vertical line
            }
            ASSERT_EQ(pixel(x, y), qRgb(255, 255, 255)) << x << ',' << y - top;
        }
    }
}

TEST_F(PrintControllerTest, ThePreviewSheetShowsThePageWhereItPrints) {
    controller->PrintCommand();
    const QImage printed = test::RasterisePdf(pdfPath(), 600, 1500);
    ASSERT_FALSE(printed.isNull());
    // Built after printing, because the print command reads the metrics of the printer it printed
    // to; sheet and paper then share the same measurements.
    ASSERT_TRUE(controller->BuildSheetBitmap());
    const QImage& sheet = controller->sheetBitmap();
    EXPECT_EQ(sheet.size(), QSize(state.Metrics.PhysicalWidth, state.Metrics.PhysicalHeight));
    const test::FoundFrame onSheet = FindFrame(sheet);
    const test::FoundFrame onPaper = FindFrame(printed);
    ASSERT_TRUE(onSheet.found && onPaper.found);
    // Compared without tolerance: both images are at 600 pixels per inch and count from the
    // sheet's corner.
    EXPECT_EQ(onSheet.topLeft, onPaper.topLeft);
    EXPECT_EQ(onSheet.width, onPaper.width);
    EXPECT_EQ(sheet.pixel(0, 0), qRgb(255, 255, 255));
    // PreviewCommand() lets go of the sheet by itself; a sheet built directly, as here, has to be
    // released by the caller.
    controller->releaseSheetBitmap();
}

TEST_F(PrintControllerTest, AnOutputThatCannotBeOpenedIsReportedAndNothingIsWritten) {
    // The folders in between do not exist, so opening the file fails with ENOENT, whose system
    // text the message must carry on its second line.
    const QString unwritable = dir.filePath(QStringLiteral("missing/folder/month.pdf"));
    controller->setPrintDialog([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(unwritable);
        return true;
    });
    controller->PrintCommand();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0],
              PrintFailedMessage(CannotWriteFileReason(unwritable) + QStringLiteral("\n") +
                                 QString::fromLocal8Bit(std::strerror(ENOENT))));
    EXPECT_FALSE(QFile::exists(unwritable));
}

TEST_F(PrintControllerTest, ThePrintedPdfHoldsTheMonthAsTextInThePageFont) {
    // Without this the page's source is asked for without the sexagenary names expected below.
    showEto = true;
    controller->PrintCommand();
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    // The dash makes pdftotext write to standard output instead of a file.
    const QString text = test::ToolOutput(QStringLiteral("pdftotext"), {pdfPath(), "-"});
    // Split into whole words, so that the 3 of the month is not found merely inside 13 or 2013年.
    const QStringList words =
        text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const auto name = [](int index) {
        const auto kanji = SexagenaryNames[static_cast<std::size_t>(index)].name;
        return QString::fromStdU16String(std::u16string(kanji));
    };
    const MonthGrid& grid = month.grid;
    QStringList expected = {QStringLiteral("3"),
                            QStringLiteral("2013年"),
                            QString::fromStdU16String(grid.eraText),
                            QStringLiteral("春分の日"),
                            name(grid.monthSexagenaryIndex),
                            name(grid.yearSexagenaryIndex)};
    for (const QChar initial : QStringLiteral("日月火水木金土")) {
        expected << QString(initial);
    }
    for (int day = 1; day <= 31; ++day) {
        expected << QString::number(day);
        // Day and firstWeekday both count from 1 while the cells count from 0, hence the 2 taken
        // off. March 2013 begins on a Friday, the sixth column, so the 1st is cell 1 + 6 - 2 = 5.
        expected << name(
            grid.cells[static_cast<std::size_t>(day + grid.firstWeekday - 2)].sexagenaryIndex);
    }
    for (const QString& word : expected) {
        EXPECT_TRUE(words.contains(word)) << word.toStdString() << " not in:\n"
                                          << text.toStdString();
    }
    // The page font, embedded.
    const QString fonts = test::ToolOutput(QStringLiteral("pdffonts"), {pdfPath()});
    const QString face = QString::fromLatin1(kPageFontSubstitute);
    // value(0) yields an empty string when no line names the font, so a missing font fails the
    // check below instead of reading past the list.
    const QString line = fonts.split('\n').filter(face).value(0);
    EXPECT_FALSE(line.isEmpty()) << fonts.toStdString();
    EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\byes\\b"))))
        << fonts.toStdString();
    // The job's title names the month.
    const QString info = test::ToolOutput(QStringLiteral("pdfinfo"), {pdfPath()});
    // The multiline option lets ^ and $ match at the ends of the title's own line within the
    // tool's output, so nothing may follow the month there.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Title:\\s+Tavrene 2013年3月$"),
                                                 QRegularExpression::MultilineOption)))
        << info.toStdString();
}

TEST_F(PrintControllerTest, TheDayNumbersPrintInTheirColours) {
    controller->PrintCommand();
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    // Down to the fourth week row, which holds the 20th.
    const QImage page =
        test::RasterisePdf(pdfPath(), 600, 3400).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull()) << "pdftoppm failed";
    const PrintPlacement placement = controller->placement();
    // Worked out from the same scale and resolutions as the print, so the boxes searched below
    // follow the page's layout instead of fixed pixel positions.
    const PageGeometry g = ComputePageGeometry(
        DeviceScale{600, 600, placement.scale, placement.screenPpiX, placement.screenPpiY},
        month.grid.rowCount, false);
    // The origin counts from the printable area's corner and the image from the sheet's, so the
    // printer's offset is added.
    const QPoint pageOrigin(state.Metrics.PhysicalOffsetX + state.PrintOriginX,
                            state.Metrics.PhysicalOffsetY + state.PrintOriginY);
    // Pixels of clearly the colour inside the day number's box.
    const auto inked = [&](int day, QColor color) {
        const LayoutPoint cell = CellOrigin(g, month.Row(day), month.Column(day));
        // Twice as wide as high, to have room for two digits.
        const QRect box(pageOrigin +
                            QPoint(cell.x + g.dayNumberOffset.x, cell.y + g.dayNumberOffset.y),
                        QSize(2 * g.dayNumberHeight, g.dayNumberHeight));
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb p = page.pixel(x, y);
                // Each channel may be off by less than 60, which takes in slightly softened edges:
                // (255, 50, 50) counts as red, (255, 128, 128) as none of the colours. Red, blue
                // and black lie 255 apart in some channel, so no pixel counts for two of them.
                count += std::abs(qRed(p) - color.red()) < 60 &&
                         std::abs(qGreen(p) - color.green()) < 60 &&
                         std::abs(qBlue(p) - color.blue()) < 60;
            }
        }
        return count;
    };
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    const QColor black(0, 0, 0);
    // March 2013: the 3rd a Sunday, the 20th 春分の日 (a Wednesday), the 2nd and the 9th
    // Saturdays, the 4th a Monday.
    for (const int day : {3, 20}) {
        // The high minimum asks for a solidly drawn number, not a few stray pixels; the zero below
        // rules out a second number drawn over or under it in another colour.
        EXPECT_GT(inked(day, red), 1000) << day;
        EXPECT_EQ(inked(day, blue) + inked(day, black), 0) << day;
    }
    for (const int day : {2, 9}) {
        EXPECT_GT(inked(day, blue), 1000) << day;
        EXPECT_EQ(inked(day, red) + inked(day, black), 0) << day;
    }
    EXPECT_GT(inked(4, black), 1000);
    EXPECT_EQ(inked(4, red) + inked(4, blue), 0);
}

TEST_F(PrintControllerTest, APageFarLargerThanABitmapCouldHoldPrints) {
    controller->setPrintDialog([this](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath());
        // 1.5 m square at 600 pixels per inch: 35 000 pixels a side, more than a bitmap may have.
        printer.setPageSize(QPageSize(QSizeF(1500, 1500), QPageSize::Millimeter));
        return true;
    });
    controller->PrintCommand();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    // The dialog's page size must have reached the state: 1500 mm at 600 pixels per inch are about
    // 35433 pixels, and the metrics are read again once the dialog is accepted.
    EXPECT_GT(state.Metrics.PrintableWidth, 32767);
    // Read as text, since an image of this page would meet the very size limit the test is about.
    // The year and the last day stand for the top and the end of the month.
    const QString text = test::ToolOutput(QStringLiteral("pdftotext"), {pdfPath(), "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("2013年"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("31"))) << text.toStdString();
}

TEST_F(PrintControllerTest, ASheetThatCannotBeHadStopsThePreviewAndALaterOneStartsAfresh) {
    bool previewOpened = false;
    auto watchForPreview = [&] {
        WhenModalOf<TPreviewForm>([&](TPreviewForm* form) {
            previewOpened = true;
            form->findChild<QPushButton*>("BTNclose")->click();
        });
    };
    // A0 at 2400 pixels per inch, as a printer would report it.
    const PrinterMetrics a4 = state.Metrics;
    // Sheet size, offsets, printable size and resolution: an edge of 100 on each side leaves 79440
    // - 200 = 79240 across. At two bytes a pixel such a sheet would take about 17.8 GB.
    state.Metrics = {79440, 112320, 100, 100, 79240, 112120, 2400, 2400};
    // Registered once for all three commands: the first two must not set it off, and the third
    // preview is the one it closes.
    watchForPreview();
    controller->PreviewCommand();
    EXPECT_FALSE(previewOpened);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0], MemoryAbortMessage());
    EXPECT_TRUE(controller->sheetBitmap().isNull());

    // An allocation that fails, as when memory runs out.
    state.Metrics = a4;
    // A null QImage is how an allocator reports failure.
    controller->setSheetAllocator([](int, int) { return QImage(); });
    controller->PreviewCommand();
    EXPECT_FALSE(previewOpened);
    EXPECT_EQ(messages.texts().size(), 2);

    controller->setSheetAllocator(
        [](int width, int height) { return QImage(width, height, QImage::Format_RGB16); });
    controller->PreviewCommand();
    EXPECT_TRUE(previewOpened);
    // Still the two messages from before: the earlier failures leave nothing behind that spoils
    // this preview.
    EXPECT_EQ(messages.texts().size(), 2);
    // The sheet is released once the preview has closed, not kept for the next one.
    EXPECT_TRUE(controller->sheetBitmap().isNull());
    EXPECT_EQ(printDialogRuns, 0); // closing does nothing more
}

TEST_F(PrintControllerTest, ThePreviewReopensWhereItWasLeft) {
    // The bounds are the frame's, title bar and borders included.
    const auto outer = [](const QWidget* form) {
        const QRect frame = form->frameGeometry();
        return Bounds{frame.x(), frame.y(), frame.width(), frame.height()};
    };
    Bounds left;
    WhenModalOf<TPreviewForm>([&](TPreviewForm* form) {
        EXPECT_EQ(outer(form), (Bounds{40, 50, 700, 600}));
        form->move(120, 80);
        // move() places the outer frame but resize() sets the client area, so the outer size is
        // measured afterwards instead of being expected as 900 x 640.
        form->resize(900, 640);
        // Noted before closing, since the controller stores the bounds from the form as it is
        // left.
        left = outer(form);
        form->close();
    });
    controller->PreviewCommand();
    EXPECT_EQ(previewBounds, left);
    EXPECT_EQ(left.left, 120);
    EXPECT_EQ(left.top, 80);

    WhenModalOf<TPreviewForm>([&](TPreviewForm* form) {
        // The second preview has to open from the stored bounds, and closing it untouched must not
        // shift them by the width of the frame.
        EXPECT_EQ(outer(form), left);
        form->findChild<QPushButton*>("BTNclose")->click();
    });
    controller->PreviewCommand();
    EXPECT_EQ(previewBounds, left);
    EXPECT_EQ(printDialogRuns, 0);
}

TEST_F(PrintControllerTest, ThePreviewsPrintButtonRunsTheWholePrintCommand) {
    WhenModalOf<TPreviewForm>(
        [](TPreviewForm* form) { form->findChild<QPushButton*>("BTNprint")->click(); });
    controller->PreviewCommand();
    // The button does not print past the dialog: the dialog runs exactly once, and its acceptance
    // leads to the file.
    EXPECT_EQ(printDialogRuns, 1);
    EXPECT_TRUE(QFile::exists(pdfPath()));
}

TEST_F(PrintControllerTest, ThePreviewsPageSetupButtonOpensThePageSetupOnce) {
    int pageSetupRuns = 0;
    bool previewAgain = false;
    WhenModalOf<TPreviewForm>([&](TPreviewForm* form) {
        // Registered from inside the preview's handler, before the click that leads to the page
        // setup, because the outer command does not return until both forms are done with.
        WhenModalOf<TPageSetupForm>([&](TPageSetupForm* setup) {
            ++pageSetupRuns;
            // Waits for a preview that must not come; should one open all the same, it is noted
            // and closed so that the test does not hang.
            WhenModalOf<TPreviewForm>([&](TPreviewForm* again) {
                previewAgain = true;
                again->close();
            });
            setup->findChild<QPushButton*>("BTNcancel")->click();
        });
        form->findChild<QPushButton*>("BTNpagesetup")->click();
    });
    controller->PreviewCommand();
    EXPECT_EQ(pageSetupRuns, 1);
    // Lets the event loop run a little longer, so that a preview opened late would still be
    // noticed.
    QTest::qWait(50);
    EXPECT_FALSE(previewAgain);
    EXPECT_EQ(printDialogRuns, 0);
}

TEST_F(PrintControllerTest, PageSetupRecomputesTheOriginOnlyAfterOk) {
    // Cancel has to come first: state carries over between the rounds, and after an OK the left
    // margin would be 300 instead of the 150 expected on cancelling.
    for (const bool ok : {false, true}) {
        state.PrintOriginX = 12345;
        WhenModalOf<TPageSetupForm>([ok](TPageSetupForm* setup) {
            auto* edit = setup->findChild<QLineEdit*>("LEleftmargin");
            // 30.0 mm become 300 tenths, and 300 * 600 / 254 = 708.66 is cut to 708 before the
            // offset is taken off.
            edit->setText(QStringLiteral("30.0"));
            setup->findChild<QPushButton*>(ok ? "BTNok" : "BTNcancel")->click();
        });
        controller->PageSetupCommand();
        if (ok) {
            EXPECT_EQ(state.MarginLeft, 300);
            EXPECT_EQ(state.PrintOriginX,
                      static_cast<int>(300 * 600 / 254.0) - state.Metrics.PhysicalOffsetX);
        } else {
            EXPECT_EQ(state.MarginLeft, 150);
            EXPECT_EQ(state.PrintOriginX, 12345);
        }
    }
}

TEST_F(PrintControllerTest, APrinterChosenInPageSetupIsReadAtOnce) {
    controller->setPrinterChooser([](QPrinter& printer, QWidget*) {
        // A printer with a 0.5-inch unprintable edge.
        printer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
        return true;
    });
    WhenModalOf<TPageSetupForm>([](TPageSetupForm* setup) {
        setup->findChild<QPushButton*>("BTNprinter")->click();
        // Cancelling drops the form's entries but not the printer: its metrics and smallest
        // margins have already been taken over.
        setup->findChild<QPushButton*>("BTNcancel")->click();
    });
    state.PrintOriginX = 12345;
    controller->PageSetupCommand();
    EXPECT_EQ(state.Metrics.PhysicalOffsetX, 300);
    EXPECT_EQ(state.MinMarginLeft, 127);
    EXPECT_EQ(state.PrintOriginX, 12345); // cancelled: the origin waits for an OK
}

TEST_F(PrintControllerTest, APrinterWithoutResolutionGetsAMessageInsteadOfAPreview) {
    // Sizes in inches are worked out by dividing by the resolution, so a zero must be caught
    // before the preview is laid out. No handler is registered here, because the command has to
    // return with the message alone.
    state.Metrics.PixelsPerInchX = 0;
    controller->PreviewCommand();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0], PreviewFailedMessage(NoResolutionReason()));
}

} // namespace
} // namespace tavrene
