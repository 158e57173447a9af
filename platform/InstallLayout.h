#pragma once
// Where an installed tree keeps its shared files, relative to the executable's folder. The help
// launcher looks for the help file there, and the settings location takes a help file there for
// the mark of an installed program.

#include <QDir>
#include <QString>

namespace tavrene {

inline QString HelpFileName() {
    return QStringLiteral("Tavrene.qch");
}

// ../share/tavrene/Tavrene.qch relative to the executable's folder.
inline QString InstalledHelpFilePath(const QString& exeDir) {
    return QDir::cleanPath(QDir(exeDir).absoluteFilePath(QStringLiteral("../share/tavrene/")) +
                           u'/' + HelpFileName());
}

} // namespace tavrene
