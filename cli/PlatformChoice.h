#pragma once
// The Qt platform a start asks for, checked against the platform plugins Qt would find before
// the application object is made: a name Qt has no plugin for ends the program inside Qt with
// an abort and a core dump.

#include <QString>
#include <QStringList>

namespace tavrene {

struct PlatformChoice {
    bool given = false; // whether the command line names one
    QString names;      // as given: one name or several separated by ';', each may carry
                        // ":options"
    QString pluginPath; // a folder of platform plugins named beside Qt's; empty when none
};

// What the command line asks for as Qt reads it: the last "-platform NAME" or
// "--platform NAME", and "-platformpluginpath PATH" over QT_QPA_PLATFORM_PLUGIN_PATH.
PlatformChoice PlatformOnCommandLine(const QStringList& arguments);

// The keys of the platform plugins in Qt's plugin folder, in each QT_PLUGIN_PATH folder and
// beside the program (their platforms/ subfolders), and in pluginPath itself; sorted, each once.
QStringList AvailablePlatforms(const QString& pluginPath);

// Whether Qt can find a plugin for names: Qt takes the first of them it finds, compared
// without regard to case.
bool PlatformAvailable(const QString& names, const QStringList& available);

} // namespace tavrene
