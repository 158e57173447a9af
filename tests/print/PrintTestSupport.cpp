/*
 * Lets the print tests observe what a user would see: messages, modal dialogs and rendered pages.
 * Messages are diverted to a collector while it lives. Dialogs are caught by polling from the
 * event loop, so the watcher must be set up before the call that blocks in the dialog. Pages go
 * through pdftoppm into an image, in which the frame is found as a long dark run. Tool failures
 * are written to stderr and come back as an empty result.
 */
#include "PrintTestSupport.h"

#include "platform/ErrorMessage.h"

#include <QApplication>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <iostream>

namespace tavrene::test {

CollectedMessages::CollectedMessages() {
    SetErrorMessageSinkForTesting([this](const QString& text) { texts_.append(text); });
}

// The sink holds this object's address, so it is replaced before texts_ goes away.
CollectedMessages::~CollectedMessages() {
    SetErrorMessageSinkForTesting({});
}

void WhenModal(const std::function<bool(QWidget*)>& isWanted,
               const std::function<void(QWidget*)>& act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, isWanted, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || !isWanted(modal)) {
            return;
        }
        // Stopped before act runs: act may spin the event loop itself, and another tick could hand
        // over the same window twice.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

FoundFrame FindFrame(const QImage& image, int minRun) {
    for (int y = 0; y < image.height(); ++y) {
        int runStart = -1;
        // x runs one past the last column, which counts as light, so a run touching the right edge
        // is closed too: in a row 1200 wide, dark from 200 on, it ends at x = 1200 with length
        // 1000.
        for (int x = 0; x <= image.width(); ++x) {
            const bool dark = x < image.width() && qGray(image.pixel(x, y)) < 128;
            if (dark && runStart < 0) {
                runStart = x;
            } else if (!dark && runStart >= 0) {
                if (x - runStart >= minRun) {
                    return {true, QPoint(runStart, y), x - runStart};
                }
                runStart = -1;
            }
        }
    }
    return {};
}

QString ToolOutput(const QString& program, QStringList arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::cerr << program.toStdString() << ": " << process.readAllStandardError().toStdString()
                  << '\n';
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QImage RasterisePdf(const QString& pdfPath, int dpi, int height) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QStringList arguments = {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                             QStringLiteral("-singlefile")};
    if (height > 0) {
        arguments << QStringLiteral("-H") << QString::number(height);
    }
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), arguments << pdfPath << prefix);
    if (!pdftoppm.waitForFinished(120000) || pdftoppm.exitCode() != 0) {
        std::cerr << "pdftoppm: " << pdftoppm.readAllStandardError().toStdString() << '\n';
        return {};
    }
    QImageReader reader(prefix + QStringLiteral(".png"));
    // A sheet at 600 pixels per inch is larger than Qt's default allowance for a read image.
    QImageReader::setAllocationLimit(0);
    // The allocation limit is process-wide and has to be lifted before this read. The image is in
    // memory by the time dir deletes the file.
    const QImage image = reader.read();
    if (image.isNull()) {
        std::cerr << "reading the page: " << reader.errorString().toStdString() << '\n';
    }
    return image;
}

} // namespace tavrene::test
