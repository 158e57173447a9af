#include "app/TExportForm.h"

#include "platform/DialogControls.h"
#include "platform/DialogFont.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrene {

TExportForm::TExportForm(QWidget* owner, ExportSelection& selection)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      selection_(selection) {
    setObjectName(QStringLiteral("TExportForm"));
    setWindowTitle(QStringLiteral("iCalendar 形式で書き出す"));
    setAccessibleName(QStringLiteral("iCalendar 形式で書き出す"));
    setFont(DialogFont());
    createControls();
}

void TExportForm::createControls() {
    SPfirst = MakeNumberBox(this, kFirstExportYear, kLastExportYear, selection_.firstYear,
                            QStringLiteral("最初の年"), QStringLiteral("年"));
    SPfirst->setObjectName(QStringLiteral("SPfirst"));
    SPlast = MakeNumberBox(this, kFirstExportYear, kLastExportYear, selection_.lastYear,
                           QStringLiteral("最後の年"), QStringLiteral("年"));
    SPlast->setObjectName(QStringLiteral("SPlast"));
    Crokuyo = new QCheckBox(QStringLiteral("六曜を加える(&R)"), this);
    Crokuyo->setObjectName(QStringLiteral("Crokuyo"));
    Crokuyo->setAccessibleName(QStringLiteral("六曜を加える"));
    Crokuyo->setChecked(selection_.rokuyo);
    Csekki = new QCheckBox(QStringLiteral("二十四節気を加える(&S)"), this);
    Csekki->setObjectName(QStringLiteral("Csekki"));
    Csekki->setAccessibleName(QStringLiteral("二十四節気を加える"));
    Csekki->setChecked(selection_.solarTerms);

    auto* years = new QHBoxLayout;
    years->addWidget(SPfirst);
    years->addWidget(new QLabel(QStringLiteral("〜"), this));
    years->addWidget(SPlast);
    years->addStretch();
    auto* form = new QFormLayout;
    auto* yearsLabel = new QLabel(QStringLiteral("年(&Y):"), this);
    yearsLabel->setBuddy(SPfirst);
    form->addRow(yearsLabel, years);

    QDialogButtonBox* buttons = MakeOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    // Wide enough for the whole title beside the frame's buttons.
    buttons->setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 140);
    layout->addLayout(form);
    layout->addWidget(Crokuyo);
    layout->addWidget(Csekki);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The range never runs backwards: each end pushes the other.
    connect(SPfirst, &QSpinBox::valueChanged, this, [this](int first) {
        if (SPlast->value() < first) {
            SPlast->setValue(first);
        }
    });
    connect(SPlast, &QSpinBox::valueChanged, this, [this](int last) {
        if (SPfirst->value() > last) {
            SPfirst->setValue(last);
        }
    });
}

void TExportForm::accept() {
    selection_ = ExportSelection{SPfirst->value(), SPlast->value(), Crokuyo->isChecked(),
                                 Csekki->isChecked()};
    QDialog::accept();
}

} // namespace tavrene
