// The program's start-up with a main window that throws, as its own process: "start" throws a
// standard exception while the window is being made, "other" throws something else, "running"
// throws from the message loop. Every message box shown is printed and closed; the exit code
// is the run's.

#include "app/RunApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// Answers each message box as a user would, printing its text first.
void WatchMessageBoxes() {
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && box->isVisible()) {
            std::printf("box: [%s]\n", box->text().toUtf8().constData());
            std::fflush(stdout);
            box->done(QMessageBox::Ok);
        }
    });
    poll->start(10);
}

} // namespace

int main(int argc, char* argv[]) {
    const char* mode = argc > 1 ? argv[1] : "start";
    const int code = tavrene::RunApplication(argc, argv, [mode]() -> std::unique_ptr<QWidget> {
        WatchMessageBoxes();
        auto window = std::make_unique<QWidget>();
        if (std::strcmp(mode, "other") == 0) {
            throw 42;
        }
        if (std::strcmp(mode, "running") == 0) {
            window->show();
            QTimer::singleShot(50, [] { throw std::runtime_error("実行中の例外"); });
            return window;
        }
        throw std::runtime_error("起動中の例外");
    });
    std::printf("exit: %d\n", code);
    return code;
}
