/*
 * Builds the two modal boxes that ask before an event is changed or deleted, and turns the button
 * pressed into a return value. Both put the title through Quoted and make their buttons through
 * AddButton. Each box lives on the stack and exec blocks until it closes, so the answer is read
 * from clickedButton afterwards. The event itself is not touched here.
 */
#include "events/EventQuestions.h"

#include <QMessageBox>
#include <QPushButton>

namespace tavrene {

namespace {

// An event without a title is named as such, not as 「」.
QString Quoted(const QString& summary) {
    // Only the test is trimmed: a title of blanks alone gets the placeholder, any other keeps its
    // outer blanks.
    return summary.trimmed().isEmpty() ? QStringLiteral("(件名なし)")
                                       : QStringLiteral("「%1」").arg(summary);
}

QPushButton* AddButton(QMessageBox& box, const QString& text, const QString& spoken,
                       const char* name, QMessageBox::ButtonRole role) {
    QPushButton* button = box.addButton(text, role);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(spoken);
    return button;
}

} // namespace

EditScope AskEditScope(QWidget* owner, const QString& summary, EditAction action) {
    const QString verb = action == EditAction::Move     ? QStringLiteral("移動")
                         : action == EditAction::Delete ? QStringLiteral("削除")
                                                        : QStringLiteral("変更");
    // Both texts go into one arg call, which fills the markers in a single pass: a title
    // containing "%2" is shown as written, where chained calls would put the verb into it.
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("繰り返しの予定"),
        QStringLiteral("%1は繰り返しの予定です。どれを%2しますか?").arg(Quoted(summary), verb),
        QMessageBox::NoButton, owner);
    box.setObjectName(QStringLiteral("EditScopeQuestion"));
    QPushButton* occurrence =
        AddButton(box, QStringLiteral("この予定のみ(&O)"), QStringLiteral("この予定のみ"),
                  "BTNoccurrence", QMessageBox::AcceptRole);
    QPushButton* series =
        AddButton(box, QStringLiteral("すべての予定(&A)"), QStringLiteral("すべての予定"),
                  "BTNseries", QMessageBox::AcceptRole);
    QPushButton* cancel =
        AddButton(box, QStringLiteral("キャンセル(&C)"), QStringLiteral("キャンセル"), "BTNcancel",
                  QMessageBox::RejectRole);
    box.setDefaultButton(occurrence);
    box.setEscapeButton(cancel);
    box.exec();
    // The buttons are compared, not their roles: occurrence and series share AcceptRole. Whatever
    // is neither of them counts as Cancel.
    if (box.clickedButton() == occurrence) {
        return EditScope::Occurrence;
    }
    return box.clickedButton() == series ? EditScope::Series : EditScope::Cancel;
}

bool ConfirmDelete(QWidget* owner, const QString& summary) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("予定の削除"),
                    QStringLiteral("%1を削除しますか?").arg(Quoted(summary)), QMessageBox::NoButton,
                    owner);
    box.setObjectName(QStringLiteral("DeleteQuestion"));
    QPushButton* remove = AddButton(box, QStringLiteral("削除(&D)"), QStringLiteral("削除"),
                                    "BTNdelete", QMessageBox::DestructiveRole);
    QPushButton* cancel =
        AddButton(box, QStringLiteral("キャンセル(&C)"), QStringLiteral("キャンセル"), "BTNcancel",
                  QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == remove;
}

} // namespace tavrene
