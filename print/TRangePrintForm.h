#pragma once
// The dialog of 「複数の月を印刷」: the first month and the number of months.

#include "print/RangePrint.h"

#include <QDialog>

class QSpinBox;

namespace tavrene {

class TRangePrintForm : public QDialog {
    Q_OBJECT
  public:
    // span gives the starting values and receives the choice on OK.
    TRangePrintForm(QWidget* owner, MonthSpan& span);

    QSpinBox* yearBox() const { return SPyear; }
    QSpinBox* monthBox() const { return SPmonth; }
    QSpinBox* countBox() const { return SPcount; }

  private:
    void createControls();
    // The number of months stops at December 2050.
    void limitCount();
    void accept() override;

    MonthSpan& span_;
    QSpinBox* SPyear = nullptr;
    QSpinBox* SPmonth = nullptr;
    QSpinBox* SPcount = nullptr;
};

} // namespace tavrene
