#pragma once
// The dialog of 「iCalendar 形式で書き出す」: the years and whether to add 六曜 and 二十四節気.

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

  private:
    void createControls();
    void accept() override;

    ExportSelection& selection_;
    QSpinBox* SPfirst = nullptr;
    QSpinBox* SPlast = nullptr;
    QCheckBox* Crokuyo = nullptr;
    QCheckBox* Csekki = nullptr;
};

} // namespace tavrene
