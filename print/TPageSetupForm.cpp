/*
 * Lets the user edit two margins, held in tenths of a millimetre, and a scale in percent, each as
 * a text with an up-down beside it. The scale's up-down is associated with its edit, while the
 * margin texts are joined to theirs by marginClick, which works from the position before and after
 * a click. The owner's margins and scale are held by reference and written in ApplyPageSetup
 * alone. The lower limits are references too, so a limit changed while the printer chooser runs
 * counts from the next read on.
 */
#include "print/TPageSetupForm.h"
#include "platform/DialogFont.h"

#include "platform/DialogKeys.h"
#include "platform/DigitEdit.h"
#include "platform/UpDown.h"
#include "print/MarginText.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace tavrene {

namespace {

constexpr std::int32_t kFallbackMargin = 150;
constexpr std::int32_t kMinScale = 30;
constexpr std::int32_t kMaxScale = 200;
constexpr std::int32_t kFallbackScale = 100;
constexpr int kLabelGap = 6;

// The view borrows the string's buffer. A temporary such as edit->text() may be passed only where
// the view is used up within the same full expression, as the ParseMarginText calls do.
std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString MarginText(std::int32_t tenths) {
    return QString::fromStdU16String(FormatMargin(tenths));
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QPoint topLeft) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(topLeft);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

// An edit with its caption on its left, kLabelGap pixels apart and centred on it vertically.
QLineEdit* MakeLabelledEdit(QWidget* parent, const char* name, const QString& caption,
                            const QRect& geometry, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setMaxLength(maxLength);
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
    // Sized before it is moved, because its left edge is worked out from its own width.
    label->adjustSize();
    label->move(geometry.left() - kLabelGap - label->width(),
                geometry.top() + (geometry.height() - label->height()) / 2);
    label->setBuddy(edit);
    return edit;
}

UpDown* MakeUpDown(QWidget* parent, const char* name, const QRect& geometry) {
    auto* upDown = new UpDown(parent);
    upDown->setObjectName(QString::fromLatin1(name));
    upDown->setGeometry(geometry);
    return upDown;
}

} // namespace

