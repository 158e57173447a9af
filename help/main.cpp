// The help viewer: shows the help file named on its command line (by default "Tavrene.qch"
// beside it) and answers the program's requests to come forward and to close.

#include "help/HelpViewer.h"
#include "platform/QtTranslations.h"
#include "platform/WindowChannel.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tavrene::InstallQtTranslations(app);
    const QStringList arguments = QApplication::arguments();
    const QString helpFile =
        arguments.size() > 1
            ? arguments.at(1)
            : QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("Tavrene.qch"));

    const QString title = QStringLiteral("Tavrene ヘルプ");
    auto* channel = new tavrene::WindowChannel(title, &app);
    // A viewer that is open already comes forward instead of a second one opening.
    if (!channel->listen() &&
        tavrene::WindowChannel::send(title, tavrene::WindowChannel::Request::Raise)) {
        return 0;
    }

    tavrene::HelpViewer viewer(helpFile);
    QObject::connect(channel, &tavrene::WindowChannel::raiseRequested, &viewer, [&viewer] {
        viewer.show();
        viewer.setWindowState(viewer.windowState() & ~Qt::WindowMinimized);
        viewer.raise();
        viewer.activateWindow();
    });
    QObject::connect(channel, &tavrene::WindowChannel::closeRequested, &viewer, &QWidget::close);
    viewer.show();
    return app.exec();
}
