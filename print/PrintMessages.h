/*
 * Builds the Japanese texts for a print or preview that failed: the Message functions put a fixed
 * first line and a line break before a reason, and the Reason functions word the causes that can
 * follow.
 */
#pragma once
// The error messages of the print commands.

#include <QString>

namespace tavrene {

inline QString PrintFailedMessage(const QString& reason) {
    return QStringLiteral("印刷できませんでした。\n") + reason;
}

inline QString NoResolutionReason() {
    return QStringLiteral("プリンタの解像度を取得できません。");
}

inline QString NoPaperReason() {
    return QStringLiteral("プリンタの用紙の大きさを取得できません。");
}

inline QString CannotOpenPrinterReason() {
    return QStringLiteral("プリンタを使用できません。");
}

inline QString CannotWriteFileReason(const QString& path) {
    return QStringLiteral("ファイル「%1」に書き込めません。").arg(path);
}

inline QString PrinterErrorReason() {
    return QStringLiteral("プリンタがエラーを報告しました。");
}

inline QString PreviewFailedMessage(const QString& reason) {
    return QStringLiteral("印刷プレビューを表示できませんでした。\n") + reason;
}

} // namespace tavrene
