/*
 * Keeps to one help viewer by asking a running one to come forward before starting another. The
 * process id of a started viewer is kept as the mark that lets CloseLaunchedHelp() act at exit.
 */
#include "app/HelpLauncher.h"

#include "platform/WindowChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace tavrene {

QString FindHelpFile(const QString& exeDir) {
    const QString beside = QDir(exeDir).absoluteFilePath(HelpFileName());
    const QString candidates[] = {QDir::current().absoluteFilePath(HelpFileName()), beside,
                                  InstalledHelpFilePath(exeDir)};
    // The first regular file wins; a directory of that name is passed over.
    for (const QString& path : candidates) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return beside;
}

HelpLauncher::HelpLauncher(const QString& exeDir) : exeDir_(exeDir) {}

HelpLauncher::Outcome HelpLauncher::OpenHelp() {
    if (WindowChannel::send(HelpWindowTitle(), WindowChannel::Request::Raise))
        return Outcome::Raised;
    // An argument list and no shell: the help file's path is passed on as it is.
    const QString viewer = QDir(exeDir_).absoluteFilePath(HelpViewerName());
    qint64 pid = 0;
    if (!QProcess::startDetached(viewer, {FindHelpFile(exeDir_)}, QDir::currentPath(), &pid))
        return Outcome::Failed;
    // Set only after a successful start. Raising a viewer leaves it alone, so one started
    // elsewhere does not become ours to close.
    launchedPid_ = pid;
    return Outcome::Launched;
}

void HelpLauncher::CloseLaunchedHelp() {
    if (hasLaunched())
        WindowChannel::send(HelpWindowTitle(), WindowChannel::Request::Close);
}

} // namespace tavrene
