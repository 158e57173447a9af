#pragma once
// The options dialog: a check box for each option flag, the kinds of 選日 to show, whether the
// events' alarms are shown as notifications, OK and Cancel.

#include "settings/AppSettings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace tavrene {

class TSettingForm : public QDialog {
    Q_OBJECT
  public:
    // target and reminders are written only by StoreChoices, that is on OK.
    TSettingForm(QWidget* owner, AppOptions& target, bool& reminders);

    // Copies each check box that differs from the flags at opening into the target.
    void StoreChoices();

  private:
    void createControls();
    void createAlmanacControls();
    void setTabOrder();
    void FormCreate();
    void BTNokClick();
    void BTNcancelClick();

    AppOptions& TargetOptions;
    const AppOptions InitialOptions;
    bool& TargetReminders;

    QCheckBox* Cyrmn = nullptr;
    QCheckBox* Ceto = nullptr;
    QCheckBox* Crokuyo = nullptr;
    QCheckBox* Csekki = nullptr;
    QCheckBox* Czassetsu = nullptr;
    QCheckBox* Cmoon = nullptr;
    QCheckBox* Cchoku = nullptr;
    QCheckBox* Csenjitsu = nullptr;
    QGroupBox* GBsenjitsu = nullptr;
    std::array<QCheckBox*, 12> CsenjitsuKinds{}; // by Senjitsu, named Csenjitsu0 .. Csenjitsu11
    QCheckBox* Creminders = nullptr;
    QPushButton* BTNok = nullptr;
    QPushButton* BTNcancel = nullptr;
};

// The options command: places the dialog at (left, top), runs it, stores where it was left
// (whatever the answer) and returns whether OK was pressed; the flags and reminders (whether
// the reminder service is to run) change only then.
bool RunSettingForm(QWidget* owner, AppOptions& options, bool& reminders, int& left, int& top);

} // namespace tavrene
