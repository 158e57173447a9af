#pragma once
// The questions asked before an event already written is changed: which of a series' events
// (this one or all of them), and whether to delete one.

class QString;
class QWidget;

namespace tavrene {

enum class EditScope { Cancel, Occurrence, Series };
enum class EditAction { Change, Move, Delete };

// 「「<summary>」は繰り返しの予定です。どれを変更しますか?」 with この予定のみ (the default),
// すべての予定 and キャンセル (also Escape).
EditScope AskEditScope(QWidget* owner, const QString& summary, EditAction action);

// 「「<summary>」を削除しますか?」 with 削除 and キャンセル (the default; also Escape).
bool ConfirmDelete(QWidget* owner, const QString& summary);

} // namespace tavrene
