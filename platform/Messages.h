#pragma once
// The program's fixed error messages.

#include <QString>

namespace tavrene {

inline QString MemoryQuitMessage() {
    return QStringLiteral("メモリが不足している可能性があります。\nTavreneを終了します。");
}

inline QString MemoryAbortMessage() {
    return QStringLiteral("メモリが不足している可能性があります。\n処理を中止します。");
}

inline QString SettingsReadErrorMessage() {
    return QStringLiteral("初期設定ファイル読み込み中にエラーが発生しました。");
}

} // namespace tavrene
