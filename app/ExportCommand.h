#pragma once
// ファイル > 「iCalendar 形式で書き出す」: asks for the years and the extra days, then for the
// file, and writes it whole.

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace tavrene {

class ExportCommand : public QObject {
    Q_OBJECT
  public:
    // Asks where to save, proposing a path; empty when cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;

    explicit ExportCommand(QWidget* window);

    // displayedYear is the starting year of the dialog.
    void run(int displayedYear);

    // "祝日-2027.ics", "祝日-2027-2030.ics".
    static QString ProposedFileName(int firstYear, int lastYear);

    // Replaceable for tests; the default is Qt's save-file dialog.
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  private:
    QWidget* window_;
    FileChooser chooseFile_;
};

} // namespace tavrene
