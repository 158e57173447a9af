#include "app/TSettingForm.h"
#include "platform/DialogFont.h"
#include "platform/DialogKeys.h"
#include "platform/WindowPlacement.h"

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
    setFixedSize(213, 137);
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

    // Added later: under the first two check boxes, which keep their places; the buttons move
    // down to stay below every choice.
    Crokuyo = new QCheckBox(QStringLiteral("六曜を表示(&R)"), this);
    Crokuyo->setObjectName(QStringLiteral("Crokuyo"));
    Crokuyo->setGeometry(8, 52, 140, 17);

    Csekki = new QCheckBox(QStringLiteral("二十四節気を表示(&S)"), this);
    Csekki->setObjectName(QStringLiteral("Csekki"));
    Csekki->setGeometry(8, 74, 140, 17);

    BTNok = new QPushButton(QStringLiteral("OK(&O)"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNok->setGeometry(24, 105, 80, 23);
    connect(BTNok, &QPushButton::clicked, this, &TSettingForm::BTNokClick);

    BTNcancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    BTNcancel->setGeometry(112, 105, 80, 23);
    connect(BTNcancel, &QPushButton::clicked, this, &TSettingForm::BTNcancelClick);
}

void TSettingForm::setTabOrder() {
    QWidget::setTabOrder(BTNok, BTNcancel);
    QWidget::setTabOrder(BTNcancel, Ceto);
    QWidget::setTabOrder(Ceto, Cyrmn);
    QWidget::setTabOrder(Cyrmn, Crokuyo);
    QWidget::setTabOrder(Crokuyo, Csekki);
    BTNok->setFocus();
}

void TSettingForm::FormCreate() {
    Cyrmn->setChecked(InitialOptions.StartOnCurrentMonth != 0);
    Ceto->setChecked(InitialOptions.ShowEto != 0);
    Crokuyo->setChecked(InitialOptions.ShowRokuyo != 0);
    Csekki->setChecked(InitialOptions.ShowSekki != 0);
}

void TSettingForm::StoreChoices() {
    if (Cyrmn->isChecked() != (InitialOptions.StartOnCurrentMonth != 0))
        TargetOptions.StartOnCurrentMonth = Cyrmn->isChecked() ? 1 : 0;
    if (Ceto->isChecked() != (InitialOptions.ShowEto != 0))
        TargetOptions.ShowEto = Ceto->isChecked() ? 1 : 0;
    if (Crokuyo->isChecked() != (InitialOptions.ShowRokuyo != 0))
        TargetOptions.ShowRokuyo = Crokuyo->isChecked() ? 1 : 0;
    if (Csekki->isChecked() != (InitialOptions.ShowSekki != 0))
        TargetOptions.ShowSekki = Csekki->isChecked() ? 1 : 0;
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
    // A position from the settings file may lie anywhere an int can.
    const Bounds reachable = WindowPlacement::Reachable({left, top, 0, 0});
    dialog.move(reachable.left, reachable.top);
    const int result = dialog.exec();
    left = dialog.x();
    top = dialog.y();
    return result == QDialog::Accepted;
}

} // namespace tavrene
