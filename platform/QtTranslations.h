#pragma once
// Qt's own texts (the print, file and message dialogs, the edits' context menus) in Japanese,
// like the rest of the program. Call once the application object exists, before any window.

class QCoreApplication;

namespace tavrene {

// Installs Qt's Japanese catalogue on application, which owns it. False when the catalogue
// is not installed: Qt's texts then stay in English.
bool InstallQtTranslations(QCoreApplication& application);

} // namespace tavrene
