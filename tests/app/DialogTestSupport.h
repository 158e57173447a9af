#pragma once
// Helpers for driving modal dialogs and for waiting on other processes.

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace tavrene::testing {

// Runs act on the modal dialog of type D once the next exec() has shown it. Should act leave
// the dialog open by mistake, it is rejected after a while so that the test ends and fails.
template <class D> void WhenShown(std::function<void(D*)> act) {
    QTimer::singleShot(0, qApp, [act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog is shown";
            return;
        }
        // Keyboard input goes to the active window only.
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            ADD_FAILURE() << "the dialog did not become the active window";
        act(dialog);
        QTimer::singleShot(15000, dialog, [dialog] {
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog->close();
            }
        });
    });
}

// Polls done, handling events meanwhile, until it holds or a generous deadline passes.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

} // namespace tavrene::testing
