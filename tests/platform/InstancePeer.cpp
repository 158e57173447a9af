// Test helper, started as the program's main() starts: takes the single-instance guard for NAME
// before any application object. The first instance prints "first", prints "raise" for each
// raise request and ends when its standard input closes or a close request comes; any later
// one asks the first to come forward and exits with -1.
#include "platform/SingleInstanceGuard.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

using tavrene::SingleInstanceGuard;
using tavrene::WindowChannel;

namespace {

void PrintLine(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    SingleInstanceGuard guard(name);
    if (!guard.isFirstInstance()) {
        SingleInstanceGuard::AskRunningInstanceToRaise(name);
        return -1;
    }
    QApplication app(argc, argv);
    QWidget window;
    if (!guard.listen(&window, [] { PrintLine("raise"); })) {
        return 3;
    }
    QObject::connect(guard.channel(), &WindowChannel::closeRequested, &app,
                     [] { PrintLine("close"); });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    PrintLine("first");
    return app.exec();
}
