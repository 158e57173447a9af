/*
 * Shows errors in a blocking box, or passes them to a sink when one is set, and turns a command's
 * std::bad_alloc into such an error.
 */
#include "platform/ErrorMessage.h"

#include "platform/Messages.h"

#include <QMessageBox>
#include <QString>

#include <new>
#include <utility>

namespace tavrene {

namespace {

std::function<void(const QString&)>& Sink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

} // namespace

void SetErrorMessageSinkForTesting(std::function<void(const QString&)> sink) {
    Sink() = std::move(sink);
}

void ShowErrorMessage(QWidget* parent, const QString& text) {
    if (Sink()) {
        Sink()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tavrene"), text, QMessageBox::Ok,
                    parent);
    box.setWindowModality(Qt::ApplicationModal);
    // Runs a nested event loop and returns once the box is closed, so the box can live on the
    // stack.
    box.exec();
}

bool RunReportingMemory(QWidget* parent, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::bad_alloc&) {
        // Other exceptions pass through to the caller, and what the command did before failing
        // stays done.
        ShowErrorMessage(parent, MemoryAbortMessage());
        return false;
    }
}

} // namespace tavrene
