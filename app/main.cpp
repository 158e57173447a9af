// Tavrene: one running instance, the main window, the message loop.

#include "app/TTavreneForm.h"
#include "platform/ErrorMessage.h"
#include "platform/QtTranslations.h"
#include "platform/SingleInstanceGuard.h"
#include "render/PageFonts.h"

#include <QApplication>

#include <exception>

namespace {
const QString kInstanceName = QStringLiteral("Tavrene_349BAB03-11B3-4D22-9C75-B4EDB7DEA6E4");
}

int main(int argc, char* argv[]) {
    using namespace tavrene;
    SingleInstanceGuard guard(kInstanceName);
    if (!guard.isFirstInstance()) {
        SingleInstanceGuard::AskRunningInstanceToRaise(kInstanceName);
        return -1;
    }
    try {
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Tavrene"));
        InstallQtTranslations(application);
        RegisterPageFontSubstitution();
        TTavreneForm form;
        if (!form.FormCreate()) {
            return 0;
        }
        guard.listen(&form, [&form] { form.bringToFront(); });
        form.show();
        QApplication::exec();
    } catch (const std::exception& error) {
        ShowErrorMessage(nullptr, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowErrorMessage(nullptr, QString());
    }
    return 0;
}
