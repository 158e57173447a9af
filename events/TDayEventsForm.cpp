/*
 * Shows one day's events and leaves the changes themselves to the caller's callbacks. refresh()
 * asks Entries for the list, keeps it in Shown and builds one row per element, so a row number is
 * also the index into Shown and the number passed to Edit and Remove. The caller must therefore
 * read that number against the list it gave last. Each action slot runs its callback and then
 * refresh(), and LVeventsChange() sets the buttons by whose state the edit and delete slots decide
 * whether to act.
 */
#include "events/TDayEventsForm.h"

#include "events/NamedControl.h"
#include "platform/DialogFont.h"
#include "platform/DialogKeys.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrene {

namespace {

// An entry whose colour was never set has an invalid QColor, and gets a grey mark.
QIcon ColorMark(const QColor& color) {
    QPixmap mark(12, 12);
    mark.fill(color.isValid() ? color : QColor(Qt::gray));
    return QIcon(mark);
}

} // namespace

TDayEventsForm::TDayEventsForm(QWidget* owner, QDate day,
                               std::function<std::vector<DayEventEntry>()> entries,
                               std::function<void()> add, std::function<void(std::size_t)> edit,
                               std::function<void(std::size_t)> remove)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Entries(std::move(entries)), Add(std::move(add)), Edit(std::move(edit)),
      Remove(std::move(remove)) {
    setObjectName(QStringLiteral("TDayEventsForm"));
    setWindowTitle(QStringLiteral("%1月%2日の予定").arg(day.month()).arg(day.day()));
    setFont(DialogFont());
    createControls();
    UseDialogKeys(this, EscapeKey::Cancels);
    refresh();
    resize(420, 260);
}

void TDayEventsForm::createControls() {
    LVevents = Named(new QListWidget(this), "LVevents", QStringLiteral("予定の一覧"));
    LVevents->setSelectionMode(QAbstractItemView::SingleSelection);
    LVevents->installEventFilter(this);
    // Said inside the empty list, where its rows would be.
    LBnone = new QLabel(QStringLiteral("この日の予定はありません。"), LVevents->viewport());
    LBnone->setObjectName(QStringLiteral("LBnone"));
    auto* inside = new QVBoxLayout(LVevents->viewport());
    inside->addWidget(LBnone, 0, Qt::AlignCenter);

    BTNadd =
        Named(new QPushButton(QStringLiteral("追加(&A)"), this), "BTNadd", QStringLiteral("追加"));
    BTNedit =
        Named(new QPushButton(QStringLiteral("編集(&E)"), this), "BTNedit", QStringLiteral("編集"));
    BTNdelete = Named(new QPushButton(QStringLiteral("削除(&D)"), this), "BTNdelete",
                      QStringLiteral("削除"));
    BTNclose = Named(new QPushButton(QStringLiteral("閉じる(&C)"), this), "BTNclose",
                     QStringLiteral("閉じる"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {BTNadd, BTNedit, BTNdelete}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(BTNclose);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(LVevents, 1);
    layout->addLayout(buttons);

    connect(LVevents, &QListWidget::currentRowChanged, this, &TDayEventsForm::LVeventsChange);
    connect(LVevents, &QListWidget::itemDoubleClicked, this, &TDayEventsForm::BTNeditClick);
    connect(BTNadd, &QPushButton::clicked, this, &TDayEventsForm::BTNaddClick);
    connect(BTNedit, &QPushButton::clicked, this, &TDayEventsForm::BTNeditClick);
    connect(BTNdelete, &QPushButton::clicked, this, &TDayEventsForm::BTNdeleteClick);
    connect(BTNclose, &QPushButton::clicked, this, &QDialog::reject);
}

void TDayEventsForm::refresh() {
    // Row and focus are both noted before anything changes: clear() drops the current row, and
    // disabling a focused button moves the focus elsewhere.
    const int row = LVevents->currentRow();
    const bool listFocused = LVevents->hasFocus() || BTNedit->hasFocus() || BTNdelete->hasFocus();
    Shown = Entries ? Entries() : std::vector<DayEventEntry>{};
    {
        // Keeps currentRowChanged from running LVeventsChange() while the rows do not yet match
        // Shown; it is called once by hand below.
        const QSignalBlocker quiet(LVevents);
        LVevents->clear();
        for (const DayEventEntry& entry : Shown) {
            auto* item = new QListWidgetItem(ColorMark(entry.color), entry.text, LVevents);
            item->setData(Qt::AccessibleTextRole, entry.text);
        }
        if (!Shown.empty()) {
            // After the last of three rows is deleted, row is 2 and two remain, so clamp(2, 0, 1)
            // chooses row 1. On the first call row is -1 and becomes 0. An empty list must stay
            // out, as its upper bound would be -1.
            LVevents->setCurrentRow(std::clamp(row, 0, int(Shown.size()) - 1));
        }
    }
    LBnone->setVisible(Shown.empty());
    // Gives a screen reader on the empty list the words that the label shows there.
    LVevents->setAccessibleDescription(Shown.empty() ? LBnone->text() : QString());
    LVeventsChange();
    if (Shown.empty()) {
        BTNadd->setFocus();
    } else if (listFocused || !BTNadd->hasFocus()) {
        // BTNadd keeps the focus only if it had it before the rebuild. Disabling BTNdelete may
        // pass the focus on to BTNadd, and listFocused tells that case from a choice of the
        // user's.
        LVevents->setFocus();
    }
}

void TDayEventsForm::LVeventsChange() {
    const int row = LVevents->currentRow();
    const bool chosen = row >= 0 && row < int(Shown.size());
    BTNedit->setEnabled(chosen);
    // The bounds test comes first, so Shown is not indexed when no row is chosen. A read-only
    // event can still be opened with BTNedit.
    BTNdelete->setEnabled(chosen && !Shown[std::size_t(row)].readOnly);
}

// Enter edits the row chosen and Delete deletes it, as their buttons do.
bool TDayEventsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LVevents && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true ends the key here; passed on, Enter could press a default button of the
        // dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BTNeditClick();
            return true;
        }
        if (key == Qt::Key_Delete) {
            BTNdeleteClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDayEventsForm::BTNaddClick() {
    if (Add) {
        Add();
    }
    refresh();
}

void TDayEventsForm::BTNeditClick() {
    // Enter and a double click on the list call this slot without going through the button, so its
    // state is checked here.
    if (!BTNedit->isEnabled()) {
        return;
    }
    if (Edit) {
        Edit(std::size_t(LVevents->currentRow()));
    }
    refresh();
}

void TDayEventsForm::BTNdeleteClick() {
    // The Delete key comes this way too, and on a read-only event it ends here.
    if (!BTNdelete->isEnabled()) {
        return;
    }
    if (Remove) {
        Remove(std::size_t(LVevents->currentRow()));
    }
    refresh();
}

} // namespace tavrene
