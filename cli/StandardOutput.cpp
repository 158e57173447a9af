/*
 * Writes the commands' text to the standard streams as bytes.
 */
#include "cli/StandardOutput.h"

#include <QByteArray>

#include <cstdio>

namespace tavrene {

bool WriteOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const std::size_t written =
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    // fwrite may only fill the buffer, so a full disk can first show at the flush; both results
    // count.
    return std::fflush(stdout) == 0 && written == static_cast<std::size_t>(bytes.size());
}

void WriteError(const QString& line) {
    const QByteArray bytes = (line + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

} // namespace tavrene
