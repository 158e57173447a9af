#include "app/SessionEndWatcher.h"

#include "app/TTavreneForm.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QSessionManager>

namespace tavrene {
namespace {

// Every open menu and modal dialog, cancelled: their nested event loops end, and what they
// would have changed stays as it was.
void CancelModalWindows() {
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    }
    // Any other modal window (a dialog of the platform, a modal widget) is closed.
    for (int left = 16; left > 0; --left) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->close())
            break;
    }
}

} // namespace

SessionEndWatcher::SessionEndWatcher(TTavreneForm* window)
    : QObject(window), window_(window), signals_(new TerminationSignals(this)) {
    connect(signals_, &TerminationSignals::terminationRequested, this,
            &SessionEndWatcher::closeForTermination);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &SessionEndWatcher::commitData);
}

void SessionEndWatcher::closeForTermination() {
    CancelModalWindows();
    // Queued, so that the dialogs' nested loops have returned and the commands that opened them
    // have finished before the window saves what it holds.
    QMetaObject::invokeMethod(window_, &QWidget::close, Qt::QueuedConnection);
}

void SessionEndWatcher::commitData([[maybe_unused]] QSessionManager& manager) {
    // Nothing is asked: the settings are saved as they stand, and the session may end.
    window_->commitSettings();
}

} // namespace tavrene
