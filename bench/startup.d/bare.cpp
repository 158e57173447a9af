// The yardstick: an empty main window and nothing else, built with the same Qt.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(804, 800);
    window.show();
    return QApplication::exec();
}
