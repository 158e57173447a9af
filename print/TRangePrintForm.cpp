/*
 * Asks for a first month and a number of months and hands the choice back through the caller's
 * MonthSpan. The constructor fills the boxes from that span, then caps the count; after that, each
 * change of year or month caps it again. The span is held by reference, so it must outlive the
 * dialog, and only accept() writes to it.
 */
#include "print/TRangePrintForm.h"

#include "platform/DialogControls.h"
#include "platform/DialogFont.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrene {

TRangePrintForm::TRangePrintForm(QWidget* owner, MonthSpan& span)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      span_(span) {
    setObjectName(QStringLiteral("TRangePrintForm"));
    setWindowTitle(QStringLiteral("複数の月を印刷"));
    setAccessibleName(QStringLiteral("複数の月を印刷"));
    setFont(DialogFont());
    createControls();
    // The signals are connected after the boxes get their starting values, so the first cap has to
    // be set here.
    limitCount();
}

void TRangePrintForm::createControls() {
    SPyear = MakeNumberBox(this, 1970, 2050, span_.firstYear, QStringLiteral("最初の月の年"),
                           QStringLiteral("年"));
    SPyear->setObjectName(QStringLiteral("SPyear"));
    SPmonth = MakeNumberBox(this, 1, 12, span_.firstMonth, QStringLiteral("最初の月"),
                            QStringLiteral("月"));
    SPmonth->setObjectName(QStringLiteral("SPmonth"));
    SPcount = MakeNumberBox(this, 1, kMaxRangePrintMonths, span_.count, QStringLiteral("月数"),
                            QStringLiteral("か月"));
    SPcount->setObjectName(QStringLiteral("SPcount"));

    auto* first = new QHBoxLayout;
    first->addWidget(SPyear);
    first->addWidget(SPmonth);
    auto* form = new QFormLayout;
    auto* firstLabel = new QLabel(QStringLiteral("最初の月(&F):"), this);
    firstLabel->setBuddy(SPyear);
    form->addRow(firstLabel, first);
    auto* countLabel = new QLabel(QStringLiteral("月数(&N):"), this);
    countLabel->setBuddy(SPcount);
    form->addRow(countLabel, SPcount);

    QDialogButtonBox* buttons = MakeOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SPyear, &QSpinBox::valueChanged, this, &TRangePrintForm::limitCount);
    connect(SPmonth, &QSpinBox::valueChanged, this, &TRangePrintForm::limitCount);
}

void TRangePrintForm::limitCount() {
    // The first month counts too: October 2050 gives 0 + 2 + 1 = 3 and December 2050 gives 1, so
    // the maximum stays at or above the box's minimum. The spin box lowers a count above the new
    // maximum and does not raise it again by itself.
    const int left = (2050 - SPyear->value()) * 12 + (12 - SPmonth->value()) + 1;
    SPcount->setMaximum(std::min(kMaxRangePrintMonths, left));
}

void TRangePrintForm::accept() {
    span_ = MonthSpan{SPyear->value(), SPmonth->value(), SPcount->value()};
    QDialog::accept();
}

} // namespace tavrene
