#pragma once
// Opening the help: bring the running help viewer forward, or start one on "Tavrene.qch"; and
// at exit close the viewer again, but only when this instance started one.

#include "platform/InstallLayout.h"

#include <QString>
#include <QtGlobal>

namespace tavrene {

// The help viewer's window title, also the name its window channel answers under.
inline QString HelpWindowTitle() {
    return QStringLiteral("Tavrene ヘルプ");
}
inline QString HelpViewerName() {
    return QStringLiteral("tavrene-help");
}

// The help file: "Tavrene.qch" in the current directory, else beside the executable (exeDir),
// else in ../share/tavrene/ relative to it; when it is in none, the path beside the executable,
// so that the viewer can say what is missing.
QString FindHelpFile(const QString& exeDir);

class HelpLauncher {
  public:
    enum class Outcome { Raised, Launched, Failed };

    // The viewer program and the fall-back help file are looked for in exeDir.
    explicit HelpLauncher(const QString& exeDir);

    // Raises a running viewer, or starts one and remembers it.
    Outcome OpenHelp();
    // Asks the viewer to close if this launcher has started one; nothing otherwise.
    void CloseLaunchedHelp();

    bool hasLaunched() const { return launchedPid_ != 0; }
    qint64 launchedPid() const { return launchedPid_; }

  private:
    QString exeDir_;
    qint64 launchedPid_ = 0;
};

} // namespace tavrene
