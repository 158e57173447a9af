/*
 * Lets the user edit an export selection that belongs to the caller. The constructor builds
 * widgets already filled from selection_, a reference, so the caller's object must outlive the
 * dialog. Nothing flows back until accept() reads the widgets and assigns the result; a dialog
 * left without accept() changes nothing. Signal handlers keep the two years in order while the
 * user edits, and accept() takes them as they stand.
 */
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
    // Title and font are set before createControls(), which measures the title in this font to
    // find the dialog's minimum width.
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
    // The mnemonics R, S, Z, M, J and C must differ from each other and from the Y of the years
    // label: with a shared letter, Alt and that letter would only move the focus between the
    // controls.
    Crokuyo =
        makeAddBox(QStringLiteral("Crokuyo"), QStringLiteral("六曜"), u'R', selection_.rokuyo);
    Csekki = makeAddBox(QStringLiteral("Csekki"), QStringLiteral("二十四節気"), u'S',
                        selection_.solarTerms);
    Czassetsu =
        makeAddBox(QStringLiteral("Czassetsu"), QStringLiteral("雑節"), u'Z', selection_.zassetsu);
    Cmoon = makeAddBox(QStringLiteral("Cmoon"), QStringLiteral("月相"), u'M', selection_.moon);
    Csenjitsu =
        makeAddBox(QStringLiteral("Csenjitsu"), QStringLiteral("選日"), u'J', selection_.senjitsu);
    Cchoku = makeAddBox(QStringLiteral("Cchoku"), QStringLiteral("十二直・二十八宿"), u'C',
                        selection_.choku);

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
    for (QCheckBox* box : {Crokuyo, Csekki, Czassetsu, Cmoon, Csenjitsu, Cchoku}) {
        layout->addWidget(box);
    }
    layout->addWidget(buttons);
    // The dialog always takes the layout's size hint, so the buttons' minimum width also widens
    // the dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The range never runs backwards: each end pushes the other.
    connect(SPfirst, &QSpinBox::valueChanged, this, [this](int first) {
        // With 2024 to 2026 shown, raising the first year to 2028 sets the last to 2028. That runs
        // the other handler, which finds 2028 > 2028 false, so the pushing ends there.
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

QCheckBox* TExportForm::makeAddBox(const QString& objectName, const QString& what, QChar mnemonic,
                                   bool checked) {
    const QString text = QStringLiteral("%1を加える").arg(what);
    // For 六曜 and R the box reads "六曜を加える(&R)"; the accessible name is the same text without the
    // mnemonic.
    auto* box = new QCheckBox(QStringLiteral("%1(&%2)").arg(text, mnemonic), this);
    box->setObjectName(objectName);
    box->setAccessibleName(text);
    box->setChecked(checked);
    return box;
}

void TExportForm::accept() {
    // Starting from a copy keeps the value of any field that has no widget here.
    ExportSelection chosen = selection_;
    chosen.firstYear = SPfirst->value();
    chosen.lastYear = SPlast->value();
    chosen.rokuyo = Crokuyo->isChecked();
    chosen.solarTerms = Csekki->isChecked();
    chosen.zassetsu = Czassetsu->isChecked();
    chosen.moon = Cmoon->isChecked();
    chosen.senjitsu = Csenjitsu->isChecked();
    chosen.choku = Cchoku->isChecked();
    selection_ = chosen;
    QDialog::accept();
}

} // namespace tavrene
