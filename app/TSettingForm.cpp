/*
 * Edits the caller's options through two views of them: InitialOptions, a copy taken at opening,
 * fills the check boxes and decides what counts as changed, while TargetOptions, a reference,
 * receives the changes. RunSettingForm builds the dialog on the stack and runs it modally. OK goes
 * through StoreChoices before the dialog closes; Cancel and the close button skip it, so the
 * caller's options and reminder flag stay as they were. The kinds of 選日 are bits of one field, and
 * the same index selects the bit, the name and the check box.
 */
#include "app/TSettingForm.h"
#include "platform/DialogFont.h"
#include "platform/DialogKeys.h"
#include "platform/WindowPlacement.h"

#include "calendar/Senjitsu.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace tavrene {
TSettingForm::TSettingForm(QWidget* owner, AppOptions& target, bool& reminders)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      TargetOptions(target), InitialOptions(target), TargetReminders(reminders) {
    setObjectName(QStringLiteral("TSettingForm"));
    setWindowTitle(QStringLiteral("環境設定"));
    setFont(DialogFont());
    setFixedSize(333, 351);
    // The controls must exist before setTabOrder() and FormCreate(), which use their pointers
    // without a check.
    createControls();
    UseDialogKeys(this);
    setTabOrder();
    FormCreate();
}

// Places are fixed pixels without a layout. The check boxes outside the frame stand 22 apart from
// 8 down to 162, the frame covers 184 to 289, and the buttons end at 342 of the dialog's 351. A
// new row therefore means moving everything below it and raising the fixed height.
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

    createAlmanacControls();

    // Not a flag of the settings file: the service's autostart entry records it.
    Creminders = new QCheckBox(QStringLiteral("予定の通知を表示する(&N)"), this);
    Creminders->setObjectName(QStringLiteral("Creminders"));
    Creminders->setGeometry(8, 297, 200, 17);

    BTNok = new QPushButton(QStringLiteral("OK(&O)"), this);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNok->setGeometry(84, 319, 80, 23);
    connect(BTNok, &QPushButton::clicked, this, &TSettingForm::BTNokClick);

    BTNcancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    BTNcancel->setGeometry(172, 319, 80, 23);
    connect(BTNcancel, &QPushButton::clicked, this, &TSettingForm::BTNcancelClick);
}

// The almanac's choices, under the others: three check boxes, then 選日 with the kinds it shows
// in a frame of their own, three columns of four in the order almanacs list them.
void TSettingForm::createAlmanacControls() {
    // The object names are plain ASCII, but the texts are Japanese and must be decoded as UTF-8;
    // read as Latin-1 they would be garbled.
    const auto check = [this](const char* name, const char* text, int top, int width) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(8, top, width, 17);
        return box;
    };
    Czassetsu = check("Czassetsu", "雑節を表示(&Z)", 96, 140);
    Cmoon = check("Cmoon", "月相(月の満ち欠け)を表示(&M)", 118, 200);
    Cchoku = check("Cchoku", "十二直・二十八宿を表示(&K)", 140, 180);
    Csenjitsu = check("Csenjitsu", "選日を表示(&J)", 162, 140);

    GBsenjitsu = new QGroupBox(QStringLiteral("表示する選日"), this);
    GBsenjitsu->setObjectName(QStringLiteral("GBsenjitsu"));
    GBsenjitsu->setGeometry(8, 184, 317, 105);
    // CsenjitsuKinds has 12 places, so kSenjitsuCount may not exceed that.
    for (int kind = 0; kind < kSenjitsuCount; ++kind) {
        const QString name = QString::fromStdU16String(
            std::u16string(SenjitsuNames[static_cast<std::size_t>(kind)]));
        auto* box = new QCheckBox(name, GBsenjitsu);
        box->setObjectName(QStringLiteral("Csenjitsu%1").arg(kind));
        box->setAccessibleName(name);
        // Fills each column downwards: kind 6 gives column 1 and row 2, so it stands at 110, 60
        // inside the frame.
        box->setGeometry(10 + (kind / 4) * 100, 20 + (kind % 4) * 20, 96, 17);
        CsenjitsuKinds[static_cast<std::size_t>(kind)] = box;
    }
    // The kinds matter only while 選日 are shown.
    connect(Csenjitsu, &QCheckBox::toggled, GBsenjitsu, &QWidget::setEnabled);
}

// Each call puts its second widget right after its first, so the calls must follow the chain from
// its start. Ceto comes before Cyrmn although it stands below it. The calls name QWidget because
// this method hides the static one of the same name.
void TSettingForm::setTabOrder() {
    QWidget::setTabOrder(BTNok, BTNcancel);
    QWidget::setTabOrder(BTNcancel, Ceto);
    QWidget::setTabOrder(Ceto, Cyrmn);
    QWidget::setTabOrder(Cyrmn, Crokuyo);
    QWidget::setTabOrder(Crokuyo, Csekki);
    QWidget::setTabOrder(Csekki, Czassetsu);
    QWidget::setTabOrder(Czassetsu, Cmoon);
    QWidget::setTabOrder(Cmoon, Cchoku);
    QWidget::setTabOrder(Cchoku, Csenjitsu);
    // previous carries the chain through the kinds, so Creminders follows the last of them.
    QWidget* previous = Csenjitsu;
    for (QCheckBox* box : CsenjitsuKinds) {
        QWidget::setTabOrder(previous, box);
        previous = box;
    }
    QWidget::setTabOrder(previous, Creminders);
    BTNok->setFocus();
}

