// The printer is prepared after the main window's first paint; a print, page setup or preview
// command opened right after start, before that, must still see the printer as it is set up.

#include "app/TTavreneForm.h"
#include "platform/ErrorMessage.h"
#include "platform/UpDown.h"
#include "print/PrintController.h"
#include "print/TPageSetupForm.h"
#include "print/TPreviewForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tavrene;

namespace {

// Once a modal window is up, hands it to act.
void WhenModalShown(std::function<void(QWidget*)> act) {
    // A modal command blocks its caller until the dialog ends, so act has to run from the dialog's
    // own event loop. Call this before the command; the timer, owned by the application, outlives
    // this function and ticks inside that loop.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // A tick with no visible modal window does nothing, and the next one looks again 10 ms
        // later.
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        // Stopped before act runs, so an event loop inside act cannot tick the timer and call act
        // twice. Deletion is deferred because the running lambda belongs to the timer's
        // connection.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// Each test calls Start(), installs its observer, then calls Trigger(). The observer copies what
// the command sees, and ExpectPrepared() compares that with a printer prepared independently by
// Reference().
class PrinterAtStartTest : public ::testing::Test {
  protected:
    // The window as main() starts it: created, shown, and no event handled yet.
    TTavreneForm& Start() {
        StartupEnvironment environment;
        environment.exeDir = dir.path() + QLatin1Char('/');
        // A fixed date makes whatever the window derives from its clock independent of the day of
        // the run.
        environment.clock = [] { return QDate(2013, 3, 20); };
        form = std::make_unique<TTavreneForm>(environment);
        EXPECT_TRUE(form->FormCreate());
        form->show();
        return *form;
    }
    void Trigger(const char* action) {
        // trigger() runs the command directly, so a command with a modal dialog returns only once
        // that dialog has ended.
        form->findChild<QAction*>(QLatin1String(action))->trigger();
    }
    // The printer as a controller of its own prepares it on this machine: what every command
    // must see.
    struct Prepared {
        PrintState state;
        int resolution = 0;
        QString outputFile;
    };
    static Prepared Reference() {
        QWidget window;
        Prepared prepared;
        Bounds bounds;
        // A separate window, state and controller keep the expected values independent of the form
        // under test. The page source is empty because nothing is printed here.
        auto* controller =
            new PrintController(&window, prepared.state, bounds, [] { return PageSource{}; });
        controller->start();
        // Prepared by a direct call, without waiting for a paint; the resolution and file name are
        // read only afterwards.
        controller->preparePrinter();
        prepared.resolution = controller->printer().resolution();
        prepared.outputFile = controller->printer().outputFileName();
        return prepared;
    }
    static void ExpectPrepared(const PrintState& seen) {
        const PrintState expected = Reference().state;
        // Two states both left at zero would compare equal, so a positive resolution is demanded
        // first.
        EXPECT_GT(seen.Metrics.PixelsPerInchX, 0);
        EXPECT_EQ(seen.Metrics, expected.Metrics);
        EXPECT_EQ(seen.MinMarginLeft, expected.MinMarginLeft);
        EXPECT_EQ(seen.MinMarginTop, expected.MinMarginTop);
        EXPECT_EQ(seen.PrintOriginX, expected.PrintOriginX);
        EXPECT_EQ(seen.PrintOriginY, expected.PrintOriginY);
    }

    QTemporaryDir dir;
    std::unique_ptr<TTavreneForm> form;
    QStringList messages;
    void SetUp() override {
        SetErrorMessageSinkForTesting([this](const QString& text) { messages << text; });
    }
    void TearDown() override {
        // The window goes first, so errors reported during its destruction still reach messages;
        // then the sink, which holds this fixture's pointer, is removed.
        form.reset();
        SetErrorMessageSinkForTesting({});
    }
};

TEST_F(PrinterAtStartTest, PageSetupRightAfterStartHasThePrintersMinimumMargins) {
    TTavreneForm& window = Start();
    // Without this check the test could pass on a printer that had already been prepared before
    // the command.
    ASSERT_FALSE(window.printController().printerPrepared());
    int lowestLeft = -1;
    PrintState seen;
    WhenModalShown([&](QWidget* modal) {
        auto* setup = qobject_cast<TPageSetupForm*>(modal);
        ASSERT_NE(setup, nullptr);
        // Copied while the dialog is open, so a preparation that came only after it closed would
        // not count.
        seen = window.printState();
        lowestLeft = setup->findChild<UpDown*>(QStringLiteral("UDleftmargin"))->minimum();
        setup->findChild<QPushButton*>(QStringLiteral("BTNcancel"))->click();
    });
    Trigger("MMFIpagesetup");
    ExpectPrepared(seen);
    EXPECT_EQ(lowestLeft, seen.MinMarginLeft);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrinterAtStartTest, PreviewRightAfterStartShowsThePrintersSheet) {
    TTavreneForm& window = Start();
    ASSERT_FALSE(window.printController().printerPrepared());
    QSize sheet;
    PrintState seen;
    WhenModalShown([&](QWidget* modal) {
        auto* preview = qobject_cast<TPreviewForm*>(modal);
        ASSERT_NE(preview, nullptr);
        seen = window.printState();
        // Read before the close button is clicked, while the preview is still up.
        sheet = window.printController().sheetBitmap().size();
        preview->findChild<QPushButton*>(QStringLiteral("BTNclose"))->click();
    });
    Trigger("MMFIpreview");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ExpectPrepared(seen);
    EXPECT_EQ(sheet, QSize(seen.Metrics.PhysicalWidth, seen.Metrics.PhysicalHeight));
}

TEST_F(PrinterAtStartTest, PrintRightAfterStartGivesTheDialogThePreparedPrinter) {
    TTavreneForm& window = Start();
    ASSERT_FALSE(window.printController().printerPrepared());
    PrintState seen;
    int resolution = 0;
    QString file;
    QString job;
    window.printController().setPrintDialog([&](QPrinter& printer, QWidget*) {
        seen = window.printState();
        resolution = printer.resolution();
        file = printer.outputFileName();
        job = printer.docName();
        return false;
    });
    Trigger("MMFIprint");
    ExpectPrepared(seen);
    const Prepared reference = Reference();
    EXPECT_EQ(resolution, reference.resolution);
    // A printer that is a file: the prepared file's folder, the file named after the job; a
    // printer that is no file keeps no file name.
    ASSERT_FALSE(job.isEmpty());
    // For example, a prepared file /out/x.pdf and a job named March give /out/March.pdf.
    const QString expected =
        reference.outputFile.isEmpty()
            ? QString()
            : QFileInfo(reference.outputFile).absoluteDir().filePath(job + QStringLiteral(".pdf"));
    EXPECT_EQ(file, expected);
}

TEST_F(PrinterAtStartTest, TheFirstPaintPreparesThePrinterAndSetsTheIcon) {
    TTavreneForm& window = Start();
    EXPECT_TRUE(window.windowIcon().isNull());
    QElapsedTimer timer;
    timer.start();
    // Polls for at most five seconds and ends as soon as the printer is prepared; the assertion
    // after the loop tells success from a timeout.
    while (!window.printController().printerPrepared() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_TRUE(window.printController().printerPrepared());
    ExpectPrepared(window.printState());
    EXPECT_FALSE(window.windowIcon().isNull());
}

} // namespace