// The opening margins are copied so that OK can tell an edited margin from an untouched one.
// createControls has to run first, since the later steps use the controls it makes.
TPageSetupForm::TPageSetupForm(QWidget* owner, std::int32_t& printScale,
                               const std::int32_t& minMarginLeft, const std::int32_t& minMarginTop,
                               std::int32_t& marginLeft, std::int32_t& marginTop,
                               PrinterChooser choosePrinter)
    : QDialog(owner), scale_(printScale), minMarginLeft_(minMarginLeft),
      minMarginTop_(minMarginTop), marginLeft_(marginLeft), marginTop_(marginTop),
      openingLeft_(marginLeft), openingTop_(marginTop), scaleCopy_(printScale),
      choosePrinter_(std::move(choosePrinter)) {
    setWindowTitle(QStringLiteral("ページ設定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    setFixedSize(274, 128);
    createControls();
    UseDialogKeys(this);
    connectHandlers();
    FormCreate();
}

void TPageSetupForm::createControls() {
    BTNok = MakeButton(this, "BTNok", QStringLiteral("OK(&O)"), {47, 96, 81, 23});
    BTNcancel = MakeButton(this, "BTNcancel", QStringLiteral("キャンセル(&C)"), {145, 96, 81, 23});
    BTNprinter =
        MakeButton(this, "BTNprinter", QStringLiteral("プリンタ設定(&P)…"), {168, 8, 97, 23});
    LEtopmargin =
        MakeLabelledEdit(this, "LEtopmargin", QStringLiteral("上余白"), {49, 35, 53, 21}, 5);
    UDtopmargin = MakeUpDown(this, "UDtopmargin", {102, 35, 17, 21});
    MakeLabel(this, "Ltmunit", QStringLiteral("mm"), {125, 38});
    LEleftmargin =
        MakeLabelledEdit(this, "LEleftmargin", QStringLiteral("左余白"), {49, 8, 53, 21}, 5);
    UDleftmargin = MakeUpDown(this, "UDleftmargin", {102, 8, 17, 21});
    MakeLabel(this, "Llmunit", QStringLiteral("mm"), {125, 11});
    QLabel* scaleLabel = MakeLabel(this, "Lscale", QStringLiteral("拡大／縮小"), {8, 68});
    Escale = MakeDigitEdit(this, 3);
    scaleLabel->setBuddy(Escale);
    Escale->setAccessibleName(QStringLiteral("倍率"));
    Escale->setObjectName(QStringLiteral("Escale"));
    Escale->setGeometry(74, 65, 31, 21);
    UDscale = MakeUpDown(this, "UDscale", {105, 65, 16, 21});
    MakeLabel(this, "Lunit", QStringLiteral("%"), {127, 68});
    UDtopmargin->setAccessibleNames(QStringLiteral("上余白"));
    UDleftmargin->setAccessibleNames(QStringLiteral("左余白"));
    UDscale->setAccessibleNames(QStringLiteral("倍率"));

    // Each call puts its second widget after its first, so every call starts from the widget the
    // one before ended with.
    setTabOrder(BTNok, BTNcancel);
    setTabOrder(BTNcancel, BTNprinter);
    setTabOrder(BTNprinter, LEtopmargin);
    setTabOrder(LEtopmargin, UDtopmargin);
    setTabOrder(UDtopmargin, LEleftmargin);
    setTabOrder(LEleftmargin, UDleftmargin);
    setTabOrder(UDleftmargin, Escale);
    setTabOrder(Escale, UDscale);
}

void TPageSetupForm::connectHandlers() {
    connect(BTNok, &QPushButton::clicked, this, &TPageSetupForm::ApplyPageSetup);
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BTNprinter, &QPushButton::clicked, this, &TPageSetupForm::ChangePrinter);
    // The position before the click is kept here because by the time clicked is handled the
    // up-down already reports the new one.
    connect(UDleftmargin, &UpDown::changing, this,
            [this](qint16 before) { leftPositionBeforeClick_ = before; });
    connect(UDtopmargin, &UpDown::changing, this,
            [this](qint16 before) { topPositionBeforeClick_ = before; });
    // The limit is read at each click, not captured when connecting, so a newly chosen printer's
    // limit applies at once.
    connect(UDleftmargin, &UpDown::clicked, this, [this] {
        marginClick(LEleftmargin, UDleftmargin, leftPositionBeforeClick_, minMarginLeft_);
    });
    connect(UDtopmargin, &UpDown::clicked, this, [this] {
        marginClick(LEtopmargin, UDtopmargin, topPositionBeforeClick_, minMarginTop_);
    });
}

void TPageSetupForm::FormCreate() {
    initMargin(LEleftmargin, UDleftmargin, openingLeft_, minMarginLeft_);
    initMargin(LEtopmargin, UDtopmargin, openingTop_, minMarginTop_);
    UDscale->setRange(kMinScale, kMaxScale);
    UDscale->setPosition(static_cast<qint16>(scaleCopy_));
    UDscale->setAssociate(Escale);
    // Connected after the association, so that the up-down has followed a typed number first.
    connect(Escale, &QLineEdit::textChanged, this, &TPageSetupForm::EscaleChange);
}

// An opening margin outside lower..kMaxMargin is replaced on screen only: 30 under a limit of 42
// shows as 150, and the owner's 30 stays until OK.
void TPageSetupForm::initMargin(QLineEdit* edit, UpDown* upDown, std::int32_t opening,
                                std::int32_t lower) {
    upDown->setRange(static_cast<qint16>(lower), static_cast<qint16>(kMaxMargin));
    const bool usable = opening >= lower && opening <= kMaxMargin;
    const std::int32_t shown = usable ? opening : kFallbackMargin;
    edit->setText(MarginText(shown));
    upDown->setPosition(static_cast<qint16>(shown));
}

// Typing does not move a margin's up-down, so the click is worked out from the typed text together
// with both positions. The result is put back into the up-down when it differs, so that the next
// click starts from the value shown.
void TPageSetupForm::marginClick(QLineEdit* edit, UpDown* upDown, qint16 positionBefore,
                                 std::int32_t lower) {
    const std::int32_t typed = ParseMarginText(View(edit->text()), lower);
    const std::int32_t value = MarginAfterClick(typed, upDown->position(), positionBefore, lower);
    if (value != upDown->position()) {
        upDown->setPosition(static_cast<qint16>(value));
    }
    edit->setText(MarginText(value));
}

void TPageSetupForm::EscaleChange(const QString& text) {
    // A single digit cannot reach the minimum of 30 and is taken as unfinished; an emptied edit
    // also leaves the last scale in force.
    if (text.size() < 2) {
        return;
    }
    bool converted = false;
    std::int32_t value = text.toInt(&converted);
    // A number out of range becomes 100, not the nearest limit: 250 gives 100, not 200.
    if (!converted || value < kMinScale || value > kMaxScale) {
        value = kFallbackScale;
    }
    UDscale->setPosition(static_cast<qint16>(value));
    scaleCopy_ = value;
}

// A margin is written only if its parsed text differs from the value at opening, so an untouched
// one is left alone. The texts are parsed against the limits in force now, which may belong to a
// printer chosen since the dialog opened.
void TPageSetupForm::ApplyPageSetup() {
    const std::int32_t left = ParseMarginText(View(LEleftmargin->text()), minMarginLeft_);
    if (left != openingLeft_) {
        marginLeft_ = left;
    }
    const std::int32_t top = ParseMarginText(View(LEtopmargin->text()), minMarginTop_);
    if (top != openingTop_) {
        marginTop_ = top;
    }
    if (UDscale->position() != scale_) {
        scale_ = UDscale->position();
    }
    accept();
}

// Without a chooser, or when it is cancelled, nothing changes. Otherwise the limits are read again
// after the chooser returns; the margin texts stay as typed until a click or OK parses them.
void TPageSetupForm::ChangePrinter() {
    if (!choosePrinter_ || !choosePrinter_(this)) {
        return;
    }
    raiseMinimum(UDleftmargin, minMarginLeft_);
    raiseMinimum(UDtopmargin, minMarginTop_);
}

// The position is lifted before the minimum is set, so it is never below the new minimum: at 30
// with a limit of 42 it goes to 42 first. A lower limit than before just widens the range and
// leaves the position.
void TPageSetupForm::raiseMinimum(UpDown* upDown, std::int32_t lower) {
    if (upDown->position() < lower) {
        upDown->setPosition(static_cast<qint16>(lower));
    }
    upDown->setMinimum(static_cast<qint16>(lower));
}

} // namespace tavrene
