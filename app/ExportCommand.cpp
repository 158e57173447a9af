/*
 * Runs the export as a chain of questions: the selection form, then the file chooser, then the
 * writing. Leaving either question ends the run without a word; only a failed write shows a
 * message.
 */
#include "app/ExportCommand.h"

#include "app/TExportForm.h"
#include "cli/CalendarExport.h"
#include "platform/ErrorMessage.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace tavrene {

namespace {

QString ChooseFile(QWidget* parent, const QString& proposed) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("iCalendar 形式で書き出す"),
                                        proposed, QStringLiteral("iCalendar (*.ics)"));
}

QString SaveFolder() {
    // The system can name a documents folder that does not exist; the home folder is proposed
    // then.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace

ExportCommand::ExportCommand(QWidget* window)
    : QObject(window), window_(window), chooseFile_(ChooseFile) {}

QString ExportCommand::ProposedFileName(int firstYear, int lastYear) {
    return firstYear == lastYear ? QStringLiteral("祝日-%1.ics").arg(firstYear)
                                 : QStringLiteral("祝日-%1-%2.ics").arg(firstYear).arg(lastYear);
}

void ExportCommand::run(int displayedYear) {
    ExportSelection selection;
    // Both ends start at the displayed year, so an unchanged selection covers one year and gets
    // the short file name.
    selection.firstYear = displayedYear;
    selection.lastYear = displayedYear;
    TExportForm form(window_, selection);
    if (form.exec() != QDialog::Accepted) {
        return;
    }
    const QString proposed =
        QDir(SaveFolder()).filePath(ProposedFileName(selection.firstYear, selection.lastYear));
    const QString path = chooseFile_(window_, proposed);
    if (path.isEmpty()) {
        return;
    }
    QString reason;
    if (!ExportCalendarFile(path, selection, reason)) {
        // The two-argument arg() fills both places in one pass, so a path that itself contains
        // "%2" is shown unchanged.
        ShowErrorMessage(
            window_, QStringLiteral("書き出せませんでした。\nファイル「%1」に書き込めません。\n%2")
                         .arg(path, reason));
    }
}

} // namespace tavrene
