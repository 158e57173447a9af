/*
 * Builds the start-up messages in Japanese or English and writes them to standard error.
 * UnguardedStartLine wraps the reason that RuntimeProblemText derives from the folder's problem,
 * path and error number.
 */
#include "cli/StartupText.h"

#include <QByteArray>

#include <cstdio>
#include <cstring>

namespace tavrene {
namespace {

QString SystemReason(int error) {
    // strerror answers in the locale's encoding, hence the conversion from local 8-bit text.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString RuntimeProblemText(const RuntimeFolder& folder, bool japanese) {
    const QString& path = folder.path;
    // The cases return their own text, except None, which leaves the switch for the general
    // sentence at the end.
    switch (folder.problem) {
    case RuntimeProblem::None:
        break;
    case RuntimeProblem::CannotCreate:
        // Both values go into one arg call, which replaces the markers in a single pass. With
        // chained calls, a path that contains "%2" would have the reason put inside it.
        return japanese
                   ? QStringLiteral("%1 を作れません: %2").arg(path, SystemReason(folder.error))
                   : QStringLiteral("cannot create '%1': %2").arg(path, SystemReason(folder.error));
    case RuntimeProblem::NotAFolder:
        return japanese ? QStringLiteral("%1 はフォルダーではありません").arg(path)
                        : QStringLiteral("'%1' is not a folder").arg(path);
    case RuntimeProblem::OtherOwner:
        return japanese ? QStringLiteral("%1 はほかのユーザーのものです").arg(path)
                        : QStringLiteral("'%1' belongs to another user").arg(path);
    case RuntimeProblem::OpenToOthers:
        return japanese ? QStringLiteral("%1 をほかのユーザーから閉じられません: %2")
                              .arg(path, SystemReason(folder.error))
                        : QStringLiteral("cannot close '%1' to other users: %2")
                              .arg(path, SystemReason(folder.error));
    case RuntimeProblem::LockFailed:
        return japanese ? QStringLiteral("%1 にロックを置けません: %2")
                              .arg(path, SystemReason(folder.error))
                        : QStringLiteral("cannot lock a file in '%1': %2")
                              .arg(path, SystemReason(folder.error));
    }
    // Reached when the folder reports no problem of its own, so neither path nor error is named.
    return japanese ? QStringLiteral("実行時フォルダーがありません")
                    : QStringLiteral("there is no runtime folder");
}

} // namespace

QString NoDisplayLine(bool japanese) {
    return japanese ? QStringLiteral("tavrene: ディスプレイが見つかりません（ウィンドウを使わない"
                                     "モードは tavrene --help を参照）")
                    : QStringLiteral("tavrene: no display found (tavrene --help lists the modes "
                                     "that need none)");
}

QString UnguardedStartLine(const RuntimeFolder& folder, bool japanese) {
    const QString reason = RuntimeProblemText(folder, japanese);
    return japanese ? QStringLiteral("tavrene: 二重起動を確かめずに開きます: %1").arg(reason)
                    : QStringLiteral("tavrene: starting without the single-instance check: %1")
                          .arg(reason);
}

void PrintErrorLine(const QString& line) {
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    // Flushed at once, so the line is out before the start goes on even if standard error has been
    // given a buffer.
    std::fflush(stderr);
}

} // namespace tavrene
