// The preview of the running main window asked for a sheet too large for memory: a printer
// that reports an A0 sheet at 2400 pixels per inch. The command stops with MemoryAbortMessage,
// the window goes on working, and a later preview on an ordinary sheet opens.

#include "app/TTavreneForm.h"
#include "platform/ErrorMessage.h"
#include "platform/Messages.h"
#include "print/PrintController.h"
#include "print/TPreviewForm.h"
#include "tests/faults/FaultTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavrene::faults {
namespace {

// Closes the preview once it is up, noting that it was.
void ClosePreviewWhenShown(bool& opened) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &opened] {
        auto* preview = qobject_cast<TPreviewForm*>(QApplication::activeModalWidget());
        if (preview == nullptr || !preview->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        opened = true;
        preview->reject();
    });
    timer->start();
}

TEST(LargeSheetTest, ASheetTooLargeToAllocateStopsThePreviewAndALaterOneWorks) {
    QStringList messages;
    SetErrorMessageSinkForTesting([&messages](const QString& text) { messages << text; });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    StartupEnvironment environment;
    environment.exeDir = folder.path();
    environment.clock = [] { return QDate(2026, 12, 17); };
    TTavreneForm window(environment);
    ASSERT_TRUE(window.FormCreate());
    window.show();
    // The printer is prepared once the window has painted.
    QElapsedTimer timer;
    timer.start();
    while (!window.printController().printerPrepared() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_TRUE(window.printController().printerPrepared());
    QAction* preview = window.findChild<QAction*>(QStringLiteral("MMFIpreview"));
    ASSERT_NE(preview, nullptr);

    // The window's own print state, as the printer's driver would have filled it: A0,
    // 841 x 1189 mm, at 2400 pixels per inch, 79440 x 112320 pixels with a 100 pixel margin.
    auto& state = const_cast<PrintState&>(window.printState());
    const PrinterMetrics ordinary = state.Metrics;
    ASSERT_GT(ordinary.PhysicalWidth, 0);
    state.Metrics = {79440, 112320, 100, 100, 79240, 112120, 2400, 2400};
    preview->trigger();
    EXPECT_EQ(messages, QStringList{MemoryAbortMessage()});
    EXPECT_TRUE(window.printController().sheetBitmap().isNull());

    // The window goes on: the month still changes and is built.
    window.findChild<QLineEdit*>(QStringLiteral("Emonth"))->setText(QStringLiteral("2"));
    EXPECT_EQ(window.shownMonth(), 2);
    EXPECT_EQ(window.monthGrid().daysInMonth, 28);

    state.Metrics = ordinary;
    bool opened = false;
    ClosePreviewWhenShown(opened);
    preview->trigger();
    EXPECT_TRUE(opened) << "the later preview did not open";
    EXPECT_EQ(messages, QStringList{MemoryAbortMessage()});
    EXPECT_TRUE(window.printController().sheetBitmap().isNull()) << "the sheet outlived it";

    EXPECT_TRUE(window.close());
    SetErrorMessageSinkForTesting({});
}

} // namespace
} // namespace tavrene::faults
