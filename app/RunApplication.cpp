#include "app/RunApplication.h"

#include "platform/ErrorMessage.h"
#include "platform/QtTranslations.h"
#include "render/PageFonts.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include <exception>

namespace tavrene {

int RunApplication(int& argc, char** argv,
                   const std::function<std::unique_ptr<QWidget>()>& createWindow) {
    // Outside the guard: a message box needs the application object, so it must outlive the
    // catch below.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrene"));
    // Before any window, so that Qt's own dialogs and menus come up in Japanese.
    InstallQtTranslations(application);
    RegisterPageFontSubstitution();
    std::unique_ptr<QWidget> window;
    try {
        window = createWindow();
        if (window == nullptr) {
            return 0;
        }
        QApplication::exec();
    } catch (const std::exception& error) {
        ShowErrorMessage(nullptr, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowErrorMessage(nullptr, QString());
    }
    return 0;
}

} // namespace tavrene
