#pragma once
// The dialog of 「iCalendar 形式で書き出す」: the years and whether to add 六曜, 二十四節気, 雑節,
// the moon's phases, 選日, and 十二直 with 二十八宿.

#include "ical/CalendarEvents.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace tavrene {

class TExportForm : public QDialog {
    Q_OBJECT
  public:
    // selection gives the starting values and receives the choice on OK.
    TExportForm(QWidget* owner, ExportSelection& selection);

    QSpinBox* firstYearBox() const { return SPfirst; }
    QSpinBox* lastYearBox() const { return SPlast; }
    QCheckBox* rokuyoBox() const { return Crokuyo; }
    QCheckBox* sekkiBox() const { return Csekki; }
    QCheckBox* zassetsuBox() const { return Czassetsu; }
    QCheckBox* moonBox() const { return Cmoon; }
    QCheckBox* senjitsuBox() const { return Csenjitsu; }
    QCheckBox* chokuBox() const { return Cchoku; }

  private:
    void createControls();
    // A check box of what to add, named for the tests and for screen readers.
    QCheckBox* makeAddBox(const QString& objectName, const QString& what, QChar mnemonic,
                          bool checked);
    void accept() override;

    ExportSelection& selection_;
    QSpinBox* SPfirst = nullptr;
    QSpinBox* SPlast = nullptr;
    QCheckBox* Crokuyo = nullptr;
    QCheckBox* Csekki = nullptr;
    QCheckBox* Czassetsu = nullptr;
    QCheckBox* Cmoon = nullptr;
    QCheckBox* Csenjitsu = nullptr;
    QCheckBox* Cchoku = nullptr;
};

} // namespace tavrene