void TSettingForm::FormCreate() {
    // Any value other than zero shows as checked.
    Cyrmn->setChecked(InitialOptions.StartOnCurrentMonth != 0);
    Ceto->setChecked(InitialOptions.ShowEto != 0);
    Crokuyo->setChecked(InitialOptions.ShowRokuyo != 0);
    Csekki->setChecked(InitialOptions.ShowSekki != 0);
    Czassetsu->setChecked(InitialOptions.ShowZassetsu != 0);
    Cmoon->setChecked(InitialOptions.ShowMoon != 0);
    Cchoku->setChecked(InitialOptions.ShowChoku != 0);
    Csenjitsu->setChecked(InitialOptions.ShowSenjitsu != 0);
    // toggled is sent only on a change, and a new check box starts unchecked. With ShowSenjitsu 0
    // the connection would never run, and the frame would stay enabled without this line.
    GBsenjitsu->setEnabled(Csenjitsu->isChecked());
    for (int kind = 0; kind < kSenjitsuCount; ++kind) {
        // Bit number kind stands for that kind: a SenjitsuKinds of 5, binary 101, checks kinds 0
        // and 2 alone.
        CsenjitsuKinds[static_cast<std::size_t>(kind)]->setChecked(
            (InitialOptions.SenjitsuKinds >> kind) & 1);
    }
    Creminders->setChecked(TargetReminders);
}

// Both sides are compared as true or false, so a flag the user left alone keeps its exact number:
// a stored 2 stays 2 and does not become 1. A flag that did change is stored as 1 or 0.
void TSettingForm::StoreChoices() {
    if (Cyrmn->isChecked() != (InitialOptions.StartOnCurrentMonth != 0))
        TargetOptions.StartOnCurrentMonth = Cyrmn->isChecked() ? 1 : 0;
    if (Ceto->isChecked() != (InitialOptions.ShowEto != 0))
        TargetOptions.ShowEto = Ceto->isChecked() ? 1 : 0;
    if (Crokuyo->isChecked() != (InitialOptions.ShowRokuyo != 0))
        TargetOptions.ShowRokuyo = Crokuyo->isChecked() ? 1 : 0;
    if (Csekki->isChecked() != (InitialOptions.ShowSekki != 0))
        TargetOptions.ShowSekki = Csekki->isChecked() ? 1 : 0;
    if (Czassetsu->isChecked() != (InitialOptions.ShowZassetsu != 0))
        TargetOptions.ShowZassetsu = Czassetsu->isChecked() ? 1 : 0;
    if (Cmoon->isChecked() != (InitialOptions.ShowMoon != 0))
        TargetOptions.ShowMoon = Cmoon->isChecked() ? 1 : 0;
    if (Cchoku->isChecked() != (InitialOptions.ShowChoku != 0))
        TargetOptions.ShowChoku = Cchoku->isChecked() ? 1 : 0;
    if (Csenjitsu->isChecked() != (InitialOptions.ShowSenjitsu != 0))
        TargetOptions.ShowSenjitsu = Csenjitsu->isChecked() ? 1 : 0;
    // The kinds are stored even while 選日 are switched off, since disabling the frame leaves its
    // check marks in place.
    for (int kind = 0; kind < kSenjitsuCount; ++kind) {
        const auto bit = static_cast<std::uint16_t>(1u << kind);
        const bool checked = CsenjitsuKinds[static_cast<std::size_t>(kind)]->isChecked();
        // Unchecking kind 2 of a stored 5 gives bit 4, and 5 & ~4 leaves 1. The new value builds
        // on TargetOptions, not InitialOptions, so that changes from earlier rounds of the loop
        // survive; bits beyond the known kinds are kept too.
        if (checked != ((InitialOptions.SenjitsuKinds & bit) != 0))
            TargetOptions.SenjitsuKinds = static_cast<std::uint16_t>(
                checked ? TargetOptions.SenjitsuKinds | bit : TargetOptions.SenjitsuKinds & ~bit);
    }
    // Assigned without a comparison: a bool has no other value that would need keeping.
    TargetReminders = Creminders->isChecked();
}

void TSettingForm::BTNokClick() {
    // Stored before accept(), so the caller finds the new values as soon as exec() returns.
    StoreChoices();
    accept();
}

void TSettingForm::BTNcancelClick() {
    reject();
}

bool RunSettingForm(QWidget* owner, AppOptions& options, bool& reminders, int& left, int& top) {
    TSettingForm dialog(owner, options, reminders);
    // A position from the settings file may lie anywhere an int can.
    const Bounds reachable = WindowPlacement::Reachable({left, top, 0, 0});
    dialog.move(reachable.left, reachable.top);
    const int result = dialog.exec();
    // The dialog is hidden by now but still knows its place. x() and y() include the window frame,
    // as move() does; the position from geometry() leaves the frame out and would shift the dialog
    // at each opening.
    left = dialog.x();
    top = dialog.y();
    return result == QDialog::Accepted;
}

} // namespace tavrene
