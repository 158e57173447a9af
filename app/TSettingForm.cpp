#include "app/TSettingForm.h"
#include "platform/DialogFont.h"
#include "platform/DialogKeys.h"

#include <QCheckBox>
#include <QPushButton>

namespace tavrene {
TSettingForm::TSettingForm(QWidget* owner, AppOptions& target)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      TargetOptions(target), InitialOptions(target) {
    setObjectName(QStringLiteral("TSettingForm"));
    setWindowTitle(QStringLiteral("環境設定"));
    setFont(DialogFont());
    setFixedSize(213, 93);
    createControls();
    UseDialogKeys(this);
    setTabOrder();
    FormCreate();
}

void TSettingForm::createControls() {
    Cyrmn = new QCheckBox(QStringLiteral("起動時は今年の今月"), this);
    Cyrmn->setObjectName(QStringLiteral("Cyrmn"));
    Cyrmn->setGeometry(8, 8, 125, 17);

    Ceto = new QCheckBox(QStringLiteral("干支を表示する"), this);
    Ceto->setObjectName(QStringLiteral("Ceto"));
    Ceto->setGeometry(8, 30, 97, 17);

    BTNok = new QPushButton(QStringLiteral("OK(&O)"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNok->setGeometry(24, 61, 80, 23);
    connect(BTNok, &QPushButton::clicked, this, &TSettingForm::BTNokClick);

    BTNcancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    BTNcancel->setGeometry(112, 61, 80, 23);
    connect(BTNcancel, &QPushButton::clicked, this, &TSettingForm::BTNcancelClick);
}

void TSettingForm::setTabOrder() {
    QWidget::setTabOrder(BTNok, BTNcancel);
    QWidget::setTabOrder(BTNcancel, Ceto);
    QWidget::setTabOrder(Ceto, Cyrmn);
    BTNok->setFocus();
}

void TSettingForm::FormCreate() {
    Cyrmn->setChecked(InitialOptions.StartOnCurrentMonth != 0);
    Ceto->setChecked(InitialOptions.ShowEto != 0);
}

void TSettingForm::StoreChoices() {
    if (Cyrmn->isChecked() != (InitialOptions.StartOnCurrentMonth != 0))
        TargetOptions.StartOnCurrentMonth = Cyrmn->isChecked() ? 1 : 0;
    if (Ceto->isChecked() != (InitialOptions.ShowEto != 0))
        TargetOptions.ShowEto = Ceto->isChecked() ? 1 : 0;
}

void TSettingForm::BTNokClick() {
    StoreChoices();
    accept();
}

void TSettingForm::BTNcancelClick() {
    reject();
}

bool RunSettingForm(QWidget* owner, AppOptions& options, int& left, int& top) {
    TSettingForm dialog(owner, options);
    dialog.move(left, top);
    const int result = dialog.exec();
    left = dialog.x();
    top = dialog.y();
    return result == QDialog::Accepted;
}

} // namespace tavrene
