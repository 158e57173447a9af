#include "print/TRangePrintForm.h"

#include "platform/DialogFont.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrene {

namespace {

QSpinBox* MakeSpinBox(QWidget* parent, int minimum, int maximum, int value, const QString& name,
                      const QString& suffix) {
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setValue(std::clamp(value, minimum, maximum));
    box->setSuffix(suffix);
    box->setAccessibleName(name);
    return box;
}

} // namespace

TRangePrintForm::TRangePrintForm(QWidget* owner, MonthSpan& span)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      span_(span) {
    setObjectName(QStringLiteral("TRangePrintForm"));
    setWindowTitle(QStringLiteral("複数の月を印刷"));
    setAccessibleName(QStringLiteral("複数の月を印刷"));
    setFont(DialogFont());
    createControls();
    limitCount();
}

void TRangePrintForm::createControls() {
    SPyear = MakeSpinBox(this, 1970, 2050, span_.firstYear, QStringLiteral("最初の月の年"),
                         QStringLiteral("年"));
    SPyear->setObjectName(QStringLiteral("SPyear"));
    SPmonth = MakeSpinBox(this, 1, 12, span_.firstMonth, QStringLiteral("最初の月"),
                          QStringLiteral("月"));
    SPmonth->setObjectName(QStringLiteral("SPmonth"));
    SPcount = MakeSpinBox(this, 1, kMaxRangePrintMonths, span_.count, QStringLiteral("月数"),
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

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TRangePrintForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TRangePrintForm::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SPyear, &QSpinBox::valueChanged, this, &TRangePrintForm::limitCount);
    connect(SPmonth, &QSpinBox::valueChanged, this, &TRangePrintForm::limitCount);
}

void TRangePrintForm::limitCount() {
    const int left = (2050 - SPyear->value()) * 12 + (12 - SPmonth->value()) + 1;
    SPcount->setMaximum(std::min(kMaxRangePrintMonths, left));
}

void TRangePrintForm::accept() {
    span_ = MonthSpan{SPyear->value(), SPmonth->value(), SPcount->value()};
    QDialog::accept();
}

} // namespace tavrene
