#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tavrene {

bool InstallQtTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    // "qt_ja" gathers the catalogues of Qt's modules (qtbase_ja holds the dialogs' texts).
    if (!translator->load(QStringLiteral("qt_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace tavrene
