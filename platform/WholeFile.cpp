#include "platform/WholeFile.h"

#include <QSaveFile>

#include <cstdio>

namespace tavrene {

bool WriteWholeFile(const QString& path, const QByteArray& data, QString& error) {
    if (path == QStringLiteral("-")) {
        const bool written = std::fwrite(data.constData(), 1, static_cast<std::size_t>(data.size()),
                                         stdout) == static_cast<std::size_t>(data.size()) &&
                             std::fflush(stdout) == 0;
        if (!written) {
            error = QStringLiteral("standard output");
        }
        return written;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace tavrene
