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

// Turning the reminder service on or off failed: reason is the system's.
inline QString ReminderSwitchFailedMessage(bool turningOn, const QString& reason) {
    return (turningOn ? QStringLiteral("予定の通知を開始できませんでした。\n%1")
                      : QStringLiteral("予定の通知を停止できませんでした。\n%1"))
        .arg(reason);
}

} // namespace tavrene
